"""The program pages' start where the program's WebAssembly does not come as the site serves
it: sent without its type (application/wasm, which the browser's streaming compile needs), the
program starts all the same; missing, the page is shown all the same, fitted, and the console
says which file did not load; never coming (a stalled download), the page is shown at the
latest 3 seconds after it was parsed."""
import os
import shutil

import pytest

from rktest.browser import WEB_DIR, Site
from rktest.programs import PROGRAMS, TIMEOUT

NAMES = sorted(PROGRAMS)


def shown(browser):
    """Whether the page's main part is shown, and its canvas fitted."""
    return browser.script("""
        var root = document.documentElement, canvas = document.getElementById('canvas');
        return !root.classList.contains('rasterkit-unfitted') &&
               document.querySelector('main').getClientRects().length > 0 &&
               canvas.style.getPropertyValue('--shown-width') !== '';""")


@pytest.mark.parametrize("name", NAMES)
def test_the_program_starts_from_a_server_that_sends_its_wasm_without_its_type(browser, name):
    with Site(WEB_DIR, types={".wasm": "application/octet-stream"}) as site:
        browser.open(site.url(f"{name}.html"))
        assert browser.started()
        assert shown(browser)


@pytest.mark.parametrize("name", NAMES)
def test_a_page_whose_wasm_is_missing_is_shown_and_says_so(reporting_browser, tmp_path, name):
    directory = tmp_path / "site"
    shutil.copytree(WEB_DIR, directory)
    for suffix in ("", ".gz", ".br"):
        os.remove(directory / f"{name}.wasm{suffix}")
    browser = reporting_browser
    with Site(str(directory)) as site:
        browser.get(site.url(f"{name}.html"))
        browser.wait_shown(10)
        assert shown(browser)
        # Shown because the start failed, not by the page's last resort.
        assert browser.script("return window.rasterkitStarted === true;")
        assert not browser.started()
    errors = [entry["message"] for entry in browser.console_errors()]
    assert any(f"rasterkit: {name}.wasm did not load" in message for message in errors), errors


# Records on the page's own clock (performance.now(), in ms) when its main part is hidden
# (window.hiddenAt) and shown again (window.shownAt).
WATCH_SHOWN = """
    new MutationObserver(function () {
        var hidden = document.documentElement &&
                     document.documentElement.classList.contains('rasterkit-unfitted');
        if (hidden && window.hiddenAt === undefined) window.hiddenAt = performance.now();
        if (!hidden && window.hiddenAt !== undefined && window.shownAt === undefined)
            window.shownAt = performance.now();
    }).observe(document, {attributes: true, attributeFilter: ['class'], subtree: true});"""


def test_a_page_whose_wasm_never_comes_is_shown_after_three_seconds(reporting_browser):
    # The program neither starts nor fails: its page is shown by its last resort, 3 seconds
    # of the page's clock after it was hidden at the latest, and no sooner however long the
    # test takes to look.
    browser = reporting_browser
    browser.add_script(WATCH_SHOWN)
    with Site(WEB_DIR, stalled={"molvek.wasm"}) as site:
        browser.get(site.url("molvek.html"))
        browser.wait_shown(4 * TIMEOUT)
        assert shown(browser)
        hidden_for = browser.script("return window.shownAt - window.hiddenAt")
        assert hidden_for >= 3000, hidden_for
        assert browser.script("return window.rasterkitStarted === undefined;")
        # Left while the server runs, so that the stalled request ends with the page.
        browser.driver.get("about:blank")
