"""korvamin in a real window: its window values and the finished demo frame.

The expected frame is built here from the screen's layout: two framed panels, three texts in
the toolkit font (read from its description, tools/fonts/toolkit.txt) and the logo (read from
programs/korvamin/logo.cpp, the table the program is built from). With the y-down projection a
quad from (x0, y0) to (x1, y1) fills the pixels x0..x1-1, y0..y1-1, and a one-pixel point at
vertex (x, y) lands on pixel (x, y - 1), so the logo drawn from (620, 440) shows one row higher,
on rows 439 to 534.
"""
from PIL import Image

from rktest import images, tables
from rktest.native import korvamin_drawn as drawn
from rktest.xserver import region

WIDTH, HEIGHT = 800, 600
WHITE, BLACK, INK = (255, 255, 255), (0, 0, 0), (1, 1, 1)

PANELS = [(10, 10, 200, 580, 2), (220, 10, 200, 240, 2)]  # x, y, width, height, border
TEXTS = [(20, 20, 1, "BUTTONS"), (240, 20, 1, "INPUT VISUAL"), (550, 540, 3, "KLOVARD GL")]
LOGO_X, LOGO_Y, LOGO_SIZE = 620, 440, 96
POINT_ROW_SHIFT = -1  # where a point at vertex row y lands: pixel row y - 1


def read_logo():
    """The logo's pixels as a list of rows of (red, green, blue), from its generated table."""
    values = tables.cpp_table("programs/korvamin/logo.cpp", "logo")
    assert len(values) == LOGO_SIZE * LOGO_SIZE * 3, "logo table not understood"
    return tables.rgb_rows(values, LOGO_SIZE)


FONT = tables.font_glyphs()
assert len(FONT) == 42, "font description not understood"
LOGO = read_logo()


def glyph_cells(x, y, size, text):
    """(left, top, lit) of every cell of every character box of text, blanks included."""
    for i, ch in enumerate(text):
        rows = FONT.get(ch)
        for r in range(7):
            for c in range(7):
                lit = rows is not None and rows[r][c] == "#"
                yield x + (8 * i + c) * size, y + r * size, lit


def demo_screen():
    """The expected window contents, pixel by pixel, as RGB bytes."""
    canvas = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    for x, y, w, h, b in PANELS:
        canvas.paste(BLACK, (x, y, x + w, y + h))
        canvas.paste(WHITE, (x + b, y + b, x + w - b, y + h - b))
    for x, y, size, text in TEXTS:
        for left, top, lit in glyph_cells(x, y, size, text):
            if lit:
                canvas.paste(INK, (left, top, left + size, top + size))
    logo = Image.new("RGB", (LOGO_SIZE, LOGO_SIZE))
    logo.putdata([p for row in LOGO for p in row])
    canvas.paste(logo, (LOGO_X, LOGO_Y + POINT_ROW_SHIFT))
    return canvas


EXPECTED = demo_screen()


def differences(shot):
    """A few (x, y, got, expected) where the screenshot differs from the demo screen."""
    return images.differences(shot, EXPECTED).examples


def test_window_title_size_position_and_clear_colour(display, program):
    prog = program("korvamin", display=display)
    window = prog.find_window("KORVAMIN")
    assert display.name_of(window) == "KORVAMIN"
    assert prog.geometry() == (200, 200, 800, 600)
    shot = prog.screenshot_when(drawn)
    # Places nothing is drawn on show the clear colour.
    for x, y in [(0, 0), (799, 0), (700, 100), (500, 400), (0, 599), (799, 599)]:
        assert shot.getpixel((x, y)) == WHITE, (x, y)


def test_frame_shows_the_demo_screen(program):
    prog = program("korvamin")
    prog.find_window()
    shot = prog.screenshot_when(drawn)
    prog.stop()

    # Panels: a black frame 2 pixels thick, white inside.
    for x, y, w, h, b in PANELS:
        frame = [(x, y, x + w, y + b), (x, y + h - b, x + w, y + h),
                 (x, y, x + b, y + h), (x + w - b, y, x + w, y + h)]
        for area in frame:
            assert region(shot, *area) == {BLACK}, ("frame", area)
        # Inside, above and below the caption (rows 20 to 26).
        assert region(shot, x + b, y + b, x + w - b, 20) == {WHITE}, ("inside", x)
        assert region(shot, x + b, 27, x + w - b, y + h - b) == {WHITE}, ("inside", x)
        for px, py in [(x - 1, y + h // 2), (x + w, y + h // 2), (x + w // 2, y - 1),
                       (x + w // 2, y + h)]:
            assert shot.getpixel((px, py)) == WHITE, ("outside", px, py)

    # Every cell of every character box of the captions and the banner, the blank
    # character cell of each space included, and the blank column after each box.
    for x, y, size, text in TEXTS:
        for left, top, lit in glyph_cells(x, y, size, text):
            want = {INK} if lit else {WHITE}
            assert region(shot, left, top, left + size, top + size) == want, (text, left, top)
        for i in range(len(text)):
            gap = x + (8 * i + 7) * size
            assert region(shot, gap, y, gap + size, y + 7 * size) == {WHITE}, (text, "gap", i)
    for x, y, size, text in TEXTS:
        if " " in text:
            left = x + 8 * text.index(" ") * size
            assert region(shot, left, y, left + 8 * size, y + 7 * size) == {WHITE}, (text, "space")

    # The logo, pixel for pixel, one row above its vertex rows; white rows around it.
    for r in range(LOGO_SIZE):
        y = LOGO_Y + r + POINT_ROW_SHIFT
        row = [shot.getpixel((LOGO_X + c, y)) for c in range(LOGO_SIZE)]
        assert row == LOGO[r], ("logo row", r)
    above, below = LOGO_Y + POINT_ROW_SHIFT - 1, LOGO_Y + LOGO_SIZE + POINT_ROW_SHIFT
    assert region(shot, LOGO_X - 1, above, LOGO_X + LOGO_SIZE + 1, above + 1) == {WHITE}
    assert region(shot, LOGO_X - 1, below, LOGO_X + LOGO_SIZE + 1, below + 1) == {WHITE}

    # And nothing else anywhere.
    assert differences(shot) == []


def test_picture_stays_while_a_pan_key_is_held_and_after_reset(make_display, program):
    # Auto-repeat off: a held key is one press, then one release. Frames are counted by the
    # program's buffer swaps.
    prog = program("korvamin", display=make_display("-r"), count_swaps=True)
    prog.find_window()
    first = prog.screenshot_when(drawn)
    assert differences(first) == [], "first frame"
    prog.focus()
    prog.key_down("d")
    try:
        for k in range(3):
            # The frame loop keeps running, panning all the while: 10 frames drawn with d held.
            assert prog.wait_frames(prog.frames() + 10), "no frames with d held"
            assert differences(prog.screenshot()) == [], ("d held", k)
    finally:
        prog.key_up("d")
    prog.tap_each_drawn(None, "w", "a", "s", "r")
    assert prog.wait_frames(prog.frames() + 2), "no frames after r"
    assert differences(prog.screenshot()) == [], "after r"
    assert prog.proc.poll() is None, "korvamin stopped"
