"""zembrix under a storm of random key events, in the sanitizer build.

Whatever arrives, standard output must stay the 64 lines of the course listing followed by
one array line per frame, the frames must keep coming, the process must keep running and no
sanitizer may report.
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reliability"))
import harness  # noqa: E402
import storm  # noqa: E402

ARRAY_LINE = b"ARRAY (5) = [1 1 1 1 1]"


def listing_ok(lines):
    """True when lines are exactly the course listing: 32 positions, then 32 sizes."""
    for i in range(32):
        if not re.fullmatch(rb"pipe\[%d\] = \d+" % i, lines[i]):
            return False
        if not re.fullmatch(rb"pipeSize\[%d\] = [123]" % i, lines[32 + i]):
            return False
    return True


class ZembrixStorm(unittest.TestCase):
    def setUp(self):
        if not storm.is_sanitized(harness.program_path("zembrix")):
            self.skipTest("key storms run against the sanitizer build")

    def frames(self, output):
        """Checks the whole output so far; returns the number of array lines in it."""
        lines = output.data().split(b"\n")
        complete, rest = lines[:-1], lines[-1]
        self.assertGreaterEqual(len(complete), 64, "the course listing is incomplete")
        self.assertTrue(listing_ok(complete[:64]), complete[:64])
        frames = complete[64:]
        self.assertEqual(frames.count(ARRAY_LINE), len(frames),
                         [line for line in frames if line != ARRAY_LINE][:3])
        self.assertTrue(ARRAY_LINE.startswith(rest), rest)
        return len(frames)

    def test_output_stays_listing_then_one_line_per_frame(self):
        # A terminal, so that each frame's line arrives when it is printed.
        with harness.Display() as display, \
                harness.Program(display, "zembrix", use_pty=True) as prog, \
                storm.Drain(prog) as output:
            prog.find_window("zembrix")
            output.wait_for(lambda data: data.count(b"\n") > 64)
            prog.focus()
            seen = [self.frames(output)]

            def check(batch):
                storm.running(prog)
                count = self.frames(output)
                self.assertGreater(count, seen[0], f"no frame drawn during batch {batch}")
                seen[0] = count

            def remap(batch):
                if batch % 4 == 0:
                    storm.remap(prog)

            figures = storm.run(prog, check, between=remap)
            print(f"zembrix storm: {seen[0]} frames", file=sys.stderr)
            self.assertGreater(figures["presses"], 0)


if __name__ == "__main__":
    unittest.main()
