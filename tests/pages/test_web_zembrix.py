"""zembrix in the browser: with the clock fixed, the course listing of that second in the
terminal panel, then the latest array line in its last row however many frames pass; the dark
grey clear colour; frames at every animation frame (the rate is printed, and only checked to
keep going)."""
import time

import pytest

from rktest.browser import ZEMBRIX_COURSES
from rktest.colours import HALF_GREY
from rktest.dumps import ARRAY_LINE, LISTING_LINES, zembrix_listing

# The frames counted for the rate: a second at 60 a second.
RATE_FRAMES = 60


def terminal_lines(browser):
    """The terminal panel's rows."""
    return browser.text("terminal").split("\n")


@pytest.mark.engines("chromium", "webkit")
@pytest.mark.parametrize("clock, first_x, first_sizes", ZEMBRIX_COURSES)
def test_the_listing_of_the_second_then_the_latest_array_line(site, browser, clock, first_x,
                                                              first_sizes):
    browser.fix_clock(clock)
    browser.open(site.url("zembrix.html"))
    frames = browser.wait_frames(120)
    lines = terminal_lines(browser)
    assert len(lines) == LISTING_LINES + 1, lines[-3:]
    xs, sizes = zembrix_listing([line.encode() for line in lines])
    assert xs[:len(first_x)] == first_x
    assert sizes[:len(first_sizes)] == first_sizes
    assert all(a < b for a, b in zip(xs, xs[1:])), xs
    assert set(sizes) <= {1, 2, 3}, sizes
    assert lines[-1].encode() == ARRAY_LINE
    # More frames rewrite the last row only.
    browser.wait_frames(frames + 60)
    assert terminal_lines(browser) == lines


@pytest.mark.engines("chromium", "webkit")
def test_clear_colour_and_frames_at_the_animation_rate(site, browser):
    browser.open(site.url("zembrix.html"))
    browser.wait_frames(10)
    shot = browser.canvas()
    for x, y in [(0, 0), (5, 300), (400, 590)]:
        assert shot.getpixel((x, y)) in HALF_GREY, (x, y)
    first = browser.frames()
    start = time.monotonic()
    frames = browser.wait_frames(first + RATE_FRAMES) - first
    seconds = time.monotonic() - start
    frame_ms = browser.script(
        "return Module._rasterkitWebFrameMsTotal() / Module._rasterkitWebFrames();")
    print(f"zembrix: {frames / seconds:.1f} frames a second, {frame_ms:.2f} ms of the program's "
          f"own time a frame")
