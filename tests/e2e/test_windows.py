"""Every program of the table (programs.json) opens its window with the row's title, size and
position: the table, from which the pages, the packages and the tests take these facts, agrees
with what the programs themselves do. The window tells the window manager that its size is
fixed, which process it belongs to, and its icon: the program's installed icon, pixel for
pixel."""
import os

import pytest

from rktest import desktop
from rktest.programs import BIN_DIR, PROGRAMS, program_path


@pytest.mark.parametrize("name", PROGRAMS)
def test_window_has_the_title_size_and_position_of_its_row(display, program, name):
    row = PROGRAMS[name]
    # In its build directory, where the build puts a program's data file beside it.
    prog = program(name, display=display, cwd=os.path.dirname(program_path(name)))
    # Waits for a window of exactly the row's title (and fails on any other).
    window = prog.find_window(row.title, timeout=20)
    assert display.name_of(window) == row.title
    assert prog.geometry() == (*row.position, *row.size)


@pytest.mark.parametrize("name", PROGRAMS)
def test_window_is_fixed_in_size_and_carries_its_process_and_icon(display, program, name):
    row = PROGRAMS[name]
    prog = program(name, display=display, cwd=os.path.dirname(program_path(name)))
    prog.find_window(row.title, timeout=20)
    # The icons that the build installs, drawn there by the icon maker.
    icons = os.path.join(BIN_DIR, "packaging", "icons")
    desktop.assert_window_hints(
        prog, row, lambda size: os.path.join(
            icons, f"{size}x{size}", f"org.example.rasterkit.{name}.png"))
