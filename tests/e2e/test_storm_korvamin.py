"""korvamin under a storm of random key events, in the sanitizer build.

The demo has no state that keys can show: whatever arrives, every frame must equal the first
one pixel for pixel, the process must keep running and drawing, and no sanitizer may report.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reliability"))
import harness  # noqa: E402
import storm  # noqa: E402


class KorvaminStorm(unittest.TestCase):
    def setUp(self):
        if not storm.is_sanitized(harness.program_path("korvamin")):
            self.skipTest("key storms run against the sanitizer build")

    def test_frame_never_changes(self):
        with harness.Display() as display, harness.Program(display, "korvamin") as prog:
            prog.find_window("KORVAMIN")
            first = prog.screenshot_when(lambda s: s.pixel(700, 100) == (255, 255, 255))
            prog.focus()

            def check(batch):
                storm.running(prog)
                self.assertEqual(prog.screenshot().data, first.data, f"after batch {batch}")

            def redraw(batch):
                # Every fourth batch: a frame must be drawn anew after the window is mapped.
                if batch % 4 == 0:
                    storm.remap(prog)
                    prog.screenshot_when(lambda s: s.data == first.data)

            figures = storm.run(prog, check, between=redraw)
            self.assertGreater(figures["presses"], 0)
            storm.running(prog)


if __name__ == "__main__":
    unittest.main()
