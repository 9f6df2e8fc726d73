"""korvamin in the browser: its canvas equals the native window pixel for pixel, and it draws
a frame at every animation frame (the rate is printed, and only checked to keep going)."""
import time

from rktest.images import differences

WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def drawn(shot):
    """Whether the first frame has reached the native window: before it, it is all black."""
    return shot.getpixel((700, 100)) == WHITE and shot.getpixel((10, 10)) == BLACK


def test_canvas_equals_the_native_window(site, browser, program):
    native = program("korvamin")
    native.find_window("KORVAMIN")
    want = native.screenshot_when(drawn)
    native.stop()

    browser.open(site.url("korvamin.html"))
    browser.wait_frames(5)
    got = browser.canvas()
    count, largest, examples = differences(got, want)
    print(f"korvamin: {count} pixels differ from the native window (largest difference "
          f"{largest})")
    assert count == 0, examples


def test_frames_keep_coming_at_the_animation_rate(site, browser):
    browser.open(site.url("korvamin.html"))
    browser.wait_frames(10)
    first, start = browser.frames(), time.monotonic()
    time.sleep(3)
    frames, seconds = browser.frames() - first, time.monotonic() - start
    frame_ms = browser.script(
        "return Module._rasterkitWebFrameMsTotal() / Module._rasterkitWebFrames();")
    draws = browser.script(
        "return Module._rasterkitWebDrawCalls() / Module._rasterkitWebFrames();")
    print(f"korvamin: {frames / seconds:.1f} frames a second, {frame_ms:.2f} ms of the "
          f"program's own time a frame, {draws:.2f} draw calls a frame")
    assert frames >= 10, f"only {frames} frames in {seconds:.1f} s"
