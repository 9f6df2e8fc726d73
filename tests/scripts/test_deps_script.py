"""scripts/deps.sh as a user runs it, with dpkg-query and apt-get replaced by stubs on PATH:
it installs exactly the listed packages that are not fully installed, and nothing when all are
(or when RASTERKIT_NO_APT=1). The stub apt-get records what it was asked to do."""
import os
import subprocess

import pytest

from rktest.programs import TIMEOUT, source_path

DEPS = source_path("scripts", "deps.sh")

# dpkg-query -W -f='${Status}' PACKAGE: the status from the table, or dpkg-query's error and
# status 1 for a package it has never heard of. Without a package (the listing form,
# -f='${Status} ${Provides}\n'), each package's status and the names after it in the table.
DPKG_QUERY = """#!/bin/sh
for package; do :; done
case "$package" in -*) cut -d' ' -f2- "$STUB_STATUS"; exit 0;; esac
line=$(grep "^$package " "$STUB_STATUS") || {
    echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
line=${line#* }
printf '%s' "$(echo "$line" | cut -d' ' -f1-3)"
"""
APT_GET = """#!/bin/sh
echo "$*" >>"$STUB_LOG"
"""
SUDO = """#!/bin/sh
exec "$@"
"""


def build_list():
    with open(source_path("scripts", "packages-build.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def run_deps(tmp_path, statuses, *lists, env=None):
    """Runs deps.sh with the stubs, dpkg-query answering `statuses` ({package: status});
    returns (the completed process, the apt-get command lines)."""
    stubs = tmp_path / "bin"
    stubs.mkdir()
    for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET), ("sudo", SUDO)):
        (stubs / name).write_text(text)
        (stubs / name).chmod(0o755)
    (tmp_path / "status").write_text("".join(f"{p} {s}\n" for p, s in statuses.items()))
    log = tmp_path / "apt.log"
    environment = dict(os.environ, PATH=f"{stubs}:{os.environ['PATH']}",
                       STUB_STATUS=str(tmp_path / "status"), STUB_LOG=str(log))
    environment.pop("RASTERKIT_NO_APT", None)
    environment.update(env or {})
    done = subprocess.run(["bash", DEPS, *lists], env=environment, capture_output=True,
                          text=True, timeout=TIMEOUT)
    return done, log.read_text().splitlines() if log.exists() else []


INSTALLED = "install ok installed"


def test_nothing_is_installed_when_every_package_is(tmp_path):
    done, apt = run_deps(tmp_path, {p: INSTALLED for p in build_list()}, "build")
    assert done.returncode == 0, done.stderr
    assert apt == []


@pytest.mark.parametrize("status", [
    "deinstall ok config-files",   # removed, its configuration files left
    "install ok half-installed",   # an unpacking that did not finish
    "install ok unpacked",         # unpacked, not configured
    "install reinstreq half-installed",
    "hold ok half-configured",
    "unknown ok not-installed",
    None,                          # never heard of
])
def test_a_package_not_fully_installed_is_installed(tmp_path, status):
    packages = build_list()
    statuses = {p: INSTALLED for p in packages}
    if status is None:
        del statuses[packages[2]]
    else:
        statuses[packages[2]] = status
    done, apt = run_deps(tmp_path, statuses, "build")
    assert done.returncode == 0, done.stderr
    assert apt == ["update -qq", f"install -y -qq --no-install-recommends {packages[2]}"]


def test_a_name_that_an_installed_package_provides_counts_as_installed(tmp_path):
    # A Node.js from elsewhere than Debian brings its own npm: it provides Debian's npm (and
    # conflicts with it), so installing npm would fail.
    packages = build_list()
    statuses = {p: INSTALLED for p in packages[1:]}
    statuses["nodejs"] = f"{INSTALLED} {packages[0]} (= 1.0), other"
    statuses["oldjs"] = f"deinstall ok config-files {packages[1]}"
    done, apt = run_deps(tmp_path, statuses, "build")
    assert done.returncode == 0, done.stderr
    assert apt == []
    # Only an installed package's names count: a removed one's do not.
    del statuses[packages[1]]
    (tmp_path / "bin").rename(tmp_path / "old-bin")
    done, apt = run_deps(tmp_path, statuses, "build")
    assert done.returncode == 0, done.stderr
    assert apt[-1] == f"install -y -qq --no-install-recommends {packages[1]}"


def test_several_lists_install_what_each_is_missing_once(tmp_path):
    statuses = {p: INSTALLED for p in build_list()}
    statuses["cmake"] = "deinstall ok config-files"
    done, apt = run_deps(tmp_path, statuses, "build", "package")
    assert done.returncode == 0, done.stderr
    installed = apt[-1].split()[4:]
    assert installed[0] == "cmake" and installed.count("cmake") == 1
    assert set(installed[1:]).isdisjoint(build_list())


def test_no_apt_installs_nothing(tmp_path):
    done, apt = run_deps(tmp_path, {}, "build", env={"RASTERKIT_NO_APT": "1"})
    assert done.returncode == 0, done.stderr
    assert apt == []


def test_an_unknown_list_is_refused(tmp_path):
    done, apt = run_deps(tmp_path, {}, "nonsense")
    assert done.returncode == 2
    assert "No package list 'nonsense'" in done.stderr
    assert apt == []


# --- who runs apt-get: root itself, anyone else through sudo ------------------------------------

ID = """#!/bin/sh
[ "$1" = -u ] && echo "$STUB_UID" && exit 0
exec /usr/bin/id "$@"
"""
LOGGING_SUDO = """#!/bin/sh
echo "sudo $*" >>"$STUB_LOG"
exec "$@"
"""


def path_without(tmp_path, *left_out):
    """A PATH directory of links to every command of the system's own directories but those
    named: a machine where they are not installed."""
    system = tmp_path / "system-bin"
    system.mkdir()
    for directory in ("/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            if name not in left_out and not (system / name).exists():
                (system / name).symlink_to(os.path.join(directory, name))
    return str(system)


@pytest.mark.parametrize("uid, sudo, status, apt_prefix, said", [
    # The README's bare root: root, and no sudo installed there.
    ("0", None, 0, "", ""),
    ("0", LOGGING_SUDO, 0, "", ""),
    ("1000", LOGGING_SUDO, 0, "sudo ", ""),
    ("1000", None, 1, None, "needs root or sudo"),
], ids=["root without sudo", "root with sudo", "user with sudo", "user without sudo"])
def test_root_runs_apt_itself_and_a_user_through_sudo(tmp_path, uid, sudo, status, apt_prefix,
                                                     said):
    stubs = tmp_path / "stubs"
    stubs.mkdir()
    for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET), ("id", ID),
                       ("sudo", sudo)):
        if text is not None:
            (stubs / name).write_text(text)
            (stubs / name).chmod(0o755)
    packages = build_list()
    (tmp_path / "status").write_text("".join(f"{p} {INSTALLED}\n" for p in packages[1:]))
    log = tmp_path / "apt.log"
    env = {"PATH": f"{stubs}:{path_without(tmp_path, 'sudo')}", "STUB_UID": uid,
           "STUB_STATUS": str(tmp_path / "status"), "STUB_LOG": str(log), "HOME": str(tmp_path)}
    done = subprocess.run(["bash", DEPS, "build"], env=env, capture_output=True, text=True,
                          timeout=TIMEOUT)
    assert done.returncode == status, done.stderr
    assert said in done.stderr
    apt = log.read_text().splitlines() if log.exists() else []
    if apt_prefix is None:
        assert apt == []
    else:
        # sudo, where it is used, runs apt-get; the stub apt-get logs its own arguments after.
        install = f"install -y -qq --no-install-recommends {packages[0]}"
        if apt_prefix:
            assert apt == ["sudo apt-get update -qq", "update -qq",
                           "sudo env DEBIAN_FRONTEND=noninteractive apt-get "
                           + install, install]
        else:
            assert apt == ["update -qq", install]


def test_without_a_list_it_installs_what_build_and_test_miss(tmp_path):
    with open(source_path("scripts", "packages-test.txt"), encoding="utf-8") as f:
        tests = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    statuses = {p: INSTALLED for p in build_list() + tests}
    missing = [build_list()[0], tests[0], tests[-1]]
    for package in missing:
        del statuses[package]
    done, apt = run_deps(tmp_path, statuses)
    assert done.returncode == 0, done.stderr
    assert apt == ["update -qq", "install -y -qq --no-install-recommends " + " ".join(missing)]
