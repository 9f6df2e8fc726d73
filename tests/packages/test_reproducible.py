"""The package command writes reproducible packages: run a second time on the same sources, in
another directory and later, it writes the same bytes as the run of package.debs, and every
time recorded in a package is the time of the latest changelog entry (SOURCE_DATE_EPOCH, as
dpkg-buildpackage sets it)."""
import io
import os
import subprocess
import tarfile

import pytest

from rktest import packages as ps
from rktest import digests, programs
from rktest.scripts import script_env

PACKAGES = ("rasterkit-games", "librasterkit-dev")


def arch():
    return ps.run("dpkg", "--print-architecture", text=True).stdout.strip()


def deb_name(name):
    return f"{name}_{ps.DEB_VERSION}_{arch()}.deb"


# The source package's files and the binary packages.
UPLOAD = [f"rasterkit_{ps.VERSION}.orig.tar.gz", f"rasterkit_{ps.DEB_VERSION}.debian.tar.xz",
          f"rasterkit_{ps.DEB_VERSION}.dsc", *(deb_name(name) for name in PACKAGES)]


def git_dir():
    """The git directory of the source tree (a worktree's own one included)."""
    found = subprocess.run(["git", "-C", ps.SOURCE_DIR, "rev-parse", "--absolute-git-dir"],
                           capture_output=True, text=True, timeout=60)
    if found.returncode != 0:
        pytest.skip("the sources are not a git checkout")
    return found.stdout.strip()


@pytest.fixture(scope="module")
def second_run(tmp_path_factory):
    """The packages of a second run of the package command on a copy of the sources (what
    package.debs built from), in another directory, with its own work directory and files of
    other times, started later."""
    scratch = tmp_path_factory.mktemp("again")
    # No blank in the path: the compiler flags name the directory.
    copy = str(scratch / "another-checkout")
    programs.copy_sources(copy)
    # Its files as a later checkout has them: modified now, not when the first tree's were.
    for directory, _, names in os.walk(copy):
        for name in names:
            os.utime(os.path.join(directory, name), follow_symlinks=False)
    out = str(scratch / "out")
    # The copy is the same checkout: git names the same files in it.
    env = script_env(RASTERKIT_NO_APT="1", RASTERKIT_PACKAGE_DIR=out, RASTERKIT_JOBS="4",
                     GIT_DIR=git_dir())
    ps.run("bash", os.path.join(copy, "scripts", "package.sh"), cwd=copy, env=env)
    return out


@pytest.mark.parametrize("name", UPLOAD)
def test_a_second_run_elsewhere_writes_the_same_bytes(second_run, name):
    # The first differing offset, at once; diffoscope on the two files shows what it is.
    digests.assert_same_files(os.path.join(second_run, name),
                              os.path.join(ps.PACKAGE_DIR, name), name)


def ar_members(path):
    """(name, modification time, data) of each member of an ar archive."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"!<arch>\n"
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60]
        size = int(header[48:58])
        members.append((header[:16].decode().strip().rstrip("/"), int(header[16:28]),
                        data[at + 60:at + 60 + size]))
        at += 60 + size + size % 2
    return members


@pytest.mark.parametrize("name", PACKAGES)
def test_every_time_in_the_package_is_the_changelogs(name):
    epoch = int(ps.changelog_field("Timestamp"))
    members = ar_members(os.path.join(ps.PACKAGE_DIR, deb_name(name)))
    assert [m[0] for m in members] == ["debian-binary", "control.tar.xz", "data.tar.xz"]
    late = [(member, when) for member, when, _ in members if when != epoch]
    for member, _, data in members[1:]:
        with tarfile.open(fileobj=io.BytesIO(data)) as tar:
            late += [(f"{member}:{info.name}", info.mtime) for info in tar.getmembers()
                     if info.mtime > epoch]
    assert late == [], f"times after {epoch}"
