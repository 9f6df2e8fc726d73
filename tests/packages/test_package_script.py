"""scripts/package.sh run again into a directory that holds the packages of an earlier run (an
older version's among them): it leaves exactly the packages it wrote, and lists exactly those."""
import glob
import os
import shutil

from rktest import packages as ps
from rktest import digests
from rktest.scripts import script_env


def package_command(out):
    """The paths the package command lists (its lines in out; the build's own come before)."""
    env = script_env(RASTERKIT_NO_APT="1", RASTERKIT_PACKAGE_DIR=str(out))
    printed = ps.run("bash", os.path.join(ps.SOURCE_DIR, "scripts", "package.sh"),
                     cwd=ps.SOURCE_DIR, env=env, text=True).stdout.splitlines()
    return [line for line in printed if line.startswith(out + os.sep)]


def test_a_second_run_leaves_and_lists_only_its_own_packages(tmp_path):
    out = os.path.realpath(tmp_path / "packages")
    first = package_command(out)
    written = sorted(os.path.join(out, os.path.basename(p))
                     for p in glob.glob(os.path.join(ps.PACKAGE_DIR, "*.deb")))
    assert sorted(first) == written and len(written) == 2
    # What an earlier version's run left there.
    old = os.path.join(out, os.path.basename(written[0]).replace(f"_{ps.VERSION}_", "_0.0.1_"))
    shutil.copy(written[0], old)
    second = package_command(out)
    assert sorted(second) == written
    assert sorted(glob.glob(os.path.join(out, "*"))) == written
    for path in written:
        digests.assert_same_files(path, os.path.join(ps.PACKAGE_DIR, os.path.basename(path)))
