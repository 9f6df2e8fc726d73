"""The table of programs (programs.json) against the tree: every program folder has its row
and every row its folder and its own files, and each program's window (its title, size and
clear colour) is the row's, through the header the build writes from the row."""
import copy
import glob
import json
import os
import re
import shutil
import subprocess

import pytest

from rktest import packages
from rktest.programs import PROGRAMS, SOURCE_DIR, TABLE, read_table
from rktest.tools import require_module

SCHEMA = os.path.join(SOURCE_DIR, "programs.schema.json")


def validator():
    """A validator of the table's schema (programs.schema.json), itself checked first."""
    jsonschema = require_module("jsonschema", "python3-jsonschema")
    with open(SCHEMA) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def table():
    with open(TABLE) as f:
        return json.load(f)


def source(name, pattern):
    """The text of the program's sources matching the glob pattern, joined."""
    paths = sorted(glob.glob(os.path.join(SOURCE_DIR, "programs", name, pattern)))
    assert paths, (name, pattern)
    text = ""
    for path in paths:
        with open(path) as f:
            text += f.read()
    return text


def own_files(name):
    """The files every program has of its own in its folder, relative to the top of the tree."""
    return [f"programs/{name}/{file}" for file in (
        "CMakeLists.txt", "main.cpp", f"{name}.desktop", f"{name}.metainfo.xml", f"{name}.6")]


def test_table_names_its_schema_and_follows_it():
    rows = table()
    assert rows["$schema"] == os.path.relpath(SCHEMA, os.path.dirname(TABLE))
    errors = [f"{'/'.join(map(str, e.absolute_path))}: {e.message}"
              for e in validator().iter_errors(rows)]
    assert errors == []
    names = [row["name"] for row in rows["programs"]]
    assert len(set(names)) == len(names), names
    for row in rows["programs"]:
        data = row.get("data")
        assert data is None or os.path.isfile(os.path.join(SOURCE_DIR, "programs", row["name"], data))
        for source in row.get("touch", {}).get("layout", []) + row.get("icon", []):
            assert os.path.isfile(os.path.join(SOURCE_DIR, source)), (row["name"], source)
    assert list(read_table()) == names


def molvek_row():
    return copy.deepcopy(table()["programs"][0])


# Rows the schema must refuse, each with one fault a hand edit of the table can make.
BAD_ROWS = [
    ("a field left out", lambda row: row.pop("title")),
    ("a misspelt field", lambda row: row.update(summmary=row["summary"])),
    ("a window size of one number", lambda row: row.update(size=[400])),
    ("a size given as text", lambda row: row.update(size=["400", "600"])),
    ("a clear colour above 1", lambda row: row.update(clear=[0.8, 0.8, 255])),
    ("a summary without its full stop", lambda row: row.update(summary="Guess a word")),
    ("a summary of two lines", lambda row: row.update(summary="Guess.\nA word.")),
    ("play as one string", lambda row: row.update(play="Type a guess.")),
    ("markup in a text", lambda row: row.update(play=["Type a <b>guess</b>."])),
    ("a category outside the menu's main ones", lambda row: row.update(category="Games")),
    ("a name with a capital", lambda row: row.update(name="Molvek")),
    ("a touch of no known kind", lambda row: row.update(touch={"kind": "swipe"})),
    ("a keyboard touch without its layout", lambda row: row.update(touch={"kind": "keyboard"})),
    ("a held key of two letters", lambda row: row.update(touch={"kind": "hold", "key": "zz"})),
    ("a held key with a layout", lambda row: row.update(
        touch={"kind": "hold", "key": "z", "layout": ["programs/molvek/keyboard_layout.cpp"]})),
    ("icon sources of no C++ file", lambda row: row.update(icon=["programs/molvek/icon.h"])),
    ("icon sources without the icon's edge", lambda row: row.pop("icon_size")),
    ("an icon's edge without its sources", lambda row: row.pop("icon")),
    ("a window position, which the toolkit sets", lambda row: row.update(position=[0, 0])),
]


@pytest.mark.parametrize("fault", [fault for fault, _ in BAD_ROWS])
def test_schema_refuses_a_faulty_row(fault):
    row = molvek_row()
    dict(BAD_ROWS)[fault](row)
    assert not validator().is_valid({"$schema": "programs.schema.json", "programs": [row]})
    assert validator().is_valid({"$schema": "programs.schema.json", "programs": [molvek_row()]})


def test_every_program_folder_has_a_row_and_every_row_its_files():
    folders = sorted(os.path.basename(os.path.dirname(path))
                     for path in glob.glob(os.path.join(SOURCE_DIR, "programs", "*", "main.cpp")))
    assert folders == sorted(PROGRAMS)
    missing = [path for name in PROGRAMS for path in own_files(name)
               if not os.path.isfile(os.path.join(SOURCE_DIR, path))]
    assert missing == []
    # A screenshot is shown with its text alternative.
    unnamed = [name for name, program in PROGRAMS.items() if "screenshot_alt" not in program.row
               and os.path.isfile(os.path.join(SOURCE_DIR, "docs", name + ".png"))]
    assert unnamed == []


# What the window header of a program declares (cmake/programs.cmake writes it from the row).
WINDOW_NAMES = ["windowTitle", "windowWidth", "windowHeight", "clearRed", "clearGreen", "clearBlue"]


@pytest.mark.parametrize("name", PROGRAMS)
def test_sources_take_the_window_from_the_header(name):
    # What can still differ from the row: a program that opens its window or sets its view with
    # values of its own, or declares one of the header's names itself.
    opened = re.search(rf"openWindow\(&argc, argv, {name}::windowTitle, {name}::windowWidth,"
                       rf"\s+{name}::windowHeight, {name}::{name}WindowIcon\)",
                       source(name, "main.cpp"))
    assert opened, "main.cpp opens no window of the header's title and size with its icon"
    assert re.search(r"setupView\(clearRed, clearGreen, clearBlue, windowWidth, windowHeight\)",
                     source(name, "*.cpp")), "no init sets the header's clear colour and size"
    declared = re.findall(rf"\b({'|'.join(WINDOW_NAMES)})(\[\])? =", source(name, "*.[ch]*"))
    assert declared == []


# Rows with what the table's own rows do not have: whole numbers as colour components, and a
# title with quotes, a backslash, a semicolon and a letter outside ASCII.
ODD_ROWS = [
    {"name": "oddone", "title": 'say "hi" \\ there; caf\u00e9', "size": [1, 4096],
     "clear": [1, 0, 0.1]},
    {"name": "oddtwo", "title": "\\", "size": [640, 480], "clear": [0.25, 1e-5, 0.999]},
]


def window_checks(row):
    """C++ assertions that the window header of row holds its title, size and clear colour."""
    name, (width, height) = row["name"], row["size"]
    # A JSON string is a C++ string literal too, for these characters.
    title = json.dumps(row["title"], ensure_ascii=False)
    red, green, blue = (f"{float(c)!r}f" for c in row["clear"])
    return f"""#include "programs/{name}/window.h"
static_assert(std::string_view({name}::windowTitle) == {title});
static_assert({name}::windowWidth == {width} && {name}::windowHeight == {height});
static_assert(std::is_same_v<decltype({name}::windowWidth), const int>);
static_assert(std::is_same_v<decltype({name}::clearRed), const float>);
static_assert({name}::clearRed == {red} && {name}::clearGreen == {green});
static_assert({name}::clearBlue == {blue});
"""


def test_window_header_holds_the_row(tmp_path):
    # The header writer of cmake/programs.cmake in a project of its own, over the table's rows
    # and the odd ones; the assertions are compiled against what it wrote.
    with open(TABLE) as f:
        rows = json.load(f)["programs"] + ODD_ROWS
    os.mkdir(tmp_path / "cmake")
    shutil.copy(os.path.join(SOURCE_DIR, "cmake", "programs.cmake"), tmp_path / "cmake")
    # programs.cmake includes the page functions, where the icon makers' host tools are made.
    shutil.copytree(os.path.join(SOURCE_DIR, "rasterkit", "cmake"), tmp_path / "rasterkit" / "cmake")
    (tmp_path / "programs.json").write_text(json.dumps({"programs": rows}, ensure_ascii=False),
                                            encoding="utf-8")
    (tmp_path / "check.cpp").write_text(
        "#include <string_view>\n#include <type_traits>\n"
        + "".join(window_checks(row) for row in rows), encoding="utf-8")
    (tmp_path / "CMakeLists.txt").write_text("\n".join([
        "cmake_minimum_required(VERSION 3.25)",
        "project(window_headers LANGUAGES CXX)",
        "include(cmake/programs.cmake)",
        "add_library(check OBJECT check.cpp)",
        "target_compile_features(check PRIVATE cxx_std_17)",
        "foreach(name IN LISTS RASTERKIT_PROGRAMS)",
        "    rasterkit_program_window(${name} check)",
        "endforeach()",
    ]) + "\n")
    try:
        packages.build_cmake_project(str(tmp_path), str(tmp_path / "build"))
    except subprocess.CalledProcessError as error:
        output = (error.stdout + error.stderr).decode(errors="replace")
        pytest.fail(f"the headers do not hold their rows:\n{output[-3000:]}", pytrace=False)


@pytest.mark.parametrize("name", PROGRAMS)
def test_menu_entry_and_metainfo_name_the_program(name):
    app = packages.app_id(name)
    with open(os.path.join(SOURCE_DIR, "programs", name, name + ".desktop")) as f:
        entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
    assert entry["TryExec"] == name and entry["Icon"] == app
    with open(os.path.join(SOURCE_DIR, "programs", name, name + ".metainfo.xml")) as f:
        metainfo = f.read()
    assert f"<id>{app}</id>" in metainfo and f"<binary>{name}</binary>" in metainfo
