"""The parts of rktest that decide a test's outcome without a program: tool requirements,
the dump and listing parsers, and the tables read back from the sources."""
import pytest

from rktest import dumps, tables
from rktest.tools import missing_tools, require_tools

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
    xs, sizes = dumps.zembrix_listing(lines)
    assert xs[:2] == [1000, 1300] and xs[31] == 10300
    assert sizes[:4] == [1, 2, 3, 1]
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
    ([[1, 2], [3, 4]], [[1, 2], [3, 4]], []),
    ([[1, 2], [3, 4]], [[1, 2], [3, 5]], [(1, 1, 4, 5)]),
    ([[9, 9], [9, 9]], [[0, 0], [0, 0]], [(0, 0, 9, 0), (1, 0, 9, 0), (0, 1, 9, 0)]),
    ([[1, 2]], [[1, 2], [3, 4]], [("size", [1, 2], [2, 2, 2])]),
    ([[1, 2], [3]], [[1, 2], [3, 4]], [("size", [2, 2, 1], [2, 2, 2])]),
])
def test_pixel_differences_name_the_first_differing_pixels(got, want, found):
    assert tables.pixel_differences(got, want, limit=3) == found


GREYS = {(76, 76, 76), (77, 77, 77)}
ORANGES = {(255, 127, 0), (255, 128, 0)}


@pytest.mark.parametrize("got, want, either, count", [
    ((76, 76, 76), (77, 77, 77), [], 1),  # neighbours differ unless a set names them
    ((76, 76, 76), (77, 77, 77), [GREYS], 0),
    ((77, 77, 77), (77, 77, 77), [], 0),
    ((76, 76, 76), (0, 0, 0), [GREYS], 1),  # one side in a set is not enough
    ((0, 0, 0), (77, 77, 77), [GREYS], 1),
    ((255, 128, 0), (77, 77, 77), [GREYS, ORANGES], 1),  # nor one side in each of two
])
def test_differences_take_colours_as_equal_only_within_one_named_set(got, want, either, count):
    from PIL import Image

    from rktest.browser import differences

    pictures = [Image.new("RGB", (3, 2), (9, 9, 9)) for _ in range(2)]
    for picture, colour in zip(pictures, [got, want]):
        picture.putpixel((2, 1), colour)
    found = differences(*pictures, either=either)
    assert found[0] == count
    assert found[2] == ([(2, 1, got, want)] if count else [])
