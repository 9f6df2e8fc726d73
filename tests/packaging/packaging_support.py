"""Helpers of the packaging tests: where things are, a PNG reader, the programs' own tables and
the installed layout both the install and the package tests expect."""
import os
import re
import struct
import subprocess
import zlib

SOURCE_DIR = os.environ.get("RASTERKIT_SOURCE_DIR",
                            os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD_DIR = os.environ.get("RASTERKIT_BUILD_DIR", os.path.join(SOURCE_DIR, "build"))
VERSION = os.environ.get("RASTERKIT_VERSION", "")
CMAKE = os.environ.get("RASTERKIT_CMAKE", "cmake")
CPACK = os.environ.get("RASTERKIT_CPACK", "cpack")
COMMAND_TIMEOUT = 600

# Every file of an installed tree, relative to the prefix, and whether it is executable.
INSTALLED_FILES = {
    "bin/molvek": True,
    "bin/zembrix": True,
    "bin/korvamin": True,
    "libexec/molvek/molvek": True,
    "share/molvek/wordlist.txt": False,
    "share/applications/molvek.desktop": False,
    "share/applications/zembrix.desktop": False,
    "share/applications/korvamin.desktop": False,
    "share/icons/hicolor/64x64/apps/molvek.png": False,
    "share/icons/hicolor/64x64/apps/zembrix.png": False,
    "share/icons/hicolor/96x96/apps/korvamin.png": False,
    "share/man/man6/molvek.6.gz": False,
    "share/man/man6/zembrix.6.gz": False,
    "share/man/man6/korvamin.6.gz": False,
    "share/doc/rasterkit-games/wordlist.README": False,
}

# The programs, their window titles, icon sizes and whether their menu entry opens a terminal.
PROGRAMS = (
    ("molvek", "MOLVEK", 64, True),
    ("zembrix", "zembrix", 64, True),
    ("korvamin", "KORVAMIN", 96, False),
)


def run(*args, **kwargs):
    kwargs.setdefault("timeout", COMMAND_TIMEOUT)
    return subprocess.run(list(args), check=True, capture_output=True, **kwargs)


def files_under(root):
    """Every file and symbolic link below root, as paths relative to it."""
    found = set()
    for directory, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), root))
    return found


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG without filters other
    than none; checks the signature, every chunk CRC and (through zlib) the Adler-32."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG signature"
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind!r}"
        chunks.append((kind, body))
        pos += 12 + length
    assert chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND", "chunk order"
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = width * channels
    assert len(raw) == height * (stride + 1), "image data of the wrong size"
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        assert line[0] == 0, "filtered scanline"
        pixels = [tuple(line[1 + x * channels:1 + (x + 1) * channels]) for x in range(width)]
        rows.append([p if channels == 4 else p + (255,) for p in pixels])
    return width, height, rows


def table(source, name):
    """The integers of the C++ table `name` in a source file of the repository."""
    with open(os.path.join(SOURCE_DIR, source)) as f:
        text = re.sub(r"//[^\n]*", "", f.read())
    match = re.search(r"\b" + re.escape(name) + r"\[[^\]]*\]\s*=\s*\{([^}]*)\}", text)
    assert match, f"no table {name} in {source}"
    return [int(v) for v in match.group(1).replace(",", " ").split()]


def image_rows(values, size):
    """Rows of opaque RGBA tuples of a size x size integer RGB image."""
    return [[tuple(values[(y * size + x) * 3:(y * size + x) * 3 + 3]) + (255,)
             for x in range(size)] for y in range(size)]


def molvek_icon_rows():
    """The molvek icon as it should be: a placed-green tile inset by one transparent pixel with
    the letter-font M centred on it in 8-pixel cells of near-black."""
    glyph = table("molvek/letter_font.cpp", "m")
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            if not (1 <= x < 63 and 1 <= y < 63):
                row.append((0, 0, 0, 0))
                continue
            cx, cy = (x - 4) // 8, (y - 4) // 8
            lit = 0 <= cx < 7 and 0 <= cy < 7 and 4 <= x and 4 <= y and glyph[cy * 7 + cx] == 1
            row.append((1, 1, 1, 255) if lit else (51, 255, 0, 255))
        rows.append(row)
    return rows


def expected_icon_rows(program):
    if program == "molvek":
        return molvek_icon_rows()
    if program == "zembrix":
        return image_rows(table("zembrix/player_texture.cpp", "playerTexture"), 64)
    return image_rows(table("korvamin/logo.cpp", "logo"), 96)


def desktop_entry(path):
    """The keys of the [Desktop Entry] group of a desktop file."""
    keys, group = {}, None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                keys[key] = value
    return keys
