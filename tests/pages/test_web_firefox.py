"""The second engine: Debian's Firefox ESR under Xvfb (headless Firefox has no WebGL here),
driven over WebDriver BiDi by puppeteer-core (tools/npm/firefox.mjs). A guess typed into
molvek with a backspace among the keys is scored in the terminal and on the canvas as the
native window scores it, and korvamin's canvas equals the native window pixel for pixel."""
from rktest import native
from rktest.browser import MOLVEK_WORDS, differences
from rktest.colours import ORANGE
from rktest.dumps import molvek_dump as dump
from rktest.firefox import firefox_page

# molvek's keys in puppeteer's names, and after each press the typed row and write index.
TYPING = [("t", "t", 1), ("r", "tr", 2), ("x", "trx", 3), ("Backspace", "tr ", 2),
          ("a", "tra", 3), ("c", "trac", 4), ("e", "trace", 5)]


def test_a_typed_guess_is_scored_as_the_native_window_scores_it(site, make_display, program,
                                                                 tmp_path):
    clock, word, line = MOLVEK_WORDS[0]
    display = make_display()
    terminal, shot = firefox_page(display, site.url("molvek.html"),
                                  [key for key, _, _ in TYPING] + ["Enter"], clock=clock)
    for (key, typed, index), text in zip(TYPING, terminal):
        assert (text + "\n").encode() == dump(1, [], word, typed, line, index), key
    # t, r, c and e are not in the word; its a is elsewhere (yellow, 1 + 26).
    assert (terminal[-1] + "\n").encode() == dump(2, [20, 18, 27, 3, 5], word, "trace", line, 0)

    want = native.molvek_after(program, make_display, tmp_path, word, native.GUESS_KEYS)
    count, largest, examples = differences(shot, want, either=[ORANGE])
    print(f"molvek in Firefox: {count} pixels differ from the native window (largest "
          f"difference {largest})")
    assert count == 0, examples


def test_korvamin_canvas_equals_the_native_window(site, make_display, program):
    want = native.korvamin_frame(program)
    _, got = firefox_page(make_display(), site.url("korvamin.html"), frames=5)
    count, largest, examples = differences(got, want)
    print(f"korvamin in Firefox: {count} pixels differ from the native window (largest "
          f"difference {largest})")
    assert count == 0, examples
