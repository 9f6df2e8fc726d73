"""The icon makers of tools/ (gen_icon.cpp, built once per program as gen_icon_NAME), as the
build runs them: a maker refuses a size or a ground colour that is none, and a program it is
not built for, writing nothing. (That the window icon tables it writes are the committed ones
is repository.test_generated's.)"""
import subprocess

import pytest

from rktest import packages as ps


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
    ["zembrix", "OUT"],
    ["molvek"],
])
def test_refuses_what_is_no_size_colour_or_program_and_writes_nothing(tmp_path, args):
    out = tmp_path / "out"
    done = subprocess.run([ps.gen_icon("molvek"), *(str(out) if a == "OUT" else a for a in args)],
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 2, done
    assert done.stderr.startswith(("gen_icon: ", "usage: ")), done.stderr
    assert not out.exists()
