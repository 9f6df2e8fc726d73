"""Tables read back from the sources: generated C++ integer tables, the toolkit font's
description and the GL entry points.

    from rktest import tables
    tables.cpp_table("programs/korvamin/logo.cpp", "logo")     # [r, g, b, r, g, b, ...]
    tables.rgb_rows(values, 96)                        # rows of (r, g, b) tuples
    tables.font_glyphs()["A"]                          # seven rows of '#' and '.'
    tables.gl_ops()["Clear"]                           # op number of glClear in streams

Generated tables are always read from the C++ file the program is built from (never by
importing their generator); that each is what its generator writes now is
repository.test_generated's. A font is read from its description, the generator's source, so
that what the toolkit draws is checked against the font itself, not against the generated
tables. Paths are relative to the source tree unless absolute.
"""
import re

from rktest.programs import source_path

GL_ENTRY_POINTS = "rasterkit/gl_entry_points.h"
TOOLKIT_FONT = "tools/fonts/toolkit.txt"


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


def font_glyphs(path=TOOLKIT_FONT):
    """{character: its seven rows of seven cells, '#' lit and '.' blank, top row first} of a
    font description: for each glyph a line 'table-name character-code', then its rows; empty
    lines and lines starting with '# ' are comments."""
    lines = [line for line in _read(path).splitlines() if line and not line.startswith("# ")]
    assert len(lines) % 8 == 0, f"{path}: not a header and seven rows for each glyph"
    glyphs = {}
    for at in range(0, len(lines), 8):
        _, code = lines[at].split()
        rows = lines[at + 1:at + 8]
        assert all(len(row) == 7 and set(row) <= {"#", "."} for row in rows), (path, code)
        glyphs[chr(int(code))] = rows
    return glyphs


def gl_ops(path=GL_ENTRY_POINTS):
    """{op name: op number} of the GL entry point table: rows begin with `X(OpName,`, and a
    row's position counted from 0 is its op number."""
    names = re.findall(r"^\s*X\((\w+),", _read(path), re.M)
    assert names, f"no entry points in {path}"
    return {name: number for number, name in enumerate(names)}
