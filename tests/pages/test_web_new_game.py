"""New game, as a player reaches it: molvek's button from the keyboard after a scored guess,
zembrix's by a tap on a phone after some flight. The program starts again from its start: the
word or course of the new second (the clock moves on a second at each page load), the first
frame and the first output as a first visit shows them, the canvas focused, and the panel open
or closed as the player left it."""
import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from rktest.dumps import ARRAY_LINE, LISTING_LINES, molvek_dump as dump
from rktest.browser import MOLVEK_WORDS, STEPPED_FRAMES, ZEMBRIX_COURSES
from rktest.images import differences
from rktest.waiting import poll

FOCUSED = "return document.activeElement.id || document.activeElement.textContent"
PANEL_OPEN = "return document.querySelector('details.panel').open"


def open_panel(browser):
    """Opens the panel as a player does, then gives the keys back to the game."""
    browser.driver.find_element(By.CSS_SELECTOR, ".panel summary").click()
    browser.driver.find_element(By.ID, "canvas").click()


@pytest.mark.parametrize("panel_open", [False, True])
def test_molvek_new_game_from_the_keyboard(site, browser, panel_open):
    (clock, word, line), (_, new_word, new_line) = MOLVEK_WORDS
    browser.fix_clock(clock, per_load=1)
    browser.open(site.url("molvek.html"))
    first_frame = browser.canvas()
    if panel_open:
        open_panel(browser)
    browser.tap_drawn(*"trace", Keys.ENTER)
    assert browser.terminal() == dump(2, [20, 18, 27, 3, 5], word, "trace", line, 0)

    # From the canvas, Tab goes to Erase, Enter and then New game.
    browser.tap(Keys.TAB, Keys.TAB, Keys.TAB)
    assert browser.script(FOCUSED) == "New game"
    browser.tap(Keys.ENTER)
    fresh = dump(1, [], new_word, "", new_line, 0)
    shown, started = poll(lambda: browser.terminal() if browser.frames() else b"",
                          lambda text: text == fresh)
    assert started, shown.decode()
    count, _, examples = differences(browser.canvas(), first_frame)
    assert count == 0, examples
    assert browser.script(PANEL_OPEN) == panel_open
    assert browser.script(FOCUSED) == "canvas"
    # The new round takes keys as the first did.
    browser.tap_drawn("a")
    assert browser.terminal() == dump(1, [], new_word, "a", new_line, 1)


def test_a_clock_fixed_in_a_tab_counts_its_own_loads_only(site, browser):
    # Two loads with a clock fixed earlier in the tab, then a clock fixed again: the pages after
    # it start from its own second, whatever the tab's session storage holds of the first.
    browser.fix_clock(1_700_000_000, per_load=1)
    browser.get(site.url("index.html"))
    browser.get(site.url("index.html"))
    assert browser.script("return Date.now()") == 1_700_000_001_000
    browser.fix_clock(1_800_000_000, per_load=2)
    seen = []
    for _ in range(2):
        browser.get(site.url("index.html"))
        seen.append(browser.script("return Date.now()"))
    assert seen == [1_800_000_000_000, 1_800_000_002_000]


def stepped_start(browser):
    """Waits until the page's program has started and draws its first frame."""
    assert poll(browser.started, bool)[1], "the program did not start"
    browser.script("refresh()")
    assert browser.frames() == 1


def lines(browser):
    return [line.encode() for line in browser.text("terminal").split("\n")]


@pytest.mark.parametrize("panel_open", [False, True])
def test_zembrix_new_game_by_a_tap_on_a_phone(site, browser, panel_open):
    (clock, first_x, _), (_, new_x, new_sizes) = ZEMBRIX_COURSES
    browser.phone()
    browser.fix_clock(clock, per_load=1)
    browser.add_script(STEPPED_FRAMES)
    browser.get(site.url("zembrix.html"))
    stepped_start(browser)
    first_frame, first_output = browser.canvas(), lines(browser)
    assert first_output[:1] == [f"pipe[0] = {first_x[0]}".encode()]
    if panel_open:
        open_panel(browser)
    # A flight: a finger held on the picture for a while, then 200 more frames.
    left, top, width, height = browser.box()
    browser.touch("start", (left + width / 2, top + height / 2))
    browser.script("for (var i = 0; i < 30; i++) refresh();")
    browser.touch("end")
    browser.script("for (var i = 0; i < 200; i++) refresh();")
    assert browser.canvas() != first_frame

    left, top, width, height = browser.script("""
        var r = document.querySelector('button[data-action="new-game"]').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];""")
    assert width >= 44 and height >= 44
    browser.tap_at(left + width / 2, top + height / 2)
    poll(lambda: browser.script("return document.readyState === 'complete' && "
                                "performance.getEntriesByType('navigation')[0].type"),
         lambda kind: kind == "reload")
    stepped_start(browser)
    output = lines(browser)
    assert len(output) == LISTING_LINES + 1 and output[-1] == ARRAY_LINE, output[-3:]
    assert output[:4] == [f"pipe[{i}] = {x}".encode() for i, x in enumerate(new_x)]
    assert output[32:36] == [f"pipeSize[{i}] = {s}".encode() for i, s in enumerate(new_sizes)]
    count, _, examples = differences(browser.canvas(), first_frame)
    assert count == 0, examples
    assert browser.script(PANEL_OPEN) == panel_open
    assert browser.script(FOCUSED) == "canvas"
