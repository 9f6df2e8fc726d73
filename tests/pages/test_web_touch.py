"""Touch and mouse on the program pages, on a phone's screen (390 x 844 CSS pixels at 3 device
pixels each, touch emulated through the DevTools protocol as a phone sends it) and on a desktop:
molvek's drawn keyboard types the letter under a tap at any scale, its Erase and Enter buttons
erase and score, and the scored board shows on the canvas; zembrix lifts while any finger is
down; no tap leaves a message in the console."""
import pytest
from selenium.webdriver.common.by import By

from rktest.browser import MOLVEK_WORDS
from rktest.colours import BLACK, HALF_GREY, WHITE, YELLOW
from rktest.dumps import molvek_dump as dump
from rktest.programs import PROGRAMS, TIMEOUT
from rktest.waiting import poll

CLOCK, WORD, LINE = MOLVEK_WORDS[0]

# molvek's keyboard as its window shows it: 36-pixel tiles from x = 0, rows at these tops.
KEY_ROWS = [(500, "qwertyuiop"), (536, "asdfghjkl"), (572, "zxcvbnm")]
KEY_EDGE = 36


def key_centre(letter):
    """The centre of the letter's key in window pixels."""
    for top, letters in KEY_ROWS:
        if letter in letters:
            return KEY_EDGE * letters.index(letter) + KEY_EDGE / 2, top + KEY_EDGE / 2
    raise KeyError(letter)


def on_page(browser, x, y):
    """Window pixel (x, y) of the canvas as a point of the viewport in CSS pixels."""
    left, top, width, height = browser.box()
    return left + x * width / 400, top + y * height / 600


def tap_letter(browser, letter):
    browser.tap_at(*on_page(browser, *key_centre(letter)))


def tap_button(browser, name):
    browser.tap_button(name)


# Records every touch event that a listener of the page cancels: Emscripten's GLUT cancels each
# touch it sees from listeners that a phone's browser treats as passive, where the browser
# refuses it with the console message "Unable to preventDefault inside passive event listener".
WATCH_TOUCH_CANCELS = """
    window.rkTouchCancels = [];
    var cancel = Event.prototype.preventDefault;
    Event.prototype.preventDefault = function () {
        if (this.type.indexOf("touch") === 0) rkTouchCancels.push(this.type);
        return cancel.call(this);
    };"""


def phone(browser, site, page):
    browser.phone()
    browser.add_script(WATCH_TOUCH_CANCELS)
    browser.fix_clock(CLOCK)
    browser.open(site.url(page))


def no_touch_messages(browser):
    """No touch was cancelled by a listener, and the console holds no message about it."""
    assert browser.script("return window.rkTouchCancels || []") == []
    messages = [e["message"] for e in browser.console_entries()]
    assert not [m for m in messages if "preventDefault" in m or "passive" in m], messages


def test_a_guess_tapped_on_a_phone_is_scored_on_the_canvas(site, browser):
    phone(browser, site, "molvek.html")
    width = browser.box()[2]
    assert width < 400  # shown below its window's size: the taps go through the scale
    steps = [("t", "t", 1), ("r", "tr", 2), ("x", "trx", 3), ("erase", "tr ", 2),
             ("a", "tra", 3), ("c", "trac", 4), ("e", "trace", 5)]
    for key, typed, index in steps:
        if key == "erase":
            tap_button(browser, "erase")
        else:
            tap_letter(browser, key)
        browser.wait_terminal(dump(1, [], WORD, typed, LINE, index))
    tap_button(browser, "enter")
    browser.wait_terminal(dump(2, [20, 18, 27, 3, 5], WORD, "trace", LINE, 0))
    # The scored row on the canvas, sampled at each tile's inner corner through the scale.
    shot = browser.canvas()
    ratio = shot.size[0] / 400
    for column, colours in enumerate([WHITE, WHITE, YELLOW, WHITE, WHITE]):
        at = (int((64 * column + 58) * ratio), int(108 * ratio))
        assert shot.getpixel(at) in colours, f"tile {column}"
    # The canvas keeps the keyboard's focus after the buttons.
    assert browser.script("return document.activeElement.id") == "canvas"
    no_touch_messages(browser)


@pytest.mark.parametrize("mobile", [True, False], ids=["phone", "desktop"])
def test_every_drawn_key_types_its_letter_at_any_scale(site, browser, mobile):
    if mobile:
        browser.phone()
    else:
        browser.emulate(1000, 1400)
    browser.add_script(WATCH_TOUCH_CANCELS)
    browser.fix_clock(CLOCK)
    browser.open(site.url("molvek.html"))
    width = browser.box()[2]
    assert width == (374 if mobile else 800), width  # scales 0.935 and 2
    for start in range(0, 26, 5):
        letters = "abcdefghijklmnopqrstuvwxyz"[start:start + 5]
        for letter in letters:
            if mobile:
                tap_letter(browser, letter)
            else:
                browser.click_at(*on_page(browser, *key_centre(letter)))
            count = letters.index(letter) + 1
            # Erased places hold blanks: after the first five, the typed text has five places.
            typed = (letters[:count] + "     ")[:5 if start else count]
            browser.wait_terminal(dump(1, [], WORD, typed, LINE, count))
        for count in reversed(range(len(letters))):
            browser.driver.find_element(By.CSS_SELECTOR, 'button[data-key="erase"]').click()
            typed = (letters[:count] + "     ")[:5]
            browser.wait_terminal(dump(1, [], WORD, typed, LINE, count))
    no_touch_messages(browser)


def test_taps_beside_the_keys_type_nothing(site, browser):
    phone(browser, site, "molvek.html")
    # Right of the shortest rows, on the board, on the title: no key there.
    for x, y in [(300, 590), (340, 550), (380, 518), (100, 200), (100, 10)]:
        browser.tap_at(*on_page(browser, x, y))
    tap_letter(browser, "q")
    browser.wait_terminal(dump(1, [], WORD, "q", LINE, 1))


# What zembrix draws besides its player: the dark grey ground, and pipes of white and black
# cells. The player's sprite has neither colour in its middle column.
NOT_THE_PLAYER = HALF_GREY | WHITE | BLACK


def sprite_top(browser):
    """The top row of zembrix's player in window pixels: the first row of its column in a
    colour of neither the ground nor a pipe; None while the player is out of sight."""
    shot = browser.canvas()
    ratio = shot.size[0] / 800
    x = int(392 * ratio)
    for y in range(shot.size[1]):
        if shot.getpixel((x, y)) not in NOT_THE_PLAYER:
            return y / ratio
    return None


def seen_and(condition):
    """A condition on the player's top row that fails while the player is out of sight."""
    return lambda top: top is not None and condition(top)


def test_zembrix_lifts_while_any_finger_is_down(site, browser):
    # The sprite's motion is counted in frames, which go on at the animation's pace while the
    # test reads pictures at its own: each step waits for a position, not for a frame count.
    # Held, z rises about 9 pixels in 4 frames; let go, the lift coasts up 65 pixels at most
    # (its last 3 lift frames, then -3 pixels a frame less 0.08 a frame), then falls.
    phone(browser, site, "zembrix.html")
    browser.wait_frames(5)
    first = sprite_top(browser)
    assert first is not None
    x, y = on_page(browser, 200, 300)
    browser.touch("start", (x, y))
    lifted, rose = poll(lambda: sprite_top(browser), seen_and(lambda top: top < first - 15))
    assert rose, (first, lifted)
    # A second finger comes, the first goes: z stays held, and the sprite keeps rising past
    # where a lift let go would coast.
    browser.touch("start", (x, y), (x + 40, y + 40))
    browser.touch("end", (x + 40, y + 40))
    held = sprite_top(browser)
    assert held is not None
    still, rose = poll(lambda: sprite_top(browser), seen_and(lambda top: top < held - 70))
    assert rose, (held, still)
    # The last finger goes: the lift runs out and the sprite falls again.
    browser.touch("end")
    released = sprite_top(browser)
    assert released is not None
    fallen, fell = poll(lambda: sprite_top(browser), seen_and(lambda top: top > released + 10))
    assert fell, (released, fallen)
    no_touch_messages(browser)


def set_button_key(browser, button, name):
    """Names the key `name` in the data-key of the page's button now naming `button`."""
    browser.script("""
        var b = document.querySelector('button[data-rk-test="' + arguments[0] + '"]') ||
            document.querySelector('button[data-key="' + arguments[0] + '"]');
        b.dataset.rkTest = arguments[0];
        b.dataset.key = arguments[1];""", button, name)


def test_a_button_gives_any_key_of_the_key_table_and_reports_other_names_once(
        site, reporting_browser):
    # molvek's Enter button renamed, key by key, to every letter of the toolkit's key table:
    # each tap types that letter, as the native program's keyboard does.
    browser = reporting_browser
    browser.fix_clock(CLOCK)
    browser.open(site.url("molvek.html"))
    button = browser.driver.find_element(By.CSS_SELECTOR, 'button[data-key="enter"]')
    erase = browser.driver.find_element(By.CSS_SELECTOR, 'button[data-key="erase"]')
    for start in range(0, 26, 5):
        letters = "abcdefghijklmnopqrstuvwxyz"[start:start + 5]
        for count, letter in enumerate(letters, 1):
            set_button_key(browser, "enter", letter)
            button.click()
            typed = (letters[:count] + "     ")[:5 if start else count]
            browser.wait_terminal(dump(1, [], WORD, typed, LINE, count))
        for count in reversed(range(len(letters))):
            erase.click()
            browser.wait_terminal(dump(1, [], WORD, (letters[:count] + "     ")[:5], LINE, count))
    # Names that are no key of the table give the program nothing, and each is reported in the
    # console once, however often its button is tapped; the table's keys still work after them.
    unknown = ["T", "space", "backspace", "1", ""]
    for name in unknown:
        set_button_key(browser, "enter", name)
        button.click()
        button.click()
    set_button_key(browser, "enter", "q")
    button.click()
    browser.wait_terminal(dump(1, [], WORD, "q    ", LINE, 1))
    errors = [e["message"] for e in browser.console_errors()]
    for name in unknown:
        assert len([m for m in errors if f'data-key \\"{name}\\" is no key' in m]) == 1, \
            (name, errors)
    assert len(errors) == len(unknown), errors


def test_on_every_cold_load_a_tap_reaches_the_program_once_and_never_glut(site, browser):
    # The touch guard must be in place before Emscripten's GLUT adds its own touch listeners
    # (capturing, on the window, as the guard's): were it added later, GLUT would see and
    # cancel touches on that load. Each load starts cold (no cache, nothing stored), so that
    # the program's script arrives as early as it can.
    messages = []
    for load in range(30):
        messages += [entry["message"] for entry in browser.console_entries()]
        browser.reset()
        phone(browser, site, "molvek.html")
        tap_letter(browser, "q")
        browser.wait_terminal(dump(1, [], WORD, "q", LINE, 1))
        tap_letter(browser, "w")
        browser.wait_terminal(dump(1, [], WORD, "qw", LINE, 2))
        assert browser.script("return window.rkTouchCancels") == [], f"load {load}"
    messages += [entry["message"] for entry in browser.console_entries()]
    assert not [m for m in messages if "preventDefault" in m or "passive" in m], messages


# Records every context menu the page is asked for, after the page's own listeners: where it
# was asked for and whether a listener kept the browser's menu from opening.
WATCH_MENUS = """
    window.rkMenus = [];
    addEventListener("contextmenu", function (event) {
        rkMenus.push([event.target.closest("[id]").id, event.defaultPrevented]);
    });"""


def right_click(browser, x, y):
    """The mouse moved to (x, y) in CSS pixels, its right button pressed and released."""
    browser.click_at(x, y, button="right")


def long_press(browser, x, y):
    """The context menu request of a finger held at (x, y) in CSS pixels, as a phone's browser
    sends it once it has taken the touch as a long press: a touch's contextmenu pointer event
    at the element under the finger. (The touches that the DevTools protocol sends reach the
    page without the browser's gesture recognition, which would make it.)"""
    browser.script("""
        var target = document.elementFromPoint(arguments[0], arguments[1]);
        target.dispatchEvent(new PointerEvent("contextmenu", {bubbles: true, cancelable: true,
            composed: true, pointerType: "touch", isPrimary: true, clientX: arguments[0],
            clientY: arguments[1]}));""", x, y)


def page_point(browser, element_id):
    """The middle of the element's first line of text, or of the element, in CSS pixels."""
    return browser.script("""
        var r = document.getElementById(arguments[0]).getBoundingClientRect();
        return [r.left + Math.min(r.width / 2, 20), r.top + Math.min(r.height / 2, 8)];""",
                          element_id)


@pytest.mark.parametrize("press", [right_click, long_press], ids=["right click", "long press"])
@pytest.mark.parametrize("page", sorted(PROGRAMS))
def test_no_press_on_the_canvas_opens_the_browsers_menu_over_the_game(site, browser, press,
                                                                      page):
    browser.phone() if press is long_press else browser.emulate(1000, 1400)
    browser.add_script(WATCH_MENUS)
    browser.fix_clock(CLOCK)
    browser.open(site.url(page + ".html"))
    left, top, width, height = browser.box()
    press(browser, left + width / 2, top + height / 2)
    # Beside the game, the instructions keep the browser's menu (to copy their text, say).
    press(browser, *page_point(browser, "help"))
    _, came = poll(lambda: browser.script("return window.rkMenus"), lambda m: len(m) >= 2,
                   TIMEOUT)
    assert browser.script("return window.rkMenus") == [["canvas", True], ["help", False]]


# Where a finger lands on the edges between two touch targets, in window pixels, and the key it
# gives (None: none): half a pixel each side of every edge between two keys of a row of
# molvek's keyboard, of the left and right ends of each row (the last key of each), of the
# rows' tops and bottoms and of the canvas's bottom, which cuts the last row.
def molvek_edges():
    cases = []
    for top, letters in KEY_ROWS:
        middle = top + KEY_EDGE / 2
        cases.append(((0.5, middle), letters[0]))
        for k in range(1, len(letters)):
            cases.append(((KEY_EDGE * k - 0.5, middle), letters[k - 1]))
            cases.append(((KEY_EDGE * k + 0.5, middle), letters[k]))
        cases.append(((KEY_EDGE * len(letters) - 0.5, middle), letters[-1]))
        cases.append(((KEY_EDGE * len(letters) + 0.5, middle), None))
    for (upper, above), (lower, below) in zip(KEY_ROWS, KEY_ROWS[1:]):
        cases.append(((18, lower - 0.5), above[0]))
        cases.append(((18, lower + 0.5), below[0]))
    cases += [((18, 499.5), None), ((18, 500.5), "q"), ((18, 599.5), "z")]
    return cases


# What the page hands the program's key layer, recorded (in the order it comes) beside it.
RECORD_KEYS = """
    window.rkKeys = [];
    ["rasterkitKeyDown", "rasterkitKeyUp"].forEach(function (name) {
        var pass = Module[name];
        Module[name] = function (code) { rkKeys.push([name.slice(12), code]); pass(code); };
    });"""


def test_a_tap_on_the_edge_between_two_keys_gives_the_key_it_lands_on(site, browser):
    phone(browser, site, "molvek.html")
    browser.script(RECORD_KEYS)
    for (x, y), letter in molvek_edges():
        browser.script("rkKeys = []")
        browser.tap_at(*on_page(browser, x, y))
        want = [] if letter is None else [["Down", ord(letter)], ["Up", ord(letter)]]
        assert browser.script("return rkKeys") == want, (x, y)
    # The program took the first five as a player's taps.
    typed = "".join(letter for _, letter in molvek_edges() if letter)[:5]
    browser.wait_terminal(dump(1, [], WORD, typed, LINE, 5))
    no_touch_messages(browser)


# zembrix's hold: a finger on any of the canvas's edge pixels holds z. (Just outside, the
# browser's touch adjustment may still give the touch to the canvas, as a phone does.)
HOLD_EDGES = [((0.5, 300), True), ((799.5, 300), True), ((400, 0.5), True),
              ((400, 599.5), True), ((0.5, 0.5), True), ((799.5, 599.5), True)]


def test_a_finger_on_the_edge_of_the_held_canvas_holds_its_key(site, browser):
    phone(browser, site, "zembrix.html")
    browser.script(RECORD_KEYS)
    for (x, y), holds in HOLD_EDGES:
        browser.script("rkKeys = []")
        browser.tap_at(*on_page_of(browser, 800, 600, x, y))
        want = [["Down", ord("z")], ["Up", ord("z")]] if holds else []
        assert browser.script("return rkKeys") == want, (x, y)
    no_touch_messages(browser)


def on_page_of(browser, width, height, x, y):
    """Window pixel (x, y) of a width x height canvas as a point of the viewport."""
    left, top, shown_width, shown_height = browser.box()
    return left + x * shown_width / width, top + y * shown_height / height
