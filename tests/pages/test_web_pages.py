"""The pages of the browser build: titles, canvases at the windows' sizes, crisp and focused,
the index page with its links and pictures, and no error in the console on any of them; each
canvas with its buttons inside a phone's screen and a laptop's window, Tab in and out of the
canvas, the headings, landmarks and names a screen reader reads, molvek's secret word hidden
until asked for, the panels' lines as they are shown, and every file the pages name."""
import html.parser
import os
import re

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from rktest.browser import MOLVEK_WORDS, PHONE, RESUME, WEB_DIR, Site, first_draw_script
from rktest.clock import FROZEN
from rktest.dumps import ARRAY_LINE, LISTING_LINES, molvek_dump as dump
from rktest import programs
from rktest.programs import PROGRAMS
from rktest.waiting import poll

# Each program's page: page, title (the program's name and the site's), canvas width, height,
# whether it has the terminal panel, from the table of programs.
PAGES = [(f"{p.name}.html", f"{p.name} – rasterkit", *p.size, "web_terminal_rows" in p.row)
         for p in PROGRAMS.values()]

# The buttons of each page: molvek's Erase, Enter and New game, zembrix's New game.
BUTTONS = {"molvek.html": 3, "zembrix.html": 1, "korvamin.html": 0}


@pytest.mark.parametrize("page, title, width, height, terminal", PAGES)
def test_program_page(site, browser, page, title, width, height, terminal):
    browser.open(site.url(page))
    assert browser.driver.title == title
    canvas = browser.script("""
        var c = document.getElementById('canvas'), style = getComputedStyle(c);
        return {width: c.width, height: c.height, shownWidth: c.clientWidth,
                shownHeight: c.clientHeight, focused: document.activeElement === c,
                rendering: style.imageRendering, outline: style.outlineStyle};""")
    assert canvas == {"width": width, "height": height, "shownWidth": width,
                      "shownHeight": height, "focused": True, "rendering": "pixelated",
                      "outline": "none"}
    assert browser.canvas().size == (width, height)
    has_terminal = browser.script("return document.getElementById('terminal') !== null;")
    assert has_terminal == terminal


# Records the first WebGL context asked of the page's canvas: whether the program's script had
# run by then (window.Module is set just before it loads) and the attributes it was made with.
FIRST_CONTEXT = """(function () {
    var getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind) {
        var context = getContext.apply(this, arguments);
        if (this.id === "canvas" && kind === "webgl" && !window.firstContext) {
            window.firstContext = {context: context, programStarted: "Module" in window};
        }
        return context;
    };
})();"""


@pytest.mark.parametrize("page", [page for page, *_ in PAGES])
def test_the_page_creates_the_context_that_glut_draws_with(site, browser, page):
    # The page creates it while the program's files arrive, as Emscripten's GLUT would for the
    # toolkit's display mode (double-buffered RGB, nothing else), and GLUT takes it over.
    browser.add_script(FIRST_CONTEXT)
    browser.open(site.url(page))
    first = browser.script("""
        var c = window.firstContext, a = c.context.getContextAttributes();
        return {programStarted: c.programStarted, drawnWith: Module.ctx === c.context,
                alpha: a.alpha, depth: a.depth, stencil: a.stencil, antialias: a.antialias,
                preserveDrawingBuffer: a.preserveDrawingBuffer};""")
    assert first == {"programStarted": False, "drawnWith": True, "alpha": False,
                     "depth": False, "stencil": False, "antialias": False,
                     "preserveDrawingBuffer": False}


# Counts the changes made to the terminal panel's DOM from now on (text and nodes).
COUNT_PANEL_WRITES = """
    window.panelWrites = 0;
    new MutationObserver(function (records) { window.panelWrites += records.length; })
        .observe(document.getElementById('terminal'),
                 {characterData: true, childList: true, subtree: true});"""


@pytest.mark.parametrize("page, start, keys, frames, writes", [
    # zembrix prints the same latest line at every frame once its listing is out (by its
    # frame 65): no write in 60 more frames.
    ("zembrix.html", 70, [], 60, 0),
    # molvek draws a frame and prints a dump of many lines at each key event; a letter's press
    # changes the dump once, its release prints the same dump again.
    ("molvek.html", 1, ["e"], 0, 1),
    ("molvek.html", 1, ["e", Keys.BACKSPACE], 0, 2),
])
def test_the_panel_is_written_once_a_frame_and_only_when_its_text_changes(
        site, browser, page, start, keys, frames, writes):
    browser.open(site.url(page))
    browser.wait_frames(start)
    before = browser.text("terminal")
    browser.script(COUNT_PANEL_WRITES)
    browser.tap_drawn(*keys)
    browser.wait_frames(browser.frames() + frames)
    assert browser.script("return window.panelWrites;") == writes
    assert (browser.text("terminal") == before) == (writes == 0)


def test_index_lists_the_programs_with_their_pictures(site, browser):
    browser.get(site.url("index.html"))
    links = browser.script("""
        return Array.from(document.querySelectorAll('h2 a')).map(a => a.getAttribute('href'));""")
    assert links == [name + ".html" for name in PROGRAMS]
    browser.driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        Promise.all(Array.from(document.images).map(i => i.decode())).then(done, done);""")
    pictures = browser.script("""
        return Array.from(document.images).map(i => [i.getAttribute('src'), i.naturalWidth]);""")
    assert [src for src, _ in pictures] == [name + "-screenshot.png" for name in PROGRAMS]
    assert all(width > 0 for _, width in pictures), pictures
    # Every request stayed on the site's own server.
    hosts = browser.script("""
        return performance.getEntriesByType('resource').map(e => new URL(e.name).host);""")
    assert set(hosts) == {site.url("").split("/")[2]}


# The pages as a phone (touch) and a laptop window show them, in CSS pixels.
VIEWPORTS = [
    # width, height, phone
    (*PHONE, True),
    (360, 640, True),
    (844, 390, True),  # a phone held sideways
    (1280, 720, False),
]


def emulate(browser, width, height, phone):
    if phone:
        browser.phone(width=width, height=height)
    else:
        browser.emulate(width, height)


@pytest.mark.parametrize("width, height, phone", VIEWPORTS)
@pytest.mark.parametrize("page, title, canvas_width, canvas_height, terminal", PAGES)
def test_canvas_and_its_buttons_fit_the_window(site, browser, width, height, phone, page, title,
                                               canvas_width, canvas_height, terminal):
    emulate(browser, width, height, phone)
    browser.open(site.url(page))
    shown = browser.script("""
        var box = e => { var r = e.getBoundingClientRect();
                         return [r.left, r.top, r.right, r.bottom]; };
        var c = document.getElementById('canvas');
        return {canvas: box(c), buttons: Array.from(document.querySelectorAll('button'), box),
                width: document.documentElement.clientWidth, height: innerHeight,
                pageWidth: document.documentElement.scrollWidth, zoom: visualViewport.scale,
                aspect: c.getBoundingClientRect().width * c.height
                    - c.getBoundingClientRect().height * c.width,
                rendering: getComputedStyle(c).imageRendering};""")
    boxes = [shown["canvas"]] + shown["buttons"]
    for left, top, right, bottom in boxes:
        assert 0 <= left and right <= shown["width"] and 0 <= top and bottom <= shown["height"], \
            (boxes, shown)
    assert shown["pageWidth"] <= width and shown["zoom"] == 1
    assert abs(shown["aspect"]) < 1 and shown["rendering"] == "pixelated"
    # The largest whole-number scale, where one fits: 1 in the laptop window.
    left, top, right, bottom = shown["canvas"]
    if not phone:
        assert (right - left, bottom - top) == (canvas_width, canvas_height)
    for left, top, right, bottom in shown["buttons"]:
        assert right - left >= 44 and bottom - top >= 44
    assert len(shown["buttons"]) == BUTTONS[page]


@pytest.mark.parametrize("width, height", [(390, 844), (360, 640), (844, 390)])
def test_molvek_keys_are_as_large_as_a_phone_screen_allows(site, browser, width, height):
    emulate(browser, width, height, True)
    browser.open(site.url("molvek.html"))
    shown = browser.script("""
        var box = e => { var r = e.getBoundingClientRect();
                         return [r.left, r.top, r.right, r.bottom]; };
        return {canvas: box(document.getElementById('canvas')),
                beside: Array.from(document.querySelectorAll('header, .about, button'), box)};""")
    left, top, right, bottom = shown["canvas"]
    key = 36 * (right - left) / 400  # a key is 36 window pixels square
    print(f"molvek at {width} x {height} CSS pixels: a drawn key is {key:.1f} CSS pixels square")
    if width > height:
        # Held sideways: the canvas has the screen's whole height; the heading, the
        # instructions and the buttons stand beside it, the buttons in view.
        assert (top, bottom) == (0, height)
        for element_left, element_top, _, element_bottom in shown["beside"]:
            assert element_left >= right and element_top >= 0, shown
        for _, _, element_right, element_bottom in shown["beside"][-3:]:
            assert element_right <= width and element_bottom <= height, shown
    else:
        # Upright: the canvas has the screen's whole width but the page's margins.
        assert (left, right) == (8, width - 8)


# Records, from before the page's scripts: the animation frames, counted by a callback that
# runs first in each; the frame of the program's first draw call; the frame in which the page's
# own start ran (rasterkitStart, which sets rasterkitShow); the frame in which the page is shown
# (the class rasterkit-unfitted taken away), whether the canvas was fitted and its width by
# then; whether the page's main part was laid out in any frame before it was shown; and every
# layout shift of the page.
WATCH_FIRST_RENDERING = """
    window.rkShifts = [];
    new PerformanceObserver(function (list) {
        list.getEntries().forEach(function (e) { window.rkShifts.push(e.value); });
    }).observe({type: "layout-shift", buffered: true});
    var frame = 0;
    window.rkLaidOutUnshown = false;
    requestAnimationFrame(function count() {
        frame++;
        var main = document.querySelector("main");
        if (!window.rkShown && main && main.getClientRects().length > 0) {
            window.rkLaidOutUnshown = true;
        }
        requestAnimationFrame(count);
    });
    var show;
    Object.defineProperty(window, "rasterkitShow", {
        configurable: true,
        get: function () { return show; },
        set: function (value) { show = value; window.rkStartFrame = frame; }});
    """ + first_draw_script("window.rkFirstDraw = frame;") + """
    new MutationObserver(function () {
        var root = document.documentElement, canvas = document.getElementById("canvas");
        if (window.rkShown || !canvas || root.classList.contains("rasterkit-unfitted")) return;
        var fitted = !!canvas.style.getPropertyValue("--shown-width");
        window.rkShown = {frame: frame, drawn: window.rkFirstDraw, fitted: fitted,
                          width: fitted ? canvas.getBoundingClientRect().width : null};
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ["class"]});"""


@pytest.mark.parametrize("width, height, phone", VIEWPORTS)
@pytest.mark.parametrize("page", [page for page, *_ in PAGES])
def test_the_page_is_shown_fitted_in_the_programs_first_frame_and_never_moves(
        site, browser, width, height, phone, page):
    # The program's first frame comes first; the page is then fitted and shown in the same
    # animation frame, before it is painted, or, where the page's own start runs only after
    # that frame (a parse slower than the program's start), at once then; nothing of it was
    # laid out until then.
    emulate(browser, width, height, phone)
    browser.add_script(WATCH_FIRST_RENDERING)
    browser.open(site.url(page))
    browser.wait_frames(2 if PROGRAMS[page[:-len(".html")]].continuous else 1)
    shown = browser.script("return window.rkShown;")
    start = browser.script("return window.rkStartFrame;")
    assert shown is not None and shown["drawn"] is not None and start is not None, shown
    assert shown["frame"] == max(shown["drawn"], start) and shown["fitted"], (shown, start)
    assert shown["width"] == browser.box()[2], shown
    assert browser.script("return window.rkLaidOutUnshown;") is False
    assert browser.script("return window.rkShifts;") == []


# Asks the test's server for the rest of the page once the page has run 10 animation frames
# with what it has (a page of the server's: not about:blank).
RESUME_AFTER_FRAMES = """
    var left = 10;
    if (location.protocol === "http:") requestAnimationFrame(function wait() {
        if (--left > 0) requestAnimationFrame(wait); else fetch("%s");
    });""" % RESUME


@pytest.mark.parametrize("page", [page for page, *_ in PAGES])
def test_a_page_that_arrives_slowly_shows_nothing_before_it_is_fitted(browser, page):
    # The page's parse pauses on the way to its canvas for 10 animation frames: none of them
    # shows any of its main part, which is shown once, fitted, as when it comes at once.
    browser.add_script(WATCH_FIRST_RENDERING)
    browser.add_script(RESUME_AFTER_FRAMES)
    with Site(WEB_DIR, held={page: '<div class="program">'}) as site:
        browser.open(site.url(page))
        assert site.resumed.is_set(), "the page came without a pause"
        shown = browser.script("return window.rkShown;")
        assert shown is not None and shown["fitted"], shown
        assert browser.script("return window.rkLaidOutUnshown;") is False
        assert browser.script("return window.rkShifts;") == []
        # Left while the server runs, so that no file the page still asks for goes unanswered.
        browser.driver.get("about:blank")


@pytest.mark.parametrize("page", ["molvek.html", "zembrix.html"])
def test_scrolling_keys_leave_the_page_still_while_the_program_has_the_keys(site, browser, page):
    browser.phone(height=500)  # a page taller than its window
    browser.open(site.url(page))
    assert browser.script("return document.documentElement.scrollHeight > innerHeight")
    for key in (Keys.PAGE_DOWN, Keys.ARROW_DOWN, Keys.SPACE, Keys.END):
        browser.tap(key)
    assert browser.script("return scrollY") == 0


@pytest.mark.parametrize("page, title, width, height, terminal", PAGES)
def test_tab_moves_the_focus_out_of_the_canvas_and_back(site, browser, page, title, width,
                                                        height, terminal):
    browser.open(site.url(page))
    focused = "return document.activeElement.id || document.activeElement.tagName"
    assert browser.script(focused) == "canvas"
    browser.tap(Keys.TAB)
    assert browser.script(focused) != "canvas"
    ActionChains(browser.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT) \
        .perform()
    assert browser.script(focused) == "canvas"
    # Backwards from the canvas: the link back to the index, which enter follows.
    ActionChains(browser.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT) \
        .perform()
    assert browser.script("return document.activeElement.getAttribute('href')") == "index.html"
    # Enter follows the link: the page goes, with no frame of it to wait for.
    browser.key_down(Keys.ENTER)
    browser.key_up(Keys.ENTER)
    poll(lambda: browser.driver.current_url, lambda url: url.endswith("/index.html"))
    assert browser.driver.current_url.endswith("/index.html")


def accessibility_tree(browser):
    nodes = browser.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    return [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""))
            for n in nodes if not n.get("ignored")]


@pytest.mark.parametrize("page, title, width, height, terminal", PAGES)
def test_page_has_one_heading_a_main_landmark_and_a_named_canvas(site, browser, page, title,
                                                                  width, height, terminal):
    browser.open(site.url(page))
    tree = accessibility_tree(browser)
    roles = [role for role, _ in tree]
    assert roles.count("main") == 1
    program = page.split(".")[0]
    assert [name for role, name in tree if role == "heading"][:1] == [program]
    assert browser.script("return document.querySelectorAll('h1').length") == 1
    assert [name for role, name in tree if role == "application"] == [
        browser.script("return document.getElementById('canvas').getAttribute('aria-label')")]
    assert browser.script("return document.getElementById('canvas').getAttribute('aria-label')") \
        .startswith(program + ":")
    instructions = browser.rendered_text("help")
    assert len(instructions) > 80
    if program == "molvek":
        for colour in ("green", "yellow", "orange"):
            assert colour in instructions


def test_molvek_panel_keeps_the_secret_word_hidden_until_opened(site, browser):
    clock, word, line = MOLVEK_WORDS[0]
    browser.fix_clock(clock)
    browser.open(site.url("molvek.html"))
    assert word in browser.text("terminal")  # the dump is written, but not shown
    page = browser.rendered_text()
    assert word not in page and "Word:" not in page and "Word Line" not in page
    summary = browser.driver.find_element(By.CSS_SELECTOR, ".panel summary")
    assert "secret word" in summary.text
    summary.click()
    browser.driver.find_element(By.ID, "canvas").click()  # the keys go back to the game
    browser.tap_drawn("a")
    # Opened, the panel shows the dump as the program printed it, line for line.
    shown, done = poll(lambda: browser.rendered_text("terminal"), lambda text: "Input: a" in text)
    assert done, shown
    assert (shown + "\n").encode() == dump(1, [], word, "a", line, 1)


@pytest.mark.parametrize("page, holds", [
    ("molvek.html", "secret word"),
    ("zembrix.html", "Course listing"),
])
def test_the_panel_is_closed_at_first_and_says_what_it_holds(site, browser, page, holds):
    browser.open(site.url(page))
    written, done = poll(lambda: browser.text("terminal"), lambda text: text != "")
    assert done
    assert browser.rendered_text("terminal") == ""  # written, but not shown
    summary = browser.driver.find_element(By.CSS_SELECTOR, ".panel summary")
    assert holds in summary.text
    summary.click()
    assert browser.rendered_text("terminal") != ""


def test_zembrix_panel_shows_its_lines_one_a_row(site, browser):
    browser.fix_clock(FROZEN)
    browser.open(site.url("zembrix.html"))
    browser.wait_frames(10)
    browser.driver.find_element(By.CSS_SELECTOR, ".panel summary").click()
    lines = browser.rendered_text("terminal").split("\n")
    assert len(lines) == LISTING_LINES + 1, lines[-3:]
    assert lines[-1].encode() == ARRAY_LINE


# The site's templates and the files built from each, with the placeholders a file may leave
# empty: the pages of programs without buttons, a panel, scripts of their own or touch.
TEMPLATES = [
    ("site/index.html.in", "index.html", set()),
    ("rasterkit/page/site.webmanifest.in", "site.webmanifest", set()),
    ("rasterkit/page/sw.js.in", "sw.js", set()),
    ("rasterkit/page/program.html.in", "molvek.html", set()),
    ("rasterkit/page/program.html.in", "zembrix.html", {"pageScripts"}),
    ("rasterkit/page/program.html.in", "korvamin.html", {"pageControls", "pageTerminal",
                                                         "pageRows", "pageScripts",
                                                         "pageTouch"}),
]


def placeholder_values(template, built):
    """The text that each placeholder (@NAME@) of `template` became in `built`, by name, or None
    where the built file is not the template filled in (a placeholder found the same text
    wherever it stands)."""
    pattern, seen = "", set()
    for i, part in enumerate(re.split(r"@([A-Za-z_]+)@", template)):
        if i % 2 == 0:
            pattern += re.escape(part)
        elif part in seen:
            pattern += f"(?P={part})"
        else:
            pattern += f"(?P<{part}>.*?)"
            seen.add(part)
    match = re.fullmatch(pattern, built, re.DOTALL)
    return match.groupdict() if match else None


@pytest.mark.parametrize("template, built, may_be_empty", TEMPLATES)
def test_every_placeholder_of_every_built_file_is_filled(template, built, may_be_empty):
    with open(programs.source_path(template), encoding="utf-8") as f:
        source = f.read()
    with open(os.path.join(WEB_DIR, built), encoding="utf-8") as f:
        text = f.read()
    # The build adds the page's Content-Security-Policy after <meta charset>.
    text = re.sub(r'\n<meta http-equiv="Content-Security-Policy" content="[^"]*">', "", text,
                  count=1)
    values = placeholder_values(source, text)
    assert values is not None, f"{built} is not {template} filled in"
    assert [name for name, value in values.items()
            if not value.strip() and name not in may_be_empty] == []


def test_placeholder_values_finds_an_empty_one_and_a_file_of_another_template():
    template = '{"name": "@name@", "description": "@text@", "again": "@name@"}'
    assert placeholder_values(template, '{"name": "a", "description": "", "again": "a"}') == {
        "name": "a", "text": ""}
    assert placeholder_values(template, '{"name": "a", "description": "", "again": "b"}') is None
    assert placeholder_values(template, '{"name": "a"}') is None


class References(html.parser.HTMLParser):
    """Every local file a page names in a src or href attribute (a reference to a part of the
    page itself, #id, names none)."""

    def __init__(self):
        super().__init__()
        self.found = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("src", "href") and value and not re.match(r"[a-z]+:|#", value):
                self.found.append(value.split("#")[0].split("?")[0])


def test_every_file_a_page_names_is_in_the_site():
    pages = [name for name in os.listdir(WEB_DIR) if name.endswith(".html")]
    assert set(pages) >= {"index.html", *(name + ".html" for name in PROGRAMS)}
    for page in pages:
        references = References()
        with open(os.path.join(WEB_DIR, page), encoding="utf-8") as f:
            references.feed(f.read())
        assert references.found, page
        missing = [ref for ref in references.found
                   if not os.path.isfile(os.path.join(WEB_DIR, ref))]
        assert missing == [], page


@pytest.mark.parametrize("page", ["index.html", *(name + ".html" for name in PROGRAMS)])
def test_every_file_a_page_loads_comes(site, browser, page):
    browser.get(site.url(page))
    if page != "index.html":
        browser.wait_frames(1)
    loaded = browser.script("""
        return performance.getEntriesByType('resource').map(e => [e.name, e.responseStatus]);""")
    assert loaded and all(status == 200 for _, status in loaded), loaded
