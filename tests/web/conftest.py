"""Fixtures of the browser tests: the built site served on 127.0.0.1 and headless Chromium.
A module gives its tests another browser by a fixture shared_browser of its own (and a site
served to it: test_web_webkit).

The site is the one scripts/web.sh --build writes (RASTERKIT_WEB_DIR, default build/web in
the source tree); CTest builds it first, in the web.build test.
"""
import os

import pytest

from rktest.browser import REQUIRED_TOOLS, WEB_DIR, Browser, Site
from rktest.tools import require_module, require_tools


@pytest.fixture(scope="module")
def site():
    """The site, served for the tests of one module."""
    index = os.path.join(WEB_DIR, "index.html")
    assert os.path.exists(index), f"no site in {WEB_DIR}: run bash scripts/web.sh --build"
    with Site(WEB_DIR) as served:
        yield served


@pytest.fixture(scope="module")
def shared_browser():
    """One headless Chromium for the tests of a module, each given it as just started."""
    require_tools(*REQUIRED_TOOLS)
    require_module("selenium", "python3-selenium")
    with Browser() as started:
        yield started


@pytest.fixture
def reporting_browser(shared_browser):
    """The module's browser as just started, whose console errors the test reads itself."""
    shared_browser.reset()
    yield shared_browser


@pytest.fixture
def browser(reporting_browser):
    """The module's browser as just started; the test fails if any page logged a console
    error."""
    yield reporting_browser
    assert reporting_browser.console_errors() == [], "errors in the browser's console"
