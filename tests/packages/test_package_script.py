"""scripts/package.sh as a user runs it: into an empty directory it writes the upload (the
source package, the binary packages, the .buildinfo and the .changes) and lists exactly those
files; run again into a directory that holds what earlier runs left (an older version's upload
among it), it leaves and lists exactly its own files again."""
import os

from rktest import packages as ps
from rktest.scripts import script_env


def package_command(out):
    """The paths the package command lists (its lines in out; the build's own come before),
    with a work directory beside out."""
    env = script_env(RASTERKIT_NO_APT="1", RASTERKIT_PACKAGE_DIR=str(out), RASTERKIT_JOBS="4",
                     RASTERKIT_PACKAGE_TREE=str(out) + "-work")
    printed = ps.run("bash", os.path.join(ps.SOURCE_DIR, "scripts", "package.sh"),
                     cwd=ps.SOURCE_DIR, env=env, text=True).stdout.splitlines()
    return [line for line in printed if line.startswith(out + os.sep)]


def upload(version, upstream):
    """The file names of the upload of a version of the packages."""
    arch = ps.run("dpkg", "--print-architecture", text=True).stdout.strip()
    return sorted([f"rasterkit_{upstream}.orig.tar.gz", f"rasterkit_{version}.debian.tar.xz",
                   f"rasterkit_{version}.dsc", f"rasterkit_{version}_{arch}.buildinfo",
                   f"rasterkit_{version}_{arch}.changes",
                   f"rasterkit-games_{version}_{arch}.deb",
                   f"rasterkit-games-dbgsym_{version}_{arch}.deb",
                   f"librasterkit-dev_{version}_{arch}.deb"])


def test_each_run_leaves_and_lists_only_its_own_upload(tmp_path):
    out = os.path.realpath(tmp_path / "packages")
    own = [os.path.join(out, name) for name in upload(ps.DEB_VERSION, ps.VERSION)]
    assert sorted(package_command(out)) == own
    assert sorted(os.path.join(out, name) for name in os.listdir(out)) == own
    # What an older version's run left there, and this version's files as an earlier run left
    # them.
    for name in upload("0.0.1-1", "0.0.1") + upload(ps.DEB_VERSION, ps.VERSION):
        (tmp_path / "packages" / name).write_bytes(b"an earlier run's file\n")
    assert sorted(package_command(out)) == own
    assert sorted(os.path.join(out, name) for name in os.listdir(out)) == own
    for path in own:
        with open(path, "rb") as written:
            assert written.read() != b"an earlier run's file\n", path
