"""The programs' frames in the browser come at most 60 a second whatever the display: with
Chromium's frame-rate limit lifted, zembrix and korvamin still draw 58 to 61 frames a second; at
the ordinary 60 a second they draw at every animation frame; and, with the animation frames
given by the test at the refresh times of other displays, the frames handed to the program are
every refresh at 60 Hz and slower (a little early or late), every second one at 120 Hz, and
60 a second at 144 and 1000 Hz."""
import time

import pytest

from rktest.browser import STEPPED_FRAMES, Browser, require_chromium
from rktest.programs import PROGRAMS
from rktest.waiting import poll

# The pages of the programs that draw frame after frame by themselves.
CONTINUOUS = [name + ".html" for name, program in PROGRAMS.items() if program.continuous]

# Counts the page's animation frames (window.refreshes).
COUNT_REFRESHES = """
    window.refreshes = 0;
    requestAnimationFrame(function count() { refreshes++; requestAnimationFrame(count); });"""


@pytest.fixture(scope="module")
def unlimited():
    """Headless Chromium with its frame-rate limit lifted: animation frames as fast as it can
    draw them (hundreds a second here)."""
    require_chromium()
    with Browser(flags=["--disable-frame-rate-limit", "--disable-gpu-vsync"]) as started:
        yield started


def frames_a_second(browser, seconds):
    first, start = browser.frames(), time.monotonic()
    time.sleep(seconds)
    return (browser.frames() - first) / (time.monotonic() - start)


@pytest.mark.parametrize("page", CONTINUOUS)
def test_at_most_60_frames_a_second_with_the_frame_rate_limit_lifted(site, unlimited, page):
    unlimited.reset()
    unlimited.add_script(COUNT_REFRESHES)  # to show that they did come faster
    unlimited.open(site.url(page))
    unlimited.wait_frames(10)
    refreshes, start = unlimited.script("return refreshes"), time.monotonic()
    rate = frames_a_second(unlimited, 5)
    refresh_rate = (unlimited.script("return refreshes") - refreshes) / (time.monotonic() - start)
    print(f"{page}: {rate:.1f} frames a second at {refresh_rate:.0f} animation frames a second")
    assert refresh_rate > 75, "the frame-rate limit was not lifted"
    assert 58 <= rate <= 61
    assert unlimited.reset() == [], "errors in the browser's console"


@pytest.mark.parametrize("page", CONTINUOUS)
def test_a_frame_at_every_animation_frame_at_60_a_second(site, browser, page):
    browser.add_script(COUNT_REFRESHES)
    browser.open(site.url(page))
    browser.wait_frames(10)
    before = browser.script("return [refreshes, Module._rasterkitWebFrames()]")
    time.sleep(3)
    after = browser.script("return [refreshes, Module._rasterkitWebFrames()]")
    refreshes, frames = after[0] - before[0], after[1] - before[1]
    print(f"{page}: {frames} frames at {refreshes} animation frames")
    assert refreshes > 120, "fewer animation frames than expected at 60 a second"
    assert abs(frames - refreshes) <= 1


# The refreshes given, and what the program is to draw at them: the display's rate in Hz and
# how early (-) or late (+) each refresh comes, in ms, in turn; the number of refreshes; and
# the frames drawn at each, as a pattern repeated over them, or as the total.
DISPLAYS = [
    (60, [0], 120, [1]),
    (60, [1.5, -1.5], 120, [1]),
    (60, [0, 0, 0, 3, -3], 120, [1]),
    (59.94, [0], 120, [1]),
    (50, [0], 100, [1]),
    (30, [0], 60, [1]),
    (120, [0], 240, [1, 0]),
    (120, [1, -1, 0], 240, [1, 0]),
    (240, [0], 480, [1, 0, 0, 0]),
    (144, [0], 288, 120),
    # The first at once, then one a sixtieth of a second after each (from 4 ms early): 120 in
    # the 1999 ms after the first.
    (1000, [0], 2000, 121),
]


@pytest.mark.parametrize("hz, jitter, count, drawn", DISPLAYS)
def test_frames_handed_on_at_the_refreshes_of_a_display(site, browser, hz, jitter, count, drawn):
    browser.add_script(STEPPED_FRAMES)
    browser.get(site.url("korvamin.html"))
    assert poll(browser.started, bool)[1], "the program did not start"
    at = browser.script("""
        var hz = arguments[0], jitter = arguments[1], count = arguments[2], drawn = [];
        for (var k = 0; k < count; k++) {
            var before = Module._rasterkitWebFrames();
            refresh(1000 + k * 1000 / hz + jitter[k % jitter.length]);
            drawn.push(Module._rasterkitWebFrames() - before);
        }
        return drawn;""", hz, jitter, count)
    if isinstance(drawn, int):
        assert sum(at) == drawn and max(at) == 1, at
        taken = [k for k, n in enumerate(at) if n]
        gaps = [b - a for a, b in zip(taken, taken[1:])]
        assert min(gaps) * 1000 / hz > 1000 / 60 - 4, gaps
    else:
        assert at == (drawn * count)[:count], at
