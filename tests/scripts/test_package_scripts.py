"""The package commands' command lines: scripts/package.sh (no release: on this machine; or
one), scripts/autopkgtest.sh and scripts/check-packages.sh (one release each) refuse any other
arguments with their usage, and a release's run, which makes roots and chroots into them, as a
user that is not root; before they install, build or make anything (the commands that would
are stubs that record a call)."""
import os
import shutil
import subprocess
import tempfile

import pytest

from rktest.programs import TIMEOUT, source_path
from rktest.scripts import script_env

STUBBED = ("apt-get", "sudo", "mmdebstrap", "dpkg-buildpackage", "dpkg-source", "unshare",
           "piuparts", "tar")

# (script, whether it may run without a release)
SCRIPTS = [("package.sh", True), ("autopkgtest.sh", False), ("check-packages.sh", False)]


def run_script(tmp_path, script, *args, user=(), tree=None):
    """Runs the script of the repository's scripts/, or of tree/scripts/, with the stubs first
    on PATH; returns (the process, the stubs' calls)."""
    log = tmp_path / "called"
    stubs = tmp_path / "bin"
    stubs.mkdir(exist_ok=True)
    for name in STUBBED:
        (stubs / name).write_text(f'#!/bin/sh\necho {name} "$@" >>"{log}"\nexit 1\n')
        (stubs / name).chmod(0o755)
    os.chmod(tmp_path, 0o755)
    env = script_env(PATH=f"{stubs}:{os.environ['PATH']}", RASTERKIT_NO_APT="1",
                     RASTERKIT_PACKAGE_DIR=str(tmp_path / "out"),
                     RASTERKIT_PACKAGE_TREE=str(tmp_path / "work"),
                     RASTERKIT_PACKAGE_CACHE=str(tmp_path / "cache"))
    path = os.path.join(tree, "scripts", script) if tree else source_path("scripts", script)
    done = subprocess.run([*user, "bash", path, *args], env=env,
                          capture_output=True, text=True, timeout=TIMEOUT)
    return done, log.read_text() if log.exists() else ""


# Wrong command lines of each script (none at all is right for the one that builds here).
WRONG = [(script, optional, args) for script, optional in SCRIPTS
         for args in ([], ["sid"], ["Trixie"], ["trixie", "bookworm"], ["--help"])
         if args or not optional]


@pytest.mark.parametrize("script, optional, args", WRONG)
def test_anything_but_its_releases_is_refused(tmp_path, script, optional, args):
    done, called = run_script(tmp_path, script, *args)
    assert done.returncode == 2, done.stderr
    assert "Usage:" in done.stderr and "bookworm or trixie" in done.stderr
    assert ("[RELEASE]" in done.stderr) == optional
    assert called == ""
    assert not (tmp_path / "out").exists() and not (tmp_path / "cache").exists()


@pytest.mark.parametrize("script, optional", SCRIPTS)
def test_a_release_needs_root(tmp_path, script, optional):
    if os.geteuid() != 0:
        pytest.skip("a user other than root is taken with setpriv, which needs root")
    # The user runs a copy of the scripts in a folder it may read: the repository may be in
    # root's home (as in a release root), which other users cannot enter.
    tree = tempfile.mkdtemp(prefix="rasterkit-scripts-")
    try:
        os.chmod(tree, 0o755)
        shutil.copytree(source_path("scripts"), os.path.join(tree, "scripts"))
        done, called = run_script(tmp_path, script, "trixie", tree=tree,
                                  user=["setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups"])
    finally:
        shutil.rmtree(tree)
    assert done.returncode == 1, done.stderr
    assert "run it as root" in done.stderr
    assert called == ""
