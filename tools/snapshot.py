#!/usr/bin/python3
"""Takes a screenshot of one of the programs: starts it under an Xvfb server of its own, sends a
sequence of keys and saves its window as a PNG file.

usage: snapshot.py [options] PROGRAM OUT.png [STEP ...]

PROGRAM is molvek, zembrix or korvamin. Each STEP is one of
  KEY          an X keysym name (a, z, Return, BackSpace, ...), pressed and released
  down:KEY     press KEY and keep it held
  up:KEY       release KEY
  wait:SECONDS pause (the pipes game and the demo run continuously)
The picture is taken --settle seconds after the last step.

molvek reads wordlist.txt from its working directory. By default it runs in a scratch
directory holding a copy of the bundled list (molvek/wordlist.txt); --secret WORD runs it with
a list of that one word instead, so that the secret word, and with it the picture, is fixed.

It needs the test-support package rktest: run it with PYTHONPATH=tests/support. Examples,
from the repository root after `cmake --preset release` and
`cmake --build --preset release --target molvek zembrix korvamin`:
  export PYTHONPATH=tests/support
  tools/snapshot.py molvek docs/molvek.png --secret crane t r a c e Return
  tools/snapshot.py zembrix docs/zembrix.png wait:1
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

try:
    from rktest.dumps import DUMP_START
    from rktest.process import Program
    from rktest.programs import PROGRAMS, SOURCE_DIR as ROOT
    from rktest.tools import missing_tools
    from rktest.xserver import Display
except ModuleNotFoundError as error:
    sys.exit(f"snapshot.py: {error}; run it with PYTHONPATH=tests/support")

# molvek draws a frame only for a key event and ends each frame with its terminal dump, which
# starts by moving the cursor home: once the first frame and one more per key press and per
# key release have been dumped, every key sent has been drawn.


def parse_steps(steps):
    """Checks the steps before anything starts; returns them as (kind, value) pairs."""
    parsed = []
    for step in steps:
        kind, sep, value = step.partition(":")
        if sep and kind == "wait":
            seconds = float(value)
            if not 0 <= seconds <= 60:
                raise ValueError(f"wait of {value} seconds is out of range 0 to 60")
            parsed.append(("wait", seconds))
        elif sep and kind in ("down", "up") and value:
            parsed.append((kind, value))
        elif not sep and step:
            parsed.append(("tap", step))
        else:
            raise ValueError(f"cannot read step {step!r}")
    return parsed


def run_steps(prog, steps, drawn=None):
    """Plays steps. With drawn (for molvek), each key event waits for drawn() to see its frame
    before the next is sent: GLUT handles the events that are waiting together before it
    draws, so a press and its release that arrive together would make one frame in which the
    key was never down."""
    for kind, value in steps:
        if kind == "wait":
            time.sleep(value)
        elif kind == "down":
            prog.key_down(value)
        elif kind == "up":
            prog.key_up(value)
        elif drawn is None:
            prog.tap(value)
        else:
            prog.key_down(value)
            drawn()
            prog.key_up(value)
        if kind != "wait" and drawn is not None:
            drawn()


def frame_waiter(prog):
    """A function that waits, each time it is called, for one more of molvek's frames than the
    last call waited for, counted from the frames already dumped."""
    prog.read_until_count(DUMP_START, 1)
    expected = prog.buffer.count(DUMP_START)

    def drawn():
        nonlocal expected
        expected += 1
        prog.read_until_count(DUMP_START, expected)

    return drawn


def key_events(steps):
    """Key presses plus key releases in steps."""
    return sum(2 if kind == "tap" else 1 for kind, _ in steps if kind != "wait")


def snapshot(program, out, steps, binary=None, cwd=None, settle=0.5):
    """Runs program, plays steps and writes its window to out as PNG."""
    event_driven = program == "molvek"
    with Display() as display, \
            Program(display, program, binary=binary, cwd=cwd, use_pty=event_driven) as prog:
        prog.find_window()
        # The first frame has been drawn once anything but black shows.
        prog.screenshot_when(lambda shot: any(high for _, high in shot.getextrema()))
        prog.focus()
        run_steps(prog, steps, frame_waiter(prog) if event_driven else None)
        if event_driven:
            frames = 1 + key_events(steps)
            if not prog.read_until_count(DUMP_START, frames):
                sys.exit(f"snapshot.py: {program} drew {prog.buffer.count(DUMP_START)} frames, "
                         f"not the {frames} of its first frame and the keys sent")
        time.sleep(settle)
        shot = prog.screenshot()
    shot.save(out, "PNG")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", choices=sorted(PROGRAMS))
    parser.add_argument("out", help="the PNG file to write")
    parser.add_argument("steps", nargs="*", help="keys and waits, as described above")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "release"),
                        help="build directory holding <program>/<program> "
                             "(default: build/release)")
    parser.add_argument("--binary", help="the program to run instead of the built one")
    parser.add_argument("--cwd", help="working directory for the program")
    parser.add_argument("--secret", help="molvek: play with a word list of just this word")
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds between the last step and the picture (default 0.5)")
    args = parser.parse_intermixed_args()

    try:
        steps = parse_steps(args.steps)
    except ValueError as error:
        parser.error(str(error))
    if args.secret is not None and (args.program != "molvek" or args.cwd):
        parser.error("--secret is for molvek, without --cwd")
    missing = missing_tools("Xvfb")
    if missing:
        sys.exit("snapshot.py: missing tools: " + ", ".join(missing))
    binary = os.path.abspath(args.binary or os.path.join(args.build_dir, args.program, args.program))
    if not os.access(binary, os.X_OK):
        sys.exit(f"snapshot.py: {binary} is not built")

    with tempfile.TemporaryDirectory() as scratch:
        cwd = args.cwd
        if cwd is None and args.program == "molvek":
            cwd = scratch
            wordlist = os.path.join(scratch, "wordlist.txt")
            if args.secret is not None:
                with open(wordlist, "w") as f:
                    f.write(args.secret + "\n")
            else:
                shutil.copyfile(os.path.join(ROOT, "molvek", "wordlist.txt"), wordlist)
        snapshot(args.program, args.out, steps, binary=binary, cwd=cwd, settle=args.settle)


if __name__ == "__main__":
    main()
