"""molvek under a storm of random key events, in the sanitizer build.

Every dump the game prints during the storm is checked: it has its exact shape; Row stays
from 1 to 7 and Index from 0 to 5; the word and its line never change; the board holds a
committed guess in each row above Row and nothing below it, every code 0 or in a band the
board can reach (1 to 78), each scored as the word demands; a committed row never changes,
so once Row is 7, enter changes nothing. The process must keep running and drawing (also
after its window is unmapped and mapped again), and no sanitizer may report.
"""
import re
import sys

import pytest

from rktest import programs, storm
from rktest.colours import LIGHT_GREY
from rktest.dumps import MOLVEK_DUMP as DUMP, OPENED, RESET
from rktest.process import Drain, is_sanitized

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


class Checker:
    """The invariants of the dumps seen so far."""

    def __init__(self):
        self.checked = 0
        self.first = None
        self.committed = {}
        self.last_row = 1
        self.max_row = 1

    def check_dump(self, text):
        match = DUMP.fullmatch(text)
        assert match is not None, f"dump {self.checked}: {text!r}"
        row, board, word, typed, line, index = match.groups()
        row, index, line = int(row), int(index), int(line)
        cells = [int(c) for c in board.split()]
        word = word.decode()
        where = f"dump {self.checked}"
        assert 1 <= row <= 7, where
        assert 0 <= index <= 5, where
        assert 0 <= line < 14856, where
        assert word in WORDS, where
        if self.first is None:
            self.first = (word, line)
        assert (word, line) == self.first, f"{where}: the word changed"
        assert row - self.last_row in (0, 1), f"{where}: row went {self.last_row} -> {row}"
        self.last_row = row
        self.max_row = max(self.max_row, row)
        assert all(c.isalpha() for c in typed[:index].decode()), where
        for r in range(6):
            cells_r = cells[5 * r:5 * r + 5]
            if r + 1 >= row:
                assert cells_r == [0] * 5, f"{where}: row {r + 1} is not empty"
                continue
            for g, code in enumerate(cells_r):
                assert 1 <= code <= 78, f"{where}: code {code}"
                letter = (code - 1) % 26 + 1
                assert code == scored(letter, g, word), f"{where}: row {r + 1}"
            assert self.committed.setdefault(r, cells_r) == cells_r, \
                f"{where}: committed row {r + 1} changed"

    def check_output(self, data, final=False):
        """Checks every complete dump not checked yet; returns the number checked so far."""
        assert data.startswith(OPENED + RESET), data[:40]
        parts = data.split(RESET)[1:]
        complete = parts if final else parts[:-1]
        for text in complete[self.checked:]:
            self.check_dump(text)
            self.checked += 1
        return self.checked


def test_dumps_keep_their_invariants(program, tmp_path):
    if not is_sanitized(programs.program_path("molvek")):
        pytest.skip("key storms run against the sanitizer build")
    (tmp_path / "wordlist.txt").write_text("".join(w + "\n" for w in WORDS))
    checker = Checker()
    prog = program("molvek", cwd=str(tmp_path), use_pty=True)
    with Drain(prog) as output:
        prog.find_window()
        output.wait_for(lambda data: re.search(rb"Index: \d+\n", data))
        prog.focus()
        seen = [checker.check_output(output.data())]

        def check(batch):
            prog.check_running()
            count = checker.check_output(output.data())
            assert count > seen[0], f"no frame drawn during batch {batch}"
            seen[0] = count

        def redraw(batch):
            if batch % 4 == 0:
                prog.remap()
                prog.screenshot_when(lambda s: s.getpixel((380, 300)) in LIGHT_GREY)

        figures = storm.run(prog, check, between=redraw)
        prog.check_running()
        data = output.wait_for(lambda data: data.endswith(b"\n") and
                               re.search(rb"Index: \d\n$", data))
        checker.check_output(data, final=True)
        print(f"molvek storm: {checker.checked} frames, row {checker.max_row} reached",
              file=sys.stderr)
        assert figures["presses"] > 0
        assert checker.max_row == 7, "the storm never filled the board"
