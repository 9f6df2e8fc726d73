"""The built site as the browser tests see it whole: its service worker's precache list, the
wait until a browser has cached it, and a visit after which the server stops.

    from rktest.site import precached_files, visit_once_then_stop
    cache, files = precached_files(WEB_DIR)  # the cache's name and every file it holds
    site = visit_once_then_stop(browser)     # the stopped Site: pages come from the cache
    other_pages_draw(browser, site)          # every continuous program's page draws
"""
import os
import re

from rktest import programs
from rktest.browser import WEB_DIR, Site, service_worker_cache
from rktest.waiting import poll


def precached_files(site_dir):
    """The cache name and file list that the built service worker of site_dir holds."""
    worker = open(os.path.join(site_dir, "sw.js")).read()
    name = re.search(r'var CACHE = "([^"]+)";', worker).group(1)
    files = re.findall(r'^  "([^"]+)",$', worker, re.M)
    return name, files


def wait_for_cache(browser, name):
    """Waits until the page is controlled by a service worker and `name` is the only cache,
    filled with every file; returns the cache names."""
    files = len(precached_files(WEB_DIR)[1])
    got, ready = poll(lambda: service_worker_cache(browser.driver),
                      lambda got: got == [name, files], programs.TIMEOUT, 0.1)
    assert ready, f"caches {got}, not [{name!r}, {files}]"


def visit_once_then_stop(browser):
    """Shows the site's index page to the browser until its service worker has cached every
    file, then stops the server and shows the index page again, from the cache; returns the
    stopped Site, whose addresses nothing answers any more."""
    with Site(WEB_DIR, browser) as site:
        browser.get(site.url("index.html"))
        wait_for_cache(browser, precached_files(WEB_DIR)[0])
    browser.get(site.url("index.html"))
    assert browser.driver.title == "rasterkit in the browser"
    return site


def other_pages_draw(browser, site):
    """Opens the page of each program that draws frame after frame by itself, and waits until
    it has drawn five frames."""
    for name in [name for name, program in programs.PROGRAMS.items() if program.continuous]:
        browser.open(site.url(name + ".html"))
        browser.wait_frames(5)
