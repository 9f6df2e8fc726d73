"""Fixtures of the browser tests: the built site served on 127.0.0.1 and the browser, headless
Chromium unless a test's engines marker names others: @pytest.mark.engines("chromium",
"webkit") runs the test in each (WebKitGTK's MiniBrowser on an Xvfb of its own,
rktest.browser.WebKit), a module's pytestmark in all of its tests. Each engine's browser is
started once for the tests of a module, and the site served to it (a Site puts its page script
into the pages it serves WebKit).

The site is the one scripts/web.sh --build writes (RASTERKIT_WEB_DIR, default build/web in
the source tree); CTest builds it first, in the web.build test.
"""
import contextlib
import os

import pytest

from rktest.browser import WEB_DIR, WEBKIT_REQUIRED_TOOLS, Browser, Site, WebKit, require_chromium
from rktest.tools import require_module, require_tools
from rktest.xserver import Display

ENGINES = ("chromium", "webkit")


def pytest_configure(config):
    config.addinivalue_line("markers", "engines(*names): the browsers the test runs in "
                            "(chromium, webkit); chromium alone without it")


def pytest_generate_tests(metafunc):
    marker = metafunc.definition.get_closest_marker("engines")
    if marker is not None and "engine" in metafunc.fixturenames:
        unknown = set(marker.args) - set(ENGINES)
        assert marker.args and not unknown, f"engines {marker.args}: not {sorted(unknown)}"
        metafunc.parametrize("engine", marker.args, indirect=True, scope="module")


@pytest.fixture(scope="module")
def engine(request):
    """The browser engine of the test: its engines marker's, chromium without one."""
    return getattr(request, "param", "chromium")


@pytest.fixture(scope="module")
def shared_browser(engine):
    """One browser of the engine for the tests of a module, each given it as just started."""
    require_module("selenium", "python3-selenium")
    with contextlib.ExitStack() as stack:
        if engine == "webkit":
            require_tools("Xvfb", *WEBKIT_REQUIRED_TOOLS)
            display = stack.enter_context(Display())
            yield stack.enter_context(WebKit(display))
        else:
            require_chromium()
            yield stack.enter_context(Browser())


@pytest.fixture(scope="module")
def site(request, engine):
    """The site, served for the tests of one module (to the engine's browser: WebKit's pages
    carry the console's collector)."""
    index = os.path.join(WEB_DIR, "index.html")
    assert os.path.exists(index), f"no site in {WEB_DIR}: run bash scripts/web.sh --build"
    browser = request.getfixturevalue("shared_browser") if engine == "webkit" else None
    with Site(WEB_DIR, browser) as served:
        yield served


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
