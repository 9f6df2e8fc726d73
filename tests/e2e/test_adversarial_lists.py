"""molvek's start-up with hostile word lists: each list, the word and line the game must show.

The clock is frozen (libfaketime), so the game seeds its generator with a known second and
chooses a known line L; the same C library computes L here. Each case builds its list around
L and states the expected "Word:" and "Word Line:" of the first dump (or the message and exit
status of a missing list). Every program must start, draw, keep running and report nothing
to the sanitizers.
"""
import calendar
import ctypes
import os
import re
import shutil
import tempfile
import unittest

import harness

FROZEN = (2026, 1, 1, 0, 0, 0)
LINES = 14856


def chosen_line():
    """The line the game chooses at the frozen second: srand(time), then rand() % 14856."""
    libc = ctypes.CDLL("libc.so.6")
    libc.srand(calendar.timegm(FROZEN))
    return libc.rand() % LINES


def word_for(i):
    """A distinct five-letter lower-case word for line i."""
    letters = ""
    for _ in range(5):
        letters = chr(ord("a") + i % 26) + letters
        i //= 26
    return letters


def numbered(count, end=b"\n"):
    return b"".join(word_for(i).encode() + end for i in range(count))


L = chosen_line()


def cases():
    """(name, how the list is made, expected word bytes or None for a missing list)."""
    before = numbered(L)  # lines 0 .. L-1
    return [
        ("missing", None, None),
        ("empty", b"", b""),
        ("directory", "dir", b""),
        ("one line without a newline", b"crane", b"crane"),
        ("CRLF lines, a short one chosen", numbered(L, b"\r\n") + b"ab\r\nzzzzz\r\n", b"ab"),
        ("CRLF lines", numbered(LINES, b"\r\n"), word_for(L).encode()),
        # Read in two pieces: 254 characters, then the 46 after them with the newline.
        ("300-character line", numbered(L - 1) + b"a" * 254 + b"restz" + b"q" * 41 + b"\n",
         b"restz"),
        ("NUL bytes inside the line", before + b"ab\0cd\n" + b"fghij\n", b"ab"),
        ("bytes of 128 and above", before + b"\xe9t\xe9s\xff\x80\n", b"\xe9t\xe9s\xff"),
        ("upper-case words", numbered(LINES).upper(), word_for(L).upper().encode()),
        ("exactly 14856 lines", numbered(LINES), word_for(L).encode()),
        ("100,000 lines", numbered(100000), word_for(L).encode()),
        ("short line after a long one", numbered(L - 1) + b"abcdefghij\nxy\n", b"xy"),
        ("fewer lines than the chosen one", numbered(10), word_for(9).encode()),
    ]


class AdversarialWordLists(unittest.TestCase):
    def setUp(self):
        missing = harness.require_tools()
        if missing:
            self.skipTest("missing tools: " + ", ".join(missing))
        if not os.path.exists(harness.FAKETIME_LIB):
            self.skipTest("libfaketime is not installed")
        self.assertGreater(L, 0, "the frozen second must not choose line 0")

    def start(self, display, directory):
        return harness.Program(display, "molvek", cwd=directory, use_pty=True,
                               env=harness.frozen_clock("2026-01-01 00:00:00"))

    def test_each_list_gives_its_word_and_line_and_nothing_crashes(self):
        with harness.Display() as display:
            for name, content, expected in cases():
                with self.subTest(name):
                    directory = tempfile.mkdtemp(prefix="molvek_lists_")
                    self.addCleanup(shutil.rmtree, directory)
                    path = os.path.join(directory, "wordlist.txt")
                    if content == "dir":
                        os.mkdir(path)
                    elif content is not None:
                        with open(path, "wb") as f:
                            f.write(content)
                    with self.start(display, directory) as prog:
                        if expected is None:
                            status, output = prog.wait()
                            self.assertEqual(status, 1)
                            self.assertEqual(output, b"Error opening wordlist.txt\n")
                            continue
                        out = prog.read_output(until=rb"Index: \d+\n")
                        self.assertTrue(out.startswith(b"wordlist opened.\n\x1b[1;1H\x1b[2J"))
                        dump = re.search(rb"Word: ([^\n]*)\nInput: \nWord Line: (\d+)\nIndex: 0\n",
                                         out)
                        self.assertIsNotNone(dump, out[-200:])
                        self.assertEqual(dump.group(1), expected)
                        self.assertEqual(int(dump.group(2)), L)
                        prog.find_window("MOLVEK")
                        self.assertIsNone(prog.proc.poll(), "molvek ended")


if __name__ == "__main__":
    unittest.main()
