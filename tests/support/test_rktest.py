"""The parts of rktest that decide a test's outcome without a program: tool requirements,
the dump and listing parsers, the tables read back from the sources, the waits (a wait for
frames on a stepped clock), the console-error reader, the test server's page script, Xvfb's
start and the mount namespace that hides the repository. Each is also fed what must fail."""
import os
import types

import pytest
from PIL import Image
from Xlib import X

from rktest import digests, dumps, images, packages, tables
from rktest.browser import Browser, Site
from rktest.clock import FROZEN, faketime
from rktest.colours import HALF_GREY, ORANGE
from rktest.process import Drain, Program, sanitizer_report
from rktest.swaps import SwapFile
from rktest.tools import missing_tools, require_module, require_tools
from rktest.waiting import poll
from rktest.xserver import Display

ABSENT = "/nonexistent/rktest-tool"


@pytest.mark.parametrize("ci, outcome", [
    ("true", pytest.fail.Exception),
    ("TRUE", pytest.fail.Exception),
    ("", pytest.skip.Exception),
    ("false", pytest.skip.Exception),
])
def test_a_missing_tool_fails_in_ci_and_skips_elsewhere(monkeypatch, ci, outcome):
    monkeypatch.setenv("CI", ci)
    # Both outcomes are caught, so that a skip where a failure is due fails this test.
    with pytest.raises((pytest.fail.Exception, pytest.skip.Exception)) as raised:
        require_tools("sh", ABSENT)
    assert raised.type is outcome
    assert str(raised.value).startswith("missing tools: " + ABSENT)


@pytest.mark.parametrize("ci, outcome", [
    ("true", pytest.fail.Exception),
    ("", pytest.skip.Exception),
])
def test_a_missing_module_fails_in_ci_and_skips_elsewhere(monkeypatch, ci, outcome):
    monkeypatch.setenv("CI", ci)
    with pytest.raises((pytest.fail.Exception, pytest.skip.Exception)) as raised:
        require_module("rktest_no_such_module", "python3-nothing")
    assert raised.type is outcome
    assert "rktest_no_such_module (Debian's python3-nothing)" in str(raised.value)
    assert require_module("rktest.dumps") is dumps


def test_installed_tools_are_not_missing(monkeypatch):
    monkeypatch.setenv("CI", "true")
    require_tools("sh", "/bin/sh")
    absent_command = "no-such-command-rktest"
    assert missing_tools("sh", ABSENT, absent_command) == [ABSENT, absent_command]


def test_molvek_dumps_are_the_complete_ones_after_each_reset():
    first = dumps.molvek_dump(1, [], "apple", "", 7, 0)
    second = dumps.molvek_dump(2, [42, 27, 68, 31, 18], "apple", "paper", 7, 0)
    reset = b"\x1b[1;1H\x1b[2J"
    output = b"wordlist opened.\n" + reset + first + reset + second + reset + b"Row 2\n0 \n"
    assert dumps.molvek_dumps(output) == [first, second]
    assert dumps.word_line(output) == 7
    assert second.startswith(b"Row 2\n42 \n27 \n68 \n31 \n18 \n0 \n")
    assert second.endswith(b"\n0 \nWord: apple\nInput: paper\nWord Line: 7\nIndex: 0\n")
    assert second.count(b" \n") == 30
    match = dumps.MOLVEK_DUMP.fullmatch(second)
    assert match.group(1, 3, 4, 5, 6) == (b"2", b"apple", b"paper", b"7", b"0")


def test_zembrix_listing_reads_positions_and_sizes_and_refuses_other_lines():
    lines = ([b"pipe[%d] = %d" % (i, 1000 + 300 * i) for i in range(32)]
             + [b"pipeSize[%d] = %d" % (i, 1 + i % 3) for i in range(32)])
    xs, sizes = dumps.zembrix_listing(lines + [b"ARRAY (5) = [1 1 1 1 1]"])
    assert xs == [1000 + 300 * i for i in range(32)]
    assert sizes == [1 + i % 3 for i in range(32)]
    with pytest.raises(AssertionError):
        dumps.zembrix_listing(lines[:5] + [b"pipe[6] = 2800"] + lines[6:])


def test_cpp_table_reads_the_named_array_without_comments(tmp_path):
    source = tmp_path / "table.cpp"
    source.write_text("// row 0: 9, 9\nconst int other[2] = {5, 6};\n"
                      "const int wanted[4] = {\n    // row 0\n    1, 2, // 3\n    -4, 250,\n};\n")
    assert tables.cpp_table(str(source), "wanted") == [1, 2, -4, 250]
    assert tables.rgb_rows([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], 2) == [
        [(1, 2, 3), (4, 5, 6)], [(7, 8, 9), (10, 11, 12)]]


def test_gl_ops_number_the_rows_from_zero(tmp_path):
    header = tmp_path / "entry_points.h"
    header.write_text("#define TABLE(X) \\\n"
                      "    X(Begin, GL, void, glBegin, (GLenum mode), (mode)) \\\n"
                      "    X(End, GL, void, glEnd, (), ())  \\\n"
                      "    X(Color3f, GL, void, glColor3f, (GLfloat red, GLfloat green,\\\n"
                      "      GLfloat blue), (red, green, blue))\n")
    assert tables.gl_ops(str(header)) == {"Begin": 0, "End": 1, "Color3f": 2}


def test_gl_ops_of_the_real_table_name_the_stream_ops():
    ops = tables.gl_ops()
    assert (ops["Begin"], ops["Clear"], ops["PostRedisplay"]) == (0, 6, 18)


@pytest.mark.parametrize("got, want, found", [
    ([[1, 2], [3, 4]], [[1, 2], [3, 4]], (0, 0, [])),
    ([[1, 2], [3, 4]], [[1, 2], [3, 5]], (1, 1, [(1, 1, 4, 5)])),
    ([[9, 9], [9, 9]], [[0, 0], [0, 0]], (4, 9, [(0, 0, 9, 0), (1, 0, 9, 0), (0, 1, 9, 0)])),
    ([[(1, 2, 3), (4, 5, 6)]], [[(1, 2, 3), (4, 5, 200)]], (1, 194, [(1, 0, (4, 5, 6),
                                                                      (4, 5, 200))])),
    ([[(0, 0, 0, 0), (1, 1, 1, 255)]], [[(0, 0, 0, 255), (1, 1, 1, 255)]],
     (1, 255, [(0, 0, (0, 0, 0, 0), (0, 0, 0, 255))])),
    # Colours alone differ, the alpha the same, opaque or see-through.
    ([[(51, 255, 1, 255), (1, 1, 1, 255)]], [[(51, 255, 0, 255), (1, 1, 1, 255)]],
     (1, 1, [(0, 0, (51, 255, 1, 255), (51, 255, 0, 255))])),
    ([[(0, 0, 0, 0), (9, 1, 1, 0)]], [[(0, 0, 0, 0), (1, 1, 1, 0)]],
     (1, 8, [(1, 0, (9, 1, 1, 0), (1, 1, 1, 0))])),
])
def test_picture_differences_name_the_first_differing_pixels(got, want, found):
    assert images.differences(got, want, limit=3) == found


@pytest.mark.parametrize("got, want", [
    ([[1, 2]], [[1, 2], [3, 4]]),
    ([[1, 2], [3]], [[1, 2], [3, 4]]),
    ([[(1, 2, 3)]], [[(1, 2, 3, 255)]]),
    ([], [[1]]),
])
def test_pictures_of_other_sizes_or_kinds_do_not_compare(got, want):
    with pytest.raises(AssertionError):
        images.differences(got, want)


def test_a_difference_anywhere_in_a_window_is_found_and_named():
    want = Image.new("RGB", (800, 600), (255, 255, 255))
    for x, y in [(0, 0), (799, 0), (0, 599), (799, 599), (400, 300)]:
        got = want.copy()
        got.putpixel((x, y), (255, 254, 255))
        assert images.differences(got, want) == (1, 1, [(x, y, (255, 254, 255),
                                                          (255, 255, 255))])
        with pytest.raises(AssertionError, match=rf"1 pixels differ .*\({x}, {y}, "):
            images.assert_same(got, want, "window")
    images.assert_same(want.copy(), want)


@pytest.mark.parametrize("got, want, either, count", [
    ((77, 77, 77), (76, 76, 76), [HALF_GREY], 0),
    ((76, 76, 76), (77, 77, 77), [HALF_GREY], 0),
    ((255, 128, 0), (255, 127, 0), [HALF_GREY, ORANGE], 0),
    ((77, 77, 77), (76, 76, 76), [ORANGE, HALF_GREY], 0),
    ((76, 77, 76), (76, 76, 76), [HALF_GREY], 1),     # a colour outside the set
    ((78, 78, 78), (77, 77, 77), [HALF_GREY], 1),     # one side outside
    ((77, 77, 77), (76, 76, 76), [], 1),              # no set given
    ((255, 128, 0), (77, 77, 77), [HALF_GREY, ORANGE], 1),  # in two different sets
    ((255, 127, 0), (255, 127, 1), [ORANGE], 1),
])
def test_colours_of_one_set_count_as_equal_and_no_others(got, want, either, count):
    pictures = [Image.new("RGB", (3, 2), (10, 10, 10)) for _ in range(2)]
    pictures[0].putpixel((2, 1), got)
    pictures[1].putpixel((2, 1), want)
    found = images.differences(*pictures, either=either)
    assert found.count == count
    assert found.examples == ([(2, 1, got, want)] if count else [])


# --- Xvfb ---------------------------------------------------------------------------------

@pytest.fixture
def xvfb():
    require_tools("Xvfb")


def test_xvfb_that_fails_reports_what_it_printed(xvfb):
    with pytest.raises(RuntimeError) as raised:
        with Display(["-no-such-xvfb-option"]):
            pass
    assert "Unrecognized option: -no-such-xvfb-option" in str(raised.value)
    assert "no free display" not in str(raised.value)


def test_xvfb_tries_another_number_only_when_the_display_is_in_use(xvfb, monkeypatch):
    with Display() as taken:
        number = int(taken.name[1:])
        monkeypatch.setattr(Display, "DISPLAY_RANGE", (number, number + 1))
        monkeypatch.setattr(Display, "ATTEMPTS", 2)
        with pytest.raises(RuntimeError, match="Xvfb found no free display in 2 attempts"):
            with Display():
                pass
        assert taken.proc.poll() is None


# --- what must fail: waits that never see their condition ---------------------------------

def test_poll_reports_failure_at_its_deadline():
    calls = []
    value, done = poll(lambda: calls.append(1) or len(calls), lambda v: False, 0.05, 0.01)
    assert done is False
    assert value == len(calls) >= 2


def test_poll_reports_the_value_that_met_the_condition():
    calls = []
    assert poll(lambda: calls.append(1) or len(calls), lambda v: v == 3, 5, 0) == (3, True)


class FakeWindow:
    """A window of FakeX that never takes the focus and never changes its map state."""

    def __init__(self, map_state):
        self.map_state = map_state

    def set_input_focus(self, *args):
        pass

    def get_attributes(self):
        return types.SimpleNamespace(map_state=self.map_state)

    def map(self):
        pass

    def unmap(self):
        pass


class FakeX:
    """A python-xlib connection whose server ignores every request."""

    def __init__(self, map_state):
        self.window = FakeWindow(map_state)

    def create_resource_object(self, kind, window):
        return self.window

    def sync(self):
        pass

    def get_input_focus(self):
        return types.SimpleNamespace(focus=types.SimpleNamespace(id=1))


def fake_display(map_state=X.IsUnmapped):
    display = Display.__new__(Display)
    display._x = FakeX(map_state)
    display.windows = lambda title: []
    return display


def fake_program():
    prog = Program.__new__(Program)
    prog.name = "fake"
    prog.screenshot = lambda: "the same picture"
    return prog


def fake_counted(swaps=4):
    """A program without a terminal whose swap counter stays at `swaps`."""
    prog = fake_program()
    prog.use_pty, prog.swaps = False, types.SimpleNamespace(count=lambda: swaps)
    prog.key_down = prog.key_up = prog.focus = lambda *keys: None
    return prog


def fake_browser():
    browser = Browser.__new__(Browser)
    browser.frames = lambda: 3
    return browser


def fake_drain():
    drain = Drain.__new__(Drain)
    drain.prog = fake_program()
    drain.data = lambda: b"nothing new"
    return drain


@pytest.mark.parametrize("wait, error", [
    (lambda: fake_display().wait_window("MOLVEK", timeout=0.05), RuntimeError),
    (lambda: fake_display().focus(2, timeout=0.05), RuntimeError),
    (lambda: fake_display(X.IsUnmapped).map(2, timeout=0.05), RuntimeError),
    (lambda: fake_display(X.IsViewable).unmap(2, timeout=0.05), RuntimeError),
    (lambda: fake_program().screenshot_when(lambda shot: False, timeout=0.05), AssertionError),
    (lambda: fake_browser().wait_frames(4, timeout=0.05), RuntimeError),
    (lambda: fake_drain().wait_for(lambda data: b"Index" in data, timeout=0.05),
     AssertionError),
    (lambda: fake_counted().tap_each_drawn(None, "a", timeout=0.05), AssertionError),
    (lambda: fake_counted().focus_drawn(attempts=2, timeout=0.05), AssertionError),
], ids=["wait_window", "focus", "map", "unmap", "screenshot_when", "wait_frames", "wait_for",
        "tap_each_drawn", "focus_drawn"])
def test_a_wait_whose_condition_never_holds_fails(wait, error):
    with pytest.raises(error):
        wait()


class SteppedTime:
    """rktest.waiting's clock, stepped: it stands still but for the sleeps, each moving it on
    by the time slept."""

    def __init__(self):
        self.now = 0.0

    def monotonic(self):
        return self.now

    def sleep(self, seconds):
        self.now += seconds


# Frames that come one every `gap` seconds of the stepped clock until `last`, the wait (for
# how many, with which deadline) and what it gives: the frames it returns, or None where it
# fails, and then the frames its error names.
SLOW_FRAMES = [
    (1.0, 100, 100, 5, 100, None),   # 100 frames in 100 s, a second apart: a wait of 5 s holds
    (1.0, 100, 40, 5, 40, None),
    (0.02, 10, 10, 5, 10, None),
    (6.0, 100, 100, 5, None, 0),     # frames 6 s apart: the first gap ends a wait of 5 s
    (1.0, 50, 100, 5, None, 50),     # frames stop at 50: the wait ends 5 s later
]


@pytest.mark.parametrize("gap, last, count, timeout, returned, named", SLOW_FRAMES)
def test_a_wait_for_frames_fails_when_they_stop_not_when_they_are_slow(
        monkeypatch, gap, last, count, timeout, returned, named):
    clock = SteppedTime()
    monkeypatch.setattr("rktest.waiting.time", clock)
    browser = Browser.__new__(Browser)
    browser.frames = lambda: min(int(clock.now / gap + 1e-9), last)
    if returned is not None:
        assert browser.wait_frames(count, timeout=timeout) == returned
    else:
        with pytest.raises(RuntimeError, match=f"^{named} frames, not {count}: none came"):
            browser.wait_frames(count, timeout=timeout)


def test_frames_are_counted_by_swaps_or_by_a_marker_on_a_terminal_only():
    prog = fake_counted(swaps=7)
    assert prog.frames() == 7
    assert prog.wait_frames(7, timeout=0.05) and not prog.wait_frames(8, timeout=0.05)
    with pytest.raises(ValueError):  # output to a file comes many frames at once
        prog.frames(dumps.DUMP_START)
    prog.swaps = None
    with pytest.raises(ValueError):
        prog.frames()


def test_the_swap_file_reads_the_counter_s_record_and_preloads_it_first():
    swaps = SwapFile(library="/lib/swaps.so")
    try:
        assert swaps.count() == 0
        # As the counter writes it: count, first and latest swap, 64-bit little-endian.
        swaps.map[:24] = (3).to_bytes(8, "little") + (5).to_bytes(8, "little") + \
            (9).to_bytes(8, "little")
        assert swaps.record() == (3, 5, 9) and swaps.count() == 3
        env = swaps.env({"LD_PRELOAD": "/lib/faketime.so", "TZ": "UTC"})
        assert env == {"LD_PRELOAD": "/lib/swaps.so /lib/faketime.so", "TZ": "UTC",
                       "RASTERKIT_SWAP_FILE": swaps.path}
        assert swaps.env({})["LD_PRELOAD"] == "/lib/swaps.so"
    finally:
        swaps.close()
    assert not os.path.exists(swaps.path)


def test_the_frozen_second_is_new_year_2026_as_faketime_takes_it():
    assert faketime() == faketime(FROZEN) == "2026-01-01 00:00:00"
    assert faketime(FROZEN + 61) == "2026-01-01 00:01:01"


def test_reading_output_until_a_count_that_never_comes_fails():
    read_end, write_end = os.pipe()
    try:
        prog = fake_program()
        prog.master, prog.buffer = read_end, b""
        prog.proc = types.SimpleNamespace(poll=lambda: None)
        os.write(write_end, b"frame\nframe\n")
        assert prog.read_until_count(b"frame", 2, timeout=5)
        assert not prog.read_until_count(b"frame", 3, timeout=0.1)
        assert prog.buffer == b"frame\nframe\n"
    finally:
        os.close(read_end)
        os.close(write_end)


# --- what must fail: the parsers and readers fed wrong input -------------------------------

DUMP = dumps.molvek_dump(2, [42, 27, 68, 31, 18], "apple", "pap", 7, 3)


@pytest.mark.parametrize("text", [
    DUMP.replace(b"42 \n", b"", 1),                    # 29 board cells
    DUMP.replace(b"42 \n", b"42 \n0 \n", 1),           # 31 board cells
    DUMP.replace(b"Word: apple", b"Word: Apple"),
    DUMP.replace(b"Word: apple", b"Word: appl"),
    DUMP.replace(b"Input: pap", b"Input: papers"),
    DUMP.replace(b"Index: 3\n", b"Index: 3"),
    DUMP.replace(b"Word Line: 7", b"Word Line: x"),
    DUMP.replace(b"42 \n", b"42\n", 1),
    b"\x1b[2J" + DUMP,
    DUMP.replace(b"Index: 3\n", b""),                 # one line short: no index
    DUMP.replace(b"Row 2\n", b""),                    # one line short: no row
    DUMP + b"Index: 3\n",                             # one line long
    DUMP.replace(b"Word: apple\n", b"Word: apple\nWord: apple\n"),
], ids=["29 cells", "31 cells", "capital", "short word", "long input", "no last newline",
        "line not a number", "no blank after a cell", "screen reset inside", "no index line",
        "no row line", "index twice", "word twice"])
def test_a_malformed_molvek_dump_is_refused(text):
    assert dumps.MOLVEK_DUMP.fullmatch(DUMP)
    assert not dumps.MOLVEK_DUMP.fullmatch(text)


def test_molvek_dumps_leave_out_an_unfinished_last_dump():
    reset = dumps.RESET
    output = reset + DUMP + reset + DUMP[:-9] + reset + DUMP[:40]
    assert dumps.molvek_dumps(output) == [DUMP]
    assert dumps.molvek_dumps(DUMP) == []


ARRAY = b"ARRAY (5) = [1 1 1 1 1]"
LISTING = ([b"pipe[%d] = %d" % (i, 1000 + 300 * i) for i in range(32)]
           + [b"pipeSize[%d] = %d" % (i, 1 + i % 3) for i in range(32)])


@pytest.mark.parametrize("lines", [
    LISTING[:63],
    LISTING[:40] + [b"pipeSize[9] = 1"] + LISTING[41:],
    LISTING[:3] + [b"pipe[3] = -5"] + LISTING[4:],
    LISTING[:3] + [b"pipe[3] = 1900 "] + LISTING[4:],
    [b"ARRAY (5) = [1 1 1 1 1]"] + LISTING[1:],
    LISTING[32:] + LISTING[:32],
    # One line short where each part ends, the array lines coming on at once as they do.
    LISTING[:31] + LISTING[32:] + [ARRAY],
    LISTING[:63] + [ARRAY],
    # One line long: a 33rd position or size.
    LISTING[:32] + [b"pipe[32] = 10600"] + LISTING[32:],
    LISTING + [b"pipeSize[32] = 1"],
], ids=["63 lines", "size index out of order", "negative", "trailing blank", "array line",
        "sizes first", "31 positions", "31 sizes", "33 positions", "33 sizes"])
def test_a_wrong_zembrix_listing_is_refused(lines):
    assert dumps.zembrix_listing(LISTING)
    with pytest.raises(AssertionError):
        dumps.zembrix_listing(lines)


class FakeDriver:
    """A Selenium driver whose browser log returns one batch of entries per call."""

    def __init__(self, *batches):
        self.batches = list(batches)

    def get_log(self, kind):
        assert kind == "browser"
        return self.batches.pop(0) if self.batches else []


def entry(level, message):
    return {"level": level, "message": message, "source": "console-api"}


def test_console_errors_are_the_severe_entries_and_are_kept():
    browser = Browser.__new__(Browser)
    browser._log = []
    browser.driver = FakeDriver(
        [entry("INFO", "started"), entry("WARNING", "slow"), entry("DEBUG", "frame")],
        [entry("SEVERE", "shader did not compile"), entry("WARNING", "again")],
        [])
    assert browser.console_errors() == []
    errors = browser.console_errors()
    assert errors == [entry("SEVERE", "shader did not compile")]
    # Read again, the log brings nothing new: the error is still reported.
    assert browser.console_errors() == errors


@pytest.mark.parametrize("errors, reported", [
    (b"==1==ERROR: AddressSanitizer: heap-buffer-overflow on address", True),
    (b"==1==ERROR: LeakSanitizer: detected memory leaks", True),
    (b"frame.cpp:12:5: runtime error: signed integer overflow", True),
    (b"freeglut (molvek): fgInitGL2: fghGenBuffers is NULL\n", False),
    (b"", False),
])
def test_sanitizer_reports_are_told_from_other_errors(errors, reported):
    assert (sanitizer_report(errors) is not None) == reported


# --- large bytes: the first difference, at once -----------------------------------------------

@pytest.mark.parametrize("got, want, at", [
    (b"", b"", None),
    (b"abc", b"abc", None),
    (b"abc", b"abd", 2),
    (b"xbc", b"abc", 0),
    (b"ab", b"abc", 2),
    (b"abc", b"ab", 2),
    (bytes(5_000_000) + b"\x01", bytes(5_000_001), 5_000_000),
    (bytes(1_000_000) + b"\x01" + bytes(10), bytes(1_000_011), 1_000_000),
])
def test_first_difference_is_the_offset_of_the_first_unequal_byte(got, want, at):
    assert digests.first_difference(got, want) == at


def test_different_bytes_are_reported_by_length_digest_and_offset():
    want = bytes(range(256)) * 4096
    got = want[:300_000] + b"\xff" + want[300_001:]
    digests.assert_same_bytes(want, bytes(want))
    with pytest.raises(AssertionError) as raised:
        digests.assert_same_bytes(got, want, "package")
    message = str(raised.value)
    assert message.startswith("package differ at offset 300000: got 1048576 bytes, sha256 ")
    assert "[d8 d9 da db dc dd de df ff e1 e2 e3 e4 e5 e6 e7]" in message
    assert "[d8 d9 da db dc dd de df e0 e1 e2 e3 e4 e5 e6 e7]" in message
    with pytest.raises(AssertionError, match="at offset 3: got 3 bytes"):
        digests.assert_same_bytes(b"abc", b"abcd")


class PageScriptBrowser:
    """A browser as Site sees one that needs a script of its own in the pages (WebKit)."""

    def page_script(self):
        return "window.collected = [];"


SITE_PAGE = ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n</head>\n'
             '</html>\n')


@pytest.fixture
def site_dir(tmp_path):
    (tmp_path / "index.html").write_text(SITE_PAGE)
    (tmp_path / "help").mkdir()
    (tmp_path / "help" / "page.html").write_text(SITE_PAGE.replace("<head>", '<head lang="en">'))
    (tmp_path / "page.js").write_text("start();\n")
    (tmp_path / "bare.html").write_text("<!DOCTYPE html>\n<p>no head</p>\n")
    return tmp_path


def fetch(site, path):
    """(status, body) of the site's answer to path."""
    import urllib.error
    import urllib.request

    try:
        with urllib.request.urlopen(site.url(path)) as answer:
            return answer.status, answer.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, ""


TAG = '<script src="/__rktest-page.js"></script>'


@pytest.mark.parametrize("path, status, body", [
    ("index.html", 200, SITE_PAGE.replace("<head>", "<head>" + TAG)),
    ("", 200, SITE_PAGE.replace("<head>", "<head>" + TAG)),
    ("help/page.html", 200, SITE_PAGE.replace("<head>", '<head lang="en">' + TAG)),
    ("page.js", 200, "start();\n"),
    ("__rktest-page.js", 200, "window.collected = [];"),
    ("bare.html", 500, ""),
], ids=["page", "directory", "head with attributes", "other file", "page script", "no head"])
def test_a_site_puts_the_browser_s_script_first_into_each_page(site_dir, path, status, body):
    with Site(str(site_dir), PageScriptBrowser()) as site:
        assert fetch(site, path) == (status, body)


@pytest.mark.parametrize("path", ["index.html", "bare.html", "__rktest-page.js"])
def test_a_site_serves_chromium_the_files_as_they_are(site_dir, path):
    chromium = Browser.__new__(Browser)
    with Site(str(site_dir), chromium) as site, Site(str(site_dir)) as plain:
        on_disk = (site_dir / path).read_text() if (site_dir / path).exists() else ""
        want = (200, on_disk) if on_disk else (404, "")
        assert fetch(site, path) == fetch(plain, path) == want


def stub_unshare(tmp_path, monkeypatch, says, status):
    """Puts an unshare that writes `says` to its standard error and ends with `status`, and an
    emcmake, first on PATH."""
    stubs = tmp_path / "bin"
    stubs.mkdir()
    for name, body in [("unshare", f"echo '{says}' >&2\nexit {status}"), ("emcmake", "exit 0")]:
        (stubs / name).write_text(f"#!/bin/sh\n{body}\n")
        (stubs / name).chmod(0o755)
    monkeypatch.setenv("PATH", f"{stubs}:{os.environ['PATH']}")


# What unshare says where it cannot make a private mount namespace: in a plain chroot (its /
# no mount point), and as a user who is not root.
UNSHARE_REFUSALS = ["unshare: cannot change root filesystem propagation: Invalid argument",
                    "unshare: unshare failed: Operation not permitted"]


@pytest.mark.parametrize("says", UNSHARE_REFUSALS, ids=["chroot", "not root"])
@pytest.mark.parametrize("ci, outcome", [("true", pytest.fail.Exception),
                                         ("", pytest.skip.Exception)])
def test_hiding_the_repository_without_a_private_mount_namespace_says_what_it_needs(
        tmp_path, monkeypatch, says, ci, outcome):
    monkeypatch.setenv("CI", ci)
    stub_unshare(tmp_path, monkeypatch, says, 1)
    work = tmp_path / "work"
    with pytest.raises((pytest.fail.Exception, pytest.skip.Exception)) as raised:
        packages.without_the_repository(str(tmp_path / "usr"), str(work), ["true"])
    assert raised.type is outcome
    assert "needs root and / a mount point" in str(raised.value)
    assert str(raised.value).endswith(says + (" (CI=true: every tool must be installed)"
                                              if ci else ""))
    assert not work.exists(), "work was begun before the namespace was known to be there"


def test_a_mount_namespace_that_unshare_makes_is_no_problem(tmp_path, monkeypatch):
    stub_unshare(tmp_path, monkeypatch, "", 0)
    assert packages.private_mount_namespace() is None
