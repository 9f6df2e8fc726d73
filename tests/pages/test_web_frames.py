"""The programs' frames in the browser come at most 60 a second whatever the display: with
Chromium's frame-rate limit lifted, zembrix and korvamin draw no more than 60 frames a second
by the page's own animation timestamps, while the refreshes in between are passed over; at the
ordinary 60 a second they draw at every animation frame; and, with the animation frames given
by the test at the refresh times of other displays, the frames handed to the program are every
refresh at 60 Hz and slower (a little early or late), every second one at 120 Hz, and 60 a
second at 144 and 1000 Hz. Every case counts frames against the pages' timestamps, never
against the machine's clock: a busy machine draws fewer, never other ones."""
import pytest

from rktest.browser import STEPPED_FRAMES, Browser, require_chromium
from rktest.programs import PROGRAMS, TIMEOUT
from rktest.waiting import poll

# The pages of the programs that draw frame after frame by themselves.
CONTINUOUS = [name + ".html" for name, program in PROGRAMS.items() if program.continuous]

# Records the page's animation frames (window.refreshes): at each, its timestamp and the frames
# the program had swapped before it. Its callback, asked for before the page's own scripts run,
# comes first in every animation frame, so the frames a refresh drew are the difference
# between the next refresh's count and its own.
RECORD_REFRESHES = """
    window.refreshes = [];
    requestAnimationFrame(function record(t) {
        refreshes.push([t, window.Module && Module.calledRun ? Module._rasterkitWebFrames() : 0]);
        requestAnimationFrame(record);
    });"""

# The frames that the tests wait for: two seconds at 60 a second.
FRAMES = 120


@pytest.fixture(scope="module")
def unlimited():
    """Headless Chromium with its frame-rate limit lifted: animation frames as fast as it can
    draw them (hundreds a second here)."""
    require_chromium()
    with Browser(flags=["--disable-frame-rate-limit", "--disable-gpu-vsync"]) as started:
        yield started


def drawn_at_refreshes(browser):
    """The page's refreshes since its program's first frame, each as (its timestamp in ms, the
    frames the program drew at it)."""
    recorded = browser.script("return refreshes")
    pairs = [(t, after - before) for (t, before), (_, after) in zip(recorded, recorded[1:])]
    first = next(k for k, (_, drawn) in enumerate(pairs) if drawn)
    return pairs[first:]


@pytest.mark.parametrize("page", CONTINUOUS)
def test_at_most_60_frames_a_second_with_the_frame_rate_limit_lifted(site, unlimited, page):
    unlimited.reset()
    unlimited.add_script(RECORD_REFRESHES)
    unlimited.open(site.url(page))
    unlimited.wait_frames(FRAMES)
    refreshes = drawn_at_refreshes(unlimited)
    times = [t for t, drawn in refreshes if drawn]
    print(f"{page}: {len(times)} frames at {len(refreshes)} animation frames over "
          f"{times[-1] - times[0]:.0f} ms of the page's time")
    assert max(drawn for _, drawn in refreshes) == 1, "two frames at one animation frame"
    assert len(refreshes) > len(times), "the frame-rate limit was not lifted"
    # The k-th frame after the first comes no sooner than k sixtieths of a second after it,
    # less the slack (4 ms): at most 60 a second, however fast the refreshes come.
    early = [(k, t - times[0]) for k, t in enumerate(times)
             if k > (t - times[0] + 4) * 60 / 1000]
    assert early == [], "frames sooner than 60 a second (frame, ms after the first)"
    assert unlimited.reset() == [], "errors in the browser's console"


@pytest.mark.parametrize("page", CONTINUOUS)
def test_a_frame_at_every_animation_frame_at_60_a_second(site, browser, page):
    browser.add_script(RECORD_REFRESHES)
    browser.open(site.url(page))
    browser.wait_frames(10)
    # Animation frames are counted, however long they take to come: a refresh that comes late
    # comes at the display's next refresh, which the program draws at all the same.
    before = browser.script("return refreshes.length")
    _, counted = poll(lambda: browser.script("return refreshes.length"),
                      lambda count: count > before + FRAMES, 4 * TIMEOUT)
    assert counted, "the page's animation frames stopped"
    refreshes = drawn_at_refreshes(browser)[10:]
    frames = sum(drawn for _, drawn in refreshes)
    print(f"{page}: {frames} frames at {len(refreshes)} animation frames")
    assert abs(frames - len(refreshes)) <= 1, refreshes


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
