"""The table of programs (programs.json) against the tree: every program folder has its row
and every row its folder and its own files, and the facts the programs' sources hold
themselves (the window's title and size, the clear colour) are the row's."""
import glob
import json
import os
import re

import pytest

from rktest.programs import PROGRAMS, SOURCE_DIR, TABLE, read_table

FIELDS = {"name": str, "title": str, "size": list, "position": list, "clear": list,
          "continuous": bool, "icon_size": int, "terminal": bool, "category": str,
          "summary": str, "play": str, "screenshot_alt": str, "web_label": str}


def source(name, pattern):
    """The text of the program's sources matching the glob pattern, joined."""
    paths = sorted(glob.glob(os.path.join(SOURCE_DIR, name, pattern)))
    assert paths, (name, pattern)
    text = ""
    for path in paths:
        with open(path) as f:
            text += f.read()
    return text


def own_files(name):
    """The files every program has of its own, relative to the top of the tree."""
    app = "org.example.rasterkit." + name
    return [f"{name}/CMakeLists.txt", f"{name}/main.cpp",
            f"packaging/desktop/{app}.desktop", f"packaging/metainfo/{app}.metainfo.xml",
            f"packaging/man/{name}.6", f"web/site/help/{name}.html", f"docs/{name}.png"]


def test_rows_have_every_field_and_one_name_each():
    with open(TABLE) as f:
        rows = json.load(f)["programs"]
    names = [row["name"] for row in rows]
    assert len(set(names)) == len(names), names
    for row in rows:
        for field, kind in FIELDS.items():
            assert isinstance(row.get(field), kind), (row.get("name"), field)
        assert len(row["size"]) == len(row["position"]) == 2, row["name"]
        assert len(row["clear"]) == 3, row["name"]
        data = row.get("data")
        assert data is None or os.path.isfile(os.path.join(SOURCE_DIR, row["name"], data))
    assert list(read_table()) == names


def test_every_program_folder_has_a_row_and_every_row_its_files():
    folders = sorted(os.path.basename(os.path.dirname(path))
                     for path in glob.glob(os.path.join(SOURCE_DIR, "*", "main.cpp")))
    assert folders == sorted(PROGRAMS)
    missing = [path for name in PROGRAMS for path in own_files(name)
               if not os.path.isfile(os.path.join(SOURCE_DIR, path))]
    assert missing == []


@pytest.mark.parametrize("name", PROGRAMS)
def test_sources_open_the_window_of_the_row(name):
    row = PROGRAMS[name]
    opened = re.search(r'openWindow\(&argc, argv, "([^"]*)", windowWidth, windowHeight\)',
                       source(name, "main.cpp"))
    assert opened, "main.cpp opens no window of windowWidth x windowHeight"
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
