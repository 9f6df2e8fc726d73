"""The third engine: WebKitGTK's MiniBrowser under Xvfb (it has no headless mode), driven by
WebKitWebDriver through Selenium (rktest.browser.WebKit). Tests of the Chromium modules run in
it too, in their own modules (marked engines("chromium", "webkit")): a guess typed into molvek
with an erase and an enter is scored in the terminal and on the canvas as the native window
scores it; every letter and backspace reach molvek pressed and released, and a key let go
elsewhere does not stay held; korvamin's canvas equals the native window pixel for pixel;
zembrix lists its course and clears to its colour. Here, in WebKit only: after one visit every
page loads and draws with the server stopped. No page logs a console error: WebKit's driver has
no console log, so the test server puts a collector into every page (rktest/console.js), whose
catch is checked here too.

What WebKit's driver cannot give, each test that needs it runs in Chromium only, and the lack
is asserted here, so that a WebKit that gains it fails the test that says so: it sends no touch
events (test_web_touch) and emulates no phone (the phone cases of test_web_pages).
"""
import re

import pytest

from rktest.browser import PAGE_SCRIPT, PHONE
from rktest.dumps import molvek_dump
from rktest.programs import PROGRAMS
from rktest.site import other_pages_draw, visit_once_then_stop

# Every test here runs in WebKit only (the browser and site fixtures of conftest.py).
pytestmark = pytest.mark.engines("webkit")

PAGES = ["index.html", *(name + ".html" for name in PROGRAMS)]


@pytest.mark.parametrize("page", PAGES)
def test_every_page_draws_and_logs_no_error(site, browser, page):
    if page == "index.html":
        browser.get(site.url(page))
    else:
        browser.open(site.url(page))
    # The collector is in the page, ahead of the page's own scripts.
    assert browser.script("return Array.isArray(window.__rktestConsoleErrors)")
    assert browser.script("return document.head.firstElementChild.src") == \
        site.url(PAGE_SCRIPT[1:])


def test_after_one_visit_every_page_loads_and_draws_with_the_server_stopped(browser):
    # test_web_offline's test of this fixes the clock, through the script the server puts into
    # the pages; a page served from the service worker's cache asks the stopped server for it
    # in vain (WebKit's service worker does not reach the HTTP cache), so here the word is the
    # one of the second molvek starts, read from its dump.
    site = visit_once_then_stop(browser)
    browser.open(site.url("molvek.html"))
    browser.tap_drawn("t")
    shown = (browser.text("terminal") + "\n").encode()
    found = re.search(rb"\nWord: ([a-z]{5})\nInput: .*\nWord Line: (\d+)\n", shown)
    assert found, shown.decode()
    assert shown == molvek_dump(1, [], found[1].decode(), "t", int(found[2]), 1)
    other_pages_draw(browser, site)


# What a page does, and what the collector reports of it.
FAULTS = {
    "console.error": ("console.error('drawn', 2, 'twice')", "drawn 2 twice"),
    "thrown": ("setTimeout(function () { throw new Error('no context'); })",
               "uncaught Error: no context"),
    "rejected": ("Promise.reject(new Error('no cache'))", "unhandled rejection: Error: no cache"),
    "missing file": ("var i = new Image(); i.src = 'missing.png'; document.body.append(i);",
                     "failed to load img http"),
}


@pytest.mark.parametrize("fault", sorted(FAULTS))
def test_the_collector_reports_each_kind_of_error_after_the_page_is_left(site,
                                                                         reporting_browser,
                                                                         fault):
    source, reported = FAULTS[fault]
    reporting_browser.open(site.url("korvamin.html"))
    reporting_browser.script(source)
    reporting_browser.wait_frames(reporting_browser.frames() + 5)
    # The page is left: what its collector held is read before.
    reporting_browser.get(site.url("index.html"))
    errors = [entry["message"] for entry in reporting_browser.reset()]
    assert len(errors) == 1 and errors[0].startswith(reported), errors
    assert reporting_browser.console_errors() == []


def test_touch_actions_arrive_as_a_mouse_so_the_touch_tests_run_in_chromium_only(
        site, browser):
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.pointer_input import PointerInput

    browser.open(site.url("molvek.html"))
    browser.script("""
        window.seen = [];
        ['touchstart', 'pointerdown', 'mousedown'].forEach(function (name) {
            document.addEventListener(name, function (event) {
                window.seen.push(name + ' ' + (event.pointerType || ''));
            }, true);
        });""")
    left, top, _, _ = browser.box()
    finger = ActionBuilder(browser.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "f"))
    finger.pointer_action.move_to_location(round(left) + 20, round(top) + 20).pointer_down() \
        .pointer_up()
    finger.perform()
    seen = browser.script("return [window.seen, 'ontouchstart' in window, "
                          "navigator.maxTouchPoints];")
    assert seen == [["pointerdown mouse", "mousedown "], False, 0]


def test_no_window_is_a_phone_s_width_so_the_phone_layouts_are_tested_in_chromium_only(
        site, browser):
    # A phone's viewport is 390 CSS pixels wide; MiniBrowser's window keeps a larger least
    # width, and WebKit's driver has no device emulation to give one.
    browser.get(site.url("molvek.html"))
    browser.driver.set_window_rect(0, 0, *PHONE)
    width = browser.script("return innerWidth")
    assert width > PHONE[0]
