"""scripts/deps.sh as a user runs it, with dpkg-query, apt-cache and apt-get replaced by stubs on
PATH: it installs exactly the listed packages that are not fully installed, and nothing when all
are (or when RASTERKIT_NO_APT=1); a name that holds another package's major version is found
from that package's installed or candidate version. The stub apt-get records what it was asked
to do."""
import os
import subprocess

import pytest

from rktest.programs import TIMEOUT, source_path
from rktest.scripts import build_dependencies, build_list, package_list, script_env

DEPS = source_path("scripts", "deps.sh")

# dpkg-query -W -f='${Status}' PACKAGE: the status from the table, or dpkg-query's error and
# status 1 for a package it has never heard of. Without a package (the listing form,
# -f='${Status} ${Provides}\n'), each package's status and the names after it in the table.
# With the format -f='${db:Status-Status} ${Version}', the status word and the version of
# STUB_VERSIONS ("PACKAGE VERSION" lines).
DPKG_QUERY = """#!/bin/sh
for package; do :; done
case "$package" in -*) cut -d' ' -f2- "$STUB_STATUS"; exit 0;; esac
line=$(grep "^$package " "$STUB_STATUS") || {
    echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
line=${line#* }
case "$2" in *Version*)
    version=$(sed -n "s/^$package //p" "$STUB_VERSIONS")
    printf '%s %s' "$(echo "$line" | cut -d' ' -f3)" "$version"
    exit 0;;
esac
printf '%s' "$(echo "$line" | cut -d' ' -f1-3)"
"""
# apt-cache policy PACKAGE: the candidate of STUB_CANDIDATES ("PACKAGE VERSION" lines), of
# STUB_CANDIDATES.updated once apt-get update has run; (none) for a package not there.
APT_CACHE = """#!/bin/sh
file=$STUB_CANDIDATES
[ ! -e "$STUB_LOG.updated" ] || file=$STUB_CANDIDATES.updated
candidate=$(sed -n "s/^$2 //p" "$file" 2>/dev/null)
printf '%s:\\n  Installed: (none)\\n  Candidate: %s\\n' "$2" "${candidate:-(none)}"
"""
APT_GET = """#!/bin/sh
echo "$*" >>"$STUB_LOG"
[ "$1" != update ] || touch "$STUB_LOG.updated"
"""
SUDO = """#!/bin/sh
exec "$@"
"""


def run_deps(tmp_path, statuses, *lists, env=None, versions=None, candidates=None,
             updated_candidates=None):
    """Runs deps.sh with the stubs, dpkg-query answering `statuses` ({package: status}) and
    `versions`, apt-cache `candidates` before apt-get update and `updated_candidates` after it;
    returns (the completed process, the apt-get command lines)."""
    stubs = tmp_path / "bin"
    stubs.mkdir()
    for name, text in (("dpkg-query", DPKG_QUERY), ("apt-cache", APT_CACHE),
                       ("apt-get", APT_GET), ("sudo", SUDO)):
        (stubs / name).write_text(text)
        (stubs / name).chmod(0o755)
    (tmp_path / "status").write_text("".join(f"{p} {s}\n" for p, s in statuses.items()))
    for file, table in (("versions", versions), ("candidates", candidates),
                        ("candidates.updated", updated_candidates)):
        (tmp_path / file).write_text("".join(f"{p} {v}\n" for p, v in (table or {}).items()))
    log = tmp_path / "apt.log"
    environment = script_env(PATH=f"{stubs}:{os.environ['PATH']}",
                             STUB_STATUS=str(tmp_path / "status"), STUB_LOG=str(log),
                             STUB_VERSIONS=str(tmp_path / "versions"),
                             STUB_CANDIDATES=str(tmp_path / "candidates"), **(env or {}))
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


def test_the_build_list_is_the_build_depends_with_the_packages_list(tmp_path):
    done, apt = run_deps(tmp_path, {}, "build")
    assert done.returncode == 0, done.stderr
    installed = apt[-1].split()[4:]
    # From debian/control and from the list, both.
    assert {"debhelper", "cmake", "libglut-dev", "build-essential"} <= set(installed)
    assert installed == build_list()


# Build-Depends entries with alternatives: (what is installed, what deps.sh installs).
ALTERNATIVES = [
    ({}, ["libglu1-mesa-dev"]),                         # the first alternative
    ({"libglu-dev": INSTALLED}, []),                     # another one is there already
    ({"libglu1-mesa-dev": INSTALLED}, []),
    ({"mesa": f"{INSTALLED} libglu-dev"}, []),           # provided by an installed package
    ({"libglu1-mesa-dev": "deinstall ok config-files"}, ["libglu1-mesa-dev"]),
]


@pytest.mark.parametrize("glu, wanted", ALTERNATIVES)
def test_an_entry_with_alternatives_needs_one_of_them(tmp_path, glu, wanted):
    assert ["libglu1-mesa-dev", "libglu-dev"] in build_dependencies()
    statuses = {p: INSTALLED for p in build_list() if p != "libglu1-mesa-dev"}
    statuses.update(glu)
    done, apt = run_deps(tmp_path, statuses, "build")
    assert done.returncode == 0, done.stderr
    assert apt == ([] if not wanted else
                   ["update -qq", f"install -y -qq --no-install-recommends {' '.join(wanted)}"])


def test_debhelper_compat_is_debhelpers(tmp_path):
    # debhelper provides debhelper-compat: installed, it satisfies the entry.
    statuses = {p: INSTALLED for p in build_list() if p != "debhelper"}
    for run, status in (("missing", None), ("there", f"{INSTALLED} debhelper-compat (= 13)")):
        if status:
            statuses["debhelper"] = status
        (tmp_path / run).mkdir()
        done, apt = run_deps(tmp_path / run, statuses, "build")
        assert done.returncode == 0, done.stderr
        assert apt == ([] if status else
                       ["update -qq", "install -y -qq --no-install-recommends debhelper"])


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
    # The clang runtime's entry as the clang that apt would install names it.
    tests = [p.replace("{clang}", "19") for p in package_list("test")]
    statuses = {p: INSTALLED for p in build_list() + tests}
    missing = [build_list()[0], tests[0], tests[-1]]
    for package in missing:
        del statuses[package]
    done, apt = run_deps(tmp_path, statuses, candidates={"clang": "1:19.0-63"})
    assert done.returncode == 0, done.stderr
    assert apt == ["update -qq", "install -y -qq --no-install-recommends " + " ".join(missing)]


# The clang runtime of the test list, named by clang's major version: (clang installed or not,
# clang's installed version, its candidate before apt-get update, after it, the runtime
# package asked for).
CLANG_RUNTIMES = [
    # Debian 13's clang installed; its runtime not.
    (True, "1:19.0-63", None, None, "libclang-rt-19-dev"),
    # The installed clang counts, not a newer candidate.
    (True, "1:14.0-55.7~deb12u1", "1:19.0-63", "1:19.0-63", "libclang-rt-14-dev"),
    # Not installed: the candidate of the lists there are, Debian 12's.
    (False, None, "1:14.0-55.7~deb12u1", None, "libclang-rt-14-dev"),
    # A machine without package lists yet: they are read first, once.
    (False, None, None, "1:19.0-63", "libclang-rt-19-dev"),
    # A major version of two digits and a version without an epoch.
    (False, None, "21.1.8-1", None, "libclang-rt-21-dev"),
]


@pytest.mark.parametrize("installed, version, candidate, updated, runtime", CLANG_RUNTIMES)
def test_the_clang_runtime_is_the_installed_or_coming_clangs(tmp_path, installed, version,
                                                             candidate, updated, runtime):
    listed = [p for p in package_list("test") if "{" not in p]
    statuses = {p: INSTALLED for p in build_list() + listed}
    if not installed:
        del statuses["clang"]
    done, apt = run_deps(tmp_path, statuses, "build", "test",
                         versions={"clang": version} if version else {},
                         candidates={"clang": candidate} if candidate else {},
                         updated_candidates={"clang": updated} if updated else {})
    assert done.returncode == 0, done.stderr
    wanted = ([] if installed else ["clang"]) + [runtime]
    assert apt == ["update -qq", f"install -y -qq --no-install-recommends {' '.join(wanted)}"]


def test_a_package_without_any_version_to_name_by_fails(tmp_path):
    statuses = {p: INSTALLED for p in build_list()}
    done, apt = run_deps(tmp_path, statuses, "build", "test")
    assert done.returncode == 1
    assert "No version of the package clang" in done.stderr
    assert apt == ["update -qq"]
