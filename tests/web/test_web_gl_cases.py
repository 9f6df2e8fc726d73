"""The WebGL layer against the real GL stack: the drawing cases of gl_cases (tests/web/cases),
rendered by the native binary under Xvfb and by its browser build, pixel for pixel. The only
difference allowed is the one GL leaves open: the clear colour 0.3 is 76.5 on the byte scale,
which a stack may store as 76 or as 77. The cases' other float colours are bytes GL determines
(no product with 255 within 0.05 of a half), so each pixel has one right value."""
import os

import pytest

from rktest.browser import Site
from rktest.images import differences
from rktest.programs import source_path

WEB_TEST_DIR = os.environ.get("RASTERKIT_WEB_TEST_DIR",
                              source_path("build", "web-build", "test-site"))
NATIVE = os.environ.get("RASTERKIT_GL_CASES",
                        source_path("build", "dev", "tests", "web", "cases", "gl_cases"))
HALF_GREY = {(76, 76, 76), (77, 77, 77)}
# The float shades' rectangles (x of a pixel inside, at y 33) and their colours rounded to the
# nearest byte: truncation gives 30, 63, 155 and 17 where these say 31, 64, 156 and 18.
SHADES = [(4, (31, 224, 0)), (12, (64, 191, 0)), (20, (102, 153, 0)), (28, (156, 99, 0)),
          (36, (191, 64, 0)), (44, (237, 18, 0))]


@pytest.fixture
def native_shot(program):
    assert os.path.exists(NATIVE), f"no native gl_cases at {NATIVE}"
    native = program("gl_cases", binary=NATIVE)
    native.find_window("gl_cases")
    shot = native.screenshot_when(lambda shot: shot.getpixel((2, 2)) == (10, 20, 30))
    native.stop()
    return shot


def test_every_case_matches_the_native_stack(browser, native_shot):
    assert os.path.exists(os.path.join(WEB_TEST_DIR, "gl_cases.js")), \
        f"no browser build of gl_cases in {WEB_TEST_DIR}: run bash scripts/web.sh --build"
    with Site(WEB_TEST_DIR) as site:
        browser.open(site.url("gl_cases.html"))
        got = browser.canvas()
    count, largest, examples = differences(got, native_shot, either=[HALF_GREY])
    background = {native_shot.getpixel((60, 60)), got.getpixel((60, 60))}
    print(f"gl_cases: {count} pixels differ from the native stack (largest difference "
          f"{largest}); the clear colour is {sorted(background)}")
    assert background <= HALF_GREY
    assert count == 0, examples
    for name, shot in [("native", native_shot), ("browser", got)]:
        assert [shot.getpixel((x, 33)) for x, _ in SHADES] == [c for _, c in SHADES], name
