"""The site's icons: every icon the web app manifest names is a PNG of its stated size, the
ones for any use the toolkit's own icon (the app is all the programs) in square blocks, the
maskable ones opaque with the picture inside the circle that every mask leaves visible; each
program's page has its own program's desktop icon as its favicon, which the browser loads, and
as its touch icon, and the index the toolkit's; and the service worker keeps them all for
offline use."""
import html.parser
import json
import math
import os

import pytest
from PIL import Image

from rktest import programs
from rktest.browser import WEB_DIR
from rktest.images import differences
from rktest.programs import PROGRAMS
from rktest.site import precached_files
from rktest.tables import cpp_table

# The maskable safe zone: the circle about the middle whose diameter is 80 % of the edge.
SAFE_DIAMETER = 0.8


def manifest():
    with open(os.path.join(WEB_DIR, "site.webmanifest")) as f:
        return json.load(f)


def desktop_icon(program, size):
    """The program's desktop icon of size pixels, as the native build installs it."""
    path = os.path.join(programs.BIN_DIR, "packaging", "icons", f"{size}x{size}",
                        f"org.example.rasterkit.{program}.png")
    with Image.open(path) as icon:
        return icon.convert("RGBA")


def built_png(name):
    """The PNG file name of the site, its format and RGBA pixels; fails when it is none."""
    path = os.path.join(WEB_DIR, name)
    assert os.path.isfile(path), f"{name} is not in the site"
    with Image.open(path) as image:
        image.load()
        return image.format, image.convert("RGBA")


def test_every_icon_the_manifest_names_is_a_png_of_its_stated_size():
    icons = manifest()["icons"]
    assert sorted((icon["purpose"], icon["sizes"]) for icon in icons) == [
        ("any", "192x192"), ("any", "512x512"),
        ("maskable", "192x192"), ("maskable", "512x512")]
    for icon in icons:
        image_format, image = built_png(icon["src"])
        assert (icon["type"], image_format) == ("image/png", "PNG"), icon
        width, height = (int(n) for n in icon["sizes"].split("x"))
        assert image.size == (width, height), icon


# The toolkit's icon, the app's (all the programs together): a blue tile inset by one
# see-through pixel in 64, with R and K of the toolkit font in 4-pixel cells, white, their
# glyphs' left edges at x 6 and 32, their top at y 18.
TOOLKIT_BLUE = (51, 102, 204, 255)
TOOLKIT_LETTERS = [("uR", 6), ("uK", 32)]


def toolkit_icon():
    """The toolkit's icon at its own edge, 64 pixels."""
    icon = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    icon.paste(TOOLKIT_BLUE, (1, 1, 63, 63))
    for glyph, left in TOOLKIT_LETTERS:
        cells = cpp_table("rasterkit/font_tables.cpp", glyph)
        for cell, lit in enumerate(cells):
            if lit == 1:
                x, y = left + cell % 7 * 4, 18 + cell // 7 * 4
                icon.paste((255, 255, 255, 255), (x, y, x + 4, y + 4))
    return icon


@pytest.mark.parametrize("size", [192, 512])
def test_any_icon_is_the_toolkits_own_in_square_blocks(size):
    src, = [i["src"] for i in manifest()["icons"]
            if i["purpose"] == "any" and i["sizes"] == f"{size}x{size}"]
    _, drawn = built_png(src)
    expected = toolkit_icon().resize((size, size), Image.NEAREST)
    found = differences(drawn, expected)
    assert found.count == 0, found
    # Not one program's icon.
    for program in PROGRAMS:
        edge = PROGRAMS[program].icon_size
        theirs = desktop_icon(program, edge).resize((size, size), Image.NEAREST)
        assert differences(drawn, theirs).count > size * size // 4, program


@pytest.mark.parametrize("size", [192, 512])
def test_maskable_icon_is_opaque_with_its_picture_inside_the_safe_zone(size):
    src, = [i["src"] for i in manifest()["icons"]
            if i["purpose"] == "maskable" and i["sizes"] == f"{size}x{size}"]
    _, drawn = built_png(src)
    ground = manifest()["background_color"]
    ground = tuple(int(ground[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
    pixels = drawn.load()
    radius = SAFE_DIAMETER * size / 2
    outside, see_through, picture = [], [], []
    for y in range(size):
        for x in range(size):
            pixel = pixels[x, y]
            if pixel[3] != 255:
                see_through.append((x, y, pixel))
            if pixel == ground:
                continue
            picture.append((x, y))
            # The whole pixel, each of its corners, inside the circle.
            far = max(math.hypot(cx - size / 2, cy - size / 2)
                      for cx in (x, x + 1) for cy in (y, y + 1))
            if far > radius:
                outside.append((x, y, pixel))
    assert see_through == [], see_through[:5]
    assert outside == [], f"{len(outside)} pixels of the picture outside the safe zone: " \
        f"{outside[:5]}"
    # The picture is there, in the middle half of the edge each way, and nearly fills it
    # (the toolkit's tile leaves a see-through border of 1 pixel in 64).
    xs, ys = [x for x, _ in picture], [y for _, y in picture]
    for low, high in ((min(xs), max(xs) + 1), (min(ys), max(ys) + 1)):
        assert size // 4 <= low and high <= size * 3 // 4, (low, high)
        assert high - low >= size * 0.95 / 2, (low, high)
    if size == 512:
        # There it is the toolkit's icon at 256 pixels on the ground, pixel for pixel.
        inner = Image.new("RGBA", (256, 256), ground)
        inner.alpha_composite(toolkit_icon().resize((256, 256), Image.NEAREST))
        found = differences(drawn.crop((128, 128, 384, 384)), inner)
        assert found.count == 0, found


class IconLinks(html.parser.HTMLParser):
    """The <link> elements of a page whose rel holds `rel`, as their attributes."""

    def __init__(self, rel):
        super().__init__()
        self.rel = rel
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "link" and self.rel in (attrs.get("rel") or "").split():
            self.links.append(attrs)


def page_icons(page, rel="icon"):
    parser = IconLinks(rel)
    with open(os.path.join(WEB_DIR, page)) as f:
        parser.feed(f.read())
    return parser.links


@pytest.mark.parametrize("program", PROGRAMS)
def test_each_program_page_has_its_programs_own_icon_as_its_favicon(program):
    links = page_icons(f"{program}.html")
    assert [(link["href"], link.get("type")) for link in links] == [
        (f"{program}-icon-32.png", "image/png")]
    _, drawn = built_png(links[0]["href"])
    found = differences(drawn, desktop_icon(program, 32))
    assert found.count == 0, f"{program}'s favicon: {found}"


def touch_icons(page):
    """The hrefs of the page's touch icons (rel apple-touch-icon)."""
    return [link.get("href") for link in page_icons(page, "apple-touch-icon")]


# What a phone's home screen shows for each page: a program's page its program's own icon, the
# index the app's, the toolkit's; each 192 pixels, in square blocks of the icon's own edge.
TOUCH_ICONS = [(f"{program}.html", program) for program in PROGRAMS] + [("index.html", None)]


@pytest.mark.parametrize("page, program", TOUCH_ICONS, ids=[p for p, _ in TOUCH_ICONS])
def test_each_page_names_its_own_touch_icon(page, program):
    links = touch_icons(page)
    assert len(links) == 1, links
    _, drawn = built_png(links[0])
    if program:
        edge = PROGRAMS[program].icon_size
        expected = desktop_icon(program, edge).resize((192, 192), Image.NEAREST)
    else:
        expected = toolkit_icon().resize((192, 192), Image.NEAREST)
    found = differences(drawn, expected)
    assert found.count == 0, f"{page}'s touch icon {links[0]}: {found}"


def test_the_index_keeps_the_sites_own_favicon():
    assert [(link["href"], link.get("type")) for link in page_icons("index.html")] == [
        ("favicon.svg", "image/svg+xml")]


@pytest.mark.parametrize("program", PROGRAMS)
def test_the_browser_loads_the_favicon_the_page_names(site, browser, program):
    browser.open(site.url(f"{program}.html"))
    loaded = browser.driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        var link = document.querySelector('link[rel~="icon"]');
        var image = new Image();
        image.onload = function () {
            done({href: link.href, width: image.naturalWidth, height: image.naturalHeight});
        };
        image.onerror = function () { done({href: link.href, error: true}); };
        image.src = link.href;""")
    assert loaded == {"href": site.url(f"{program}-icon-32.png"), "width": 32, "height": 32}


def test_the_service_worker_keeps_every_icon():
    _, files = precached_files(WEB_DIR)
    icons = [icon["src"] for icon in manifest()["icons"]]
    favicons = [link["href"] for program in PROGRAMS
                for link in page_icons(f"{program}.html")]
    touch = [href for page, _ in TOUCH_ICONS for href in touch_icons(page)]
    assert [name for name in icons + favicons + touch + ["favicon.svg"]
            if name not in files] == []
