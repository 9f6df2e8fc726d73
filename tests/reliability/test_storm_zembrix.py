"""zembrix under a storm of random key events, in the sanitizer build.

Whatever arrives, standard output must stay the 64 lines of the course listing followed by
one array line per frame, the frames must keep coming, the process must keep running and no
sanitizer may report.
"""
import re
import sys

import pytest

from rktest import programs, storm
from rktest.dumps import ARRAY_LINE
from rktest.process import Drain, is_sanitized


def listing_ok(lines):
    """True when lines are exactly the course listing: 32 positions, then 32 sizes."""
    for i in range(32):
        if not re.fullmatch(rb"pipe\[%d\] = \d+" % i, lines[i]):
            return False
        if not re.fullmatch(rb"pipeSize\[%d\] = [123]" % i, lines[32 + i]):
            return False
    return True


def frames(output):
    """Checks the whole output so far; returns the number of array lines in it."""
    lines = output.data().split(b"\n")
    complete, rest = lines[:-1], lines[-1]
    assert len(complete) >= 64, "the course listing is incomplete"
    assert listing_ok(complete[:64]), complete[:64]
    frames = complete[64:]
    assert frames.count(ARRAY_LINE) == len(frames), [line for line in frames
                                                     if line != ARRAY_LINE][:3]
    assert ARRAY_LINE.startswith(rest), rest
    return len(frames)


def test_output_stays_listing_then_one_line_per_frame(program):
    if not is_sanitized(programs.program_path("zembrix")):
        pytest.skip("key storms run against the sanitizer build")
    # A terminal, so that each frame's line arrives when it is printed.
    prog = program("zembrix", use_pty=True)
    with Drain(prog) as output:
        prog.find_window()
        output.wait_for(lambda data: data.count(b"\n") > 64)
        prog.focus()
        seen = [frames(output)]

        def check(batch):
            prog.check_running()
            count = frames(output)
            assert count > seen[0], f"no frame drawn during batch {batch}"
            seen[0] = count

        def remap(batch):
            if batch % 4 == 0:
                prog.remap()

        figures = storm.run(prog, check, between=remap)
        print(f"zembrix storm: {seen[0]} frames", file=sys.stderr)
        assert figures["presses"] > 0
