"""Every generated file is what its generator writes now: each row of GENERATED runs a generator
into a scratch file, as docs/development.md ("Regenerating the tables") runs it into the tree,
and compares the two byte for byte; a file that differs fails with the command that regenerates
it. The texts that tools/program_texts.py writes from programs.json are checked by the tool
itself (--check). A keyboard layout of the site is built the way the site builds it and
compared with the built site's (those rows run once the site is built: web.test_generated_site).
"""
import collections
import os
import shlex
import subprocess
import sys

import pytest

from rktest.browser import WEB_DIR
from rktest.packages import gen_icon
from rktest.programs import PROGRAMS, SOURCE_DIR, TIMEOUT

PYTHON = sys.executable
CXX = os.environ.get("RASTERKIT_CXX", "c++")

# path: the file compared (relative to the source tree, or in the built site), None where the
# tool compares itself; commands: what writes it, with {out} for the scratch file and {tmp} for
# a scratch directory, run from the top of the tree; regenerate: what to run instead, where it
# is not the first command with path for {out}; skip: why the row cannot run in the tests.
Row = collections.namedtuple("Row", "path commands regenerate skip", defaults=(None, None))


def font(source, out, header, namespace, index):
    return Row(out, [[PYTHON, "tools/gen_font.py", source, "{out}", "--include", header,
                      "--namespace", namespace, "--index", index]])


def keyboard(program):
    """The keyboard layout of `program`'s page, from the layout sources of its row."""
    layout = program.row["touch"]["layout"]
    return Row(os.path.join(WEB_DIR, f"{program.name}-keyboard.js"), [
        [CXX, "-std=c++17", "-Wall", "-Wextra", "-Werror", "-I.", *layout, "-o", "{tmp}/layout"],
        ["{tmp}/layout", "{out}"]],
        regenerate="bash scripts/web.sh --build")


GENERATED = [
    font("tools/fonts/toolkit.txt", "rasterkit/font_tables.cpp", "rasterkit/font.h",
         "rasterkit", "font"),
    font("tools/fonts/letters.txt", "programs/molvek/letter_font.cpp",
         "programs/molvek/letter_font.h", "molvek::letterFont", "letter"),
    Row("programs/korvamin/logo.cpp", [[PYTHON, "tools/gen_logo.py", "{out}"]]),
    Row("programs/zembrix/player_texture.cpp", [[PYTHON, "tools/gen_sprite.py", "{out}"]]),
    *(Row(f"programs/{name}/window_icon.cpp", [[gen_icon(name), name, "--window-icon", "{out}"]])
      for name in PROGRAMS),
    Row("programs/molvek/wordlist.txt", [[PYTHON, "tools/gen_wordlist.py", "{out}"]],
        skip="tools/gen_wordlist.py reads the word lists of Debian's wamerican-huge and "
             "wamerican-insane, which the tests do not install"),
    Row(None, [[PYTHON, "tools/program_texts.py", "--check"]],
        regenerate="python3 tools/program_texts.py"),
    *(keyboard(program) for program in PROGRAMS.values()
      if program.row.get("touch", {}).get("kind") == "keyboard"),
]


def row_id(row):
    return os.path.basename(row.path) if row.path and row.path.startswith(WEB_DIR) else (
        row.path or "program texts")


def shown(command, path):
    """The command as one types it from the top of the tree, writing `path`."""
    words = ["python3" if word == PYTHON else os.path.relpath(word, SOURCE_DIR)
             if os.path.isabs(word) else word for word in command]
    return shlex.join(word.replace("{out}", path) for word in words)


def first_difference(written, committed):
    """The line (counted from 1) on which two texts first differ."""
    at = next((i for i, (a, b) in enumerate(zip(written, committed)) if a != b),
              min(len(written), len(committed)))
    return written[:at].count(b"\n") + 1


@pytest.mark.parametrize("row", GENERATED, ids=row_id)
def test_generated_file_is_what_its_generator_writes(tmp_path, row):
    if row.skip:
        pytest.skip(row.skip)
    regenerate = row.regenerate or shown(row.commands[0], row.path)
    out = tmp_path / "generated"
    for command in row.commands:
        assert not os.path.basename(command[0]).startswith("gen_icon_") or os.path.exists(
            command[0]), f"{command[0]} is not built: cmake --build --preset dev"
        done = subprocess.run([word.format(out=out, tmp=tmp_path) for word in command],
                              cwd=SOURCE_DIR, capture_output=True, text=True, timeout=TIMEOUT)
        if row.path is None:
            assert done.returncode == 0, (
                f"the texts differ from programs.json:\n{done.stdout}run {regenerate}")
        assert done.returncode == 0, f"{shlex.join(command)} failed:\n{done.stderr}"
    if row.path is None:
        return
    path = os.path.join(SOURCE_DIR, row.path)
    assert os.path.exists(path), f"no {path}: {regenerate}"
    with open(path, "rb") as f:
        committed = f.read()
    written = out.read_bytes()
    assert written == committed, (
        f"{row.path} differs from what its generator writes now, from line "
        f"{first_difference(written, committed)} on: regenerate it with {regenerate}")
