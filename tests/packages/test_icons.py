"""The icon maker of tools/ (gen_icon), as the build runs it: the window icon tables that the
programs compile in are exactly what it draws from their tables now, and it refuses a size or
a ground colour that is none, writing nothing."""
import os
import subprocess

import pytest

from rktest import packages as ps
from rktest.programs import PROGRAMS

MAKE_ICON = os.path.join(ps.BUILD_DIR, "packaging", "gen_icon")


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_window_icon_table_is_what_the_icon_maker_draws(tmp_path, program):
    out = tmp_path / "window_icon.cpp"
    ps.run(MAKE_ICON, program, "--window-icon", str(out))
    with open(os.path.join(ps.SOURCE_DIR, "programs", program, "window_icon.cpp"), "rb") as f:
        committed = f.read()
    drawn = out.read_bytes()
    if drawn != committed:
        at = next((i for i, (a, b) in enumerate(zip(drawn, committed)) if a != b),
                  min(len(drawn), len(committed)))
        line = drawn[:at].count(b"\n") + 1
        pytest.fail(f"{program}/window_icon.cpp differs from what gen_icon draws from line "
                    f"{line} on: regenerate it with gen_icon {program} --window-icon")


@pytest.mark.parametrize("args", [
    ["molvek", "OUT", "0"],
    ["molvek", "OUT", "-64"],
    ["molvek", "OUT", "64px"],
    ["molvek", "OUT", ""],
    ["molvek", "OUT", "5000"],
    ["molvek", "OUT", "192", "20202"],
    ["molvek", "OUT", "192", "2020200"],
    ["molvek", "OUT", "192", "20202g"],
    ["molvek", "OUT", "192", "#20202"],
    ["molvek", "OUT", "192", "202020", "more"],
    ["molvek", "--window-icon"],
    ["molvek", "--window-icon", "OUT", "64"],
    ["nothing", "OUT"],
    ["molvek"],
])
def test_refuses_what_is_no_size_colour_or_program_and_writes_nothing(tmp_path, args):
    out = tmp_path / "out"
    done = subprocess.run([MAKE_ICON, *(str(out) if a == "OUT" else a for a in args)],
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 2, done
    assert done.stderr.startswith(("gen_icon: ", "usage: ")), done.stderr
    assert not out.exists()
