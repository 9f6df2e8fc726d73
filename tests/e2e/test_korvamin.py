"""korvamin in a real window: its window values and the finished demo frame."""
import unittest

import harness


class KorvaminWindow(unittest.TestCase):
    def test_window_title_size_position_and_clear_colour(self):
        with harness.Display() as display, harness.Program(display, "korvamin") as prog:
            prog.find_window("KORVAMIN")
            self.assertEqual(prog.geometry(), (200, 200, 800, 600))
            shot = prog.screenshot_when(lambda s: s.pixel(700, 100) != (0, 0, 0))
            self.assertEqual(shot.pixel(700, 100), (255, 255, 255))


if __name__ == "__main__":
    unittest.main()
