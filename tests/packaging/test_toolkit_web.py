"""The toolkit in the browser, as another project builds on it: the program in consumer/ built
with Emscripten (emcmake) against this source tree added with add_subdirectory, which gives
the toolkit only, with its page written by rasterkit_add_web_page beside its .js and .wasm.
Shown in headless Chromium, its canvas equals its native window pixel for pixel."""
import os
import re

import pytest
from PIL import Image

import packaging_support as ps
from rktest.browser import REQUIRED_TOOLS, Browser, Site, differences
from rktest.tools import require_module, require_tools

# The consumer's window: 200 x 100, titled "consumer".
WIDTH, HEIGHT = 200, 100


@pytest.fixture(scope="module")
def web_build(tmp_path_factory):
    """The consumer's browser build directory."""
    require_tools("emcmake", *REQUIRED_TOOLS)
    build = str(tmp_path_factory.mktemp("web") / "build")
    # Emscripten's JS optimizer needs acorn, which Debian installs under /usr/share/nodejs.
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    ps.run("emcmake", ps.CMAKE, "-S", ps.CONSUMER, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
           f"-DRASTERKIT_SUBPROJECT={ps.SOURCE_DIR}", env=env)
    ps.run(ps.CMAKE, "--build", build, "-j", "4", env=env)
    return build


def test_add_subdirectory_gives_the_toolkit_only(web_build):
    # The toolkit and its WebGL layer, none of our programs, pages or drawing cases.
    assert sorted(os.listdir(os.path.join(web_build, "rasterkit"))) == \
        ["CMakeFiles", "Makefile", "cmake_install.cmake", "rasterkit", "web"]
    assert sorted(f for f in os.listdir(web_build) if f.endswith((".js", ".wasm", ".html"))) \
        == ["consumer.html", "consumer.js", "consumer.wasm"]


def test_the_page_has_the_canvas_at_the_window_size_and_the_title(web_build):
    with open(os.path.join(web_build, "consumer.html")) as f:
        page = f.read()
    canvas = re.search(r"<canvas [^>]*>", page).group(0)
    assert re.search(r'\bid="canvas"', canvas) and re.search(r'\btabindex="0"', canvas), canvas
    assert (re.search(r'\bwidth="(\d+)"', canvas).group(1),
            re.search(r'\bheight="(\d+)"', canvas).group(1)) == (str(WIDTH), str(HEIGHT))
    assert "<title>consumer</title>" in page
    assert '<meta name="viewport" content="width=device-width, initial-scale=1">' in page
    assert 'rasterkitStart();' in page  # no terminal panel
    assert "index.html" not in page  # there is no index to go back to
    assert os.path.isfile(os.path.join(web_build, "favicon.svg"))
    # The shared scripts and style sheet are written into the page, which allows them (and no
    # other inline code) by their digests.
    assert "function rasterkitFit(" in page and "<style>" in page
    policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                       page).group(1)
    assert policy.count("'sha256-") == page.count("<script>") + page.count("<script id=") + \
        page.count("<style>"), policy


def test_canvas_equals_the_native_window(web_build, toolkit_prefix, program, tmp_path):
    require_module("selenium", "python3-selenium")
    binary = str(tmp_path / "native" / "consumer")
    ps.build_with_pkg_config(os.path.join(ps.CONSUMER, "consumer.cpp"), binary, toolkit_prefix)
    native = program("consumer", binary=binary)
    native.find_window(title="consumer")
    want = ps.shows(native, ps.PICTURE)
    native.stop()

    with Site(web_build) as site, Browser() as browser:
        browser.open(site.url("consumer.html"))
        browser.wait_frames(1)
        # Fitted to the browser's window at a whole-number scale, crisp: each window pixel
        # is a square of scale x scale screen pixels.
        left, top, width, height = browser.box()
        scale = width / WIDTH
        assert scale == int(scale) >= 1 and height == HEIGHT * scale, (width, height)
        got = browser.canvas()
        assert browser.console_errors() == []
    scaled = want.resize((WIDTH * int(scale), HEIGHT * int(scale)), Image.NEAREST)
    count, largest, examples = differences(got, scaled)
    assert count == 0, (largest, examples)
