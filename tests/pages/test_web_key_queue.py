"""The queue of the keys that the page's taps give (glut_keys.js), against a stepped clock: the
page's animation frames and timers advance only when the test steps them, a sixtieth of a
second at a time, with the timers due run first, as a busy page may run them. The press and the
release of a tap, given together as the page's buttons and drawn keys give them, each get a
frame of the program's own, however many taps come at once: counted in frames, never timed."""
import pytest

from rktest.browser import MOLVEK_WORDS
from rktest.dumps import molvek_dump
from rktest.waiting import poll

CLOCK, WORD, LINE = MOLVEK_WORDS[0]

# The page's clock, stepped by refresh(hz), one refresh of a display of that rate: animation
# frames and timers run only there.
STEPPED_CLOCK = """(function () {
    var asked = [], timers = [], now = 0, ids = 0;
    window.requestAnimationFrame = function (callback) { asked.push(callback); return 1; };
    window.setTimeout = function (callback, delay) {
        timers.push({at: now + (Number(delay) || 0), run: callback, id: ++ids});
        return ids;
    };
    window.setInterval = function (callback, delay) {
        var id = ++ids, period = Math.max(Number(delay) || 0, 1);
        function again() {
            timers.push({at: now + period, run: function () { again(); callback(); }, id: id});
        }
        again();
        return id;
    };
    window.clearTimeout = window.clearInterval = function (id) {
        timers = timers.filter(function (timer) { return timer.id !== id; });
    };
    window.refresh = function (hz) {
        now += 1000 / hz;
        var due = timers.filter(function (timer) { return timer.at <= now; });
        timers = timers.filter(function (timer) { return timer.at > now; });
        due.forEach(function (timer) { timer.run(); });
        var run = asked;
        asked = [];
        run.forEach(function (callback) { callback(now); });
    };
})();"""

# Taps given at once (the keys' codes as the page's buttons name them), and what the program
# has typed once each has had its frames: a letter, several letters, an erase after letters
# and an enter that scores the row.
ENTER, ERASE = 13, 8
TAPS = [
    ("one letter", "q", molvek_dump(1, [], WORD, "q", LINE, 1)),
    ("five letters", "trace", molvek_dump(1, [], WORD, "trace", LINE, 5)),
    ("a letter erased", ["t", "r", "x", ERASE], molvek_dump(1, [], WORD, "tr ", LINE, 2)),
    ("a row scored", ["t", "r", "a", "c", "e", ENTER],
     molvek_dump(2, [20, 18, 27, 3, 5], WORD, "trace", LINE, 0)),
]


def code(key):
    return key if isinstance(key, int) else ord(key)


# The displays' rates, and the program's frames at their refreshes: at 60 Hz one at each, at
# 120 Hz one at every second (glut_frames.js).
DISPLAYS = [(60, [1]), (120, [1, 0])]


@pytest.mark.parametrize("hz, pattern", DISPLAYS, ids=[f"{hz} Hz" for hz, _ in DISPLAYS])
@pytest.mark.parametrize("keys, typed", [(k, t) for _, k, t in TAPS], ids=[n for n, _, _ in TAPS])
def test_each_press_and_release_of_taps_given_at_once_gets_a_frame_of_its_own(
        site, browser, keys, typed, hz, pattern):
    browser.add_script(STEPPED_CLOCK)
    browser.fix_clock(CLOCK)
    browser.get(site.url("molvek.html"))
    assert poll(browser.started, bool)[1], "the program did not start"
    browser.script("refresh(arguments[0])", hz)
    assert browser.frames() >= 1
    events = 2 * len(keys)
    drawn = browser.script("""
        var codes = arguments[0], hz = arguments[1], steps = arguments[2], drawn = [];
        codes.forEach(function (code) {
            Module.rasterkitKeyDown(code);
            Module.rasterkitKeyUp(code);
        });
        for (var step = 0; step < steps; step++) {
            var frames = Module._rasterkitWebFrames();
            refresh(hz);
            drawn.push(Module._rasterkitWebFrames() - frames);
        }
        return drawn;""", [code(k) for k in keys], hz, (events + 2) * len(pattern))
    # A frame for each press and each release, at the refreshes the display's rate gives
    # frames at, then none.
    assert drawn == pattern * events + [0] * 2 * len(pattern)
    assert browser.terminal() == typed
