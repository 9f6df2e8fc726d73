"""The second engine: Debian's Firefox ESR under Xvfb (headless Firefox has no WebGL here),
driven over WebDriver BiDi by puppeteer-core (tools/web/firefox.mjs). A guess typed into
molvek with a backspace among the keys is scored in the terminal and on the canvas as the
native window scores it, and korvamin's canvas equals the native window pixel for pixel."""
import base64
import io
import json
import os
import subprocess

from PIL import Image

from rktest import programs
from rktest.browser import clock_script, differences
from rktest.dumps import molvek_dump as dump
from rktest.tools import require_tools
from test_web_korvamin import drawn
from test_web_molvek import CLOCKS, assert_native_window_shows

FIREFOX = os.environ.get("RASTERKIT_FIREFOX", "firefox-esr")
DRIVER = programs.source_path("tools", "web", "firefox.mjs")
PUPPETEER = programs.source_path("tools", "web", "node_modules", "puppeteer-core")

# molvek's keys in puppeteer's names, and after each press the typed row and write index.
TYPING = [("t", "t", 1), ("r", "tr", 2), ("x", "trx", 3), ("Backspace", "tr ", 2),
          ("a", "tra", 3), ("c", "trac", 4), ("e", "trace", 5)]


def firefox_job(display, url, keys=(), frames=1, clock=None, preload="", report=None):
    """The job of tools/web/firefox.mjs for `url` and the environment it runs in on the X
    display."""
    require_tools("node", FIREFOX, PUPPETEER)
    job = {"firefox": subprocess.run(["sh", "-c", f"command -v {FIREFOX}"], capture_output=True,
                                     text=True, check=True).stdout.strip(),
           "url": url, "keys": list(keys), "frames": frames,
           "preload": (clock_script(clock) if clock is not None else "") + preload,
           "report": report}
    return job, dict(os.environ, DISPLAY=display.name, MOZ_CRASHREPORTER_DISABLE="1")


def firefox_run(display, url, keys=(), frames=1, clock=None, preload="", report=None):
    """Runs tools/web/firefox.mjs on `url` on the X display (frames 0: a page without a
    program), with `preload` run before the page's scripts; returns its result: the terminal's
    text after each key press, the canvas (PNG as base64), the console's errors and the value
    of the expression `report` at the end."""
    job, env = firefox_job(display, url, keys, frames, clock, preload, report)
    run = subprocess.run(["node", DRIVER], input=json.dumps(job), capture_output=True,
                         text=True, env=env, timeout=120)
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout.strip().splitlines()[-1])


def firefox_page(display, url, keys=(), frames=1, clock=None):
    """Runs tools/web/firefox.mjs on `url` on the X display; returns (the terminal's text after
    each key press, the canvas as a PIL image in RGB)."""
    result = firefox_run(display, url, keys, frames, clock)
    assert result["errors"] == [], "errors in Firefox's console"
    canvas = Image.open(io.BytesIO(base64.b64decode(result["canvas"]))).convert("RGB")
    return result["terminal"], canvas


def test_a_typed_guess_is_scored_as_the_native_window_scores_it(site, make_display, program,
                                                                 tmp_path):
    clock, word, line = CLOCKS[0]
    display = make_display()
    terminal, shot = firefox_page(display, site.url("molvek.html"),
                                  [key for key, _, _ in TYPING] + ["Enter"], clock=clock)
    for (key, typed, index), text in zip(TYPING, terminal):
        assert (text + "\n").encode() == dump(1, [], word, typed, line, index), key
    # t, r, c and e are not in the word; its a is elsewhere (yellow, 1 + 26).
    assert (terminal[-1] + "\n").encode() == dump(2, [20, 18, 27, 3, 5], word, "trace", line, 0)

    assert_native_window_shows(shot, word, program, make_display, tmp_path, "molvek in Firefox")


def test_korvamin_canvas_equals_the_native_window(site, make_display, program):
    native = program("korvamin")
    native.find_window("KORVAMIN")
    want = native.screenshot_when(drawn)
    native.stop()

    _, got = firefox_page(make_display(), site.url("korvamin.html"), frames=5)
    count, largest, examples = differences(got, want)
    print(f"korvamin in Firefox: {count} pixels differ from the native window (largest "
          f"difference {largest})")
    assert count == 0, examples
