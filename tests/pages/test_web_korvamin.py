"""korvamin in the browser: its canvas equals the native window pixel for pixel, and it draws
a frame at every animation frame (the rate is printed, and only checked to keep going)."""
import time

import pytest

from rktest import native
from rktest.images import differences

# The frames counted for the rate: a second at 60 a second.
RATE_FRAMES = 60


@pytest.mark.engines("chromium", "webkit")
def test_canvas_equals_the_native_window(site, browser, program):
    want = native.korvamin_frame(program)

    browser.open(site.url("korvamin.html"))
    browser.wait_frames(5)
    got = browser.canvas()
    count, largest, examples = differences(got, want)
    print(f"korvamin: {count} pixels differ from the native window (largest difference "
          f"{largest})")
    assert count == 0, examples


def test_frames_keep_coming_at_the_animation_rate(site, browser):
    browser.open(site.url("korvamin.html"))
    first = browser.wait_frames(10)
    start = time.monotonic()
    frames = browser.wait_frames(first + RATE_FRAMES) - first
    seconds = time.monotonic() - start
    frame_ms = browser.script(
        "return Module._rasterkitWebFrameMsTotal() / Module._rasterkitWebFrames();")
    draws = browser.script(
        "return Module._rasterkitWebDrawCalls() / Module._rasterkitWebFrames();")
    print(f"korvamin: {frames / seconds:.1f} frames a second, {frame_ms:.2f} ms of the "
          f"program's own time a frame, {draws:.2f} draw calls a frame")
