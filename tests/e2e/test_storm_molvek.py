"""molvek under a storm of random key events, in the sanitizer build.

Every dump the game prints during the storm is checked: it has its exact shape; Row stays
from 1 to 7 and Index from 0 to 5; the word and its line never change; the board holds a
committed guess in each row above Row and nothing below it, every code 0 or in a band the
board can reach (1 to 78), each scored as the word demands; a committed row never changes,
so once Row is 7, enter changes nothing. The process must keep running and drawing (also
after its window is unmapped and mapped again), and no sanitizer may report.
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reliability"))
import harness  # noqa: E402
import storm  # noqa: E402

RESET = b"\x1b[1;1H\x1b[2J"
DUMP = re.compile(rb"Row (\d+)\n((?:-?\d+ \n){30})Word: ([a-z]{5})\nInput: ([a-z ]{0,5})\n"
                  rb"Word Line: (\d+)\nIndex: (\d+)\n")
GREY = (204, 204, 204)
WORDS = ["apple", "crane", "slate", "mound", "pixie", "quart", "zebra", "ghost", "flint",
         "bloom", "eerie", "llama"]


def scored(letter, position, word):
    """The code scoring gives letter (1 to 26) at position of a guess against word."""
    char = chr(ord("a") + letter - 1)
    if word[position] == char:
        return letter + 52
    if char in word:
        return letter + 26
    return letter


class MolvekStorm(unittest.TestCase):
    def setUp(self):
        if not storm.is_sanitized(harness.program_path("molvek")):
            self.skipTest("key storms run against the sanitizer build")
        self.dir = tempfile.mkdtemp(prefix="molvek_storm_")
        self.addCleanup(shutil.rmtree, self.dir)
        with open(os.path.join(self.dir, "wordlist.txt"), "w") as f:
            f.write("".join(w + "\n" for w in WORDS))
        self.checked = 0
        self.first = None
        self.committed = {}
        self.last_row = 1
        self.max_row = 1

    def check_dump(self, text):
        match = DUMP.fullmatch(text)
        self.assertIsNotNone(match, f"dump {self.checked}: {text!r}")
        row, board, word, typed, line, index = match.groups()
        row, index, line = int(row), int(index), int(line)
        cells = [int(c) for c in board.split()]
        word = word.decode()
        where = f"dump {self.checked}"
        self.assertTrue(1 <= row <= 7, where)
        self.assertTrue(0 <= index <= 5, where)
        self.assertTrue(0 <= line < 14856, where)
        self.assertIn(word, WORDS, where)
        if self.first is None:
            self.first = (word, line)
        self.assertEqual((word, line), self.first, f"{where}: the word changed")
        self.assertIn(row - self.last_row, (0, 1), f"{where}: row went {self.last_row} -> {row}")
        self.last_row = row
        self.max_row = max(self.max_row, row)
        self.assertTrue(all(c.isalpha() for c in typed[:index].decode()), where)
        for r in range(6):
            cells_r = cells[5 * r:5 * r + 5]
            if r + 1 >= row:
                self.assertEqual(cells_r, [0] * 5, f"{where}: row {r + 1} is not empty")
                continue
            for g, code in enumerate(cells_r):
                self.assertTrue(1 <= code <= 78, f"{where}: code {code}")
                letter = (code - 1) % 26 + 1
                self.assertEqual(code, scored(letter, g, word), f"{where}: row {r + 1}")
            self.assertEqual(self.committed.setdefault(r, cells_r), cells_r,
                             f"{where}: committed row {r + 1} changed")

    def check_output(self, data, final=False):
        """Checks every complete dump not checked yet; returns the number checked so far."""
        self.assertTrue(data.startswith(b"wordlist opened.\n" + RESET), data[:40])
        parts = data.split(RESET)[1:]
        complete = parts if final else parts[:-1]
        for text in complete[self.checked:]:
            self.check_dump(text)
            self.checked += 1
        return self.checked

    def test_dumps_keep_their_invariants(self):
        with harness.Display() as display, \
                harness.Program(display, "molvek", cwd=self.dir, use_pty=True) as prog, \
                storm.Drain(prog) as output:
            prog.find_window("MOLVEK")
            output.wait_for(lambda data: re.search(rb"Index: \d+\n", data))
            prog.focus()
            seen = [self.check_output(output.data())]

            def check(batch):
                storm.running(prog)
                count = self.check_output(output.data())
                self.assertGreater(count, seen[0], f"no frame drawn during batch {batch}")
                seen[0] = count

            def redraw(batch):
                if batch % 4 == 0:
                    storm.remap(prog)
                    prog.screenshot_when(lambda s: s.pixel(380, 300) == GREY)

            figures = storm.run(prog, check, between=redraw)
            storm.running(prog)
            data = output.wait_for(lambda data: data.endswith(b"\n") and
                                   re.search(rb"Index: \d\n$", data))
            self.check_output(data, final=True)
            print(f"molvek storm: {self.checked} frames, row {self.max_row} reached",
                  file=sys.stderr)
            self.assertGreater(figures["presses"], 0)
            self.assertEqual(self.max_row, 7, "the storm never filled the board")


if __name__ == "__main__":
    unittest.main()
