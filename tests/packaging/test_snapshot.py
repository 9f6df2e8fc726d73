"""tools/snapshot.py: the pictures it saves are the programs' windows after the given keys."""
import os
import subprocess
import sys
import tempfile
import unittest

import packaging_support as ps

SNAPSHOT = os.path.join(ps.SOURCE_DIR, "tools", "snapshot.py")


def snapshot(*args):
    return subprocess.run([sys.executable, SNAPSHOT, "--build-dir", ps.BUILD_DIR, *args],
                          capture_output=True, text=True, timeout=120)


class Snapshot(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.out = os.path.join(scratch.name, "shot.png")

    def test_window_pictures(self):
        green, white = (51, 255, 0, 255), (255, 255, 255, 255)
        cases = [
            # A guess of the secret word itself turns the first board row green; a pixel of a
            # tile outside its glyph shows the tile colour, and the typed row has moved on.
            ("molvek, guessed", ["molvek", "--secret", "crane", "c", "r", "a", "n", "e",
                                 "Return"], (400, 600), {(62, 112): green, (62, 176): white}),
            # The same letters without enter stay white.
            ("molvek, typed", ["molvek", "--secret", "crane", "c", "r", "a", "n", "e"],
             (400, 600), {(62, 112): white}),
            ("korvamin", ["korvamin", "wait:0.2"], (800, 600), {(700, 100): white}),
        ]
        for label, args, size, pixels in cases:
            with self.subTest(label):
                done = snapshot(args[0], self.out, *args[1:])
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                width, height, rows = ps.read_png(self.out)
                self.assertEqual((width, height), size)
                for (x, y), colour in pixels.items():
                    self.assertEqual(rows[y][x], colour, (x, y))

    def test_bad_steps_are_refused_before_anything_starts(self):
        for step in ["wait:x", "wait:-1", "down:", "up:", ":a", ""]:
            with self.subTest(step):
                done = snapshot("korvamin", self.out, step)
                self.assertEqual(done.returncode, 2)
                self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    unittest.main()
