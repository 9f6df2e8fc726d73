"""molvek's start-up with hostile word lists: each list, the word and line the game must show.

The clock is frozen (libfaketime), so the game seeds its generator with a known second and
chooses a known line L; the same C library computes L here. Each case builds its list around
L and states the expected "Word:" and "Word Line:" of the first dump (or the message and exit
status of a missing list). Every program must start, draw, keep running and report nothing
to the sanitizers.
"""
import calendar
import ctypes
import re

import pytest

from rktest.dumps import OPENED, RESET
from rktest.process import frozen_clock
from rktest.tools import FAKETIME_LIB, require_tools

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
BEFORE = numbered(L)  # lines 0 .. L-1

# (name, the list's bytes, "dir" for a directory or None for no list, and the expected word
# bytes or None when the game must end for want of a list).
CASES = [
    ("missing", None, None),
    ("empty", b"", b""),
    ("directory", "dir", b""),
    ("one line without a newline", b"crane", b"crane"),
    ("CRLF lines, a short one chosen", numbered(L, b"\r\n") + b"ab\r\nzzzzz\r\n", b"ab"),
    ("CRLF lines", numbered(LINES, b"\r\n"), word_for(L).encode()),
    # Read in two pieces: 254 characters, then the 46 after them with the newline.
    ("300-character line", numbered(L - 1) + b"a" * 254 + b"restz" + b"q" * 41 + b"\n",
     b"restz"),
    ("NUL bytes inside the line", BEFORE + b"ab\0cd\n" + b"fghij\n", b"ab"),
    ("bytes of 128 and above", BEFORE + b"\xe9t\xe9s\xff\x80\n", b"\xe9t\xe9s\xff"),
    ("upper-case words", numbered(LINES).upper(), word_for(L).upper().encode()),
    ("exactly 14856 lines", numbered(LINES), word_for(L).encode()),
    ("100,000 lines", numbered(100000), word_for(L).encode()),
    ("short line after a long one", numbered(L - 1) + b"abcdefghij\nxy\n", b"xy"),
    ("fewer lines than the chosen one", numbered(10), word_for(9).encode()),
]


def test_the_frozen_second_does_not_choose_line_zero():
    assert L > 0


@pytest.mark.parametrize("content, expected", [case[1:] for case in CASES],
                         ids=[case[0] for case in CASES])
def test_each_list_gives_its_word_and_line_and_nothing_crashes(program, tmp_path, content,
                                                               expected):
    require_tools(FAKETIME_LIB)
    path = tmp_path / "wordlist.txt"
    if content == "dir":
        path.mkdir()
    elif content is not None:
        path.write_bytes(content)
    prog = program("molvek", cwd=str(tmp_path), use_pty=True,
                   env=frozen_clock())
    if expected is None:
        status, output = prog.wait()
        assert status == 1
        assert output == b"Error opening wordlist.txt\n"
        return
    out = prog.read_output(until=rb"Index: \d+\n")
    assert out.startswith(OPENED + RESET)
    dump = re.search(rb"Word: ([^\n]*)\nInput: \nWord Line: (\d+)\nIndex: 0\n", out)
    assert dump is not None, out[-200:]
    assert dump.group(1) == expected
    assert int(dump.group(2)) == L
    prog.find_window()
    assert prog.proc.poll() is None, "molvek ended"
