"""Firefox ESR as the browser tests drive it: under Xvfb (headless Firefox has no WebGL here),
over WebDriver BiDi through puppeteer-core (tools/npm/firefox.mjs, with the npm tools that
scripts/npm-tools.sh installs).

    from rktest.firefox import firefox_job, firefox_page, firefox_run
    terminal, canvas = firefox_page(display, site.url("molvek.html"), ["t", "Enter"], clock=s)
    result = firefox_run(display, url, frames=0, report="document.title")
    result = firefox_run(display, url, mouse=[{"action": "down", "on": "button", "frames": 5}])
    job, env = firefox_job(display, url)                   # to run firefox.mjs (DRIVER) itself

Firefox is firefox-esr unless RASTERKIT_FIREFOX names another.
"""
import base64
import io
import json
import os
import subprocess

from PIL import Image

from rktest import programs
from rktest.browser import clock_script
from rktest.tools import require_tools

FIREFOX = os.environ.get("RASTERKIT_FIREFOX", "firefox-esr")

# A page script that makes Function() and eval() throw in the page, as the pages'
# Content-Security-Policy makes them throw wherever the policy holds for the driver's own code
# in the page: every run has it, so that the driver works whether the engine lets that code
# past the policy or not.
NO_EVAL = """(function () {
    function blocked() {
        throw new EvalError("call to Function() blocked by CSP");
    }
    blocked.prototype = Function.prototype;
    Function.prototype.constructor = blocked;
    window.Function = blocked;
    window.eval = blocked;
})();"""
DRIVER = programs.source_path("tools", "npm", "firefox.mjs")
PUPPETEER = programs.source_path("tools", "npm", "node_modules", "puppeteer-core")


def firefox_job(display, url, keys=(), frames=1, clock=None, preload="", report=None,
                mouse=()):
    """The job of tools/npm/firefox.mjs for `url` and the environment it runs in on the X
    display."""
    require_tools("node", FIREFOX, PUPPETEER)
    job = {"firefox": subprocess.run(["sh", "-c", f"command -v {FIREFOX}"], capture_output=True,
                                     text=True, check=True).stdout.strip(),
           "url": url, "keys": list(keys), "frames": frames,
           "preload": NO_EVAL + (clock_script(clock) if clock is not None else "") + preload,
           "report": report, "mouse": list(mouse)}
    return job, dict(os.environ, DISPLAY=display.name, MOZ_CRASHREPORTER_DISABLE="1")


def firefox_run(display, url, keys=(), frames=1, clock=None, preload="", report=None,
                mouse=()):
    """Runs tools/npm/firefox.mjs on `url` on the X display (frames 0: a page without a
    program), with `preload` run before the page's scripts; returns its result: the terminal's
    text after each key press, the canvas (PNG as base64), the console's errors, the value of
    the expression `report` at the end and the terminal's text after each step of `mouse`
    (dicts of action "down", "move" or "up", "on" a selector, and "frames" to wait for)."""
    job, env = firefox_job(display, url, keys, frames, clock, preload, report, mouse)
    run = subprocess.run(["node", DRIVER], input=json.dumps(job), capture_output=True,
                         text=True, env=env, timeout=120)
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout.strip().splitlines()[-1])


def firefox_page(display, url, keys=(), frames=1, clock=None):
    """Runs tools/npm/firefox.mjs on `url` on the X display; returns (the terminal's text after
    each key press, the canvas as a PIL image in RGB)."""
    result = firefox_run(display, url, keys, frames, clock)
    assert result["errors"] == [], "errors in Firefox's console"
    canvas = Image.open(io.BytesIO(base64.b64decode(result["canvas"]))).convert("RGB")
    return result["terminal"], canvas
