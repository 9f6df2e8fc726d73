"""Runs one program under valgrind memcheck for a short session in a real window.

Usage: valgrind_run.py PROGRAM SUPPRESSIONS

The program runs under its own Xvfb, draws its first frames, gets a few key events, and is
then closed as a window manager closes a window, so that GLUT ends it through exit() and
valgrind's exit status tells whether it found an error (--error-exitcode). The suppression
file covers the GL stack only; an error in our own code fails the run. Every wait is bounded.
"""
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

ERROR_EXIT = 99
# valgrind runs the first frame in about 12 s; everything else waits at most this long.
STEP_TIMEOUT = 120.0
TITLES = {"molvek": "MOLVEK", "zembrix": "zembrix", "korvamin": "KORVAMIN"}
WORDLIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "molvek",
                        "wordlist.txt")


def exercise(prog, name):
    """Waits for the first frame, sends a few keys and waits until they were handled."""
    if name == "molvek":
        prog.read_output(until=rb"Index: \d+\n", timeout=STEP_TIMEOUT)
        prog.focus()
        prog.tap("a", "b", "BackSpace", "c", "d", "e", "f", "Return", delay_ms=200)
        # Eight presses and releases: the sixteenth dump after the first one ends the session.
        prog.read_output(until=rb"(Index: \d+\n.*){17}", timeout=STEP_TIMEOUT)
    elif name == "zembrix":
        count = lambda: prog.output().count(b"ARRAY (5) = [1 1 1 1 1]\n")
        wait_for(lambda: count() >= 2, "first frames")
        prog.focus()
        prog.tap("z", "d", "r", delay_ms=200)
        seen = count()
        wait_for(lambda: count() >= seen + 3, "frames after the keys")
    else:
        prog.screenshot_when(lambda s: s.pixel(700, 100) == (255, 255, 255),
                             timeout=STEP_TIMEOUT)
        prog.focus()
        prog.tap("d", "w", "r", delay_ms=200)
        prog.screenshot_when(lambda s: s.pixel(700, 100) == (255, 255, 255),
                             timeout=STEP_TIMEOUT)


def wait_for(condition, what):
    deadline = time.monotonic() + STEP_TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.2)


def main():
    name, suppressions = sys.argv[1], os.path.abspath(sys.argv[2])
    workdir = tempfile.mkdtemp(prefix=f"valgrind-{name}-")
    log = os.path.join(workdir, "memcheck.log")
    if name == "molvek":
        shutil.copy(WORDLIST, os.path.join(workdir, "wordlist.txt"))
    args = ["--tool=memcheck", f"--error-exitcode={ERROR_EXIT}", f"--suppressions={suppressions}",
            "--track-origins=yes", f"--log-file={log}", harness.program_path(name)]
    status = None
    try:
        with harness.Display() as display, harness.Program(
                display, name, cwd=workdir, args=args, binary=shutil.which("valgrind"),
                use_pty=(name == "molvek")) as prog:
            deadline = time.monotonic() + STEP_TIMEOUT
            while prog.window is None:
                try:
                    prog.find_window(TITLES[name])
                except RuntimeError:
                    if time.monotonic() > deadline or prog.proc.poll() is not None:
                        raise
            exercise(prog, name)
            prog.close_window()
            status = prog.proc.wait(STEP_TIMEOUT)
        with open(log, errors="replace") as f:
            report = f.read()
        summary = re.search(r"ERROR SUMMARY: (\d+) errors", report)
        if status != 0 or summary is None or summary.group(1) != "0":
            print(report)
            print(f"{name} under memcheck: exit status {status}")
            return 1
        print(f"{name} under memcheck: {summary.group(0)} (GL stack suppressed)")
        return 0
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
