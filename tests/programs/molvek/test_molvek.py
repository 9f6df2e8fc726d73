"""molvek in a real window: a typed guess scored on the board and the keyboard, the terminal
dump as a user's terminal receives it, one frame per key event, overlapping and auto-repeated
presses typing what was typed, and the missing word list."""
import os
import re

import pytest

from rktest import native, programs
from rktest.colours import GREEN, LIGHT_GREY, ORANGE, WHITE, YELLOW
from rktest.dumps import RESET, molvek_dump as dump, molvek_dumps as dumps, word_line


@pytest.fixture
def list_dir(tmp_path):
    """A working directory whose wordlist.txt holds the one word apple."""
    (tmp_path / "wordlist.txt").write_text("apple\n")
    return str(tmp_path)


@pytest.fixture
def molvek(make_display, program, list_dir):
    """molvek on a server without auto-repeat (-r: a key held between keydown and keyup
    sends one press only), playing apple; its window found and its first dump read."""
    prog = program("molvek", display=make_display("-r"), cwd=list_dir, use_pty=True)
    prog.find_window()
    wait_dumps(prog, 1)
    return prog


def wait_dumps(prog, count):
    """Reads the terminal until it holds count complete dumps; returns all dumps."""
    # Counted, not matched with a repeated pattern: that backtracks for ever while fewer
    # dumps have arrived.
    prog.read_output(until=lambda output: len(dumps(output)) >= count)
    found = dumps(prog.buffer)
    assert len(found) >= count, "fewer frames than key events"
    return found


def settle(prog):
    """The dumps once nothing new has come for a while."""
    return dumps(prog.settle())


def test_a_guess_is_scored_on_board_keyboard_and_in_the_dump(molvek):
    prog = molvek
    assert prog.geometry() == (200, 200, 400, 600)
    first = dumps(prog.buffer)
    assert prog.buffer.startswith(b"wordlist opened.\n" + RESET)
    line = word_line(prog.buffer)
    assert 0 <= line < 14856
    assert first[0] == dump(1, [], "apple", "", line, 0)

    prog.focus()
    start = len(settle(prog))
    frames = start
    for key in ["p", "a", "p", "e", "r", "Return"]:
        prog.key_down(key)
        frames += 1
        wait_dumps(prog, frames)
        prog.key_up(key)
        frames += 1
        wait_dumps(prog, frames)
    # Nothing else comes: every key event drew exactly one frame.
    found = settle(prog)
    assert len(found) == frames
    assert len(prog.buffer.split(RESET)) == frames + 1
    found = found[start - 1:]
    indexes = [int(re.search(rb"Index: (\d+)\n", d).group(1)) for d in found]
    assert indexes == [0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0]
    assert found[10] == dump(1, [], "apple", "paper", line, 5)
    assert found[-1] == dump(2, [42, 27, 68, 31, 18], "apple", "paper", line, 0)

    shot = prog.screenshot()
    # Board row 1, sampled in each tile's bottom-right corner, clear of its letter.
    for column, colours in enumerate([YELLOW, YELLOW, GREEN, YELLOW, WHITE]):
        assert shot.getpixel((64 * column + 61, 111)) in colours, f"tile {column}"
    # The letter's glyph at the tile's own corner: the p's top-left cell is lit.
    assert shot.getpixel((2, 52)) == (1, 1, 1)
    # The typed row now lies, empty, over board row 2; tiles are parted by the grey.
    assert shot.getpixel((61, 175)) in WHITE
    assert shot.getpixel((64, 60)) in LIGHT_GREY
    assert shot.getpixel((63, 60)) in LIGHT_GREY
    # Keys found: p (top row, 10th), e (top row, 3rd), a (middle row, 1st); r stays plain.
    keys = {"p": (9, 500), "e": (2, 500), "a": (0, 536), "r": (3, 500), "q": (0, 500)}
    for letter, (column, top) in keys.items():
        colours = ORANGE if letter in "pea" else WHITE
        assert shot.getpixel((36 * column + 33, top + 33)) in colours, f"key {letter}"


@pytest.mark.parametrize("name", sorted(native.OVERLAPPING))
def test_overlapping_presses_type_what_was_typed(molvek, name):
    events, typed, index = native.OVERLAPPING[name]
    prog = molvek
    prog.focus()
    start = len(settle(prog))
    line = word_line(prog.buffer)
    frames = start
    for event in events.split():
        send = prog.key_down if event[0] == "+" else prog.key_up
        send(event[1:])
        frames += 1
        wait_dumps(prog, frames)
    # Every event drew exactly one frame, and the last shows the word as typed.
    found = settle(prog)
    assert len(found) == frames
    assert found[-1] == dump(1, [], "apple", typed, line, index)


def test_a_held_key_types_once_for_each_press_the_servers_auto_repeat_sends(program,
                                                                            make_display,
                                                                            list_dir):
    # The server's own auto-repeat (Xvfb's default), which goes on pressing a held key.
    prog = program("molvek", display=make_display(), cwd=list_dir, use_pty=True)
    prog.find_window()
    wait_dumps(prog, 1)
    prog.focus()
    start = len(settle(prog))
    line = word_line(prog.buffer)
    prog.key_down("e")
    # Held until the repeated presses have typed five letters, the last the row takes.
    prog.read_output(until=lambda output: dumps(output)[-1:] == [
        dump(1, [], "apple", "eeeee", line, 5)])
    prog.key_up("e")
    found = settle(prog)[start:]
    assert found[-1] == dump(1, [], "apple", "eeeee", line, 5)
    # The press itself types one letter, alone in its frame (the repeats come later), and
    # the repeats the rest, one at a time or, in a frame late for them, together.
    indexes = [int(re.search(rb"Index: (\d+)\n", d).group(1)) for d in found]
    assert indexes[0] == 1 and indexes == sorted(indexes), indexes


def test_the_bundled_list_beside_the_binary_gives_the_word_of_the_chosen_line(program):
    build_dir = os.path.dirname(programs.program_path("molvek"))
    with open(os.path.join(build_dir, "wordlist.txt")) as f:
        words = f.read().split("\n")
    prog = program("molvek", cwd=build_dir, use_pty=True)
    prog.find_window()
    first = wait_dumps(prog, 1)[0]
    line = word_line(first)
    assert first == dump(1, [], words[line], "", line, 0)


def test_without_a_word_list_it_prints_the_message_and_ends_with_status_one(program, tmp_path):
    prog = program("molvek", cwd=str(tmp_path))
    status, output = prog.wait()
    assert status == 1
    assert output == b"Error opening wordlist.txt\n"
