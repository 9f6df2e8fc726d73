"""scripts/run.sh on a machine without an X display: it says so before it installs or builds
anything, and names the Debian packages and the command that give it a virtual display."""
import os
import re
import subprocess

import pytest

from rktest import packages as ps
from rktest.scripts import script_env
from rktest.tools import require_tools

# Commands that record that they were called and fail: nothing may be installed or built.
STUBBED = ("apt-get", "sudo", "cmake", "dpkg-query")


@pytest.fixture
def stubs(tmp_path):
    """(a PATH with the stubs first, the file they record their calls in)."""
    log = tmp_path / "called"
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for name in STUBBED:
        stub = bin_dir / name
        stub.write_text(f'#!/bin/sh\necho {name} "$@" >>"{log}"\nexit 1\n')
        stub.chmod(0o755)
    return f"{bin_dir}{os.pathsep}{os.environ['PATH']}", log


@pytest.mark.parametrize("args", [[], ["zembrix"], ["korvamin", "-geometry", "+0+0"]])
def test_without_a_display_it_says_how_to_get_one_before_anything_else(stubs, args):
    path, log = stubs
    done = subprocess.run(["bash", os.path.join(ps.SOURCE_DIR, "scripts", "run.sh"), *args],
                          env=script_env(PATH=path),  # and no DISPLAY
                          capture_output=True, text=True, timeout=60)
    assert (done.returncode, done.stdout) == (1, "")
    assert not log.exists(), log.read_text()
    program = args[0] if args else "molvek"
    assert f"open the {program} window" in done.stderr
    install = re.search(r"^ +(?:sudo )?apt-get update && (?:sudo )?apt-get install -y (.*)$",
                        done.stderr, re.M)
    assert install, done.stderr
    command = re.search(r"^ +(xvfb-run .*)$", done.stderr, re.M)
    assert command, done.stderr
    assert command.group(1).endswith(f"scripts/run.sh {program}")
    # As root no sudo (a fresh root has none); as a user, sudo for what needs root.
    assert ("sudo " in install.group(0)) == (os.getuid() != 0)
    # The packages named hold xvfb-run and the xauth it runs.
    packages = install.group(1).split()
    owners = {tool: ps.run("dpkg", "-S", f"/usr/bin/{tool}", text=True).stdout.split(":")[0]
              for tool in ("Xvfb", "xvfb-run", "xauth")}
    assert set(owners.values()) <= set(packages), owners


def test_a_display_given_to_glut_that_does_not_answer_is_named_before_anything_else(stubs):
    require_tools("xdpyinfo")
    path, log = stubs
    # -display names the display for GLUT; no X server answers on this one.
    done = subprocess.run(["bash", os.path.join(ps.SOURCE_DIR, "scripts", "run.sh"), "molvek",
                           "-display", ":987"],
                          env=script_env(PATH=path),  # and no DISPLAY
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 1
    assert "Cannot connect to the X display ':987'" in done.stderr
    assert not log.exists(), log.read_text()
