"""The site as an installed app: after one visit of the index page every page loads and plays
with the server stopped; a new build (a changed file, its service worker written again by the
build's own script) gets a new cache at the next visit, which replaces the old files; the
manifest names the app (its icons: test_web_icons); and every file is also stored compressed
beside itself, the same bytes once uncompressed."""
import gzip
import json
import os
import shutil
import subprocess

import pytest

from rktest import programs
from rktest.browser import MOLVEK_WORDS, WEB_DIR, Site
from rktest.dumps import molvek_dump
from rktest.site import other_pages_draw, precached_files, visit_once_then_stop, wait_for_cache
from rktest.tools import require_tools
from rktest.waiting import poll


def test_after_one_visit_every_page_loads_and_plays_with_the_server_stopped(browser):
    clock, word, line = MOLVEK_WORDS[0]
    browser.fix_clock(clock)
    site = visit_once_then_stop(browser)
    browser.open(site.url("molvek.html"))
    browser.tap_drawn("t")
    assert browser.terminal() == molvek_dump(1, [], word, "t", line, 1)
    # The other pages, each drawing its frames from the cache too.
    other_pages_draw(browser, site)
    # The root address is answered with the index page.
    browser.get(site.url(""))
    assert browser.driver.title == "rasterkit in the browser"


def rebuild_worker(site_dir, files):
    """Writes site_dir's service worker again with the build's own script."""
    require_tools("cmake")
    subprocess.run(["cmake", f"-DSITE={site_dir}", f"-DFILES={','.join(files)}",
                    "-DTEMPLATE=" + programs.source_path("rasterkit", "page", "sw.js.in"),
                    "-P", programs.source_path("rasterkit", "page", "finish_site.cmake")],
                   check=True)
    return precached_files(site_dir)[0]


def test_a_new_build_replaces_the_old_files_at_the_next_visit(browser, tmp_path):
    site_dir = str(tmp_path / "site")
    shutil.copytree(WEB_DIR, site_dir)
    old_cache, files = precached_files(site_dir)
    # The same files give the same name.
    assert rebuild_worker(site_dir, files) == old_cache
    cached_style = """
        var done = arguments[arguments.length - 1];
        caches.match('favicon.svg').then(function (r) { return r.text(); }).then(done);"""
    with Site(site_dir) as site:
        browser.get(site.url("index.html"))
        wait_for_cache(browser, old_cache)
        old_style = browser.driver.execute_async_script(cached_style)

        with open(os.path.join(site_dir, "favicon.svg"), "a") as icon:
            icon.write("<!-- the next build -->\n")
        new_cache = rebuild_worker(site_dir, files)
        assert new_cache != old_cache

        browser.get(site.url("korvamin.html"))
        wait_for_cache(browser, new_cache)
        assert browser.driver.execute_async_script(cached_style) == \
            old_style + "<!-- the next build -->\n"


# Caches of other apps of the same origin, which no build of this site may delete: one with a
# name of its own, one that holds the site's prefix further in.
OTHER_APPS = ["another-app-v1", "my-rasterkit-notes"]


def test_a_new_build_keeps_the_caches_of_other_apps_of_the_origin(browser, tmp_path):
    site_dir = str(tmp_path / "site")
    shutil.copytree(WEB_DIR, site_dir)
    old_cache, files = precached_files(site_dir)
    with Site(site_dir) as site:
        browser.get(site.url("index.html"))
        wait_for_cache(browser, old_cache)
        browser.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            Promise.all(arguments[0].map(function (name) {
                return caches.open(name).then(function (cache) {
                    return cache.put("/" + name, new Response(name));
                });
            })).then(function () { done(); });""", OTHER_APPS)
        with open(os.path.join(site_dir, "favicon.svg"), "a") as icon:
            icon.write("<!-- the next build -->\n")
        new_cache = rebuild_worker(site_dir, files)

        browser.get(site.url("korvamin.html"))
        kept = """
            var done = arguments[arguments.length - 1];
            caches.keys().then(function (names) {
                return Promise.all(names.map(function (name) {
                    return caches.match("/" + name, {cacheName: name}).then(function (r) {
                        return r ? r.text() : null;
                    });
                })).then(function (texts) { done([names.sort(), texts.sort()]); });
            });"""
        # The new build's worker has taken over once the old cache is gone.
        got, replaced = poll(lambda: browser.driver.execute_async_script(kept),
                             lambda got: old_cache not in got[0], programs.TIMEOUT, 0.1)
        assert replaced, got
        assert got[0] == sorted([new_cache] + OTHER_APPS)
        assert [t for t in got[1] if t] == sorted(OTHER_APPS)


def test_the_manifest_names_the_app_and_its_icons():
    manifest = json.load(open(os.path.join(WEB_DIR, "site.webmanifest")))
    assert {key: manifest[key] for key in ("name", "short_name", "start_url", "display")} == {
        "name": "rasterkit", "short_name": "rasterkit",
        "start_url": "index.html", "display": "standalone"}
    assert manifest["theme_color"] == manifest["background_color"] == "#202020"
    # Its icons: test_web_icons.


# Without a built site, the one case of sw.js fails.
BUILT = os.path.exists(os.path.join(WEB_DIR, "sw.js"))


@pytest.mark.parametrize("file", (precached_files(WEB_DIR)[1] if BUILT else []) + ["sw.js"])
def test_every_file_is_stored_compressed_beside_itself(file):
    require_tools("brotli")
    path = os.path.join(WEB_DIR, file)
    plain = open(path, "rb").read()
    assert gzip.decompress(open(path + ".gz", "rb").read()) == plain
    unbrotli = subprocess.run(["brotli", "-d", "-c", path + ".br"], check=True,
                              capture_output=True).stdout
    assert unbrotli == plain


def test_a_reset_browser_keeps_nothing_of_the_tests_before(site, reporting_browser):
    # One Chromium serves every test of a module: what a test leaves (an installed service
    # worker and its cache, a phone's screen, a fixed clock, a second window, console
    # errors) is gone for the next.
    reporting_browser.phone()
    reporting_browser.fix_clock(0)  # 1970
    reporting_browser.get(site.url("index.html"))
    wait_for_cache(reporting_browser, precached_files(WEB_DIR)[0])
    reporting_browser.script("console.error('left by the test before')")
    reporting_browser.driver.switch_to.new_window("tab")
    errors = [entry["message"] for entry in reporting_browser.reset()]
    assert len(errors) == 1 and errors[0].endswith('"left by the test before"'), errors
    assert reporting_browser.console_errors() == []

    # A file of the site that registers no service worker itself (Chromium then asks for a
    # favicon.ico that the site does not have: the console's error is not checked).
    reporting_browser.get(site.url("favicon.svg"))
    left = reporting_browser.driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        Promise.all([navigator.serviceWorker.getRegistrations(), caches.keys()]).then(
            function (found) {
                done({workers: found[0].length, caches: found[1], controlled:
                      !!navigator.serviceWorker.controller, year: new Date().getFullYear(),
                      width: innerWidth, touch: "ontouchstart" in window});
            });""")
    assert left.pop("year") > 1970  # today's, not the fixed clock's
    assert left == {"workers": 0, "caches": [], "controlled": False, "width": 1400,
                    "touch": False}
    assert len(reporting_browser.driver.window_handles) == 1
