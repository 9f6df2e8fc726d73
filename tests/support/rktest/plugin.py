"""pytest fixtures of the end-to-end tests; tests/conftest.py makes them available.

    def test_window(display, program):
        prog = program("korvamin")                 # started on `display`, window not yet found
        prog.find_window()

    def test_no_repeat(make_display, program):
        display = make_display("-r")               # another server, with these Xvfb arguments
        prog = program("molvek", display=display, cwd=tmp, use_pty=True)

Every server and program is ended after the test, programs first; a program's sanitizer
report fails the test. The fixtures require Xvfb (see rktest.tools.require_tools).
"""
import contextlib

import pytest

from rktest.process import Program
from rktest.tools import require_tools
from rktest.xserver import Display


@pytest.fixture
def rk_stack():
    """An ExitStack that the other fixtures push their servers and programs onto."""
    with contextlib.ExitStack() as stack:
        yield stack


@pytest.fixture
def make_display(rk_stack):
    """A factory of Xvfb servers: make_display(*xvfb_args) returns a running Display."""
    require_tools("Xvfb")
    return lambda *args: rk_stack.enter_context(Display(args))


@pytest.fixture
def display(make_display):
    """An Xvfb server with the default settings."""
    return make_display()


@pytest.fixture
def program(rk_stack, make_display):
    """A factory of running programs: program(name, display=None, **Program arguments); a
    program without a display gets a server of its own."""
    def start(name, display=None, **kwargs):
        return rk_stack.enter_context(Program(display or make_display(), name, **kwargs))

    return start
