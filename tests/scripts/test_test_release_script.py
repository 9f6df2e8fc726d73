"""scripts/test-release.sh RELEASE as a user runs it, short of a real run: its argument errors,
and, with mmdebstrap and unshare replaced by stubs on PATH, what it puts into the root and how
it ends. The stub mmdebstrap runs the hooks it is given, as mmdebstrap does, and downloads a
package into the root's archives. The stub unshare stands for the run in the root: it records
what it was given and what the root holds, leaves processes behind that work in the root, and
ends with the status it is told. Whatever the run's status, the script stops those processes,
unmounts what it mounted, removes the root, keeps the caches and names the log; every variable
that the test command and the suite read from their caller reaches the root, and nothing else
of the caller's. deps.sh is told not to install (RASTERKIT_NO_APT=1). The script runs in a
mount namespace of its own (its mounts are real: the cache's, the root's tmpfs), which takes
them with it whatever happens."""
import glob
import os
import re
import signal
import subprocess
import threading

import pytest

from rktest.programs import SOURCE_DIR, TIMEOUT, source_path
from rktest.scripts import SCRIPT_VARIABLES, script_env
from rktest.waiting import poll

SCRIPT = source_path("scripts", "test-release.sh")
# The longest a run of the script with its stubs may take before it counts as hung: far more
# than it needs on a busy machine, and the script itself never waits on the clock but for the
# moment it takes a killed process to leave.
RUN_DEADLINE = 10 * TIMEOUT

# mmdebstrap [OPTIONS] SUITE TARGET: records its arguments, whether STUB_OTHER_ENDED exists, the
# root and the mount it is on (its target and file system), makes the directories of a root in TARGET, runs the setup hooks,
# downloads a package into the root's archives and runs the customize hooks (each hook with
# sh, TARGET as $1, as mmdebstrap does); with STUB_MAKE_FAILS it fails before the customize
# hooks, the root begun.
MMDEBSTRAP = """#!/bin/sh
echo "mmdebstrap $*" >>"$STUB_LOG"
[ ! -e "${STUB_OTHER_ENDED:-/nonexistent}" ] || echo "made after the other run" >>"$STUB_LOG"
for target; do :; done
echo "root: $target" >>"$STUB_LOG"
findmnt -n -o TARGET,FSTYPE --target "$target" | sed 's/^/root on: /' >>"$STUB_LOG"
mkdir -p "$target/proc" "$target/sys" "$target/dev" "$target/root" \\
    "$target/var/cache/apt/archives" "$target/usr/local/share"
hooks() {
    for arg in "$@"; do
        case "$arg" in "--$kind="*) sh -c "${arg#--$kind=}" exec "$target" || exit 9 ;; esac
    done
}
kind=setup-hook hooks "$@"
echo "a package" >"$target/var/cache/apt/archives/downloaded_1_all.deb"
[ -z "$STUB_MAKE_FAILS" ] || exit 7
kind=customize-hook hooks "$@"
"""
# unshare ... --mount-proc=ROOT/proc bash -c SCRIPT inside ROOT CACHE NAME=VALUE...: records
# its arguments, the root's mode, the commit the root's tree is at, what the root's certificate
# directory holds, the bundle given to npm and whether STUB_OTHER_ENDED exists; then leaves
# processes working in the root and in a directory beside it (their ids in STUB_PID, the one
# beside last) and ends with STUB_STATUS. With STUB_RUNNING it ignores SIGTERM and SIGINT, as
# unshare --fork does, touches that file and runs until it is killed.
UNSHARE = """#!/bin/sh
for arg; do
    case "$arg" in --mount-proc=*) root=${arg#--mount-proc=}; root=${root%/proc} ;; esac
done
echo unshare >>"$STUB_LOG"
stat -c 'mode: %a' "$root" >>"$STUB_LOG"
printf 'arg: %s\\n' "$@" >>"$STUB_LOG"
git -C "$root/root/rasterkit" rev-parse HEAD >>"$STUB_LOG"
git -C "$root/root/rasterkit" status --porcelain --ignored | sed 's/^/status: /' >>"$STUB_LOG"
ls "$root/usr/local/share/ca-certificates" | sed 's/^/ca: /' >>"$STUB_LOG"
cat "$root/usr/local/share/node-extra-ca-certs.pem" >>"$STUB_LOG" 2>/dev/null
[ ! -e "${STUB_OTHER_ENDED:-/nonexistent}" ] || echo "after the other run" >>"$STUB_LOG"
mkdir -p "$root-beside"
for dir in "$root" "$root/root" "$root-beside"; do
    (cd "$dir" && exec sleep 600) </dev/null >/dev/null 2>&1 &
    echo $! >>"$STUB_PID"
done
echo "the test command's output"
if [ -n "$STUB_RUNNING" ]; then
    trap '' TERM INT
    touch "$STUB_RUNNING"
    exec sleep 600
fi
exit "${STUB_STATUS:-0}"
"""


def blocked_flock(pid, lock):
    """Whether process pid is a `flock 9` on the file lock, as the script runs while it waits
    for the lock (not another copy of this test's, which waits on a lock of its own). The file
    is told by its device and inode: the path that /proc gives for a file opened in another
    mount namespace (the script's) starts at that namespace's root, which in a chroot is not
    this process's root."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            if f.read() != b"flock\x009\x00":
                return False
        held, wanted = os.stat(f"/proc/{pid}/fd/9"), os.stat(lock)
    except OSError:
        return False
    return (held.st_dev, held.st_ino) == (wanted.st_dev, wanted.st_ino)


def script_run(tmp_path, *args, env=None, user=None, meminfo=None):
    """The command and environment of test-release.sh with the stubs: as `user`, a setpriv
    prefix, when given (reading the script from its input), else in a mount namespace of its
    own, where the file meminfo, when given, stands for /proc/meminfo; returns (argv,
    environment, the script's text as input or None)."""
    stubs = tmp_path / "bin"
    stubs.mkdir(exist_ok=True)
    for name, text in (("mmdebstrap", MMDEBSTRAP), ("unshare", UNSHARE)):
        (stubs / name).write_text(text)
        (stubs / name).chmod(0o755)
    # The test's env last; a name it gives None is left out.
    environment = script_env(**{
        "PATH": f"{stubs}:{os.environ['PATH']}", "STUB_LOG": str(tmp_path / "stub.log"),
        "STUB_PID": str(tmp_path / "stray.pid"), "RASTERKIT_NO_APT": "1",
        "RASTERKIT_RELEASE_WORK": str(tmp_path / "work"),
        "RASTERKIT_RELEASE_CACHE": str(tmp_path / "cache"),
        "RASTERKIT_RELEASE_BUILD_CACHE": str(tmp_path / "build-cache"),
        "RASTERKIT_RELEASE_LOGS": str(tmp_path / "logs"), "RASTERKIT_ROOT_TMPFS": "no",
        **(env or {})})
    environment = {name: value for name, value in environment.items() if value is not None}
    if user:
        # Read from its input, as the user may not be able to open the tree.
        with open(SCRIPT, encoding="utf-8") as f:
            return [*user, "bash", "-s", *args], environment, f.read()
    # The real unshare, not the stub on PATH; a user other than root runs the script as it is
    # (it refuses to go on).
    namespace = ["/usr/bin/unshare", "--mount", "--propagation", "private"] \
        if os.geteuid() == 0 else []
    if meminfo:
        namespace += ["sh", "-c", 'mount --bind "$0" /proc/meminfo && exec "$@"', meminfo]
    return [*namespace, "bash", SCRIPT, *args], environment, None


def run_script(tmp_path, *args, env=None, user=None, meminfo=None):
    """Runs test-release.sh with the stubs (see script_run); returns the completed process and
    what the stubs recorded. A run of the script takes a few seconds; the deadline is only
    there to end a hung run."""
    argv, environment, script = script_run(tmp_path, *args, env=env, user=user,
                                           meminfo=meminfo)
    done = subprocess.run(argv, env=environment, input=script, cwd="/", capture_output=True,
                          text=True, timeout=RUN_DEADLINE)
    log = tmp_path / "stub.log"
    return done, log.read_text() if log.exists() else ""


def needs_root():
    if os.geteuid() != 0:
        pytest.skip("the script makes roots and mounts: it runs as root only")


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def strays(tmp_path):
    """The ids of the processes the stub unshare left: those in the root, and the one beside."""
    pids = [int(line) for line in (tmp_path / "stray.pid").read_text().split()]
    return pids[:-1], pids[-1]


def stray_is_stopped(tmp_path):
    """Whether the processes left in the root have ended, and the one beside it, outside the
    root, runs on (it is ended and its directory removed here)."""
    inside, beside = strays(tmp_path)
    stopped = poll(lambda: [pid for pid in inside if alive(pid)], lambda running: not running,
                   TIMEOUT, 0.1)[1]
    kept = alive(beside)
    os.kill(beside, signal.SIGKILL)
    poll(lambda: alive(beside), lambda running: not running, TIMEOUT, 0.1)
    for beside_dir in glob.glob(str(tmp_path / "work" / "*-beside")):
        os.rmdir(beside_dir)
    return stopped and kept


def head_commit():
    return subprocess.run(["git", "-C", SOURCE_DIR, "rev-parse", "HEAD"], capture_output=True,
                          text=True, check=True, timeout=TIMEOUT).stdout.strip()


@pytest.mark.parametrize("args", [[], ["sid"], ["Trixie"], ["trixie", "bookworm"], ["--help"]])
def test_anything_but_one_release_is_refused(tmp_path, args):
    done, stubs = run_script(tmp_path, *args)
    assert done.returncode == 2
    assert "Usage:" in done.stderr and "bookworm or trixie" in done.stderr
    assert stubs == "" and not (tmp_path / "work").exists()


def test_it_needs_root(tmp_path):
    needs_root()
    done, stubs = run_script(tmp_path, "trixie",
                             user=["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"])
    assert done.returncode == 1
    assert "run it as root" in done.stderr
    assert stubs == ""


# What the test command (scripts/test.sh and what it runs) and the suite read from their
# caller's environment, and what the root gets of it. Passed on when set: what says how the run
# goes.
PASSED = {
    "CI": "true",                          # a missing tool fails the tests, never skips them
    "RASTERKIT_FUZZ_SECONDS": "7",         # the fuzz run's length
    "RASTERKIT_E2E_TIMEOUT": "95",         # every wait's deadline in the suite
    "RASTERKIT_STORM_SECONDS": "3",        # the key storms' length, seed and number of keys
    "RASTERKIT_STORM_SEED": "11",
    "RASTERKIT_STORM_MAX_EVENTS": "500",
    "RASTERKIT_JOBS": "3",                 # web.sh's and package.sh's build jobs
    "SOURCE_DATE_EPOCH": "1700000000",     # the packages' time (package.sh)
}
# Not passed on: a path or program of this machine (the root has its own, and the suite sets
# its own paths through CTest), the root's own login, what only says how this script, deps.sh
# or the serving of the site run here, and what the suite sets itself for the scripts it runs
# or names as a build's option.
NOT_PASSED = {
    "HOME": "/home/someone", "XDG_CACHE_HOME": "/home/someone/.cache", "TMPDIR": "/scratch",
    "DISPLAY": ":7", "NODE_PATH": "/opt/node", "PORT": "8123",
    "RASTERKIT_CHROMIUM": "/opt/chromium", "RASTERKIT_FIREFOX": "/opt/firefox",
    "RASTERKIT_MINIBROWSER": "/opt/minibrowser", "RASTERKIT_FUZZ_CORPUS": "/scratch/corpus",
    "RASTERKIT_RUN_BUILD_DIR": "/scratch/run", "RASTERKIT_PACKAGE_TREE": "/scratch/tree",
    "RASTERKIT_NO_APT": "1", "RASTERKIT_WERROR": "ON",
    "RASTERKIT_RELEASE_WORK": None, "RASTERKIT_RELEASE_CACHE": None,
    "RASTERKIT_RELEASE_BUILD_CACHE": None, "RASTERKIT_RELEASE_LOGS": None,
    "RASTERKIT_ROOT_TMPFS": None,
    "RASTERKIT_SWAP_FILE": None, "RASTERKIT_SUBPROJECT": None, "RASTERKIT_PROGRAMS": None,
    "RASTERKIT_BUILD_BENCH": None, "RASTERKIT_UBSAN_TESTS": None,
    # The clean-root package build's own: its roots' cache, its build directory, its results
    # and its network switch, read by the package scripts outside the test command.
    "RASTERKIT_PACKAGE_CACHE": None, "RASTERKIT_PACKAGE_ROOT_DIR": None,
    "RASTERKIT_AUTOPKGTEST_DIR": None, "RASTERKIT_NO_NETWORK": None,
}
# The root's login: what every run gets, whatever the caller's.
LOGIN = ["HOME=/root", "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
         "LANG=C.UTF-8", "TERM=dumb"]


def given_environment(stubs):
    """The NAME=VALUE arguments the run in the root was given, in order."""
    given = [line[5:] for line in stubs.splitlines() if line.startswith("arg: ")]
    return [arg for arg in given if re.fullmatch(r"[A-Z_][A-Z0-9_]*=.*", arg)]


@pytest.mark.parametrize("release", ["bookworm", "trixie"])
def test_a_passing_run_gets_the_committed_tree_and_is_cleaned_up(tmp_path, release):
    needs_root()
    bundle = tmp_path / "bundle.pem"
    bundle.write_text("the machine's bundle\n")
    done, stubs = run_script(tmp_path, release, env={"NODE_EXTRA_CA_CERTS": str(bundle),
                                                      "CI": "true"})
    assert done.returncode == 0, done.stdout + done.stderr
    log = tmp_path / "logs" / f"{release}.log"
    assert done.stdout.splitlines()[-2:] == [f"{release}: passed.",
                                             f"The {release} log: {log}"]
    assert "the test command's output" in log.read_text()
    made = stubs.splitlines()[0].split()
    assert made[0] == "mmdebstrap" and "--variant=minbase" in made and made[-2] == release
    # The root, open to its users as a system's, held a checkout of HEAD and nothing else (no
    # build tree, no changes), the machine's own certificate authorities and its bundle for npm.
    assert "mode: 755" in stubs.splitlines()
    assert head_commit() in stubs.splitlines()
    assert "status: " not in stubs
    local = sorted(name for name in os.listdir("/usr/local/share/ca-certificates")
                   if name.endswith(".crt")) \
        if os.path.isdir("/usr/local/share/ca-certificates") else []
    assert [line[4:] for line in stubs.splitlines() if line.startswith("ca: ")] == local
    assert "the machine's bundle" in stubs
    assert given_environment(stubs) == [
        *LOGIN, "NODE_EXTRA_CA_CERTS=/usr/local/share/node-extra-ca-certs.pem", "CI=true"]
    assert stray_is_stopped(tmp_path)
    assert os.listdir(tmp_path / "work") == []
    # What mmdebstrap downloaded stays in the cache, and nothing is left mounted on it.
    assert (tmp_path / "cache" / "downloaded_1_all.deb").read_text() == "a package\n"
    assert str(tmp_path) not in subprocess.run(["findmnt", "-rn", "-o", "TARGET"],
                                               capture_output=True, text=True).stdout


def test_every_variable_of_the_caller_that_the_run_reads_reaches_the_root(tmp_path):
    needs_root()
    caller = {**PASSED, **{name: value for name, value in NOT_PASSED.items() if value},
              "NODE_EXTRA_CA_CERTS": None}
    done, stubs = run_script(tmp_path, "trixie", env=caller)
    assert done.returncode == 0, done.stdout + done.stderr
    # Each passed variable as it was set, after the root's login; nothing else of the caller's.
    assert given_environment(stubs) == [*LOGIN, *(f"{name}={value}"
                                                   for name, value in PASSED.items())]


def variables_read():
    """Every RASTERKIT_ variable that the scripts, the fuzz run, the tests and the tools name,
    but those the suite's CTest sets itself, and the scripts' other variables."""
    named, set_by_ctest = set(), set()
    for pattern in ("scripts/*.sh", "fuzz/*.sh", "tests/**/*.py", "tools/**/*.py",
                    "tools/**/*.mjs", "tools/**/*.js"):
        for path in glob.glob(os.path.join(SOURCE_DIR, pattern), recursive=True):
            if "node_modules" not in path:
                with open(path, encoding="utf-8") as f:
                    named.update(re.findall(r"\bRASTERKIT_[A-Z0-9_]*[A-Z0-9]\b", f.read()))
    for path in glob.glob(os.path.join(SOURCE_DIR, "tests", "**", "CMakeLists.txt"),
                          recursive=True):
        with open(path, encoding="utf-8") as f:
            set_by_ctest.update(re.findall(r"\b(RASTERKIT_[A-Z0-9_]+)=", f.read()))
    return (named - set_by_ctest) | set(SCRIPT_VARIABLES)


def test_the_tables_of_what_reaches_the_root_name_every_variable_read():
    # A variable that a script or a test starts to read is either passed to the root or named
    # as not passed, not forgotten.
    unsorted = sorted(variables_read() - set(PASSED) - set(NOT_PASSED))
    assert unsorted == []


# (RASTERKIT_ROOT_TMPFS, the memory available in GiB, whether the root is a tmpfs): asked for
# or not, or else as the memory allows (the root and its run need 12 GiB).
@pytest.mark.parametrize("asked, available, tmpfs", [
    ("yes", 2, True), ("no", 64, False), (None, 64, True), (None, 12, True), (None, 11, False),
])
def test_the_root_is_a_tmpfs_of_its_own_when_asked_or_when_memory_allows(tmp_path, asked,
                                                                          available, tmpfs):
    needs_root()
    meminfo = tmp_path / "meminfo"
    meminfo.write_text(f"MemTotal:       99999999 kB\nMemFree:          123456 kB\n"
                       f"MemAvailable:   {available * 1024 * 1024:8d} kB\nBuffers: 0 kB\n")
    done, stubs = run_script(tmp_path, "trixie", env={"RASTERKIT_ROOT_TMPFS": asked},
                             meminfo=str(meminfo))
    assert done.returncode == 0, done.stdout + done.stderr
    lines = stubs.splitlines()
    root = [line[6:] for line in lines if line.startswith("root: ")]
    mounts = [line[9:].split() for line in lines if line.startswith("root on: ")]
    assert len(root) == 1 and len(mounts) == 1, stubs
    # Either a tmpfs mounted on the root itself, or the mount that holds the work directory.
    if tmpfs:
        assert mounts[0] == [root[0], "tmpfs"]
    else:
        assert mounts[0][0] != root[0]
    assert stray_is_stopped(tmp_path)
    assert os.listdir(tmp_path / "work") == []


@pytest.mark.parametrize("env, kept", [
    ({}, "build-cache"),
    ({"RASTERKIT_RELEASE_BUILD_CACHE": None, "XDG_CACHE_HOME": "{tmp}/xdg"},
     "xdg/rasterkit/test-release/bookworm"),
    ({"RASTERKIT_RELEASE_BUILD_CACHE": ""}, None),
])
def test_the_releases_build_cache_is_the_roots_rasterkit_cache(tmp_path, env, kept):
    needs_root()
    env = {name: value.format(tmp=tmp_path) if value else value for name, value in env.items()}
    done, stubs = run_script(tmp_path, "bookworm", env=env)
    assert done.returncode == 0, done.stdout + done.stderr
    given = [line[5:] for line in stubs.splitlines() if line.startswith("arg: ")]
    binds = [given[at + 1] for at, arg in enumerate(given) if arg == "--bind"]
    if kept:
        assert binds == [f"{tmp_path / kept}:/root/.cache/rasterkit"]
        assert (tmp_path / kept).is_dir()
    else:
        assert binds == []
    assert stray_is_stopped(tmp_path)


def test_a_failing_run_fails_with_its_status_and_is_cleaned_up(tmp_path):
    needs_root()
    done, _ = run_script(tmp_path, "trixie", env={"STUB_STATUS": "3"})
    assert done.returncode == 3
    log = tmp_path / "logs" / "trixie.log"
    out = done.stdout.splitlines()
    assert out[-2:] == ["trixie: failed (status 3).", f"The trixie log: {log}"]
    # The end of the log is shown.
    assert "the test command's output" in out
    assert stray_is_stopped(tmp_path)
    assert os.listdir(tmp_path / "work") == []


def test_a_stopped_run_ends_the_run_in_the_root_that_ignores_sigterm(tmp_path):
    needs_root()
    running = tmp_path / "running"
    argv, environment, _ = script_run(tmp_path, "trixie", env={"STUB_RUNNING": str(running)})
    script = subprocess.Popen(argv, env=environment, cwd="/", stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    try:
        assert poll(running.exists, bool, RUN_DEADLINE)[1], "the run in the root never started"
        script.send_signal(signal.SIGTERM)
        out, _ = script.communicate(timeout=RUN_DEADLINE)
    finally:
        if script.poll() is None:
            script.kill()
            script.wait()
    assert script.returncode == 143
    assert out.splitlines()[-2] == "trixie: failed (status 143)."
    assert stray_is_stopped(tmp_path)
    assert os.listdir(tmp_path / "work") == []


@pytest.mark.parametrize("tmpfs", ["no", "yes"])
def test_a_root_that_cannot_be_made_is_removed_and_the_cache_kept(tmp_path, tmpfs):
    needs_root()
    done, stubs = run_script(tmp_path, "bookworm", env={"STUB_MAKE_FAILS": "1",
                                                         "RASTERKIT_ROOT_TMPFS": tmpfs})
    assert done.returncode == 7
    assert "unshare" not in stubs
    assert done.stdout.splitlines()[-1] == \
        f"The bookworm log: {tmp_path / 'logs' / 'bookworm.log'}"
    assert os.listdir(tmp_path / "work") == []
    # mmdebstrap stopped with the cache mounted in the root: unmounted, not emptied.
    assert (tmp_path / "cache" / "downloaded_1_all.deb").read_text() == "a package\n"


def test_a_run_waits_for_another_that_uses_its_cache(tmp_path):
    needs_root()
    cache = tmp_path / "cache"
    cache.mkdir()
    (cache / ".lock").touch()
    ended, release = tmp_path / "other-ended", tmp_path / "release-the-other"
    # The other run holds the lock until the test lets it go, not for a fixed time that a busy
    # machine could outlast before this run asks for the lock.
    other = subprocess.Popen(["flock", str(cache / ".lock"), "sh", "-c",
                              f"while [ ! -e {release} ]; do sleep 0.05; done; touch {ended}"])
    result = {}
    try:
        # Until the other holder has the lock.
        _, held = poll(lambda: subprocess.run(["flock", "-n", str(cache / ".lock"),
                                               "true"]).returncode, lambda free: free != 0,
                       RUN_DEADLINE)
        assert held
        run = threading.Thread(target=lambda: result.update(zip(
            ("done", "stubs"), run_script(tmp_path, "trixie",
                                          env={"STUB_OTHER_ENDED": str(ended)}))))
        run.start()
        # The run waits in a blocking flock of its own; then the other lets go.
        _, waiting = poll(lambda: any(blocked_flock(pid, cache / ".lock")
                                      for pid in os.listdir("/proc") if pid.isdigit()),
                          lambda seen: seen or not run.is_alive(), RUN_DEADLINE)
        release.touch()
        assert waiting, "the run was never seen waiting for the other run's lock"
        run.join(RUN_DEADLINE + TIMEOUT)
        assert not run.is_alive(), "the run did not end"
    finally:
        release.touch()
        other.wait(timeout=RUN_DEADLINE)
    done, stubs = result["done"], result["stubs"]
    assert done.returncode == 0, done.stdout + done.stderr
    assert f"Waiting for the other run that uses {cache}" in done.stdout
    # Making the root, which downloads into the cache, waited too.
    assert "made after the other run" in stubs.splitlines()
    assert "after the other run" in stubs.splitlines()
    assert stray_is_stopped(tmp_path)
