"""The toolkit in the browser from the development package alone, as another project builds on
it: the program in consumer/ (a program of none of ours) copied out of the tree and built with
Emscripten (emcmake) against the package's files, found with find_package and added with
add_subdirectory(/usr/src/rasterkit), where the repository is not there at all. Shown in
headless Chromium, its canvas equals its native window pixel for pixel; a tap on its page's
button presses and releases its own key c, each in a frame of its own; its page installs as
an app and, after one visit, loads and plays with the server stopped; the page's folder, which
is what is served, holds the page's files only. (The page function's options, right and wrong,
are test_toolkit_page_options'.)

"Where the repository is not there" is a mount namespace of its own (unshare): /usr shows the
unpacked librasterkit-dev over the machine's own /usr, as if the package were installed, and
the source tree, the build tree and the git repository are each covered by an empty read-only
file system. The builds run without NODE_PATH, with whichever Node.js comes first on PATH
(on the test machine, one that is not Debian's)."""
import html.parser
import json
import os
import re
import shlex
import shutil

import pytest
from PIL import Image

from rktest import packages as ps
from rktest import programs
from rktest.browser import AXE, Browser, Site, require_chromium, service_worker_cache
from rktest.images import assert_same
from rktest.tools import require_tools
from rktest.waiting import poll

# The consumer's window: 200 x 100, titled "consumer"; its page's title "A CONSUMER".
WIDTH, HEIGHT = 200, 100
YELLOW = (255, 255, 0)
PICTURE_AFTER_C = ps.FIXED + ps.MAP + [
    ("square after one press of c", 170, 60, 190, 90, YELLOW)]


def draw_icon(path):
    """The consumer's app icon: 512 x 512, a blue square on the red of its window."""
    icon = Image.new("RGBA", (512, 512), (204, 51, 51, 255))
    icon.paste((0, 0, 255, 255), (128, 128, 384, 384))
    icon.save(path)


def consumer_copy(work):
    """consumer/ copied into work, with the icon its page names."""
    source = os.path.join(work, "consumer")
    shutil.copytree(ps.CONSUMER, source)
    draw_icon(os.path.join(source, "icon.png"))
    return source


# The two ways a project adds the packaged toolkit in the browser build.
HOW = {"find_package": (), "add_subdirectory": ("-DRASTERKIT_SUBPROJECT=/usr/src/rasterkit",)}


@pytest.fixture(scope="module", params=list(HOW))
def web_build(request, package_usr, tmp_path_factory):
    """The consumer's browser build directory, built from the package; its page is in web/."""
    work = str(tmp_path_factory.mktemp("web"))
    build = os.path.join(work, "build")
    done = ps.emcmake_build(package_usr, work, consumer_copy(work), build, *HOW[request.param])
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    return build


def page_folder(build):
    """The folder of the consumer's page in its build directory, which a server serves."""
    return os.path.join(build, "web")


def test_the_build_takes_the_toolkit_only_and_nothing_from_the_repository(web_build):
    # The toolkit and its WebGL layer from the package, none of our programs or pages.
    assert sorted(os.listdir(os.path.join(web_build, "rasterkit"))) == \
        ["CMakeFiles", "Makefile", "cmake_install.cmake", "rasterkit"]
    assert "web" in os.listdir(os.path.join(web_build, "rasterkit", "rasterkit"))
    # The page's folder holds the page's files and nothing of the build's.
    assert sorted(os.listdir(page_folder(web_build))) == [
        "consumer.html", "consumer.js", "consumer.wasm", "favicon.svg", "icon-192.png",
        "icon-512.png", "icon-maskable-192.png", "icon-maskable-512.png", "site.webmanifest",
        "sw.js"]
    with open(os.path.join(web_build, "CMakeCache.txt")) as f:
        cache = f.read()
    assert "/usr/src/rasterkit" in cache
    for path in ps.repository_paths():
        assert path not in cache, path


def test_the_page_has_the_canvas_title_heading_help_and_button(web_build):
    with open(os.path.join(page_folder(web_build), "consumer.html")) as f:
        page = f.read()
    canvas = re.search(r"<canvas [^>]*>", page).group(0)
    assert re.search(r'\bid="canvas"', canvas) and re.search(r'\btabindex="0"', canvas), canvas
    assert (re.search(r'\bwidth="(\d+)"', canvas).group(1),
            re.search(r'\bheight="(\d+)"', canvas).group(1)) == (str(WIDTH), str(HEIGHT))
    assert "<title>A CONSUMER</title>" in page and "<h1>A CONSUMER</h1>" in page
    assert "<p>Press c or the Colour button" in page
    assert '<button type="button" data-key="c">Colour</button>' in page
    assert '<meta name="viewport" content="width=device-width, initial-scale=1">' in page
    assert 'rasterkitStart(8);' in page  # the terminal panel's rows
    assert "index.html" not in page  # there is no index to go back to
    assert '<link rel="icon" href="favicon.svg" type="image/svg+xml">' in page
    # The shared scripts and style sheet are written into the page, which allows them (and no
    # other inline code) by their digests.
    assert "function rasterkitFit(" in page and "<style>" in page
    policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                       page).group(1)
    assert policy.count("'sha256-") == page.count("<script>") + page.count("<script id=") + \
        page.count("<style>"), policy


def native_picture(program, toolkit_prefix, tmp_path, press_c=False):
    """The native consumer's window, after one press and release of c when press_c."""
    binary = str(tmp_path / "native" / "consumer")
    ps.build_with_pkg_config(os.path.join(ps.CONSUMER, "consumer.cpp"), binary, toolkit_prefix)
    native = program("consumer", binary=binary)
    native.find_window(title="consumer")
    want = ps.shows(native, ps.PICTURE)
    if press_c:
        # Held until its frame has shown it: a press and release that GLUT took in together
        # before a frame would leave it never seen down.
        native.focus()
        native.key_down("c")
        ps.shows(native, PICTURE_AFTER_C)
        native.key_up("c")
        want = ps.shows(native, PICTURE_AFTER_C)
    native.stop()
    return want


def shown_canvas(browser):
    """The canvas as shown, checked to be fitted at a whole-number scale, crisp: each window
    pixel a square of scale x scale screen pixels; and that scale."""
    left, top, width, height = browser.box()
    scale = width / WIDTH
    assert scale == int(scale) >= 1 and height == HEIGHT * scale, (width, height)
    return browser.canvas(), int(scale)


def frame_lines(browser):
    """The consumer's lines in the page's panel: (frame, c held, presses of c)."""
    return [tuple(int(n) for n in m) for m in
            re.findall(r"frame (\d+) c (\d) presses (\d+)", browser.text("terminal"))]


def tapped_c(browser):
    """Taps the page's Colour button, waits until the consumer has drawn the frames of the
    press and the release, and returns the frame lines."""
    browser.tap_button("c")
    lines, done = poll(lambda: frame_lines(browser),
                       lambda lines: lines and lines[-1][1:] == (0, 1), programs.TIMEOUT, 0.05)
    assert done, lines
    return lines


def test_canvas_equals_the_native_window(web_build, toolkit_prefix, program, tmp_path):
    require_chromium()
    want = native_picture(program, toolkit_prefix, tmp_path)
    with Site(page_folder(web_build)) as site, Browser() as browser:
        browser.open(site.url("consumer.html"))
        browser.wait_frames(1)
        got, scale = shown_canvas(browser)
        assert browser.console_errors() == []
    assert got.size == (WIDTH * scale, HEIGHT * scale)
    assert_same(got, want.resize(got.size, Image.NEAREST), "canvas")


def test_a_tap_on_its_button_presses_and_releases_its_key(web_build, toolkit_prefix, program,
                                                          tmp_path):
    require_chromium()
    want = native_picture(program, toolkit_prefix, tmp_path, press_c=True)
    with Site(page_folder(web_build)) as site, Browser() as browser:
        browser.emulate(390, 844, mobile=True, touch=True, scale=3)
        browser.open(site.url("consumer.html"))
        browser.wait_frames(1)
        lines = tapped_c(browser)
        got, scale = shown_canvas(browser)
        focused = browser.script("return document.activeElement.id")
        assert browser.console_errors() == []
    # The press in a frame of its own, the release in a later one; no other key came.
    pressed = [line for line in lines if line[1] == 1]
    assert len(pressed) == 1 and lines[-1][0] > pressed[0][0], lines
    assert [line[2] for line in lines] == [0] * lines.index(pressed[0]) + \
        [1] * (len(lines) - lines.index(pressed[0])), lines
    assert focused == "canvas"
    # A phone's 3 device pixels to the CSS pixel.
    assert got.size == (WIDTH * scale * 3, HEIGHT * scale * 3)
    assert_same(got, want.resize(got.size, Image.NEAREST), "canvas")


def wait_for_cache(browser, files):
    """Waits until the page is controlled by its service worker and its one cache holds
    `files` files."""
    got, ready = poll(lambda: service_worker_cache(browser.driver),
                      lambda got: got and len(got) == 2 and got[1] == files,
                      programs.TIMEOUT, 0.1)
    assert ready, f"cache {got}, not {files} files"


def test_the_page_installs_and_plays_offline_after_one_visit(web_build):
    require_chromium()
    folder = page_folder(web_build)
    manifest = json.load(open(os.path.join(folder, "site.webmanifest")))
    assert {key: manifest[key] for key in ("name", "short_name", "start_url", "display")} == {
        "name": "A CONSUMER", "short_name": "A CONSUMER", "start_url": "consumer.html",
        "display": "standalone"}
    drawn = Image.open(os.path.join(web_build, "..", "consumer", "icon.png")).convert("RGBA")
    icons = {(icon["purpose"], icon["sizes"]): icon["src"] for icon in manifest["icons"]}
    assert sorted(icons) == [("any", "192x192"), ("any", "512x512"), ("maskable", "192x192"),
                             ("maskable", "512x512")]
    # For any use: the picture, scaled down (its square's edges fall on whole pixels of both).
    for size in (192, 512):
        scaled = Image.open(os.path.join(folder, icons["any", f"{size}x{size}"]))
        assert_same(scaled.convert("RGBA"), drawn.resize((size, size), Image.NEAREST), size)
    # Maskable: the picture at half the size in the middle of the pages' background.
    maskable = Image.open(os.path.join(folder, icons["maskable", "512x512"])).convert("RGBA")
    want = Image.new("RGBA", (512, 512), (32, 32, 32, 255))
    want.paste(drawn.resize((256, 256), Image.NEAREST), (128, 128))
    assert_same(maskable, want, "maskable icon")
    worker = open(os.path.join(folder, "sw.js")).read()
    cached = re.findall(r'^  "([^"]+)",$', worker, re.M)
    assert sorted(cached) == sorted([
        "consumer.html", "consumer.js", "consumer.wasm", "favicon.svg", "site.webmanifest",
        "icon-192.png",
        "icon-512.png", "icon-maskable-192.png", "icon-maskable-512.png"])

    with Browser() as browser:
        with Site(folder) as site:
            browser.get(site.url("consumer.html"))
            wait_for_cache(browser, len(cached))
        # The server is gone: the page comes from the cache, and draws and takes its key.
        browser.open(site.url("consumer.html"))
        browser.wait_frames(1)
        assert browser.driver.title == "A CONSUMER"
        assert tapped_c(browser)[-1][2] == 1
        assert browser.console_errors() == []


def test_axe_finds_no_violation_on_the_page(web_build):
    # A developer's page passes the accessibility rules as the project's own pages do.
    require_chromium()
    require_tools(AXE)
    with Site(page_folder(web_build)) as site, Browser() as browser:
        browser.open(site.url("consumer.html"))
        results = browser.axe_violations()
    assert results == [], results


# Texts of the page function's call that hold the characters HTML and JSON give a meaning: the
# page shows them as text and the app's manifest holds them as they are.
TEXTS = {"TITLE": 'Tom & "Jerry" <2>', "LABEL": "<b>board</b> & 'keys'",
         "DESCRIPTION": 'A "quoted" back\\slash & <i>more</i>'}


def cmake_quoted(value):
    """value as a quoted argument of CMake."""
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


class PageTexts(html.parser.HTMLParser):
    """The title, the first heading, the canvas's accessible name and the description of a
    page, as the browser reads them."""

    def __init__(self):
        super().__init__()
        self.texts, self.inside = {}, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("title", "h1") and tag not in self.texts:
            self.inside = tag
            self.texts[tag] = ""
        elif tag == "canvas":
            self.texts["label"] = attrs.get("aria-label")
        elif tag == "meta" and attrs.get("name") == "description":
            self.texts["description"] = attrs.get("content")

    def handle_endtag(self, tag):
        if tag == self.inside:
            self.inside = None

    def handle_data(self, data):
        if self.inside:
            self.texts[self.inside] += data


def test_find_package_under_emcmake_accepts_the_versions_of_the_same_minor_release(
        package_usr, tmp_path):
    assert ps.VERSION == "0.1.0"
    requested = ps.write_version_project(str(tmp_path / "versions"))
    done = ps.emcmake_build(package_usr, str(tmp_path), str(tmp_path / "versions"),
                            str(tmp_path / "build"), shlex.quote(requested),
                            configure_only=True)
    assert done.returncode == 0, done.stdout[-2000:] + done.stderr[-2000:]
    assert ps.versions_found(done.stdout) == dict(ps.VERSION_RULE)


def test_the_page_and_the_manifest_hold_texts_with_markup_characters_as_text(package_usr,
                                                                             tmp_path):
    source = consumer_copy(str(tmp_path))
    lists = os.path.join(source, "CMakeLists.txt")
    with open(lists) as f:
        text = f.read()
    quoted = " ".join(f"{option} {cmake_quoted(value)}" for option, value in TEXTS.items())
    assert text.count('TITLE "A CONSUMER"') == 1
    with open(lists, "w") as f:
        f.write(text.replace('TITLE "A CONSUMER"', quoted))
    build = str(tmp_path / "build")
    done = ps.emcmake_build(package_usr, str(tmp_path), source, build, configure_only=True)
    assert done.returncode == 0, done.stdout[-2000:] + done.stderr[-2000:]
    parser = PageTexts()
    with open(os.path.join(page_folder(build), "consumer.html"), encoding="utf-8") as f:
        parser.feed(f.read())
    assert parser.texts == {"title": TEXTS["TITLE"], "h1": TEXTS["TITLE"],
                            "label": TEXTS["LABEL"], "description": TEXTS["DESCRIPTION"]}
    with open(os.path.join(page_folder(build), "site.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    assert (manifest["name"], manifest["short_name"], manifest["description"]) == \
        (TEXTS["TITLE"], TEXTS["TITLE"], TEXTS["DESCRIPTION"])


def test_a_style_sheet_without_its_end_tag_stops_the_configuration_naming_the_page(
        package_usr, tmp_path):
    # The page's policy needs the end of every inline style sheet and script: an instructions
    # file that leaves a style sheet open gives no page. (A script left open would end at the
    # page's own next script.)
    source = consumer_copy(str(tmp_path))
    with open(os.path.join(source, "help.html"), "a") as f:
        f.write("<style>p { color: red; }\n")
    build = str(tmp_path / "build")
    done = ps.emcmake_build(package_usr, str(tmp_path), source, build, configure_only=True)
    assert done.returncode != 0, done.stdout[-2000:]
    output = re.sub(r"\s+", " ", done.stderr)
    assert re.search(r"rasterkit_write_web_html: \S*/build/web/consumer\.html \(from "
                     r"/usr/src/rasterkit/rasterkit/page/program\.html\.in\): <style> "
                     r"without its end tag", output), done.stderr[-2000:]
    assert not os.path.exists(os.path.join(page_folder(build), "consumer.html"))
