"""The pages of the browser build: titles, canvases at the windows' sizes, crisp and focused,
the index page with its links and pictures, and no error in the console on any of them."""
import pytest

PAGES = [
    # page, title, canvas width, height, whether it has the terminal panel
    ("molvek.html", "MOLVEK", 400, 600, True),
    ("zembrix.html", "zembrix", 800, 600, True),
    ("korvamin.html", "KORVAMIN", 800, 600, False),
]


@pytest.mark.parametrize("page, title, width, height, terminal", PAGES)
def test_program_page(site, browser, page, title, width, height, terminal):
    browser.open(site.url(page))
    assert browser.driver.title == title
    canvas = browser.script("""
        var c = document.getElementById('canvas'), style = getComputedStyle(c);
        return {width: c.width, height: c.height, shownWidth: c.clientWidth,
                shownHeight: c.clientHeight, focused: document.activeElement === c,
                rendering: style.imageRendering, outline: style.outlineStyle};""")
    assert canvas == {"width": width, "height": height, "shownWidth": width,
                      "shownHeight": height, "focused": True, "rendering": "pixelated",
                      "outline": "none"}
    assert browser.canvas().size == (width, height)
    has_terminal = browser.script("return document.getElementById('terminal') !== null;")
    assert has_terminal == terminal


def test_index_lists_the_programs_with_their_pictures(site, browser):
    browser.driver.get(site.url("index.html"))
    links = browser.script("""
        return Array.from(document.querySelectorAll('h2 a')).map(a => a.getAttribute('href'));""")
    assert links == ["molvek.html", "zembrix.html", "korvamin.html"]
    browser.driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        Promise.all(Array.from(document.images).map(i => i.decode())).then(done, done);""")
    pictures = browser.script("""
        return Array.from(document.images).map(i => [i.getAttribute('src'), i.naturalWidth]);""")
    assert [src for src, _ in pictures] == [
        "molvek-screenshot.png", "zembrix-screenshot.png", "korvamin-screenshot.png"]
    assert all(width > 0 for _, width in pictures), pictures
    # Every request stayed on the site's own server.
    hosts = browser.script("""
        return performance.getEntriesByType('resource').map(e => new URL(e.name).host);""")
    assert set(hosts) == {site.url("").split("/")[2]}
