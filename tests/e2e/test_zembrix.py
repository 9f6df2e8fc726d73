"""zembrix in a real window: its window values, the course listing and the per-frame line,
the seed taken from the clock, and the finished picture once pair 0 has stopped the course.

The frame rate under Xvfb and llvmpipe is whatever the machine gives; the tests measure it from
the per-frame line and bound every wait by time, never by an assumed rate.
"""
import contextlib
import importlib.util
import os
import re
import time
import unittest

import harness

ARRAY_LINE = b"ARRAY (5) = [1 1 1 1 1]"
LISTING_LINES = 64
WIDTH, HEIGHT = 800, 600
PLAYER_X = 360
REST_Y = 539  # the resting player's y, 539.19995, truncated
GREYS = ((76, 76, 76), (77, 77, 77))  # the 0.3 clear colour as llvmpipe stores it
STOP_TIMEOUT = 240.0  # seconds allowed for pair 0 to reach the player, whatever the frame rate

# Drawn pipe columns per size: (rows of the top pipe, y of the bottom pipe, rows of it).
DRAWN = {1: (3, 344, 4), 2: (4, 408, 3), 3: (5, 536, 2)}


@contextlib.contextmanager
def running(env=None):
    """zembrix on an X server of its own, its window found; yields the Program."""
    with harness.Display() as display, \
            harness.Program(display, "zembrix", use_pty=True, env=env) as prog:
        prog.find_window("zembrix")
        yield prog


def sprite_rows():
    """The player sprite as the generator draws it: 64 rows of 64 (r, g, b) tuples."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "gen_sprite.py")
    spec = importlib.util.spec_from_file_location("gen_sprite", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.image()


def lines_of(buffer):
    """The complete lines of the output so far."""
    return buffer.split(b"\n")[:-1]


def parse_listing(lines):
    """pipeX and pipeSize from the 64 listing lines; fails on any other line."""
    xs, sizes = [], []
    for i in range(32):
        m = re.fullmatch(rb"pipe\[(\d+)\] = (\d+)", lines[i])
        assert m and int(m.group(1)) == i, f"line {i}: {lines[i]!r}"
        xs.append(int(m.group(2)))
    for i in range(32):
        m = re.fullmatch(rb"pipeSize\[(\d+)\] = (\d+)", lines[32 + i])
        assert m and int(m.group(1)) == i, f"line {32 + i}: {lines[32 + i]!r}"
        sizes.append(int(m.group(2)))
    return xs, sizes


def read_listing(prog, timeout=harness.TIMEOUT):
    """Reads the program's output until the listing and one array line are there."""
    pattern = rb"(?:[^\n]*\n){%d}ARRAY[^\n]*\n" % LISTING_LINES
    out = prog.read_output(until=pattern, timeout=timeout)
    lines = lines_of(out)
    assert len(lines) > LISTING_LINES, f"no complete listing in {len(lines)} lines"
    return lines


def expected_stopped_picture(xs, sizes, sprite):
    """The picture once pair 0 has stopped the course and the player rests: a list of rows of
    (r, g, b) tuples, None where the grey ground shows."""
    # Pair 0's box reaches the resting player in the first frame n whose scroll puts its left
    # edge below 424; the offset then stays at 10 - 3n.
    n = 1
    while xs[0] + 10 - 3 * n >= PLAYER_X + 64:
        n += 1
    pan = 10 - 3 * n
    rows = [[None] * WIDTH for _ in range(HEIGHT)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            row = rows[y]
            for x in range(max(0, x0), min(WIDTH, x1)):
                row[x] = colour

    for x, size in zip(xs, sizes):
        top_rows, bottom_y, bottom_rows = DRAWN[size]
        fill(x + pan, 0, x + pan + 64, 64 * top_rows, (255, 255, 255))
        fill(x + pan, bottom_y, x + pan + 64, bottom_y + 64 * bottom_rows, (255, 255, 255))
    fill(PLAYER_X, REST_Y, PLAYER_X + 64, REST_Y + 64, (0, 0, 0))
    # A point at (x, y) lands on pixel (x, y - 1) with this projection.
    for r in range(64):
        y = REST_Y + r - 1
        if 0 <= y < HEIGHT:
            rows[y][PLAYER_X:PLAYER_X + 64] = sprite[r]
    return rows, n


def mismatches(shot, expected, limit=10):
    """Up to `limit` pixels where the screenshot differs from the expected picture."""
    found = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            want = expected[y][x]
            got = shot.pixel(x, y)
            if (got not in GREYS) if want is None else (got != want):
                found.append(((x, y), got, want))
                if len(found) >= limit:
                    return found
    return found


class ZembrixWindow(unittest.TestCase):
    def test_window_listing_and_one_array_line_per_frame(self):
        with running() as prog:
            self.assertEqual(prog.geometry(), (200, 200, WIDTH, HEIGHT))
            lines = read_listing(prog)
            xs, sizes = parse_listing(lines)
            self.assertTrue(1000 <= xs[0] <= 1200, xs[0])
            for a, b in zip(xs, xs[1:]):
                self.assertTrue(200 <= b - a <= 400, (a, b))
            self.assertTrue(set(sizes) <= {1, 2, 3}, sizes)

            # Frames go on by themselves, each adding exactly one array line.
            first = len(lines)
            deadline = time.monotonic() + harness.TIMEOUT
            while len(lines_of(prog.buffer)) < first + 50 and time.monotonic() < deadline:
                prog.read_output(timeout=0.2)
            lines = lines_of(prog.buffer)
            self.assertGreaterEqual(len(lines), first + 50, "frames stopped coming")
            self.assertEqual(set(lines[LISTING_LINES:]), {ARRAY_LINE})

    @unittest.skipUnless(os.path.exists(harness.FAKETIME_LIB), "faketime is not installed")
    def test_the_course_follows_the_start_second(self):
        listings = []
        for when in ("2026-01-01 00:00:00", "2026-01-01 00:00:00", "2026-01-01 00:00:01"):
            with running(env=harness.frozen_clock(when)) as prog:
                listings.append(read_listing(prog)[:LISTING_LINES])
        self.assertEqual(listings[0], listings[1], "same second, same course")
        self.assertNotEqual(listings[0], listings[2], "another second, another course")

    def test_player_rests_and_pair_zero_stops_the_course(self):
        frozen = os.path.exists(harness.FAKETIME_LIB)
        env = harness.frozen_clock("2026-01-01 00:00:00") if frozen else None
        sprite = sprite_rows()
        with running(env=env) as prog:
            lines = read_listing(prog)
            xs, sizes = parse_listing(lines)
            expected, stop_frame = expected_stopped_picture(xs, sizes, sprite)

            # The frame rate, for the report and the bound of the wait below.
            start, t0 = len(lines), time.monotonic()
            prog.read_output(timeout=1.0)
            rate = (len(lines_of(prog.buffer)) - start) / (time.monotonic() - t0)
            print(f"\nzembrix under Xvfb: {rate:.0f} frames per second; "
                  f"pair 0 stops the course in frame {stop_frame}")

            # Wait for two screenshots, frames apart, that are identical and past the stop.
            deadline = time.monotonic() + STOP_TIMEOUT
            previous, previous_frames = None, 0
            while True:
                prog.read_output(timeout=0.05)
                frames = len(lines_of(prog.buffer)) - LISTING_LINES
                shot = prog.screenshot()
                if (previous is not None and frames > previous_frames
                        and previous_frames > stop_frame and shot.data == previous.data):
                    break
                self.assertLess(time.monotonic(), deadline, "the course never stopped")
                previous, previous_frames = shot, frames
                time.sleep(0.3)

            wrong = mismatches(shot, expected)
            if wrong:
                shot.save_png(os.path.join(os.environ.get("TMPDIR", "/tmp"), "zembrix_stop.png"))
            self.assertEqual(wrong, [], "stopped picture differs (x, y), got, want")

            # Still stopped a while later, though frames keep coming.
            time.sleep(0.5)
            prog.read_output(timeout=0.2)
            later = prog.screenshot()
            self.assertEqual(later.data, shot.data)
            self.assertEqual(set(lines_of(prog.buffer)[LISTING_LINES:]), {ARRAY_LINE})


if __name__ == "__main__":
    unittest.main()
