"""The program pages on the paths a player takes beyond a phone held upright and a laptop
window: the fit at other sizes and after the window is resized, a mouse pressed on the canvas
and let go outside it, a key let go while a button has the focus, and keys pressed with a
modifier, each against what the native program does with them."""
import re

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from rktest.browser import MOLVEK_WORDS
from rktest.dumps import DUMP_START, RESET, molvek_dump as dump, molvek_dumps
from rktest.programs import PROGRAMS
from rktest.waiting import poll

CLOCK, WORD, LINE = MOLVEK_WORDS[0]

# Sizes in CSS pixels, as a player's screen or window gives them: a large desktop, a small
# phone, a phone held sideways and a short laptop window, at which the rule's scale is a
# whole number for some pages and a fraction for others.
SIZES = [
    # width, height, phone
    (1920, 1080, False),
    (360, 640, True),
    (844, 390, True),
    (1366, 660, False),
]
PAGES = sorted(PROGRAMS)


def layout(browser):
    """The canvas's box, its scale, every button's box and the viewport, in CSS pixels."""
    return browser.script("""
        var box = e => { var r = e.getBoundingClientRect();
                         return [r.left, r.top, r.right, r.bottom]; };
        var c = document.getElementById('canvas');
        return {canvas: box(c), width: c.width, height: c.height,
                buttons: Array.from(document.querySelectorAll('button'), box)
                    .filter(b => b[2] > b[0]),
                viewport: [document.documentElement.clientWidth, innerHeight]};""")


def fits(shown):
    """Whether the canvas and every button lie inside the viewport."""
    width, height = shown["viewport"]
    return all(0 <= left and right <= width and 0 <= top and bottom <= height
               for left, top, right, bottom in [shown["canvas"]] + shown["buttons"])


def assert_fitted(shown):
    """The canvas and its buttons are inside the viewport, the canvas at a whole-number scale
    where one fits (floored, never rounded up) and at no more than the viewport could hold."""
    assert fits(shown), shown
    left, top, right, bottom = shown["canvas"]
    scale = (right - left) / shown["width"]
    assert abs((bottom - top) / shown["height"] - scale) < 0.01, shown
    if scale >= 1:
        assert scale == int(scale), shown
    width, height = shown["viewport"]
    assert (scale + 1) * shown["width"] > width or (scale + 1) * shown["height"] > height, shown
    return scale


@pytest.mark.parametrize("width, height, phone", SIZES)
@pytest.mark.parametrize("name", PAGES)
def test_the_canvas_and_its_buttons_fit_at_other_sizes(site, browser, name, width, height,
                                                       phone):
    if phone:
        browser.phone(width=width, height=height)
    else:
        browser.emulate(width, height)
    browser.open(site.url(f"{name}.html"))
    scale = assert_fitted(layout(browser))
    print(f"{name} at {width} x {height}: scale {scale:.3f}")


@pytest.mark.parametrize("name", PAGES)
def test_the_fit_follows_the_window_when_it_is_resized(site, browser, name):
    browser.driver.set_window_size(1920, 1080)
    browser.open(site.url(f"{name}.html"))
    large = assert_fitted(layout(browser))
    # What the window keeps of its height for itself.
    chrome = 1080 - browser.script("return innerHeight")
    # The viewport of the last resize event, noted by a listener added after the page's own:
    # once it is the new size, the page has handled that event.
    browser.script("""window.rkResized = null;
        addEventListener('resize', () => { rkResized = [innerWidth, innerHeight]; });""")
    # A window made short: the canvas and its buttons come back inside it.
    for width, height in [(1280, 500), (1366, 660), (1920, 1080)]:
        browser.driver.set_window_size(width, height)
        resized = poll(lambda: browser.script("return rkResized"),
                       lambda size: size == [width, height - chrome])
        assert resized[1], (width, height, resized[0])
        scale = assert_fitted(layout(browser))
        if (width, height) == (1280, 500):
            assert scale < large
    assert scale == large


# Records each key the page gives the program, pressed (+) or released (-).
WATCH_KEYS = """
    window.rkKeys = [];
    ['Down', 'Up'].forEach(function (kind) {
        var give = Module['rasterkitKey' + kind];
        Module['rasterkitKey' + kind] = function (code) {
            rkKeys.push((kind === 'Down' ? '+' : '-') + code);
            return give(code);
        };
    });"""


def test_a_mouse_pressed_on_zembrix_and_let_go_outside_releases_z(site, browser):
    browser.open(site.url("zembrix.html"))
    browser.script(WATCH_KEYS)
    left, top, width, height = browser.box()
    steps = [("mouseMoved", left + width / 2, top + height / 2, "none", 0),
             ("mousePressed", left + width / 2, top + height / 2, "left", 1),
             # Dragged off the canvas, above it, and let go there.
             ("mouseMoved", left + width / 2, max(top - 20, 1), "left", 1),
             ("mouseMoved", 2, 2, "left", 1),
             ("mouseReleased", 2, 2, "left", 0)]
    for kind, x, y, button, buttons in steps:
        browser.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": button, "buttons": buttons,
            "clickCount": 1})
    z = ord("z")
    keys, released = poll(lambda: browser.script("return rkKeys"),
                          lambda keys: keys == [f"+{z}", f"-{z}"])
    assert released, keys


def test_a_key_let_go_while_a_button_has_the_focus_is_released(site, browser):
    browser.fix_clock(CLOCK)
    browser.open(site.url("molvek.html"))
    frames = browser.frames()
    browser.key_down("a")
    browser.wait_frames(frames + 1)
    # Tab takes the focus to the page's next element, a button or a link, and a is let go there.
    browser.tap(Keys.TAB)
    assert browser.script("return document.activeElement.id") != "canvas"
    browser.key_up("a")
    ActionChains(browser.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT) \
        .perform()
    assert browser.script("return document.activeElement.id") == "canvas"
    browser.tap_drawn("b")
    # An a still held would have been typed again in b's frames.
    browser.wait_terminal(dump(1, [], WORD, "ab", LINE, 2))


# Keys pressed with a modifier after "ab" is typed, and then c.
# - Shift: the program has the key, as natively: a capital is no letter of the game's, and
#   backspace and enter work as without it. Compared with the native program below.
# - Ctrl, Alt and Meta: the browser's shortcuts, never the program's (Emscripten's GLUT gives
#   it no letter with them, and the page gives it no backspace or enter). The native program
#   under X takes Ctrl, Alt or Super with backspace as backspace, and Alt or Super with a
#   letter as the letter: docs/testing.md lists that difference.
MODIFIED = [
    (Keys.SHIFT, "x", "Shift_L"),
    (Keys.SHIFT, Keys.BACKSPACE, "Shift_L"),
    (Keys.SHIFT, Keys.ENTER, "Shift_L"),
    (Keys.CONTROL, "x", None),
    (Keys.CONTROL, Keys.BACKSPACE, None),
    (Keys.CONTROL, Keys.ENTER, None),
    (Keys.ALT, "x", None),
    (Keys.ALT, Keys.BACKSPACE, None),
    (Keys.ALT, Keys.ENTER, None),
    (Keys.META, "x", None),
    (Keys.META, Keys.BACKSPACE, None),
    (Keys.META, Keys.ENTER, None),
]
NATIVE_KEYS = {"x": "x", Keys.BACKSPACE: "BackSpace", Keys.ENTER: "Return"}
IDS = [f"{['shift', 'ctrl', 'alt', 'meta'][i // 3]}+{['x', 'backspace', 'enter'][i % 3]}"
       for i in range(len(MODIFIED))]


def native_typed(program, make_display, tmp_path, modifier, key):
    """The native molvek's last dump after a, b, the key with the modifier held, and c, with
    the browser's word as its one word and the browser's list line in place of its own."""
    (tmp_path / "wordlist.txt").write_text(WORD + "\n")
    native = program("molvek", display=make_display("-r"), cwd=str(tmp_path), use_pty=True)
    native.find_window("MOLVEK")
    native.settle()
    native.focus()
    native.tap_each_drawn(DUMP_START, "a", "b")
    # The modifier alone draws no frame; the key draws one as it goes down and one as it comes up.
    native.key_down(modifier)
    native.tap_each_drawn(DUMP_START, NATIVE_KEYS[key])
    native.key_up(modifier)
    native.tap_each_drawn(DUMP_START, "c")
    # Every dump begun, ended.
    native.read_output(until=lambda out: len(molvek_dumps(out)) == out.count(RESET))
    last = molvek_dumps(native.buffer)[-1]
    return re.sub(rb"Word Line: \d+\n", f"Word Line: {LINE}\n".encode(), last)


@pytest.mark.parametrize("modifier, key, native_modifier", MODIFIED, ids=IDS)
def test_keys_with_a_modifier_reach_the_program_as_natively(site, browser, program, make_display,
                                                           tmp_path, modifier, key,
                                                           native_modifier):
    browser.fix_clock(CLOCK)
    browser.open(site.url("molvek.html"))
    browser.tap_drawn("a", "b")
    ActionChains(browser.driver).key_down(modifier).perform()
    if native_modifier is None:
        # Nothing reaches the program, so no frame of it comes to wait for: the press and the
        # release are each followed by the page's animation frames (Browser.tap), in which a
        # press given to the program would have been drawn.
        browser.tap(key)
        want = dump(1, [], WORD, "abc", LINE, 3)
    else:
        for send in (browser.key_down, browser.key_up):
            frames = browser.frames()
            send(key)
            browser.wait_frames(frames + 1)
        want = native_typed(program, make_display, tmp_path, native_modifier, key)
    ActionChains(browser.driver).key_up(modifier).perform()
    browser.tap_drawn("c")
    browser.wait_terminal(want)
