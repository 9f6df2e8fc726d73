"""scripts/test-release.sh RELEASE as a user runs it, short of a real run: its argument errors,
and, with mmdebstrap and unshare replaced by stubs on PATH, what it puts into the root and how
it ends. The stub unshare stands for the run in the root: it records what it was given and
what the root holds, leaves a process behind that works in the root, and ends with the status
it is told. Whatever the run's status, the script stops that process, removes the root and
names the log. deps.sh is told not to install (RASTERKIT_NO_APT=1)."""
import os
import subprocess
import threading

import pytest

from rktest.programs import SOURCE_DIR, TIMEOUT, source_path
from rktest.scripts import script_env
from rktest.waiting import poll

SCRIPT = source_path("scripts", "test-release.sh")

# mmdebstrap [OPTIONS] SUITE TARGET: records its arguments and makes the directories of a root
# in TARGET; with STUB_MAKE_FAILS it fails half-way, the root begun.
MMDEBSTRAP = """#!/bin/sh
echo "mmdebstrap $*" >>"$STUB_LOG"
for target; do :; done
mkdir -p "$target/proc" "$target/sys" "$target/dev" "$target/root" \\
    "$target/var/cache/apt/archives" "$target/usr/local/share"
[ -z "$STUB_MAKE_FAILS" ] || exit 7
"""
# unshare ... --mount-proc=ROOT/proc bash -c SCRIPT inside ROOT CACHE NAME=VALUE...: records
# its arguments, the root's mode, the commit the root's tree is at, what the root's certificate
# directory holds, the bundle given to npm and whether STUB_OTHER_ENDED exists; then leaves a
# sleep working in the root and ends with STUB_STATUS.
UNSHARE = """#!/bin/sh
for arg; do
    case "$arg" in --mount-proc=*) root=${arg#--mount-proc=}; root=${root%/proc} ;; esac
done
echo unshare >>"$STUB_LOG"
stat -c 'mode: %a' "$root" >>"$STUB_LOG"
printf 'arg: %s\n' "$@" >>"$STUB_LOG"
git -C "$root/root/rasterkit" rev-parse HEAD >>"$STUB_LOG"
git -C "$root/root/rasterkit" status --porcelain --ignored | sed 's/^/status: /' >>"$STUB_LOG"
ls "$root/usr/local/share/ca-certificates" | sed 's/^/ca: /' >>"$STUB_LOG"
cat "$root/usr/local/share/node-extra-ca-certs.pem" >>"$STUB_LOG" 2>/dev/null
[ ! -e "${STUB_OTHER_ENDED:-/nonexistent}" ] || echo "after the other run" >>"$STUB_LOG"
(cd "$root" && exec sleep 600) </dev/null >/dev/null 2>&1 &
echo $! >"$STUB_PID"
echo "the test command's output"
exit "${STUB_STATUS:-0}"
"""


def blocked_flock(pid):
    """Whether process pid is a `flock 9`, as the script runs while it waits for the lock."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read() == b"flock\x009\x00"
    except OSError:
        return False


def run_script(tmp_path, *args, env=None, user=None):
    """Runs test-release.sh with the stubs (as `user`, a setpriv prefix, when given); returns
    the completed process and what the stubs recorded."""
    stubs = tmp_path / "bin"
    stubs.mkdir(exist_ok=True)
    for name, text in (("mmdebstrap", MMDEBSTRAP), ("unshare", UNSHARE)):
        (stubs / name).write_text(text)
        (stubs / name).chmod(0o755)
    log = tmp_path / "stub.log"
    environment = script_env(PATH=f"{stubs}:{os.environ['PATH']}", STUB_LOG=str(log),
                             STUB_PID=str(tmp_path / "stray.pid"), RASTERKIT_NO_APT="1",
                             RASTERKIT_RELEASE_WORK=str(tmp_path / "work"),
                             RASTERKIT_RELEASE_CACHE=str(tmp_path / "cache"),
                             RASTERKIT_RELEASE_LOGS=str(tmp_path / "logs"), **(env or {}))
    if user:
        # Read from its input, as the user may not be able to open the tree.
        with open(SCRIPT, encoding="utf-8") as f:
            done = subprocess.run([*user, "bash", "-s", *args], env=environment, input=f.read(),
                                  cwd="/", capture_output=True, text=True, timeout=TIMEOUT)
    else:
        done = subprocess.run(["bash", SCRIPT, *args], env=environment, capture_output=True,
                              text=True, timeout=TIMEOUT)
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


def stray_is_stopped(tmp_path):
    pid = int((tmp_path / "stray.pid").read_text())
    return poll(lambda: alive(pid), lambda running: not running, 10, 0.1)[1]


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
    given = [line[5:] for line in stubs.splitlines() if line.startswith("arg: ")]
    assert "NODE_EXTRA_CA_CERTS=/usr/local/share/node-extra-ca-certs.pem" in given
    assert "CI=true" in given and "HOME=/root" in given
    assert stray_is_stopped(tmp_path)
    assert os.listdir(tmp_path / "work") == []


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


def test_a_root_that_cannot_be_made_is_removed(tmp_path):
    needs_root()
    done, stubs = run_script(tmp_path, "bookworm", env={"STUB_MAKE_FAILS": "1"})
    assert done.returncode == 7
    assert "unshare" not in stubs
    assert done.stdout.splitlines()[-1] == \
        f"The bookworm log: {tmp_path / 'logs' / 'bookworm.log'}"
    assert os.listdir(tmp_path / "work") == []


def test_a_run_waits_for_another_that_uses_its_cache(tmp_path):
    needs_root()
    cache = tmp_path / "cache"
    cache.mkdir()
    (cache / ".lock").touch()
    ended, release = tmp_path / "other-ended", tmp_path / "release-the-other"
    # The other run holds the lock until the test lets it go (or for two minutes at most), not
    # for a fixed time that a busy machine could outlast before this run asks for the lock.
    other = subprocess.Popen(["flock", str(cache / ".lock"), "sh", "-c",
                              f"i=0; while [ ! -e {release} ] && [ $i -lt 2400 ]; do "
                              f"sleep 0.05; i=$((i + 1)); done; touch {ended}"])
    result = {}
    try:
        # Until the other holder has the lock.
        _, held = poll(lambda: subprocess.run(["flock", "-n", str(cache / ".lock"),
                                               "true"]).returncode, lambda free: free != 0, 10)
        assert held
        run = threading.Thread(target=lambda: result.update(zip(
            ("done", "stubs"), run_script(tmp_path, "trixie",
                                          env={"STUB_OTHER_ENDED": str(ended)}))))
        run.start()
        # The run waits in a blocking flock of its own; then the other lets go.
        poll(lambda: any(blocked_flock(pid) for pid in os.listdir("/proc") if pid.isdigit()),
             lambda seen: seen or not run.is_alive(), 60)
        release.touch()
        run.join(TIMEOUT)
    finally:
        release.touch()
        other.wait(timeout=TIMEOUT)
    done, stubs = result["done"], result["stubs"]
    assert done.returncode == 0, done.stdout + done.stderr
    assert f"Waiting for the other run that uses {cache}" in done.stdout
    assert "after the other run" in stubs.splitlines()
    assert stray_is_stopped(tmp_path)
