"""Every program of the table (programs.json) opens its window with the row's title, size and
position: the table, from which the pages, the packages and the tests take these facts, agrees
with what the programs themselves do."""
import os

import pytest

from rktest.programs import PROGRAMS, program_path


@pytest.mark.parametrize("name", PROGRAMS)
def test_window_has_the_title_size_and_position_of_its_row(display, program, name):
    row = PROGRAMS[name]
    # In its build directory, where the build puts a program's data file beside it.
    prog = program(name, display=display, cwd=os.path.dirname(program_path(name)))
    # Waits for a window of exactly the row's title (and fails on any other).
    window = prog.find_window(row.title, timeout=20)
    assert display.name_of(window) == row.title
    assert prog.geometry() == (*row.position, *row.size)
