#!/usr/bin/env python3
"""Writes where molvek draws each key of its on-screen keyboard, as a script for its web page.

The layout is read from the game's own sources, so that the page's taps follow the drawing
wherever it changes: the keyboard rows and their letters from molvek/maps.cpp (tile codes, 1
is a), the rows' column counts from molvek/maps.h, and from molvek/frame.cpp which map display()
draws at which top and with which tile edge (the `mapScale = NAME;` in force at each
`drawMap(kbMapN, ...)`). A row's tiles are mapScale pixels square from x = 0, so the key in
column c of a row at top t covers x from c * mapScale to (c + 1) * mapScale and y from t to
t + mapScale, in window pixels.

usage: gen_keyboard.py SOURCE_DIR OUT.js
"""
import json
import os
import re
import sys

HEADER = """\
// molvek's on-screen keyboard as the game draws it, in window pixels: each row's top edge and
// its letters from the left, on tiles of `tile` pixels from x = 0.
// Written by tools/gen_keyboard.py from molvek/maps.h, molvek/maps.cpp and molvek/frame.cpp.
"""


def read(source_dir, path):
    with open(os.path.join(source_dir, path), encoding="ascii") as f:
        return re.sub(r"//[^\n]*", "", f.read())


def constants(text):
    """{name: value} of the `constexpr int NAME = VALUE;` lines of a source."""
    return {name: int(value)
            for name, value in re.findall(r"constexpr\s+int\s+(\w+)\s*=\s*(-?\d+)\s*;", text)}


def value(name, known):
    """A literal or a named constant."""
    return int(name) if re.fullmatch(r"-?\d+", name) else known[name]


def keyboard(source_dir):
    maps_h, maps_cpp = read(source_dir, "molvek/maps.h"), read(source_dir, "molvek/maps.cpp")
    frame = read(source_dir, "molvek/frame.cpp")
    known = {**constants(maps_h), **constants(frame)}
    tables = {name: [int(v) for v in body.replace(",", " ").split()]
              for name, body in re.findall(r"\b(kbMap\d)\[\w+\]\s*=\s*\{([^}]*)\}", maps_cpp)}
    display = frame[frame.index("void display()"):]
    rows, tile = [], None
    for match in re.finditer(r"mapScale\s*=\s*(\w+)\s*;|drawMap\((kbMap\d),\s*(\w+),\s*(\w+),"
                             r"\s*(\w+)\)", display):
        if match.group(1):
            scale = value(match.group(1), known)
            continue
        name, columns, count, top = match.group(2, 3, 4, 5)
        if tile is None:
            tile = scale
        if scale != tile or value(count, known) != 1:
            raise SystemExit("gen_keyboard: the keyboard rows are not one row of equal tiles")
        codes = tables[name][:value(columns, known)]
        if not all(1 <= code <= 26 for code in codes):
            raise SystemExit(f"gen_keyboard: {name} holds a code that is no letter: {codes}")
        rows.append({"top": value(top, known),
                     "letters": "".join(chr(ord("a") + code - 1) for code in codes)})
    letters = "".join(row["letters"] for row in rows)
    if sorted(letters) != [chr(c) for c in range(ord("a"), ord("z") + 1)]:
        raise SystemExit(f"gen_keyboard: the keyboard does not hold each letter once: {letters}")
    return {"tile": tile, "rows": rows}


def main(argv):
    if len(argv) != 2:
        print(__doc__.rsplit("usage: ", 1)[1], file=sys.stderr)
        return 2
    layout = json.dumps(keyboard(argv[0]), indent=2)
    with open(argv[1], "w", encoding="ascii") as out:
        out.write(HEADER + "var rasterkitMolvekKeyboard = " + layout + ";\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
