"""The table of programs (programs.json) against the tree: every program folder has its row
and every row its folder and its own files, and the facts the programs' sources hold
themselves (the window's title and size, the clear colour) are the row's."""
import copy
import glob
import json
import os
import re

import pytest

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
    """The files every program has of its own, relative to the top of the tree."""
    app = "org.example.rasterkit." + name
    return [f"programs/{name}/CMakeLists.txt", f"programs/{name}/main.cpp",
            f"packaging/desktop/{app}.desktop", f"packaging/metainfo/{app}.metainfo.xml",
            f"packaging/man/{name}.6", f"site/help/{name}.html", f"docs/{name}.png"]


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
        for layout in row.get("touch", {}).get("layout", []):
            assert os.path.isfile(os.path.join(SOURCE_DIR, layout)), (row["name"], layout)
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
        touch={"kind": "hold", "key": "z", "layout": ["tools/gen_keyboard.cpp"]})),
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


@pytest.mark.parametrize("name", PROGRAMS)
def test_sources_open_the_window_of_the_row(name):
    row = PROGRAMS[name]
    opened = re.search(rf'openWindow\(&argc, argv, "([^"]*)",\s+{name}::windowWidth,'
                       rf'\s+{name}::windowHeight,\s+{name}::{name}WindowIcon\)',
                       source(name, "main.cpp"))
    assert opened, "main.cpp opens no window of windowWidth x windowHeight with its icon"
    assert opened.group(1) == row.title
    headers = source(name, "*.h")
    size = tuple(int(re.search(rf"constexpr int {constant} = (\d+);", headers).group(1))
                 for constant in ("windowWidth", "windowHeight"))
    assert size == row.size
    clear = re.search(r"setupView\(([\d.]+)f, ([\d.]+)f, ([\d.]+)f,", source(name, "*.cpp"))
    assert tuple(float(c) for c in clear.groups()) == row.clear


@pytest.mark.parametrize("name", PROGRAMS)
def test_menu_entry_and_metainfo_name_the_program(name):
    app = "org.example.rasterkit." + name
    with open(os.path.join(SOURCE_DIR, "packaging", "desktop", app + ".desktop")) as f:
        entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
    assert entry["TryExec"] == name and entry["Icon"] == app
    assert entry["Terminal"] == str(PROGRAMS[name].terminal).lower()
    assert entry["Categories"].split(";")[0] == PROGRAMS[name].category
    with open(os.path.join(SOURCE_DIR, "packaging", "metainfo", app + ".metainfo.xml")) as f:
        metainfo = f.read()
    assert f"<id>{app}</id>" in metainfo and f"<binary>{name}</binary>" in metainfo
