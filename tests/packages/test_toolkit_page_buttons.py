"""A page's buttons hold their keys, on a program of the test's own (holder/, a bar that moves
one pixel in every frame while d is held) built with emcmake against the development package
alone, the repository hidden (rktest.packages.emcmake_build). A finger or the mouse button
held down on its Right button (data-key d) moves the bar in every frame until it lets go: when
it is lifted, when the browser cancels it, or when it leaves the button. Fingers in Chromium
with touch emulation; the mouse in Chromium, in WebKit, whose driver presses a mouse pointer
and no finger, and in Firefox (tools/npm/firefox.mjs's mouse steps). Activated from the
keyboard, Space or Enter while it has the focus, the button presses and releases its key."""
import os
import re
import shutil

import pytest
from selenium.webdriver import ActionChains, Keys

from rktest import packages as ps
from rktest import programs
from rktest.browser import WEBKIT_REQUIRED_TOOLS, Browser, Site, WebKit, require_chromium
from rktest.firefox import firefox_run
from rktest.tools import require_tools
from rktest.waiting import poll
from rktest.xserver import Display

HOLDER = os.path.join(ps.SOURCE_DIR, "tests", "packages", "holder")
# Frames counted while held, and after the release, before a line is compared with an earlier.
FRAMES = 10


@pytest.fixture(scope="module")
def holder_page(package_usr, tmp_path_factory):
    """The folder of the holder's page, built from the package."""
    work = str(tmp_path_factory.mktemp("holder"))
    source = os.path.join(work, "holder")
    shutil.copytree(HOLDER, source)
    build = os.path.join(work, "build")
    done = ps.emcmake_build(package_usr, work, source, build)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    return os.path.join(build, "web")


def line_of(text):
    """The holder's line of its last frame in the panel's text: (frame, d held, the bar's
    place), or None."""
    found = re.findall(r"frame (\d+) d (\d) x (\d+)", text)
    return tuple(int(n) for n in found[-1]) if found else None


def last_line(browser):
    """The holder's line of its last frame in the browser's page."""
    return line_of(browser.text("terminal"))


def wait_line(browser, done, what):
    """The holder's last line once `done` holds for it."""
    line, ready = poll(lambda: last_line(browser), lambda line: line is not None and done(line),
                       programs.TIMEOUT, 0.02)
    assert ready, f"{what}: the last line is {line}"
    return line


def assert_moves_every_frame(browser):
    """d is held and the bar moves one pixel in every frame, FRAMES frames on."""
    first = wait_line(browser, lambda line: line[1] == 1 and line[2] >= FRAMES, "held")
    later = wait_line(browser, lambda line: line[0] >= first[0] + FRAMES, "frames go on")
    assert later[1] == 1 and later[2] - first[2] == later[0] - first[0], (first, later)


def assert_let_go(browser):
    """d is released and the bar stays where it is, FRAMES frames on."""
    first = wait_line(browser, lambda line: line[1] == 0, "released")
    later = wait_line(browser, lambda line: line[0] >= first[0] + FRAMES, "frames go on")
    assert later[1:] == (0, first[2]), (first, later)


def middle(browser, selector):
    """The middle of the page's element `selector`, in CSS pixels of the viewport."""
    return tuple(browser.script("""
        var r = document.querySelector(arguments[0]).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];""", selector))


BUTTON = 'button[data-key="d"]'
OFF_THE_BUTTON = "h1"

# How a finger lets go of the button it was put down on: the touch event after its start, and
# whether the finger is still on the screen after it.
FINGER_LETS_GO = {
    "lifted": (lambda browser: browser.touch("end"), False),
    "leaves the button": (
        lambda browser: browser.touch("move", middle(browser, OFF_THE_BUTTON)), True),
    "cancelled": (lambda browser: browser.touch("cancel"), False),
}


@pytest.mark.parametrize("how", list(FINGER_LETS_GO))
def test_a_finger_on_the_button_holds_its_key_until_it_lets_go(how, holder_page):
    require_chromium()
    lets_go, still_down = FINGER_LETS_GO[how]
    with Site(holder_page) as site, Browser() as browser:
        browser.emulate(390, 844, mobile=True, touch=True)
        browser.open(site.url("holder.html"))
        browser.touch("start", middle(browser, BUTTON))
        assert_moves_every_frame(browser)
        lets_go(browser)
        assert_let_go(browser)
        if still_down:
            browser.touch("end")
        assert browser.script("return document.activeElement.id") == "canvas"
        assert browser.console_errors() == []


@pytest.mark.parametrize("key", ["SPACE", "ENTER"])
def test_the_button_activated_from_the_keyboard_presses_and_releases_its_key(key, holder_page):
    require_chromium()
    with Site(holder_page) as site, Browser() as browser:
        browser.open(site.url("holder.html"))
        browser.script("document.querySelector(arguments[0]).focus();", BUTTON)
        ActionChains(browser.driver).send_keys(getattr(Keys, key)).perform()
        # Held for a frame at least, then let go.
        wait_line(browser, lambda line: line[2] >= 1, "pressed")
        assert_let_go(browser)
        assert browser.console_errors() == []


# How the mouse lets go of the button it was pressed on.
MOUSE_LETS_GO = {
    "released": lambda browser, actions: actions.release(),
    "leaves the button": lambda browser, actions: actions.move_to_element(
        browser.driver.find_element("css selector", OFF_THE_BUTTON)),
}


def mouse_holds(browser, site, how):
    """The mouse pressed on the button, held, and let go as `how` says, in `browser`."""
    browser.open(site.url("holder.html"))
    button = browser.driver.find_element("css selector", BUTTON)
    ActionChains(browser.driver).move_to_element(button).click_and_hold().perform()
    assert_moves_every_frame(browser)
    actions = ActionChains(browser.driver)
    MOUSE_LETS_GO[how](browser, actions)
    actions.perform()
    assert_let_go(browser)
    ActionChains(browser.driver).release().perform()
    assert browser.console_errors() == []


@pytest.mark.parametrize("how", list(MOUSE_LETS_GO))
def test_the_mouse_on_the_button_holds_its_key_until_it_lets_go_in_chromium(how, holder_page):
    require_chromium()
    with Site(holder_page) as site, Browser() as browser:
        mouse_holds(browser, site, how)


@pytest.mark.parametrize("how", list(MOUSE_LETS_GO))
def test_the_mouse_on_the_button_holds_its_key_until_it_lets_go_in_webkit(how, holder_page):
    require_tools("Xvfb", *WEBKIT_REQUIRED_TOOLS)
    with Display() as display, WebKit(display) as browser, Site(holder_page, browser) as site:
        mouse_holds(browser, site, how)


# The mouse's steps in Firefox for each way it lets go, after it has been pressed on the button
# and held there: the step that lets go, and whether the button is still down after it.
# Firefox's actions may settle before the page has handled their events: each step that holds
# or lets go counts its frames from when the holder's last line shows d held or let go.
SHOWS_D = "/d {} x \\d+\\s*$/.test(document.getElementById('terminal').textContent)"
FIREFOX_LETS_GO = {
    "released": ({"action": "up", "frames": FRAMES, "until": SHOWS_D.format(0)}, False),
    "leaves the button": ({"action": "move", "on": OFF_THE_BUTTON, "frames": FRAMES,
                           "until": SHOWS_D.format(0)}, True),
}


@pytest.mark.parametrize("how", list(FIREFOX_LETS_GO))
def test_the_mouse_on_the_button_holds_its_key_until_it_lets_go_in_firefox(how, holder_page,
                                                                           make_display):
    lets_go, still_down = FIREFOX_LETS_GO[how]
    steps = [{"action": "down", "on": BUTTON, "frames": FRAMES, "until": SHOWS_D.format(1)},
             {"action": "move", "on": BUTTON, "frames": FRAMES}, lets_go,
             {"action": "move", "on": OFF_THE_BUTTON, "frames": FRAMES}]
    if still_down:
        steps.append({"action": "up", "frames": 1})
    with Site(holder_page) as site:
        result = firefox_run(make_display(), site.url("holder.html"), mouse=steps)
    assert result["errors"] == []
    pressed, held, let_go, after = (line_of(text) for text in result["pointed"][:4])
    # Held: the bar moved in every frame; let go: it stays.
    assert pressed[1] == held[1] == 1 and held[2] - pressed[2] == held[0] - pressed[0] > 0, \
        (pressed, held)
    assert let_go[1] == after[1] == 0 and after[2] == let_go[2] and after[0] > let_go[0], \
        (let_go, after)
