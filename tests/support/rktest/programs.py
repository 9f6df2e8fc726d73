"""The programs, from the table of programs.json, and where their binaries and the sources are.

    from rktest import programs
    info = programs.PROGRAMS["molvek"]     # info.title == "MOLVEK", info.size == (400, 600)
    path = programs.program_path("zembrix")
    programs.copy_sources(destination)       # the tree, as a checkout has it, elsewhere

PROGRAMS keeps the table's order. Binaries are found in RASTERKIT_BIN_DIR (set by CTest) as
<dir>/<name>/<name>. TIMEOUT (RASTERKIT_E2E_TIMEOUT, default 30 s) bounds every wait of the
harness unless told otherwise.
"""
import collections
import importlib.util
import json
import os
import shutil

SOURCE_DIR = os.environ.get(
    "RASTERKIT_SOURCE_DIR",
    os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..")))
BIN_DIR = os.path.abspath(
    os.environ.get("RASTERKIT_BIN_DIR", os.path.join(SOURCE_DIR, "build")))
TIMEOUT = float(os.environ.get("RASTERKIT_E2E_TIMEOUT", "30"))
TABLE = os.path.join(SOURCE_DIR, "programs.json")

Program = collections.namedtuple("Program", [
    "name",        # the command and the binary's name
    "title",       # the window's title
    "size",        # (width, height) of the window
    "clear",       # the clear colour as GL floats (red, green, blue)
    "continuous",  # whether it draws frame after frame by itself (else only on key events)
    "icon_size",   # the edge in pixels of its icon as its icon sources draw it (the plain
                   # default icon's, 64, for a row without icon sources)
    "data",        # the file it reads from its working directory, or None
    "row",         # the whole row of the table, with the browser pages' fields
])


def read_table(path=TABLE):
    """The rows of the table at `path` as Program tuples, by name, in the table's order."""
    with open(path) as f:
        rows = json.load(f)["programs"]
    return {row["name"]: Program(
        row["name"], row["title"], tuple(row["size"]), tuple(row["clear"]), row["continuous"],
        row.get("icon_size", 64), row.get("data"), row) for row in rows}


PROGRAMS = read_table()


def program_path(name, bin_dir=None):
    """The built binary of the program `name`."""
    return os.path.join(bin_dir or BIN_DIR, name, name)


def source_path(*parts):
    """A path in the source tree."""
    return os.path.join(SOURCE_DIR, *parts)


def source_module(*parts):
    """The Python file at a path in the source tree (a tool or script of no package), loaded
    as a module named after the file."""
    path = source_path(*parts)
    spec = importlib.util.spec_from_file_location(
        os.path.splitext(os.path.basename(path))[0], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def copy_sources(destination):
    """Copies the source tree to destination as a checkout holds it: without .git, the build
    trees at its top (build*) and the npm tools' installed modules (node_modules)."""
    shutil.copytree(SOURCE_DIR, destination, symlinks=True,
                    ignore=lambda directory, names: [
                        name for name in names if name in (".git", "node_modules") or (
                            directory == SOURCE_DIR and name.startswith("build"))])
