"""zembrix in a real window: its window values, the course listing and the per-frame line,
the seed taken from the clock, and the finished picture once pair 0 has stopped the course.

The frame rate under Xvfb and llvmpipe is whatever the machine gives; the tests measure it from
the per-frame line and bound every wait by time, never by an assumed rate.
"""
import os
import time

import pytest

from rktest import images, tables
from rktest.clock import FROZEN
from rktest.colours import HALF_GREY
from rktest.dumps import ARRAY_LINE, LISTING_LINES, lines_of, zembrix_listing as parse_listing
from rktest.process import frozen_clock
from rktest.programs import TIMEOUT
from rktest.tools import FAKETIME_LIB, missing_tools, require_tools

WIDTH, HEIGHT = 800, 600
PLAYER_X = 360
REST_Y = 539  # the resting player's y, 539.19995, truncated
STOP_TIMEOUT = 240.0  # seconds allowed for pair 0 to reach the player, whatever the frame rate

# Drawn pipe columns per size: (rows of the top pipe, y of the bottom pipe, rows of it).
DRAWN = {1: (3, 344, 4), 2: (4, 408, 3), 3: (5, 536, 2)}


def sprite_rows():
    """The player sprite of its generated table: 64 rows of 64 (r, g, b) tuples."""
    return tables.rgb_rows(tables.cpp_table("programs/zembrix/player_texture.cpp",
                                            "playerTexture"), 64)


@pytest.fixture
def running(program):
    """A factory: zembrix on an X server of its own, its window found."""
    def start(env=None):
        prog = program("zembrix", use_pty=True, env=env)
        prog.find_window()
        return prog

    return start


def read_listing(prog, timeout=TIMEOUT):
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


def ground(expected):
    """The expected picture with the grey ground in its places (either of HALF_GREY)."""
    return [[(76, 76, 76) if want is None else want for want in row] for row in expected]


def test_window_listing_and_one_array_line_per_frame(running):
    prog = running()
    assert prog.geometry() == (200, 200, WIDTH, HEIGHT)
    lines = read_listing(prog)
    xs, sizes = parse_listing(lines)
    assert 1000 <= xs[0] <= 1200, xs[0]
    for a, b in zip(xs, xs[1:]):
        assert 200 <= b - a <= 400, (a, b)
    assert set(sizes) <= {1, 2, 3}, sizes

    # Frames go on by themselves, each adding exactly one array line.
    assert prog.read_until_count(b"\n", len(lines) + 50), "frames stopped coming"
    lines = lines_of(prog.buffer)
    assert set(lines[LISTING_LINES:]) == {ARRAY_LINE}


def test_the_course_follows_the_start_second(running):
    require_tools(FAKETIME_LIB)
    listings = []
    for second in (FROZEN, FROZEN, FROZEN + 1):
        prog = running(env=frozen_clock(second))
        listings.append(read_listing(prog)[:LISTING_LINES])
        prog.stop()
    assert listings[0] == listings[1], "same second, same course"
    assert listings[0] != listings[2], "another second, another course"


def test_player_rests_and_pair_zero_stops_the_course(running):
    # A frozen clock when libfaketime is there, so that the course is always the same one.
    frozen = not missing_tools(FAKETIME_LIB)
    sprite = sprite_rows()
    prog = running(env=frozen_clock() if frozen else None)
    lines = read_listing(prog)
    xs, sizes = parse_listing(lines)
    expected, stop_frame = expected_stopped_picture(xs, sizes, sprite)

    # The frame rate, for the report, over the next 30 frames.
    start, t0 = len(lines_of(prog.buffer)), time.monotonic()
    assert prog.read_until_count(b"\n", start + 30), "frames stopped coming"
    rate = (len(lines_of(prog.buffer)) - start) / (time.monotonic() - t0)
    print(f"\nzembrix under Xvfb: {rate:.0f} frames per second; "
          f"pair 0 stops the course in frame {stop_frame}")

    # Wait for two screenshots, frames apart, that are identical and past the stop.
    deadline = time.monotonic() + STOP_TIMEOUT
    previous, previous_frames = None, 0
    while True:
        frames = len(lines_of(prog.read_available())) - LISTING_LINES
        shot = prog.screenshot()
        if (previous is not None and frames > previous_frames
                and previous_frames > stop_frame and shot.tobytes() == previous.tobytes()):
            break
        assert time.monotonic() < deadline, "the course never stopped"
        previous, previous_frames = shot, frames
        # The next screenshot 10 frames later.
        assert prog.read_until_count(b"\n", LISTING_LINES + frames + 10), "frames stopped coming"

    wrong = images.differences(shot, ground(expected), limit=10, either=[HALF_GREY])
    if wrong.count:
        shot.save(os.path.join(os.environ.get("TMPDIR", "/tmp"), "zembrix_stop.png"))
    assert wrong.examples == [], "stopped picture differs (x, y), got, want"

    # Still stopped 30 frames later, though frames keep coming.
    assert prog.read_until_count(b"\n", len(lines_of(prog.buffer)) + 30), "frames stopped"
    later = prog.screenshot()
    images.assert_same(later, shot, "the stopped picture a while later")
    assert set(lines_of(prog.buffer)[LISTING_LINES:]) == {ARRAY_LINE}
