"""korvamin in a real window: its window values and the finished demo frame.

The expected frame is built here from the screen's layout: two framed panels, three texts in
the toolkit font (read from the font description that the unit tests use,
tests/support/font_reference.h) and the logo (read from korvamin/logo.cpp, the table the
program is built from). With the y-down projection a quad from (x0, y0) to (x1, y1) fills the
pixels x0..x1-1, y0..y1-1, and a one-pixel point at vertex (x, y) lands on pixel (x, y - 1), so
the logo drawn from (620, 440) shows one row higher, on rows 439 to 534.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

import harness

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WIDTH, HEIGHT = 800, 600
WHITE, BLACK, INK = (255, 255, 255), (0, 0, 0), (1, 1, 1)

PANELS = [(10, 10, 200, 580, 2), (220, 10, 200, 240, 2)]  # x, y, width, height, border
TEXTS = [(20, 20, 1, "BUTTONS"), (240, 20, 1, "INPUT VISUAL"), (550, 540, 3, "KLOVARD GL")]
LOGO_X, LOGO_Y, LOGO_SIZE = 620, 440, 96
POINT_ROW_SHIFT = -1  # where a point at vertex row y lands: pixel row y - 1


def read_font():
    """{character: seven rows of '#' and '.'} from the unit tests' font description."""
    text = open(os.path.join(ROOT, "tests", "support", "font_reference.h"), encoding="ascii").read()
    glyphs = {ch: rows.split() for ch, rows in re.findall(r"\{'(.)', \"([.# ]+)\"\}", text)}
    assert len(glyphs) == 42, "font description not understood"
    return glyphs


def read_logo(path):
    """The logo's pixels as a list of rows of (red, green, blue), from a generated table."""
    text = open(path, encoding="ascii").read()
    body = text[text.index("{") + 1 : text.rindex("}")]
    body = re.sub(r"//[^\n]*", "", body)
    values = [int(v) for v in re.findall(r"-?\d+", body)]
    assert len(values) == LOGO_SIZE * LOGO_SIZE * 3, "logo table not understood"
    pixels = [tuple(values[i : i + 3]) for i in range(0, len(values), 3)]
    return [pixels[r * LOGO_SIZE : (r + 1) * LOGO_SIZE] for r in range(LOGO_SIZE)]


FONT = read_font()
LOGO = read_logo(os.path.join(ROOT, "korvamin", "logo.cpp"))


def glyph_cells(x, y, size, text):
    """(left, top, lit) of every cell of every character box of text, blanks included."""
    for i, ch in enumerate(text):
        rows = FONT.get(ch)
        for r in range(7):
            for c in range(7):
                lit = rows is not None and rows[r][c] == "#"
                yield x + (8 * i + c) * size, y + r * size, lit


class Canvas:
    """The expected window contents, pixel by pixel."""

    def __init__(self):
        self.pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(y0, 0), min(y1, HEIGHT)):
            self.pixels[y][max(x0, 0) : min(x1, WIDTH)] = [colour] * (min(x1, WIDTH) - max(x0, 0))

    def data(self):
        return bytes(v for row in self.pixels for p in row for v in p)


def demo_screen():
    canvas = Canvas()
    for x, y, w, h, b in PANELS:
        canvas.fill(x, y, x + w, y + h, BLACK)
        canvas.fill(x + b, y + b, x + w - b, y + h - b, WHITE)
    for x, y, size, text in TEXTS:
        for left, top, lit in glyph_cells(x, y, size, text):
            if lit:
                canvas.fill(left, top, left + size, top + size, INK)
    for r in range(LOGO_SIZE):
        y = LOGO_Y + r + POINT_ROW_SHIFT
        canvas.pixels[y][LOGO_X : LOGO_X + LOGO_SIZE] = LOGO[r]
    return canvas.data()


EXPECTED = demo_screen()


def differences(shot, limit=5):
    """A few (x, y, got, expected) where the screenshot differs from the demo screen."""
    out = []
    for i in range(0, len(EXPECTED), 3):
        if shot.data[i : i + 3] != EXPECTED[i : i + 3]:
            y, x = divmod(i // 3, WIDTH)
            out.append((x, y, tuple(shot.data[i : i + 3]), tuple(EXPECTED[i : i + 3])))
            if len(out) == limit:
                break
    return out


def drawn(shot):
    """Whether the first frame has reached the window: before it, the window is all black."""
    return shot.pixel(700, 100) == WHITE and shot.pixel(10, 10) == BLACK


class KorvaminWindow(unittest.TestCase):
    def test_window_title_size_position_and_clear_colour(self):
        with harness.Display() as display, harness.Program(display, "korvamin") as prog:
            window = prog.find_window("KORVAMIN")
            name = display.run("xdotool", "getwindowname", window, text=True).stdout
            self.assertEqual(name, "KORVAMIN\n")
            self.assertEqual(prog.geometry(), (200, 200, 800, 600))
            shot = prog.screenshot_when(drawn)
            # Places nothing is drawn on show the clear colour.
            for x, y in [(0, 0), (799, 0), (700, 100), (500, 400), (0, 599), (799, 599)]:
                self.assertEqual(shot.pixel(x, y), WHITE, (x, y))

    def test_frame_shows_the_demo_screen(self):
        with harness.Display() as display, harness.Program(display, "korvamin") as prog:
            prog.find_window("KORVAMIN")
            shot = prog.screenshot_when(drawn)

        # Panels: a black frame 2 pixels thick, white inside.
        for x, y, w, h, b in PANELS:
            frame = [(x, y, x + w, y + b), (x, y + h - b, x + w, y + h),
                     (x, y, x + b, y + h), (x + w - b, y, x + w, y + h)]
            for area in frame:
                self.assertEqual(shot.region(*area), {BLACK}, ("frame", area))
            # Inside, above and below the caption (rows 20 to 26).
            self.assertEqual(shot.region(x + b, y + b, x + w - b, 20), {WHITE}, ("inside", x))
            self.assertEqual(shot.region(x + b, 27, x + w - b, y + h - b), {WHITE}, ("inside", x))
            for px, py in [(x - 1, y + h // 2), (x + w, y + h // 2), (x + w // 2, y - 1),
                           (x + w // 2, y + h)]:
                self.assertEqual(shot.pixel(px, py), WHITE, ("outside", px, py))

        # Every cell of every character box of the captions and the banner, the blank
        # character cell of each space included, and the blank column after each box.
        for x, y, size, text in TEXTS:
            for left, top, lit in glyph_cells(x, y, size, text):
                want = {INK} if lit else {WHITE}
                self.assertEqual(shot.region(left, top, left + size, top + size), want,
                                 (text, left, top))
            for i in range(len(text)):
                gap = x + (8 * i + 7) * size
                self.assertEqual(shot.region(gap, y, gap + size, y + 7 * size), {WHITE},
                                 (text, "gap", i))
        for x, y, size, text in TEXTS:
            if " " in text:
                left = x + 8 * text.index(" ") * size
                self.assertEqual(shot.region(left, y, left + 8 * size, y + 7 * size), {WHITE},
                                 (text, "space"))

        # The logo, pixel for pixel, one row above its vertex rows; white rows around it.
        for r in range(LOGO_SIZE):
            y = LOGO_Y + r + POINT_ROW_SHIFT
            row = [shot.pixel(LOGO_X + c, y) for c in range(LOGO_SIZE)]
            self.assertEqual(row, LOGO[r], ("logo row", r))
        above, below = LOGO_Y + POINT_ROW_SHIFT - 1, LOGO_Y + LOGO_SIZE + POINT_ROW_SHIFT
        self.assertEqual(shot.region(LOGO_X - 1, above, LOGO_X + LOGO_SIZE + 1, above + 1),
                         {WHITE})
        self.assertEqual(shot.region(LOGO_X - 1, below, LOGO_X + LOGO_SIZE + 1, below + 1),
                         {WHITE})

        # And nothing else anywhere.
        self.assertEqual(differences(shot), [])

    def test_picture_stays_while_a_pan_key_is_held_and_after_reset(self):
        # Auto-repeat off: a held key is one press, then one release.
        with harness.Display(["-r"]) as display, harness.Program(display, "korvamin") as prog:
            prog.find_window("KORVAMIN")
            first = prog.screenshot_when(drawn)
            self.assertEqual(differences(first), [], "first frame")
            prog.focus()
            prog.key_down("d")
            try:
                for k in range(3):
                    time.sleep(0.2)  # the frame loop keeps running, panning all the while
                    self.assertEqual(differences(prog.screenshot()), [], ("d held", k))
            finally:
                prog.key_up("d")
            prog.tap("w", "a", "s", "r")
            time.sleep(0.2)
            self.assertEqual(differences(prog.screenshot()), [], "after r")
            self.assertIsNone(prog.proc.poll(), "korvamin stopped")

    def test_logo_table_is_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "logo.cpp")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_logo.py"), out],
                           check=True, timeout=harness.TIMEOUT)
            self.assertEqual(read_logo(out), LOGO)


if __name__ == "__main__":
    unittest.main()
