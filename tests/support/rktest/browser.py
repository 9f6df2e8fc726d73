"""The browser side of the tests: a static server of the site, headless Chromium and WebKit.

    from rktest.browser import Site, Browser
    with Site(WEB_DIR) as site, Browser() as browser:
        browser.fix_clock(FROZEN)               # Date before any page script, in seconds
        browser.disable_scripts()               # as with JavaScript turned off
        browser.open(site.url("molvek.html"))   # waits for the program's first frame
        browser.tap("t", "r", Keys.BACKSPACE)    # real key events, a page frame apart
        browser.tap_drawn("t", "r")              # ... each waited for until its frame is drawn
        browser.canvas()                        # the canvas as the screen shows it (PIL RGB)
        browser.text("terminal")                # an element's text
        browser.terminal()                      # the terminal panel as the program printed it
        browser.wait_terminal(want)             # ... waited for until it is `want`
        browser.phone()                         # a phone's screen with touch, before open()
        browser.emulate(1000, 1400)             # any other screen
        browser.touch("start", (100, 200))       # real touches, as a phone sends them
        browser.frames()                        # frames the program has swapped
        browser.console_errors()                # the console's errors since the start
        browser.reset()                         # as if just started, for the next test
    with DebugChromium() as chromium:           # for Lighthouse: chromium.port
    with Display() as display, WebKit(display) as webkit, Site(site_dir, webkit) as site:
        webkit.open(site.url("korvamin.html"))  # the same calls, but for emulate and touch

Pictures are compared with rktest.images.differences (also importable from here). WEB_DIR is
the built site (RASTERKIT_WEB_DIR, default build/web); MOLVEK_WORDS the secret words and
ZEMBRIX_COURSES the first pipes that the browser build's molvek and zembrix pick at the frozen
second and the one after.

Chromium is /usr/bin/chromium unless RASTERKIT_CHROMIUM names another (or a command on
PATH), driven by chromedriver through Selenium, headless with SwiftShader's WebGL. It runs
with the background services off, which would reach for the network, and with --no-sandbox
only when it runs as root, where it will not start otherwise. REQUIRED_TOOLS are what the
tests pass to rktest.tools.require_tools; require_chromium() requires them and Selenium.

WebKit is WebKitGTK's MiniBrowser (found under /usr/lib, or RASTERKIT_MINIBROWSER) driven by
WebKitWebDriver through Selenium on an X display (an rktest.xserver.Display): it has no
headless mode. Its driver has no DevTools protocol and no console log, so a Site given the
WebKit browser puts a script of its own into every page it serves (console.js beside this
file, which collects the console's errors, and the scripts added with add_script), and the
browser reads the errors from each page before it leaves it. It has no device emulation and
no touch events: emulate, touch and tap_at raise Unsupported.
WEBKIT_REQUIRED_TOOLS are what its tests require.

Run as a script, it saves a page as a PNG after typing some keys, for the README (--phone: as
a phone shows it):
    python3 -m rktest.browser build/web molvek.html docs/web.png t r a c e ENTER
    python3 -m rktest.browser --phone build/web molvek.html docs/web-phone.png t r a c e ENTER
"""
import base64
import functools
import glob
import io
import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from PIL import Image

from rktest import images, programs
from rktest.clock import FROZEN
from rktest.programs import TIMEOUT
from rktest.tools import require_module, require_tools
from rktest.waiting import poll

WEB_DIR = os.environ.get("RASTERKIT_WEB_DIR", programs.source_path("build", "web"))

# The start second, and the word and list line molvek picks then in the browser build (whose C
# library is musl: its rand() differs from glibc's, so the native build picks another line).
MOLVEK_WORDS = [
    (FROZEN, "wasms", 14163),
    (FROZEN + 1, "ululu", 13554),
]

# The start second, and the first pipes' x positions and sizes zembrix lays then in the browser
# build (musl's rand() again).
ZEMBRIX_COURSES = [
    (FROZEN, [1150, 1482, 1757, 1991], [2, 3, 1, 3]),
    (FROZEN + 1, [1132, 1434, 1771, 2121], [3, 3, 1, 1]),
]

# A phone's screen in CSS pixels (Browser.phone).
PHONE = (390, 844)
# axe-core, of the pinned web tools (scripts/npm-tools.sh).
AXE = programs.source_path("tools", "npm", "node_modules", "axe-core", "axe.min.js")



def first_draw_script(then):
    """A script, to run before a page's own, that runs the JavaScript statement `then` at the
    page's first WebGL draw call (drawArrays or drawElements on any canvas's context)."""
    return """(function () {
    var getContext = HTMLCanvasElement.prototype.getContext, drawn = false;
    HTMLCanvasElement.prototype.getContext = function () {
        var context = getContext.apply(this, arguments);
        if (context && context.drawArrays && !context.rktestWatched) {
            context.rktestWatched = true;
            ["drawArrays", "drawElements"].forEach(function (name) {
                var draw = context[name];
                context[name] = function () {
                    if (!drawn) {
                        drawn = true;
                        %s
                    }
                    return draw.apply(this, arguments);
                };
            });
        }
        return context;
    };
})();""" % then


CHROMIUM = os.environ.get("RASTERKIT_CHROMIUM", "chromium")
REQUIRED_TOOLS = (CHROMIUM, "chromedriver")


def require_chromium():
    """Fails (under CI=true) or skips the current test unless Chromium, its driver and Selenium
    are installed."""
    require_tools(*REQUIRED_TOOLS)
    require_module("selenium", "python3-selenium")


def minibrowser():
    """The path of WebKitGTK's MiniBrowser: RASTERKIT_MINIBROWSER, or the one that Debian's
    libwebkit2gtk installs in its library directory; a name to report when there is none."""
    if os.environ.get("RASTERKIT_MINIBROWSER"):
        return os.environ["RASTERKIT_MINIBROWSER"]
    found = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
    return found[-1] if found else "MiniBrowser (of libwebkit2gtk-4.1-0)"


WEBKIT_REQUIRED_TOOLS = ("WebKitWebDriver", minibrowser())

# The script a Site puts into its pages for a browser whose console the tests cannot read.
CONSOLE_COLLECTOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "console.js")
PAGE_SCRIPT = "/__rktest-page.js"
# What a page asks a Site for to get the rest of a page the Site holds back (Site's held).
RESUME = "/__rktest-resume"

FLAGS = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
    "--force-device-scale-factor=1",
]

# The browser tests' picture comparison is the one of rktest.images.
differences = images.differences

# Emscripten's GLUT draws once for all the events of one animation frame: a key event is
# followed by this many of the page's animation frames before the next is sent, so that the
# program has drawn a frame between the two whatever order the page runs its frame callbacks in.
KEY_FRAMES = 2


# A page script after which the page's animation frames come only when the test asks for one:
# refresh(t) runs the callbacks asked for until then with the timestamp t (in ms), refresh()
# with a timestamp a sixtieth of a second after the last one. A continuous program then draws
# a frame at each refresh, whatever the machine's speed.
STEPPED_FRAMES = """(function () {
    var asked = [], now = 0;
    window.requestAnimationFrame = function (callback) { asked.push(callback); return 1; };
    window.refresh = function (t) {
        var run = asked;
        asked = [];
        now = t === undefined ? now + 1000 / 60 : t;
        run.forEach(function (callback) { callback(now); });
    };
})();"""


# The DevTools protocol's bit of each mouse button in an event's buttons.
MOUSE_BUTTONS = {"left": 1, "right": 2}

# The clock scripts made so far in this process, each of which counts its loads under a name
# of its own.
_clocks = itertools.count()


def clock_script(seconds, per_load=0):
    """A page script that makes Date report `seconds` since the epoch, frozen: run before the
    page's own scripts (Browser.fix_clock, and the Firefox driver of tools/npm). With
    `per_load`, each page loaded after the first in the same tab reports that many seconds more
    than the one before it. The loads are counted in the tab's session storage, under a name
    that no other clock script uses: the tab keeps that storage from page to page, and a count
    kept under one name for every clock would start a test's first page at whatever a clock
    before it had left there and no reset had cleared in time."""
    name = f"rktest-loads-{os.getpid()}-{next(_clocks)}"
    return """(function () {
        var loads = 0;
        try {
            loads = Number(sessionStorage.getItem("%s") || 0);
            sessionStorage.setItem("%s", loads + 1);
        } catch (error) {
            // A page without storage of its own (about:blank) counts as a first load.
        }
        var fixed = %d + loads * %d, Real = Date;
        function FixedDate() {
            return arguments.length ? new (Function.prototype.bind.apply(
                Real, [null].concat(Array.prototype.slice.call(arguments))))()
                : new Real(fixed);
        }
        FixedDate.prototype = Real.prototype;
        FixedDate.now = function () { return fixed; };
        FixedDate.UTC = Real.UTC;
        FixedDate.parse = Real.parse;
        Date = FixedDate;
    })();""" % (name, name, seconds * 1000, per_load * 1000)


def serve_site():
    """scripts/serve_site.py, the site's server with its headers, as a module."""
    return programs.source_module("scripts", "serve_site.py")


class Site:
    """The directory served over HTTP on 127.0.0.1 at a free port by the site's own server
    (scripts/serve_site.py: its Content-Security-Policy and other headers); use as a context
    manager.

    Given a browser whose page_script() is not None (WebKit), the server puts that script into
    every HTML page it serves, as the first element of its head: a file of the site's own
    origin (PAGE_SCRIPT), which a page's Content-Security-Policy allows where an inline script
    would be blocked. The script is never stored in the HTTP cache: each page gets the
    browser's script of the time it was served. A page that the site's service worker serves
    from its cache asks for the script too, and gets it only while the server runs.

    `types` ({".wasm": "application/octet-stream"}, say) are the content types it sends
    for the files of those extensions instead of its own: a server set up otherwise. The
    files named in `stalled` (paths from the site's root) are never answered: their requests
    wait until the server stops, as a download that stalls. Of each page named in `held`
    ({"zembrix.html": '<div class="program">'}, say) it sends what comes before the text
    given, and the rest only once a page has asked for RESUME (or the server stops): a page
    that arrives slowly, its parse paused on the way."""

    def __init__(self, directory, browser=None, types=None, stalled=(), held=None):
        self.directory = directory
        self.browser = browser
        self.types = dict(types or {})
        self.stalled = set(stalled)
        self.held = dict(held or {})
        self.stopping = threading.Event()
        self.resumed = threading.Event()
        self.server = None

    def __enter__(self):
        browser = self.browser
        site_server = serve_site()
        types, stalled, stopping = self.types, self.stalled, self.stopping
        held, resumed = self.held, self.resumed

        class Handler(site_server.Handler):
            extensions_map = {**site_server.Handler.extensions_map, **types}

            def do_GET(self):
                name = self.path.split("?", 1)[0].lstrip("/")
                if name in stalled:
                    stopping.wait()
                    return None
                if "/" + name == RESUME:
                    resumed.set()
                    return self.answer(b"", "text/plain")
                if name in held:
                    return self.answer_held(held[name].encode())
                script = browser.page_script() if browser is not None else None
                if script is None:
                    return super().do_GET()
                address = self.path.split("?", 1)[0].split("#", 1)[0]
                if address == PAGE_SCRIPT:
                    return self.answer(script.encode(), "text/javascript")
                path = self.translate_path(self.path)
                if os.path.isdir(path) and address.endswith("/"):
                    path = os.path.join(path, "index.html")
                if not (path.endswith(".html") and os.path.isfile(path)):
                    return super().do_GET()
                tag = f'<script src="{PAGE_SCRIPT}"></script>'
                with open(path, encoding="utf-8") as page:
                    html, found = re.subn(r"<head\b[^>]*>", lambda m: m.group(0) + tag,
                                          page.read(), count=1)
                if not found:
                    return self.send_error(500, f"{path} has no <head> for the page script")
                return self.answer(html.encode(), "text/html; charset=utf-8")

            def answer(self, body, content_type):
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def answer_held(self, pause):
                with open(self.translate_path(self.path), "rb") as page:
                    body = page.read()
                cut = body.index(pause)
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body[:cut])
                self.wfile.flush()
                resumed.wait()
                self.wfile.write(body[cut:])

        handler = functools.partial(Handler, directory=self.directory)
        self.server = site_server.Server(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.resumed.set()
        self.server.shutdown()
        self.server.server_close()

    def url(self, page):
        """The address of `page` on this server."""
        return f"http://127.0.0.1:{self.server.server_address[1]}/{page}"


class Unsupported(Exception):
    """What a browser raises when asked for something it cannot do."""


class Driven:
    """What every browser driven through Selenium does the same way: loading pages, the
    program's frames, real key events, the page's elements and pictures. A subclass starts
    the browser (driver), resets it, adds page scripts and reads its console."""

    driver = None

    def page_script(self):
        """The script a Site puts into the pages it serves this browser, or None for none."""
        return None

    def fix_clock(self, seconds, per_load=0):
        """Makes Date (and so the programs' time()) report `seconds` since the epoch, frozen,
        in every page opened from now on (until reset), before any of its scripts runs; with
        `per_load`, that many seconds more in each page loaded after it in the same tab."""
        self.add_script(clock_script(seconds, per_load))

    def get(self, url):
        """Loads the page (its load event fired), without waiting for a program."""
        self.driver.get(url)

    def open(self, url, timeout=TIMEOUT):
        """Loads the page and waits until its program has swapped its first frame and the
        page is shown (fitted, set up and given the focus)."""
        self.get(url)
        self.wait_frames(1, timeout)
        self.wait_shown(timeout)

    def wait_shown(self, timeout=TIMEOUT):
        """Waits until the program page is shown: its main part, not shown before the
        program's first frame, is fitted and set up."""
        _, shown = poll(lambda: self.driver.execute_script(
            "return !document.documentElement.classList.contains('rasterkit-unfitted');"),
            bool, timeout, 0.02)
        if not shown:
            raise RuntimeError(f"the page was not shown in {timeout} s")

    def axe_violations(self):
        """The accessibility rules that axe-core (tools/npm's) finds the page to break, each
        as [rule, [the elements that break it]]."""
        with open(AXE, encoding="utf-8") as axe:
            self.driver.execute_script(axe.read())
        return self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            axe.run(document, {resultTypes: ['violations']}).then(function (r) {
                done(r.violations.map(function (v) {
                    return [v.id, v.nodes.map(function (n) { return n.target.join(' '); })];
                }));
            }, function (e) { done(String(e)); });""")

    def started(self):
        """Whether the page's program has started: Emscripten's start has run (it sets
        Module.calledRun, true in Debian 12's Emscripten, 1 in Debian 13's)."""
        return bool(self.driver.execute_script("return window.Module && Module.calledRun;"))

    def frames(self):
        """Frames the page's program has swapped (0 before it runs)."""
        # The exported functions exist before the program's WebAssembly is ready, and fail
        # when called then: calledRun is set once it is.
        return self.driver.execute_script(
            "return window.Module && Module.calledRun ? Module._rasterkitWebFrames() : 0;")

    def wait_frames(self, count, timeout=TIMEOUT):
        """Waits until the program has swapped at least `count` frames, for as long as frames
        keep coming: it fails once `timeout` seconds pass without a new one, so that a wait for
        many frames on a busy machine is no test of its speed; returns the number."""
        frames = self.frames()
        while frames < count:
            last = frames
            frames, _ = poll(self.frames, lambda now: now >= count or now > last, timeout, 0.02)
            if frames <= last:
                raise RuntimeError(f"{frames} frames, not {count}: none came in {timeout} s")
        return frames

    def script(self, source, *args):
        """Runs JavaScript in the page and returns its result."""
        return self.driver.execute_script(source, *args)

    def animation_frames(self, count=1):
        """Waits until the page has run `count` more animation frames."""
        self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1], left = arguments[0];
            function next() { if (left-- > 0) requestAnimationFrame(next); else done(); }
            next();""", count)

    def key_down(self, key):
        """One real key press (a character, or a selenium Keys value)."""
        from selenium.webdriver.common.action_chains import ActionChains

        ActionChains(self.driver).key_down(key).perform()

    def key_up(self, key):
        """One real key release."""
        from selenium.webdriver.common.action_chains import ActionChains

        ActionChains(self.driver).key_up(key).perform()

    def tap(self, *keys):
        """Presses and releases each key in turn, each event followed by the page's animation
        frames (KEY_FRAMES), for keys that may draw no frame (the page's own, such as Tab or
        the scrolling keys); a key of the program is better sent with tap_drawn."""
        for key in keys:
            for send in (self.key_down, self.key_up):
                send(key)
                self.animation_frames(KEY_FRAMES)

    def phone(self, scale=3, width=PHONE[0], height=PHONE[1]):
        """Gives the pages opened from now on a phone's screen (PHONE unless width and height
        say otherwise, laid out as a phone lays it out) of `scale` device pixels to the CSS
        pixel, with touch input."""
        self.emulate(width, height, mobile=True, touch=True, scale=scale)

    def tap_drawn(self, *keys):
        """Presses and releases each key in turn, each event waited for until the program has
        drawn a frame after it: on a busy machine a press and its release sent a frame's time
        apart can still reach the program in one frame, which then never sees the key down."""
        for key in keys:
            for send in (self.key_down, self.key_up):
                frames = self.frames()
                send(key)
                self.wait_frames(frames + 1)

    def box(self, element_id="canvas"):
        """The element's box in the viewport, in CSS pixels: left, top, width, height."""
        return self.script("""
            var r = document.getElementById(arguments[0]).getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];""", element_id)

    def rendered_text(self, element_id=None):
        """The text of the element with this id (the whole page without one) as it is
        rendered (innerText): what a reader sees, with the line breaks the page shows."""
        return self.script(
            "return (arguments[0] ? document.getElementById(arguments[0]) : document.body)"
            ".innerText;", element_id)

    def text(self, element_id):
        """The text of the element with this id, exactly as in the DOM."""
        return self.script("return document.getElementById(arguments[0]).textContent;",
                           element_id)

    def terminal(self):
        """The terminal panel's text as the program printed it (bytes, with its last line's
        newline)."""
        return (self.text("terminal") + "\n").encode()

    def wait_terminal(self, want, timeout=TIMEOUT):
        """Waits until the terminal panel shows `want` (bytes, as terminal() gives them);
        returns it, or fails with what it shows."""
        got, done = poll(self.terminal, lambda got: got == want, timeout, 0.02)
        assert done, got.decode()
        return got

    def canvas(self, element_id="canvas"):
        """The element as the screen shows it, as a PIL image in RGB."""
        from selenium.webdriver.common.by import By

        png = self.driver.find_element(By.ID, element_id).screenshot_as_png
        return Image.open(io.BytesIO(png)).convert("RGB")

    def screenshot(self):
        """The whole viewport as a PIL image in RGB."""
        png = base64.b64decode(self.driver.get_screenshot_as_base64())
        return Image.open(io.BytesIO(png)).convert("RGB")

    def console_errors(self):
        """The console's entries of level error (SEVERE) since the browser started."""
        return [entry for entry in self.console_entries() if entry["level"] == "SEVERE"]


class Browser(Driven):
    """Headless Chromium under chromedriver, with a profile of its own; a context manager.
    `flags` are more command-line flags for Chromium (such as lifting its frame-rate limit)."""

    def __init__(self, width=1400, height=900, flags=()):
        self.size = (width, height)
        self.flags = list(flags)
        self.driver = None
        self.profile = None

    def __enter__(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="rktest-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which(CHROMIUM) or CHROMIUM
        for flag in FLAGS + self.flags + [f"--user-data-dir={self.profile}",
                                          "--window-size={},{}".format(*self.size)]:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=shutil.which("chromedriver") or "chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(TIMEOUT)
        self.driver.set_page_load_timeout(TIMEOUT)
        self._log = []
        self._scripts = []
        self._origins = set()
        return self

    def __exit__(self, *exc):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def reset(self):
        """Brings the browser back to its state when started, so that one Chromium serves
        many tests (a start takes a second or more): one window, on about:blank, with no
        emulated screen, scripts on, no added page script, no key held, the console's entries dropped,
        and the HTTP cache and every stored thing (the service worker and its caches
        included) of each site it has shown cleared. Run after a test, it returns the
        console's errors of that test."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder

        driver = self.driver
        errors = self.console_errors()
        handles = driver.window_handles
        for handle in handles[1:]:
            driver.switch_to.window(handle)
            self._origins.add(_origin(driver.current_url))
            driver.close()
        driver.switch_to.window(handles[0])
        self._origins.add(_origin(driver.current_url))
        ActionBuilder(driver).clear_actions()
        driver.get("about:blank")
        for origin in sorted(self._origins - {None}):
            driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                   {"origin": origin, "storageTypes": "all"})
        self._origins = set()
        driver.execute_cdp_cmd("Network.clearBrowserCache", {})
        for identifier in self._scripts:
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": identifier})
        self._scripts = []
        driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        if driver.get_window_size() != dict(zip(("width", "height"), self.size)):
            driver.set_window_size(*self.size)
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": False, "maxTouchPoints": 1})
        self.console_entries()
        self._log = []
        return errors

    def key_repeat(self, key):
        """One more press of the letter `key`, held, as the keyboard's auto-repeat sends it: a
        keydown with repeat set, through the DevTools protocol (WebDriver's actions send a
        press of a held key with repeat unset)."""
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": "keyDown", "key": key, "code": "Key" + key.upper(), "text": key,
            "unmodifiedText": key, "windowsVirtualKeyCode": ord(key.upper()),
            "autoRepeat": True})

    def add_script(self, source):
        """Runs `source` in every page opened from now on (until reset), before any of the
        page's own scripts."""
        self._scripts.append(self.driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"])

    def disable_scripts(self):
        """Runs none of the scripts of the pages opened from now on (until reset), as a
        browser with JavaScript turned off."""
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})

    def get(self, url):
        """Loads the page (its load event fired), without waiting for a program."""
        self._origins.add(_origin(url))
        super().get(url)

    def emulate(self, width, height, mobile=False, touch=False, scale=1):
        """Gives the pages opened from now on a viewport of width x height CSS pixels at
        `scale` device pixels each, laid out as a phone lays it out when `mobile`, with touch
        input (touch events, and 'ontouchstart' in the document) when `touch`."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
            "enabled": touch, "maxTouchPoints": 5 if touch else 1})

    def touch(self, kind, *points):
        """One touch event as the screen sends it: kind "start", "move", "end" or "cancel",
        with the touch points still down after it at (x, y) in CSS pixels of the viewport,
        numbered by their place among `points` (end with no points lifts every finger)."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touch" + kind.capitalize(),
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def tap_at(self, x, y):
        """A finger put down at (x, y) in CSS pixels and lifted again."""
        self.touch("start", (x, y))
        self.touch("end")

    def tap_button(self, key):
        """A finger put down on the middle of the page's button with data-key `key`, and
        lifted again."""
        box = self.script("""
            var r = document.querySelector('button[data-key="' + arguments[0] + '"]')
                .getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""", key)
        self.tap_at(*box)

    def click_at(self, x, y, button="left"):
        """The mouse moved to (x, y) in CSS pixels, its button ("left" or "right") pressed and
        released."""
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "none" if kind == "mouseMoved" else button,
                "buttons": MOUSE_BUTTONS[button] if kind == "mousePressed" else 0,
                "clickCount": 1})

    def console_entries(self):
        """The console's entries of every level since the browser started."""
        self._log += self.driver.get_log("browser")
        return list(self._log)


def service_worker_cache(driver):
    """What the service worker of the page open in the WebDriver `driver` keeps: None while no
    worker controls the page; the caches' names unless there is exactly one; otherwise [its
    name, its entries]."""
    return driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        if (!navigator.serviceWorker.controller) { done(null); return; }
        caches.keys().then(function (names) {
            if (names.length !== 1) { done(names); return; }
            caches.open(names[0]).then(function (c) { return c.keys(); })
                .then(function (keys) { done([names[0], keys.length]); });
        });""")


def _origin(url):
    """The origin (scheme, host and port) of an http address, None for any other."""
    if not url.startswith(("http://", "https://")):
        return None
    scheme, rest = url.split("://", 1)
    return scheme + "://" + rest.split("/", 1)[0]


class DebugChromium:
    """Headless Chromium with a DevTools port of its own (`port`), as Lighthouse connects to
    one, with the flags and profile rules of Browser; a context manager."""

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="rktest-lighthouse-")
        command = [shutil.which(CHROMIUM) or CHROMIUM, *FLAGS, "--remote-debugging-port=0",
                   f"--user-data-dir={self.profile}", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.append("--no-sandbox")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        active = os.path.join(self.profile, "DevToolsActivePort")
        port, ready = poll(lambda: open(active).readline().strip() if os.path.exists(active)
                           else "", lambda port: port.isdigit())
        if not ready:
            self.process.kill()
            raise RuntimeError("Chromium never opened its debugging port")
        self.port = int(port)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(TIMEOUT)
        shutil.rmtree(self.profile, ignore_errors=True)


class WebKit(Driven):
    """WebKitGTK's MiniBrowser under WebKitWebDriver on an X display (an rktest.xserver
    Display), its window of width x height pixels; a context manager. Pages show their
    console's errors to it only when a Site given this browser served them."""

    def __init__(self, display, width=1400, height=900):
        self.display = display
        self.size = (width, height)
        self.service = None
        self.driver = None
        self._scripts = []
        self._errors = []

    def __enter__(self):
        from selenium.webdriver.webkitgtk.service import Service

        self.service = Service(shutil.which("WebKitWebDriver") or "WebKitWebDriver",
                               env=self.display.env())
        self.service.start()
        try:
            self._start()
        except BaseException:
            self.service.stop()
            raise
        return self

    def _start(self):
        """Opens a session: a MiniBrowser of its own, which keeps what it stores (the HTTP
        cache, service workers, caches) in memory for the session only."""
        from selenium import webdriver
        from selenium.webdriver.remote.webdriver import WebDriver

        options = webdriver.WebKitGTKOptions()
        options.binary_location = minibrowser()
        options.add_argument("--automation")
        self.driver = WebDriver(command_executor=self.service.service_url, options=options)
        self.driver.set_window_rect(0, 0, *self.size)
        self.driver.set_script_timeout(TIMEOUT)
        self.driver.set_page_load_timeout(TIMEOUT)

    def __exit__(self, *exc):
        try:
            self.driver.quit()
        finally:
            self.service.stop()

    def reset(self):
        """Brings the browser back to its state when started: the session is ended and
        another opened, with a MiniBrowser of its own, no page script added and the errors
        dropped. Run after a test, it returns the console's errors of that test."""
        errors = self.console_errors()
        self.driver.quit()
        self._scripts = []
        self._errors = []
        self._start()
        return errors

    def add_script(self, source):
        """Runs `source` in every page a Site given this browser serves from now on (until
        reset), before any of the page's own scripts."""
        self._scripts.append(source)

    def page_script(self):
        """The console's collector, then each added script."""
        with open(CONSOLE_COLLECTOR, encoding="utf-8") as collector:
            return "\n".join([collector.read(), *self._scripts])

    def get(self, url):
        """Loads the page (its load event fired), without waiting for a program; the errors
        of the page it leaves are read first."""
        self._collect()
        super().get(url)

    def _collect(self):
        """Takes the errors the collector has gathered in the page shown now."""
        self._errors += self.driver.execute_script(
            "return window.__rktestConsoleErrors ? window.__rktestConsoleErrors.splice(0)"
            " : [];")

    def console_entries(self):
        """The console's errors since the browser started (the collector sees no others), as
        entries of level SEVERE as Chromium's log gives them."""
        self._collect()
        return [{"level": "SEVERE", "message": message} for message in self._errors]

    def canvas(self, element_id="canvas"):
        """The element as the screen shows it, as a PIL image in RGB: the viewport's picture
        cut to the element's box (WebKit's pictures of one element have black top rows)."""
        left, top, width, height = self.box(element_id)
        return self.screenshot().crop((round(left), round(top), round(left + width),
                                       round(top + height)))

    def emulate(self, width, height, mobile=False, touch=False, scale=1):
        raise Unsupported("WebKitWebDriver has no device emulation: no phone's viewport, "
                          "scale or touch input")

    def touch(self, kind, *points):
        raise Unsupported("WebKitWebDriver sends no touch events: touch pointer actions "
                          "arrive as mouse pointer events")

    def tap_at(self, x, y):
        self.touch("start", (x, y))


def main(argv):
    """Saves `page` of the site in `directory` as a PNG after typing `keys` (characters, or
    BACKSPACE and ENTER; each drawn), with the clock fixed: rktest.browser [--phone] DIRECTORY
    PAGE OUT.png [KEY...]. With --phone the page is shown as a phone with touch shows it
    (PHONE), at 2 device pixels to the CSS pixel."""
    phone = argv[:1] == ["--phone"]
    argv = argv[1:] if phone else argv
    if len(argv) < 3:
        print("usage: python3 -m rktest.browser [--phone] DIRECTORY PAGE OUT.png [KEY...]",
              file=sys.stderr)
        return 2
    from selenium.webdriver.common.keys import Keys

    directory, page, out, keys = argv[0], argv[1], argv[2], argv[3:]
    with Site(directory) as site, Browser(960, 840) as browser:
        if phone:
            browser.phone(scale=2)
        browser.fix_clock(FROZEN)  # the same picture every time
        browser.open(site.url(page))
        browser.tap_drawn(*[getattr(Keys, key) if key in ("BACKSPACE", "ENTER") else key
                            for key in keys])
        browser.screenshot().save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
