"""molvek in the browser: with the clock fixed before the page loads, the secret word of that
second; a guess typed with real key events, a backspace among them, scored on the canvas as
the native window scores it, and each frame's dump in the terminal panel; a key held when the
page loses the focus is released."""
import pytest
from selenium.webdriver.common.keys import Keys

from rktest import native
from rktest.browser import MOLVEK_WORDS
from rktest.colours import ORANGE, WHITE, YELLOW
from rktest.dumps import molvek_dump as dump
from rktest.images import differences

# The keys typed, and after each press the typed row and the write index of the dump.
TYPING = [
    ("t", "t", 1),
    ("r", "tr", 2),
    ("x", "trx", 3),
    (Keys.BACKSPACE, "tr ", 2),  # the erased letter leaves a blank
    ("a", "tra", 3),
    ("c", "trac", 4),
    ("e", "trace", 5),
]




@pytest.mark.engines("chromium", "webkit")
@pytest.mark.parametrize("letters", ["abcde", "fghij", "klmno", "pqrst", "uvwxy", "z"])
def test_every_letter_and_backspace_reach_the_game_pressed_and_released(site, browser, letters):
    clock, word, line = MOLVEK_WORDS[0]
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    # A press that never arrived leaves its letter out; a release that never arrived keeps
    # the flag set, and the next frame appends the letter again.
    for key in letters:
        browser.tap_drawn(key)
    assert browser.terminal() == dump(1, [], word, letters, line, len(letters))
    for _ in letters:
        browser.tap_drawn(Keys.BACKSPACE)
    assert browser.terminal() == dump(1, [], word, " " * len(letters), line, 0)


@pytest.mark.parametrize("clock, word, line", MOLVEK_WORDS)
def test_the_fixed_clock_picks_the_word(site, browser, clock, word, line):
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    assert browser.terminal() == dump(1, [], word, "", line, 0)


@pytest.mark.engines("chromium", "webkit")
def test_a_typed_guess_is_scored_on_the_canvas_and_in_the_terminal(site, browser, make_display,
                                                                    program, tmp_path):
    clock, word, line = MOLVEK_WORDS[0]
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    for key, typed, index in TYPING:
        browser.tap_drawn(key)
        assert browser.terminal() == dump(1, [], word, typed, line, index), repr(key)
    browser.tap_drawn(Keys.ENTER)
    # t, r, c and e are not in the word; its a is elsewhere (yellow, 1 + 26).
    assert browser.terminal() == dump(2, [20, 18, 27, 3, 5], word, "trace", line, 0)

    shot = browser.canvas()
    for column, colours in enumerate([WHITE, WHITE, YELLOW, WHITE, WHITE]):
        assert shot.getpixel((64 * column + 61, 111)) in colours, f"tile {column}"
    # Keys turn orange when a scored guess had their letter and the word has it: a does; t
    # was guessed but is not in the word, w is in the word but was not guessed.
    keys = {"a": (0, 536, ORANGE), "t": (4, 500, WHITE), "w": (1, 500, WHITE)}
    for letter, (column, top, colours) in keys.items():
        assert shot.getpixel((36 * column + 33, top + 33)) in colours, f"key {letter}"

    # The native window, playing the same word with the same keys, shows the same pixels.
    want = native.molvek_after(program, make_display, tmp_path, word, native.GUESS_KEYS)
    count, largest, examples = differences(shot, want, either=[ORANGE])
    print(f"molvek: {count} pixels differ from the native window (largest difference "
          f"{largest})")
    assert count == 0, examples


# How the page loses the focus while a key is held. Switching tabs is real: the page turns
# hidden, then the window loses the focus. Headless Chromium never takes the focus from a window
# when another opens, so that a window's blur, and the page turning hidden alone, are the events
# a desktop sends, dispatched to the page.
LOSING_FOCUS = {
    "tab": None,
    "window": "window.dispatchEvent(new FocusEvent('blur'));",
    "hidden": """Object.defineProperty(document, 'visibilityState',
                                       {get: () => 'hidden', configurable: true});
                 document.dispatchEvent(new Event('visibilitychange'));
                 delete document.visibilityState;""",
}


@pytest.mark.engines("chromium", "webkit")
@pytest.mark.parametrize("elsewhere", sorted(LOSING_FOCUS))
def test_a_key_released_elsewhere_does_not_stay_held(site, browser, elsewhere):
    clock, word, line = MOLVEK_WORDS[0]
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    frames = browser.frames()
    browser.key_down("e")
    browser.wait_frames(frames + 1)
    page = browser.driver.current_window_handle
    if LOSING_FOCUS[elsewhere]:
        browser.script(LOSING_FOCUS[elsewhere])
    # The key is let go in another tab, where the page does not see it.
    browser.driver.switch_to.new_window("tab" if elsewhere == "tab" else "window")
    browser.key_up("e")
    browser.driver.close()
    browser.driver.switch_to.window(page)
    browser.tap_drawn("r")
    # A stuck e would have been typed again in r's frames.
    assert browser.terminal() == dump(1, [], word, "er", line, 2)
