"""The site's Content-Security-Policy: every page carries a meta tag with a strict policy that
allows its own inline scripts and style sheet by their SHA-256 digests and nothing else
inline; the site's server sends it as a header with frame-ancestors, nosniff and a referrer
policy; every page loads, plays and goes offline under it in Chromium and Firefox without a
violation; and a script added to a built page without its digest is blocked."""
import base64
import functools
import json
import hashlib
import html.parser
import http.server
import os
import re
import shutil
import subprocess
import threading
import urllib.request

import pytest

from rktest import programs
from rktest.browser import WEB_DIR, Site
from rktest.firefox import DRIVER, firefox_job, firefox_run
from rktest.site import precached_files, wait_for_cache

PAGES = ["index.html", *(name + ".html" for name in programs.PROGRAMS)]

# Records every violation of the policy that the page reports, from before its own scripts.
WATCH_VIOLATIONS = """
    window.rkViolations = [];
    document.addEventListener("securitypolicyviolation", function (event) {
        window.rkViolations.push({directive: event.effectiveDirective,
                                  blocked: event.blockedURI});
    });"""
VIOLATIONS = "return window.rkViolations;"

# A script that a page gains after the build, as an injection would add it.
ADDED = "<script>window.rkAdded = true;</script>"


class Page(html.parser.HTMLParser):
    """A page's policy meta tag, the text of each inline script and style sheet, and the
    attributes that would run or style inline (on... handlers, style)."""

    def __init__(self, text):
        super().__init__(convert_charrefs=False)
        self.policies, self.scripts, self.styles, self.inline_attributes = [], [], [], []
        self._open = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and attrs.get("http-equiv", "").lower() == "content-security-policy":
            self.policies.append(attrs["content"])
        self.inline_attributes += [name for name in attrs
                                   if name.startswith("on") or name == "style"]
        self._open = None
        if tag == "style" or (tag == "script" and "src" not in attrs):
            self._open = self.styles if tag == "style" else self.scripts
            self._open.append("")

    def handle_data(self, data):
        if self._open is not None:
            self._open[-1] += data

    def handle_endtag(self, tag):
        self._open = None


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def directives(policy):
    """{directive: [sources]} of a policy."""
    found = {}
    for part in filter(None, (p.strip() for p in policy.split(";"))):
        name, *sources = part.split()
        assert name not in found, f"{name} twice in {policy}"
        found[name] = sources
    return found


def read(page):
    with open(os.path.join(WEB_DIR, page), encoding="utf-8") as f:
        return f.read()


@pytest.mark.parametrize("page", PAGES)
def test_the_page_allows_its_own_inline_code_by_digest_and_nothing_else(page):
    parsed = Page(read(page))
    assert len(parsed.policies) == 1
    assert parsed.scripts and parsed.styles  # the page's code and style are written into it
    assert parsed.inline_attributes == []
    assert directives(parsed.policies[0]) == {
        "default-src": ["'self'"],
        "script-src": ["'self'", "'wasm-unsafe-eval'", *map(digest, parsed.scripts)],
        "style-src": ["'self'", *map(digest, parsed.styles)],
        "img-src": ["'self'", "data:"],
        "object-src": ["'none'"],
        "base-uri": ["'none'"],
    }
    # The policy comes before anything it governs.
    text = read(page)
    assert text.index("Content-Security-Policy") < min(text.index("<script"), text.index("<style"))


@pytest.mark.parametrize("path, page", [("index.html", "index.html"), ("", "index.html"),
                                        ("molvek.html", "molvek.html"),
                                        ("korvamin.html", "korvamin.html")])
def test_the_server_sends_the_pages_policy_with_frame_ancestors(site, path, page):
    with urllib.request.urlopen(site.url(path)) as response:
        headers = response.headers
    meta = Page(read(page)).policies[0]
    assert headers["Content-Security-Policy"] == meta + "; frame-ancestors 'none'"
    assert headers["X-Content-Type-Options"] == "nosniff"
    assert headers["Referrer-Policy"] == "no-referrer"
    assert headers["Content-Type"] == "text/html"


@pytest.mark.parametrize("path, kind", [("molvek.js", "text/javascript"),
                                        ("molvek.wasm", "application/wasm"),
                                        ("sw.js", "text/javascript"),
                                        ("site.webmanifest", "application/manifest+json")])
def test_the_server_sends_every_file_its_type_and_a_policy(site, path, kind):
    with urllib.request.urlopen(site.url(path)) as response:
        headers = response.headers
    assert directives(headers["Content-Security-Policy"]) == {
        "default-src": ["'self'"], "object-src": ["'none'"], "base-uri": ["'none'"],
        "frame-ancestors": ["'none'"]}
    assert headers["Content-Type"] == kind
    assert headers["X-Content-Type-Options"] == "nosniff"
    assert headers["Referrer-Policy"] == "no-referrer"


def load(browser, url):
    """Loads a page (and waits for frames of its program: a program that draws only on key
    events draws one until a key comes); returns the violations it reported."""
    if url.endswith("index.html"):
        browser.get(url)
    else:
        browser.open(url)
        name = url.rsplit("/", 1)[-1][:-len(".html")]
        browser.wait_frames(5 if programs.PROGRAMS[name].continuous else 1)
    return browser.script(VIOLATIONS)


def test_every_page_loads_plays_and_goes_offline_under_the_policy_in_chromium(browser):
    browser.add_script(WATCH_VIOLATIONS)
    with Site(WEB_DIR) as site:
        browser.get(site.url("index.html"))
        wait_for_cache(browser, re.search(r'var CACHE = "([^"]+)";',
                                          read("sw.js")).group(1))
        reported = {page: load(browser, site.url(page)) for page in PAGES}
        browser.open(site.url("molvek.html"))
        browser.tap_drawn("t")
        assert "Input: t\n" in browser.text("terminal")
        reported["molvek.html, played"] = browser.script(VIOLATIONS)
    # The server is gone: the pages come from the service worker's cache.
    for page in PAGES:
        reported[page + ", offline"] = load(browser, site.url(page))
        assert browser.script("return !!navigator.serviceWorker.controller"), page
    assert reported == {page: [] for page in reported}


def site_with_added_script(tmp_path):
    """A copy of the site whose molvek page has gained ADDED, without its digest."""
    copy = str(tmp_path / "site")
    shutil.copytree(WEB_DIR, copy)
    page = os.path.join(copy, "molvek.html")
    text = open(page, encoding="utf-8").read()
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace("</body>", ADDED + "\n</body>"))
    return copy


def blocked_inline_scripts(violations):
    return [v for v in violations
            if v["directive"] in ("script-src", "script-src-elem") and v["blocked"] == "inline"]


class PlainSite(Site):
    """The directory served by Python's own static server, which sends no policy header."""

    def __enter__(self):
        handler = functools.partial(Quiet, directory=self.directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# Each policy the page is under reports the script once: the meta tag's alone where the
# server sends none, and the header's too from the site's server.
@pytest.mark.parametrize("serve, policies", [(PlainSite, 1), (Site, 2)])
def test_a_script_added_to_a_built_page_without_its_digest_is_blocked_in_chromium(
        reporting_browser, tmp_path, serve, policies):
    reporting_browser.add_script(WATCH_VIOLATIONS)
    with serve(site_with_added_script(tmp_path)) as site:
        reporting_browser.open(site.url("molvek.html"))
        # The page's own code runs: it set up the panel and gave the canvas the focus.
        assert reporting_browser.script("return document.activeElement.id") == "canvas"
        reporting_browser.tap_drawn("t")
        assert "Input: t\n" in reporting_browser.text("terminal")
        violations = reporting_browser.script(VIOLATIONS)
        added = reporting_browser.script("return window.rkAdded === true;")
    assert not added
    assert len(violations) == policies and blocked_inline_scripts(violations) == violations, \
        violations
    errors = [e["message"] for e in reporting_browser.console_errors()]
    assert len(errors) == policies and all("Content Security Policy" in e for e in errors), \
        errors


def test_every_page_loads_and_plays_under_the_policy_in_firefox(site, make_display):
    display = make_display()
    for page in PAGES:
        result = firefox_run(display, site.url(page), keys=["t"] if page == "molvek.html" else (),
                             frames={"index.html": 0, "molvek.html": 1}.get(page, 5),
                             preload=WATCH_VIOLATIONS,
                             report="window.rkViolations")
        assert (result["report"], result["errors"]) == ([], []), page
        if page == "molvek.html":
            assert "Input: t\n" in result["terminal"][0] + "\n"


def test_a_script_added_to_a_built_page_without_its_digest_is_blocked_in_firefox(
        make_display, tmp_path):
    with Site(site_with_added_script(tmp_path)) as site:
        result = firefox_run(make_display(), site.url("molvek.html"), keys=["t"],
                             preload=WATCH_VIOLATIONS,
                             report="[window.rkViolations, window.rkAdded === true]")
    violations, added = result["report"]
    assert not added
    assert len(violations) == 2 and blocked_inline_scripts(violations) == violations, \
        violations


def test_every_page_goes_offline_under_the_policy_in_firefox(make_display):
    cache, files = precached_files(WEB_DIR)
    with Site(WEB_DIR) as site:
        job, env = firefox_job(make_display(), site.url("index.html"), frames=0,
                               preload=WATCH_VIOLATIONS, report="window.rkViolations")
        job["offline"] = [site.url(page) for page in PAGES]
        job["ready"] = """navigator.serviceWorker.controller !== null &&
            caches.keys().then(function (names) {
                return names.length === 1 && names[0] === %s &&
                    caches.open(names[0]).then(function (c) { return c.keys(); })
                        .then(function (keys) { return keys.length === %d; });
            })""" % (json.dumps(cache), len(files))
        driver = subprocess.Popen(["node", DRIVER], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  env=env)
        try:
            driver.stdin.write(json.dumps(job) + "\n")
            driver.stdin.flush()
            ready = driver.stdout.readline()
        except BaseException:
            driver.kill()
            raise
    # The server is gone: the pages come from the service worker's cache.
    try:
        assert json.loads(ready or "{}") == {"ready": True}, driver.stderr.read()
        out, err = driver.communicate("go\n", timeout=120)
    finally:
        driver.kill()
    assert driver.returncode == 0, err
    result = json.loads(out.strip().splitlines()[-1])
    assert result["errors"] == []
    assert dict(zip(PAGES, result["offline"])) == {page: [] for page in PAGES}
