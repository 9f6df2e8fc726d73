"""What the program pages say where they cannot run: in a Chromium without WebGL, that the
program needs WebGL and how to get it, with no canvas, button or panel shown and nothing in the
console; with JavaScript turned off, that the program needs JavaScript, with no canvas, button
or panel shown either. Read as a screen reader reads the page (its accessibility tree), which
leaves out what is not shown."""
import pytest

from rktest.browser import Browser, require_chromium
from rktest.programs import PROGRAMS
from rktest.waiting import poll

PAGES = [name + ".html" for name in PROGRAMS]


@pytest.fixture(scope="module")
def without_webgl():
    """Headless Chromium with WebGL turned off."""
    require_chromium()
    with Browser(flags=["--disable-webgl"]) as started:
        yield started


def shown(browser):
    """The roles and names of what the page shows, and its text, as a screen reader has them."""
    nodes = browser.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    read = [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""))
            for n in nodes if not n.get("ignored")]
    return {role for role, _ in read}, " ".join(name for role, name in read
                                                if role == "StaticText")


def assert_says_only(browser, page, needs, hints):
    # The tree is read once it holds the page's heading: a page just loaded may not have one yet.
    (roles, text), built = poll(lambda: shown(browser), lambda read: "heading" in read[0])
    assert built, f"no heading in the tree of {page}: {sorted(roles)}"
    program = page.split(".")[0]
    assert f"{program} needs {needs}" in text, text
    for hint in hints:
        assert hint in text, text
    # Nothing that could not work: no canvas, no button, no panel.
    assert not roles & {"application", "button", "DisclosureTriangle", "group"}, roles
    # The heading, the link back to the index and the instructions stay.
    assert {"heading", "link"} <= roles, roles


@pytest.mark.parametrize("page", PAGES)
def test_without_webgl_the_page_says_the_program_needs_it(site, without_webgl, page):
    without_webgl.reset()
    without_webgl.get(site.url(page))
    assert_says_only(without_webgl, page, "WebGL",
                     ["another browser", "hardware acceleration"])
    # The program's script has loaded, and not run the program.
    # Debian 12's Emscripten marks a finished start on Module; Debian 13's keeps it in the
    # script's own globals.
    loaded, done = poll(lambda: without_webgl.script(
        "return Module.calledRun === true || window.calledRun === true"
        " || window.runtimeInitialized === true"), lambda loaded: loaded)
    assert done and without_webgl.script("return Module._rasterkitWebFrames()") == 0
    entries = [e for e in without_webgl.console_entries() if e["level"] in ("SEVERE", "WARNING")
               and "preload" not in e["message"]]
    assert entries == []


@pytest.mark.parametrize("page", PAGES)
def test_without_javascript_the_page_says_the_program_needs_it(site, browser, page):
    browser.disable_scripts()
    browser.get(site.url(page))
    assert_says_only(browser, page, "JavaScript", ["turn JavaScript on"])


# Phones' screens in CSS pixels, upright and turned sideways: the narrowest a page must fit.
PHONE_SCREENS = [(w, h) for w, h in [(320, 568), (360, 740), (390, 844)]] + \
    [(h, w) for w, h in [(320, 568), (360, 740), (390, 844)]]

# What a page shows, laid out: the widest right edge of its shown elements, the page's scroll
# width and the boxes (left, top, right) of its message and its instructions, where it has them.
LAID_OUT = """
    var right = 0;
    Array.prototype.forEach.call(document.querySelectorAll("body *"), function (e) {
        var r = e.getBoundingClientRect();
        if (r.width > 0 && r.height > 0) right = Math.max(right, r.right);
    });
    function box(selector) {
        var shown = Array.prototype.filter.call(document.querySelectorAll(selector),
            function (e) { return e.getClientRects().length > 0; });
        if (!shown.length) return null;
        var r = shown[0].getBoundingClientRect();
        return [r.left, r.top, r.right];
    }
    return {right: right, scroll: document.documentElement.scrollWidth,
            width: document.documentElement.clientWidth,
            message: box(".needs-webgl, .needs"), help: box("#help, main > p")};"""


def assert_fits(browser, width, height, page):
    laid = browser.script(LAID_OUT)
    assert laid["width"] == width, laid
    assert laid["scroll"] <= width, f"{page} scrolls sideways at {width} x {height}: {laid}"
    assert laid["right"] <= width, f"{page} is cut at the right at {width} x {height}: {laid}"
    for part in ("message", "help") if page != "index.html" else ("help",):
        assert laid[part], (part, laid)
        left, top, right = laid[part]
        assert 0 <= left and right <= width and top < height, (part, laid)


@pytest.mark.parametrize("width, height", PHONE_SCREENS,
                         ids=[f"{w}x{h}" for w, h in PHONE_SCREENS])
def test_without_webgl_every_page_fits_a_phones_screen(site, without_webgl, width, height):
    for page in PAGES + ["index.html"]:
        without_webgl.reset()
        without_webgl.emulate(width, height, mobile=True, touch=True, scale=3)
        without_webgl.get(site.url(page))
        assert_fits(without_webgl, width, height, page)


@pytest.mark.parametrize("width, height", PHONE_SCREENS,
                         ids=[f"{w}x{h}" for w, h in PHONE_SCREENS])
def test_without_javascript_every_page_fits_a_phones_screen(site, browser, width, height):
    browser.disable_scripts()
    browser.emulate(width, height, mobile=True, touch=True, scale=3)
    for page in PAGES + ["index.html"]:
        browser.get(site.url(page))
        assert_fits(browser, width, height, page)
