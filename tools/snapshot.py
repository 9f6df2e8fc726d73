#!/usr/bin/python3
"""Takes a screenshot of one of the programs: starts it under an Xvfb server of its own, sends a
sequence of keys and saves its window as a PNG file.

usage: snapshot.py [options] PROGRAM OUT.png [STEP ...]

PROGRAM is a program of the table (programs.json). Each STEP is one of
  KEY          an X keysym name (a, z, Return, BackSpace, ...), pressed and released
  down:KEY     press KEY and keep it held
  up:KEY       release KEY
  wait:SECONDS pause (the pipes game and the demo run continuously)
The picture is taken --settle seconds after the last step.

A program with a data file reads it from its working directory: by default it runs in a
scratch directory holding a copy of the file of its folder (molvek's word list,
programs/molvek/wordlist.txt). --secret WORD runs molvek with a list of that one word instead,
so that the secret word, and with it the picture, is fixed.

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

# molvek draws a frame only for a key event and each frame is its terminal dump, which starts
# with DUMP_START: once one more has come after a key event, that event has been drawn.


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


def run_steps(prog, steps, marker=None):
    """Plays steps. With marker (molvek's frame marker), each key event is drawn before the
    next is sent: GLUT handles the events that are waiting together before it draws, so a
    press and its release that arrive together would make one frame in which the key was
    never down."""
    for kind, value in steps:
        if kind == "wait":
            time.sleep(value)
        elif marker is None:
            {"down": prog.key_down, "up": prog.key_up, "tap": prog.tap}[kind](value)
        elif kind == "tap":
            prog.tap_each_drawn(marker, value)
        else:
            prog.send_drawn(prog.key_down if kind == "down" else prog.key_up, value, marker)


def snapshot(program, out, steps, binary=None, cwd=None, settle=0.5):
    """Runs program, plays steps and writes its window to out as PNG."""
    event_driven = program == "molvek"
    with Display() as display, \
            Program(display, program, binary=binary, cwd=cwd, use_pty=event_driven) as prog:
        prog.find_window()
        # The first frame has been drawn once anything but black shows.
        prog.screenshot_when(lambda shot: any(high for _, high in shot.getextrema()))
        prog.focus()
        if event_driven and not prog.read_until_count(DUMP_START, 1):
            sys.exit(f"snapshot.py: {program} drew no first frame")
        try:
            run_steps(prog, steps, DUMP_START if event_driven else None)
        except AssertionError as error:
            sys.exit(f"snapshot.py: {error}")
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
        data = PROGRAMS[args.program].data
        if cwd is None and data:
            cwd = scratch
            if args.secret is not None:
                with open(os.path.join(scratch, data), "w") as f:
                    f.write(args.secret + "\n")
            else:
                shutil.copyfile(os.path.join(ROOT, "programs", args.program, data),
                                os.path.join(scratch, data))
        snapshot(args.program, args.out, steps, binary=binary, cwd=cwd, settle=args.settle)


if __name__ == "__main__":
    main()
