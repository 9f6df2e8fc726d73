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
from rktest.process import Program
from rktest.tools import require_tools
from rktest.xserver import Display

ERROR_EXIT = 99
# valgrind runs the first frame in about 12 s; everything else waits at most this long.
STEP_TIMEOUT = 120.0
WORDLIST = programs.source_path("molvek", "wordlist.txt")
SUPPRESSIONS = programs.source_path("tests", "sanitizer", "valgrind.supp")


def exercise(prog, name):
    """Waits for the first frame, sends a few keys and waits until they were handled."""
    if name == "molvek":
        prog.read_output(until=rb"Index: \d+\n", timeout=STEP_TIMEOUT)
        focus_molvek(prog)
        # A letter taken back, then a whole guess scored and committed: Row 2.
        for key in ("a", "BackSpace", "b", "c", "d", "e", "f", "Return"):
            press_molvek(prog, key)
        if b"Row 2\n" not in prog.buffer:
            raise AssertionError("the guess was not committed")
    elif name == "zembrix":
        count = lambda: prog.output().count(b"ARRAY (5) = [1 1 1 1 1]\n")
        wait_for(lambda: count() >= 2, "first frames")
        prog.focus()
        prog.tap("z", "d", "r", delay_ms=200)
        seen = count()
        wait_for(lambda: count() >= seen + 3, "frames after the keys")
    else:
        prog.screenshot_when(lambda s: s.getpixel((700, 100)) == (255, 255, 255),
                             timeout=STEP_TIMEOUT)
        prog.focus()
        prog.tap("d", "w", "r", delay_ms=200)
        prog.screenshot_when(lambda s: s.getpixel((700, 100)) == (255, 255, 255),
                             timeout=STEP_TIMEOUT)


def focus_molvek(prog):
    """Gives the window focus, and again until a key (space, which has no flag) makes the
    game draw: a focus given while the window is still settling can be lost."""
    for _ in range(5):
        prog.focus()
        prog.read_output(timeout=1.0)
        before = prog.buffer.count(b"Index: ")
        prog.key_down("space")
        drawn = wait_dumps(prog, before + 1)
        prog.key_up("space")
        wait_dumps(prog, before + 2)
        if drawn:
            return
    raise AssertionError("the molvek window never took key events")


def press_molvek(prog, key):
    """Presses and releases key, each after the frame of the previous event: under valgrind a
    frame takes long enough for GLUT to handle a quick press and release before drawing."""
    before = prog.buffer.count(b"Index: ")
    prog.key_down(key)
    if not wait_dumps(prog, before + 1):
        raise AssertionError(f"no frame after pressing {key}")
    prog.key_up(key)
    if not wait_dumps(prog, before + 2):
        raise AssertionError(f"no frame after releasing {key}")


def wait_dumps(prog, count, timeout=20):
    """Reads the terminal until it holds count dumps; True when it does."""
    return prog.read_until_count(b"Index: ", count, timeout)


def wait_for(condition, what):
    deadline = time.monotonic() + STEP_TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.2)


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
            use_pty=(name == "molvek")) as prog:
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
