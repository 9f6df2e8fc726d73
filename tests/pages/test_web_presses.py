"""molvek's key presses in the browser, in Chromium, WebKit and Firefox: overlapping presses, as
a typist makes them, type what was typed (each press acts once, in the order the presses
came), and a held key that the keyboard's auto-repeat presses again (a keydown with repeat)
types once for each press."""
import pytest
from selenium.webdriver.common.keys import Keys

from rktest import native
from rktest.browser import MOLVEK_WORDS
from rktest.dumps import molvek_dump as dump
from rktest.firefox import firefox_run
from rktest.waiting import poll

# Each keydown the page sees, as (key, repeat): the repeats of a held key are real ones.
KEYDOWNS = """window.rktestKeydowns = [];
window.addEventListener('keydown', function(event) {
  window.rktestKeydowns.push([event.key, event.repeat]);
}, true);"""

# X's key names, as native.OVERLAPPING gives them, in Selenium's and in puppeteer's.
SELENIUM_KEYS = {"BackSpace": Keys.BACKSPACE}
PUPPETEER_KEYS = {"BackSpace": "Backspace"}


def events(name):
    """The overlapping events of native.OVERLAPPING[name] as (down, X key name)."""
    return [(event[0] == "+", event[1:]) for event in native.OVERLAPPING[name][0].split()]


def send_key(browser, engine, down, key):
    """One real key event of the key of X's name `key`: in WebKit from its X server (XTEST), as
    a desktop's keyboard sends it (WebKitWebDriver lets go of the last key pressed whichever
    key a release names), in Chromium through WebDriver."""
    if engine == "webkit":
        browser.display.key_event(key, down)
    else:
        (browser.key_down if down else browser.key_up)(SELENIUM_KEYS.get(key, key))


@pytest.mark.engines("chromium", "webkit")
@pytest.mark.parametrize("name", sorted(native.OVERLAPPING))
def test_overlapping_presses_type_what_was_typed(site, browser, engine, name):
    clock, word, line = MOLVEK_WORDS[0]
    _, typed, index = native.OVERLAPPING[name]
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    for down, key in events(name):
        frames = browser.frames()
        send_key(browser, engine, down, key)
        browser.wait_frames(frames + 1)
    assert browser.terminal() == dump(1, [], word, typed, line, index)


@pytest.mark.engines("chromium", "webkit")
def test_a_held_key_types_once_for_each_press_of_its_auto_repeat(site, browser, engine):
    clock, word, line = MOLVEK_WORDS[0]
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    browser.script(KEYDOWNS)
    if engine == "webkit":
        # Its X server's own auto-repeat, as a desktop's keyboard makes it, held until the
        # presses have filled the row: five letters, the most it takes.
        typed = "eeeee"
        browser.display.key_down("e")
        _, full = poll(browser.terminal, lambda shown: shown == dump(1, [], word, typed, line, 5),
                       30, 0.02)
        browser.display.key_up("e")
        assert full, browser.terminal().decode()
    else:
        # Chromium is sent two repeats (WebDriver's actions send none): a press acting twice,
        # or a repeat left out, types another number of letters.
        typed = "eee"
        frames = browser.frames()
        browser.key_down("e")
        for _ in range(2):
            browser.wait_frames(frames + 1)
            frames = browser.frames()
            browser.key_repeat("e")
        browser.wait_frames(frames + 1)
        browser.key_up("e")
        browser.wait_terminal(dump(1, [], word, typed, line, 3))
    # Let go, the key types no more: the next press acts alone.
    browser.tap_drawn(Keys.BACKSPACE)
    browser.wait_terminal(dump(1, [], word, typed[:-1] + " ", line, len(typed) - 1))
    seen = browser.script("return window.rktestKeydowns;")
    assert seen[:3] == [["e", False], ["e", True], ["e", True]], seen


def test_in_firefox_overlapping_and_repeated_presses_type_what_was_typed(site, make_display):
    clock, word, line = MOLVEK_WORDS[0]
    display = make_display()
    for name in sorted(native.OVERLAPPING):
        _, typed, index = native.OVERLAPPING[name]
        steps = [["down" if down else "up", PUPPETEER_KEYS.get(key, key)]
                 for down, key in events(name)]
        result = firefox_run(display, site.url("molvek.html"), steps, clock=clock)
        assert result["errors"] == [], name
        # The terminal after each press: the last is that of the last press.
        assert (result["terminal"][-1] + "\n").encode() == dump(1, [], word, typed, line, index), \
            name
    # A press of a key already down is the keyboard's auto-repeat: three presses, three e.
    steps = [["down", "e"]] * 3 + [["up", "e"], "a"]
    result = firefox_run(display, site.url("molvek.html"), steps, clock=clock,
                         preload=KEYDOWNS, report="window.rktestKeydowns")
    assert result["errors"] == []
    assert [(text + "\n").encode() for text in result["terminal"]] == [
        dump(1, [], word, "e", line, 1), dump(1, [], word, "ee", line, 2),
        dump(1, [], word, "eee", line, 3), dump(1, [], word, "eeea", line, 4)]
    assert result["report"][:3] == [["e", False], ["e", True], ["e", True]]
