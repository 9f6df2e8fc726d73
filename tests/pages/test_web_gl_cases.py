"""The WebGL layer against the real GL stack: the drawing cases of gl_cases (tests/pages/cases),
rendered by the native binary under Xvfb and by its browser build, pixel for pixel. The only
difference allowed is the one GL leaves open: the clear colour 0.3 is 76.5 on the byte scale,
which a stack may store as 76 or as 77. The cases' other float colours are bytes that every
stack here stores alike (see gl_cases.cpp), so each of those pixels has one right value.
gl_limits fills the layer's vertex buffer exactly, then goes one primitive past it, and is
compared the same way, with the draw calls it takes.

And what the layer does not implement: gl_errors makes those calls, twice in each of two
frames, and asks the layer to build two programs that fail; each is reported once in the
console as an error, with the driver's own message for the programs."""
import os

import pytest

from rktest.browser import Site
from rktest.colours import HALF_GREY
from rktest.images import differences
from rktest.programs import source_path

WEB_TEST_DIR = os.environ.get("RASTERKIT_WEB_TEST_DIR",
                              source_path("build", "web-build", "test-site"))
NATIVE = os.environ.get("RASTERKIT_GL_CASES",
                        source_path("build", "dev", "tests", "pages", "cases", "gl_cases"))
NATIVE_LIMITS = os.environ.get("RASTERKIT_GL_LIMITS",
                               source_path("build", "dev", "tests", "pages", "cases", "gl_limits"))
NATIVE_FRAMES = os.environ.get("RASTERKIT_GL_FRAMES",
                               source_path("build", "dev", "tests", "pages", "cases", "gl_frames"))
# The float shades' rectangles (x of a pixel inside, at y 33) and their colours rounded to the
# nearest byte; truncation gives 244, 211, 183, 155, 216 and 244 where these say 245, 212,
# 184, 156, 217 and 245.
SHADES = [(4, (10, 245, 0)), (12, (43, 212, 0)), (20, (71, 184, 0)), (28, (156, 99, 0)),
          (36, (217, 38, 0)), (44, (245, 10, 0))]
# The points of sizes between integers (vertex x, y): the edge of the square each draws, the
# size rounded to the nearest whole one, a half down, and at least 1.
POINT_SIZES = [((50, 46), 1), ((56, 46), 1), ((62, 46), 1), ((68, 46), 1), ((74, 46), 2),
               ((50, 52), 2), ((56, 52), 3), ((62, 52), 3), ((68, 52), 3), ((74, 52), 4)]
POINT_YELLOW = (255, 255, 0)
# The console errors of gl_errors, one each: the layer's words, then the driver's (SwiftShader's
# compiler and linker through ANGLE).
REPORTS = [
    "the fragment shader does not compile: ERROR: 0:4: '}' : syntax error",
    "the program does not link: FRAGMENT varying unwritten does not match any VERTEX varying",
    "glBegin: only GL_QUADS and GL_POINTS are drawn; the vertices of other modes are dropped",
    "glVertex2i outside glBegin and glEnd is dropped",
    "glEnd without glBegin is ignored",
    "glBegin inside glBegin is ignored",
    "gluOrtho2D between glBegin and glEnd is ignored",
]


def native_picture(program, binary, title, drawn):
    """The window of a native case program once `drawn` holds for its screenshot."""
    assert os.path.exists(binary), f"no native {title} at {binary}"
    native = program(title, binary=binary)
    native.find_window(title)
    shot = native.screenshot_when(drawn)
    native.stop()
    return shot


def browser_picture(browser, page, frames=1):
    """The canvas of a case page once its program has swapped `frames` frames."""
    assert os.path.exists(os.path.join(WEB_TEST_DIR, page.replace(".html", ".js"))), \
        f"no browser build of {page} in {WEB_TEST_DIR}: run bash scripts/web.sh --build"
    with Site(WEB_TEST_DIR) as site:
        browser.open(site.url(page))
        browser.wait_frames(frames)
        return browser.canvas()


@pytest.fixture
def native_shot(program):
    return native_picture(program, NATIVE, "gl_cases",
                          lambda shot: shot.getpixel((2, 2)) == (10, 20, 30))


def test_every_case_matches_the_native_stack(browser, native_shot):
    got = browser_picture(browser, "gl_cases.html")
    count, largest, examples = differences(got, native_shot, either=[HALF_GREY])
    background = {native_shot.getpixel((60, 60)), got.getpixel((60, 60))}
    print(f"gl_cases: {count} pixels differ from the native stack (largest difference "
          f"{largest}); the clear colour is {sorted(background)}")
    assert background <= HALF_GREY
    assert count == 0, examples
    for name, shot in [("native", native_shot), ("browser", got)]:
        assert [shot.getpixel((x, 33)) for x, _ in SHADES] == [c for _, c in SHADES], name
        assert [point_edge(shot, vertex) for vertex, _ in POINT_SIZES] == \
            [edge for _, edge in POINT_SIZES], name


def point_edge(shot, vertex):
    """The edge of the square of yellow pixels within 3 pixels of the vertex (x, y)."""
    x, y = vertex
    lit = [(px, py) for px in range(x - 3, x + 3) for py in range(y - 3, y + 3)
           if shot.getpixel((px, py)) == POINT_YELLOW]
    columns = {px for px, _ in lit}
    rows = {py for _, py in lit}
    assert len(lit) == len(columns) * len(rows), (vertex, lit)
    return len(columns) if len(columns) == len(rows) else (len(columns), len(rows))


def test_a_full_buffer_and_one_primitive_more_match_the_native_stack(browser, program):
    # The second frame is the one with its last quad white at (50, 30).
    native = native_picture(program, NATIVE_LIMITS, "gl_limits",
                            lambda shot: shot.getpixel((50, 30)) == (255, 255, 255))
    got = browser_picture(browser, "gl_limits.html", frames=2)
    count, largest, examples = differences(got, native, either=[HALF_GREY])
    print(f"gl_limits: {count} pixels differ from the native stack (largest difference "
          f"{largest})")
    assert count == 0, examples
    # 43690 primitives fill the buffer in one draw call; one more takes a second.
    assert browser.script("return [Module._rasterkitWebFrames(), "
                          "Module._rasterkitWebDrawCalls()];") == [2, 3]


def test_clears_within_a_frame_and_frames_after_frames_match_the_native_stack(browser, program):
    # The second frame is on the blue of its colour clear.
    native = native_picture(program, NATIVE_FRAMES, "gl_frames",
                            lambda shot: shot.getpixel((90, 60)) == (0, 0, 204))
    got = browser_picture(browser, "gl_frames.html", frames=2)
    count, largest, examples = differences(got, native)
    print(f"gl_frames: {count} pixels differ from the native stack (largest difference "
          f"{largest})")
    assert count == 0, examples
    # What each stack shows, as the case draws it: the drawing before the colour clear is gone,
    # the drawing between it and the depth clear kept, and nothing of the first frame.
    for name, shot in [("native", native), ("browser", got)]:
        colours = {colour for _, colour in shot.getcolors(96 * 64)}
        assert colours == {(0, 0, 204), (255, 255, 255), (0, 200, 200)}, (name, colours)
        assert [shot.getpixel(xy) for xy in [(3, 3), (10, 10), (40, 40), (25, 25)]] == [
            (0, 0, 204), (255, 255, 255), (0, 200, 200), (0, 0, 204)], name


def test_calls_outside_the_layer_are_reported_once_with_the_drivers_message(reporting_browser):
    with Site(WEB_TEST_DIR) as site:
        reporting_browser.open(site.url("gl_errors.html"))
        reporting_browser.wait_frames(2)
        shot = reporting_browser.canvas()
        messages = [entry["message"] for entry in reporting_browser.console_errors()]
    layer = [message for message in messages if "rasterkit webgl: " in message]
    assert len(layer) == len(messages), messages
    for report in REPORTS:
        found = [message for message in layer if "rasterkit webgl: " + report in message]
        assert len(found) == 1, (report, messages)
    assert len(layer) == len(REPORTS), messages
    # The faults are ignored: the rectangle drawn after them shows, and nothing else.
    assert shot.getpixel((20, 20)) == (0, 255, 0)
    assert shot.getpixel((5, 5)) == (0, 0, 0)
