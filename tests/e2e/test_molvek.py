"""molvek in a real window: a typed guess scored on the board and the keyboard, the terminal
dump as a user's terminal receives it, one frame per key event, and the missing word list."""
import os
import re
import shutil
import tempfile
import time
import unittest

import harness

RESET = b"\x1b[1;1H\x1b[2J"

# Tile colours as they reach the framebuffer; the orange's 0.5 may land on either neighbour.
WHITE = {(255, 255, 255)}
YELLOW = {(255, 255, 0)}
GREEN = {(51, 255, 0)}
ORANGE = {(255, 127, 0), (255, 128, 0)}
GREY = {(204, 204, 204)}


def dumps(output):
    """The complete dumps in output, each without its screen reset."""
    return [d for d in output.split(RESET)[1:] if re.search(rb"Index: \d+\n$", d)]


def dump(row, board, word, typed, line, index):
    """One dump as the game prints it, without the screen reset."""
    cells = list(board) + [0] * (30 - len(board))
    text = f"Row {row}\n" + "".join(f"{c} \n" for c in cells)
    text += f"Word: {word}\nInput: {typed}\nWord Line: {line}\nIndex: {index}\n"
    return text.encode()


def word_line(output):
    return int(re.search(rb"Word Line: (\d+)\n", output).group(1))


class MolvekGame(unittest.TestCase):
    def setUp(self):
        missing = harness.require_tools()
        if missing:
            self.skipTest("missing tools: " + ", ".join(missing))
        self.dir = tempfile.mkdtemp(prefix="molvek_e2e_")
        self.addCleanup(shutil.rmtree, self.dir)

    def write_list(self, text):
        with open(os.path.join(self.dir, "wordlist.txt"), "w") as f:
            f.write(text)

    def wait_dumps(self, prog, count):
        """Reads the terminal until it holds count complete dumps; returns all dumps."""
        # Counted, not matched with a repeated pattern: that backtracks for ever while fewer
        # dumps have arrived.
        prog.read_output(until=lambda output: len(dumps(output)) >= count)
        found = dumps(prog.buffer)
        self.assertGreaterEqual(len(found), count, "fewer frames than key events")
        return found

    def settle(self, prog, quiet=0.7, limit=10):
        """Reads the terminal until nothing new comes for `quiet` seconds (the window system
        may ask for one more repaint just after the window appears); returns the dumps."""
        for _ in range(limit):
            before = len(prog.buffer)
            prog.read_output(timeout=quiet)
            if len(prog.buffer) == before:
                break
        return dumps(prog.buffer)

    def test_a_guess_is_scored_on_board_keyboard_and_in_the_dump(self):
        self.write_list("apple\n")
        # -r: no auto-repeat, so a key held between keydown and keyup sends one press only.
        with harness.Display(["-r"]) as display, \
                harness.Program(display, "molvek", cwd=self.dir, use_pty=True) as prog:
            prog.find_window("MOLVEK")
            self.assertEqual(prog.geometry(), (200, 200, 400, 600))
            first = self.wait_dumps(prog, 1)
            self.assertTrue(prog.buffer.startswith(b"wordlist opened.\n" + RESET))
            line = word_line(prog.buffer)
            self.assertTrue(0 <= line < 14856)
            self.assertEqual(first[0], dump(1, [], "apple", "", line, 0))

            prog.focus()
            start = len(self.settle(prog))
            frames = start
            for key in ["p", "a", "p", "e", "r", "Return"]:
                prog.key_down(key)
                frames += 1
                self.wait_dumps(prog, frames)
                prog.key_up(key)
                frames += 1
                self.wait_dumps(prog, frames)
            # Nothing else comes: every key event drew exactly one frame.
            found = self.settle(prog)
            self.assertEqual(len(found), frames)
            self.assertEqual(len(prog.buffer.split(RESET)), frames + 1)
            found = found[start - 1:]
            indexes = [int(re.search(rb"Index: (\d+)\n", d).group(1)) for d in found]
            self.assertEqual(indexes, [0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0])
            self.assertEqual(found[10], dump(1, [], "apple", "paper", line, 5))
            self.assertEqual(found[-1], dump(2, [42, 27, 68, 31, 18], "apple", "paper", line, 0))

            shot = prog.screenshot()
            # Board row 1, sampled in each tile's bottom-right corner, clear of its letter.
            for column, colours in enumerate([YELLOW, YELLOW, GREEN, YELLOW, WHITE]):
                self.assertIn(shot.pixel(64 * column + 61, 111), colours, f"tile {column}")
            # The letter's glyph at the tile's own corner: the p's top-left cell is lit.
            self.assertEqual(shot.pixel(2, 52), (1, 1, 1))
            # The typed row now lies, empty, over board row 2; tiles are parted by the grey.
            self.assertIn(shot.pixel(61, 175), WHITE)
            self.assertIn(shot.pixel(64, 60), GREY)
            self.assertIn(shot.pixel(63, 60), GREY)
            # Keys found: p (top row, 10th), e (top row, 3rd), a (middle row, 1st); r stays plain.
            keys = {"p": (9, 500), "e": (2, 500), "a": (0, 536), "r": (3, 500), "q": (0, 500)}
            for letter, (column, top) in keys.items():
                colours = ORANGE if letter in "pea" else WHITE
                self.assertIn(shot.pixel(36 * column + 33, top + 33), colours, f"key {letter}")

    def test_held_letters_append_again_in_every_frame(self):
        self.write_list("apple\n")
        with harness.Display(["-r"]) as display, \
                harness.Program(display, "molvek", cwd=self.dir, use_pty=True) as prog:
            prog.find_window("MOLVEK")
            self.wait_dumps(prog, 1)
            prog.focus()
            start = len(self.settle(prog))
            line = word_line(prog.buffer)
            prog.key_down("a")
            self.wait_dumps(prog, start + 1)
            prog.key_down("b")  # a is still held: this frame appends a again, then b
            found = self.wait_dumps(prog, start + 2)
            self.assertEqual(found[-1], dump(1, [], "apple", "aab", line, 3))
            prog.key_up("a")  # b is still held: appended once more
            found = self.wait_dumps(prog, start + 3)
            self.assertEqual(found[-1], dump(1, [], "apple", "aabb", line, 4))
            prog.key_up("b")
            self.wait_dumps(prog, start + 4)
            found = self.settle(prog)
            self.assertEqual(len(found), start + 4)
            self.assertEqual(found[-1], dump(1, [], "apple", "aabb", line, 4))

    def test_the_bundled_list_beside_the_binary_gives_the_word_of_the_chosen_line(self):
        build_dir = os.path.dirname(harness.program_path("molvek"))
        with open(os.path.join(build_dir, "wordlist.txt")) as f:
            words = f.read().split("\n")
        with harness.Display() as display, \
                harness.Program(display, "molvek", cwd=build_dir, use_pty=True) as prog:
            prog.find_window("MOLVEK")
            first = self.wait_dumps(prog, 1)[0]
            line = word_line(first)
            self.assertEqual(first, dump(1, [], words[line], "", line, 0))

    def test_without_a_word_list_it_prints_the_message_and_ends_with_status_one(self):
        with harness.Display() as display, \
                harness.Program(display, "molvek", cwd=self.dir) as prog:
            status, output = prog.wait()
            self.assertEqual(status, 1)
            self.assertEqual(output, b"Error opening wordlist.txt\n")


if __name__ == "__main__":
    unittest.main()
