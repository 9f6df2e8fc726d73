"""The README and the documents of docs/ name what is there: every link to a file of the tree
and its heading resolves, and every file of the tree they name, in the text or in a command,
exists (a script renamed or a tool removed leaves no document pointing at it)."""
import glob
import os
import re

import pytest

from rktest.programs import SOURCE_DIR

DOCUMENTS = ["README.md"] + sorted(
    os.path.relpath(path, SOURCE_DIR) for path in glob.glob(os.path.join(SOURCE_DIR, "docs",
                                                                         "*.md")))
# The tree's top folders, whose files the documents name; build/ is made, not committed.
TOP = sorted(name for name in os.listdir(SOURCE_DIR)
             if os.path.isdir(os.path.join(SOURCE_DIR, name))
             and not name.startswith(".") and name != "build")
NAMED = re.compile(r"(?<![\w./-])((?:%s)/[\w./-]*[\w/])" % "|".join(TOP))
LINK = re.compile(r"\]\(([^)\s#]*)(?:#([^)\s]*))?\)")


def read(document):
    with open(os.path.join(SOURCE_DIR, document)) as f:
        return f.read()


def anchors(document):
    """The anchors of a markdown document's headings, as GitHub makes them."""
    return {re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
            for heading in re.findall(r"^#+ (.*)$", read(document), re.M)}


def exists(path):
    """path is a file or folder of the tree, or the stem of files of it (gl_recorder names
    gl_recorder.cpp and gl_recorder.h)."""
    full = os.path.join(SOURCE_DIR, path)
    return os.path.exists(full) or bool(glob.glob(glob.escape(full) + ".*"))


def named_paths(text):
    """The paths of the tree a document names, but those with a placeholder (<name>, NAME, *)."""
    found = set()
    for match in NAMED.finditer(text):
        after = text[match.end():match.end() + 1]
        if after in ("<", "*", "…") or re.search(r"[A-Z]{4}", match.group(1)):
            continue
        found.add(match.group(1).rstrip("."))
    return found


@pytest.mark.parametrize("document", DOCUMENTS)
def test_links_reach_a_file_and_a_heading_of_it(document):
    broken = []
    for path, anchor in LINK.findall(read(document)):
        if re.match(r"\w+:", path):
            broken.append(f"{path}: a document links only within the tree")
            continue
        target = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path \
            else document
        if not os.path.exists(os.path.join(SOURCE_DIR, target)):
            broken.append(f"{path}: no such file")
        elif anchor and anchor not in anchors(target):
            broken.append(f"{path}#{anchor}: no such heading in {target}")
    assert broken == []


@pytest.mark.parametrize("document", DOCUMENTS)
def test_every_file_named_is_in_the_tree(document):
    missing = sorted(path for path in named_paths(read(document)) if not exists(path))
    assert missing == [], f"{document} names files the tree does not have"


def test_the_checks_see_a_missing_file_a_broken_link_and_a_placeholder():
    assert {"programs", "rasterkit", "site", "tests"} <= set(TOP) and "build" not in TOP
    assert named_paths("run `bash scripts/gone.sh` or scripts/run.sh.") == {
        "scripts/gone.sh", "scripts/run.sh"}
    assert named_paths("`programs/molvek/gone.cpp` and site/help/gone.html") == {
        "programs/molvek/gone.cpp", "site/help/gone.html"}
    assert named_paths("`site/help/<name>.html`, build/web/, docs/NAME.png") == set()
    assert not exists("scripts/gone.sh") and exists("tests/support/gl_recorder")
    assert LINK.findall("[a](docs/x.md#y) [b](#z) [c](x.png)") == [
        ("docs/x.md", "y"), ("", "z"), ("x.png", "")]
