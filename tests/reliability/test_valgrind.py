"""Each program under valgrind memcheck for a short session in a real window.

CTest runs one case per program (valgrind.molvek: test_valgrind.py::test_memcheck[molvek]).
The program runs under its own Xvfb, draws its first frames, gets a few key events, and is
then closed as a window manager closes a window, so that GLUT ends it through exit() and
valgrind's exit status tells whether it found an error (--error-exitcode). The suppression
file covers the GL stack only; an error in our own code fails the run. Every wait is bounded.
"""
import re
import shutil
import time

import pytest

from rktest import programs
from rktest.dumps import ARRAY_LINE, DUMP_START
from rktest.native import korvamin_drawn as drawn
from rktest.process import Program
from rktest.tools import require_tools
from rktest.waiting import poll
from rktest.xserver import Display

ERROR_EXIT = 99
# valgrind runs the first frame in about 12 s; everything else waits at most this long.
STEP_TIMEOUT = 120.0
WORDLIST = programs.source_path("programs", "molvek", "wordlist.txt")
SUPPRESSIONS = programs.source_path("tests", "reliability", "valgrind.supp")


def exercise(prog, name):
    """Waits for the first frame, sends a few keys, each once the frame of the one before is
    drawn, and waits until they were handled."""
    if name == "molvek":
        prog.read_output(until=rb"Index: \d+\n", timeout=STEP_TIMEOUT)
        prog.settle()
        prog.focus_drawn(DUMP_START, timeout=STEP_TIMEOUT)
        # A letter taken back, then a whole guess scored and committed: Row 2.
        prog.tap_each_drawn(DUMP_START, "a", "BackSpace", "b", "c", "d", "e", "f", "Return",
                            timeout=STEP_TIMEOUT)
        if b"Row 2\n" not in prog.buffer:
            raise AssertionError("the guess was not committed")
    elif name == "zembrix":
        if not prog.wait_frames(2, timeout=STEP_TIMEOUT):
            raise AssertionError("timed out waiting for the first frames")
        prog.focus()
        prog.tap_each_drawn(None, "z", "d", "r", timeout=STEP_TIMEOUT)
        if not prog.wait_frames(prog.frames() + 3, timeout=STEP_TIMEOUT):
            raise AssertionError("timed out waiting for the frames after the keys")
        # Its output goes to a file, fully buffered: the lines come many frames at once.
        if not poll(prog.output, lambda out: ARRAY_LINE + b"\n" in out, STEP_TIMEOUT)[1]:
            raise AssertionError("no array line came")
    else:
        prog.screenshot_when(drawn, timeout=STEP_TIMEOUT)
        prog.focus()
        prog.tap_each_drawn(None, "d", "w", "r", timeout=STEP_TIMEOUT)
        prog.screenshot_when(drawn, timeout=STEP_TIMEOUT)


@pytest.mark.parametrize("name", sorted(programs.PROGRAMS))
def test_memcheck(name, tmp_path):
    require_tools("Xvfb", "valgrind")
    workdir = str(tmp_path)
    log = tmp_path / "memcheck.log"
    if name == "molvek":
        shutil.copy(WORDLIST, tmp_path / "wordlist.txt")
    args = ["--tool=memcheck", f"--error-exitcode={ERROR_EXIT}", f"--suppressions={SUPPRESSIONS}",
            f"--log-file={log}", programs.program_path(name)]
    # -r: no auto-repeat, so a key held until its frame is drawn sends one press only.
    with Display(["-r"]) as display, Program(
            display, name, cwd=workdir, args=args, binary=shutil.which("valgrind"),
            use_pty=(name == "molvek"), count_swaps=(name != "molvek")) as prog:
        prog.find_window(timeout=STEP_TIMEOUT)
        started = time.monotonic()
        exercise(prog, name)
        print(f"{name}: session done after {time.monotonic() - started:.1f} s", flush=True)
        prog.close_window()
        status = prog.proc.wait(STEP_TIMEOUT)
        print(f"{name}: ended after {time.monotonic() - started:.1f} s", flush=True)
    report = log.read_text(errors="replace")
    summary = re.search(r"ERROR SUMMARY: (\d+) errors", report)
    assert status == 0 and summary is not None and summary.group(1) == "0", \
        f"{report}\n{name} under memcheck: exit status {status}"
    print(f"{name} under memcheck: {summary.group(0)} (GL stack suppressed)")
