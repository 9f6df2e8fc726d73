"""Tables read back from the sources: generated C++ integer tables and the GL entry points.

    from rktest import tables
    tables.cpp_table("korvamin/logo.cpp", "logo")     # [r, g, b, r, g, b, ...]
    tables.rgb_rows(values, 96)                        # rows of (r, g, b) tuples
    tables.gl_ops()["Clear"]                           # op number of glClear in streams
    tables.pixel_differences(rows, expected_rows)      # [] when two pictures are the same

Generated tables are always read from the C++ file the program is built from (never by
importing their generator): a test of a generator runs it into a scratch file and reads
that the same way. Paths are relative to the source tree unless absolute.
"""
import re

from rktest.programs import source_path

GL_ENTRY_POINTS = "rasterkit/gl_entry_points.h"


def _read(path):
    with open(source_path(path), encoding="ascii") as f:
        return f.read()


def cpp_table(path, name):
    """The integers of the C++ array `name` (`name[...] = { ... }`) in a source file."""
    text = re.sub(r"//[^\n]*", "", _read(path))
    match = re.search(r"\b" + re.escape(name) + r"\[[^\]]*\]\s*=\s*\{([^}]*)\}", text)
    assert match, f"no table {name} in {path}"
    return [int(v) for v in match.group(1).replace(",", " ").split()]


def rgb_rows(values, width):
    """Rows of (r, g, b) tuples of an image of `width` columns stored as r, g, b integers."""
    pixels = [tuple(values[i:i + 3]) for i in range(0, len(values), 3)]
    return [pixels[i:i + width] for i in range(0, len(pixels), width)]


def gl_ops(path=GL_ENTRY_POINTS):
    """{op name: op number} of the GL entry point table: rows begin with `X(OpName,`, and a
    row's position counted from 0 is its op number."""
    names = re.findall(r"^\s*X\((\w+),", _read(path), re.M)
    assert names, f"no entry points in {path}"
    return {name: number for number, name in enumerate(names)}


def pixel_differences(got, want, limit=5):
    """Up to `limit` (x, y, got, want) where two pictures given as rows of pixels differ, and
    ("size", ...) when their sizes do: cheap to report where a comparison of the whole rows
    would make pytest diff thousands of pixels."""
    sizes = [len(got)] + [len(row) for row in got], [len(want)] + [len(row) for row in want]
    if sizes[0] != sizes[1]:
        return [("size", sizes[0], sizes[1])]
    found = []
    for y, (got_row, want_row) in enumerate(zip(got, want)):
        for x, (a, b) in enumerate(zip(got_row, want_row)):
            if a != b:
                found.append((x, y, a, b))
                if len(found) == limit:
                    return found
    return found
