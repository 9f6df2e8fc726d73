"""tools/program_texts.py writes each program's summary and how to play from the table
(programs.json) wherever they are shown: the README, the manual pages, the menu entries and the
metainfo, and the browser pages' instructions, which it writes for the browser build; it finds a
text edited by hand or changed in the table in every file that shows it, and its renderings are
what each format needs. (That the committed files are what it writes now is
repository.test_generated's.)"""
import os
import shutil

import pytest

from rktest.programs import PROGRAMS, SOURCE_DIR, source_module

texts = source_module("tools", "program_texts.py")

PATHS = [path for path, _ in texts.renderings()]


def test_every_program_has_its_files_written():
    for name in ("molvek", "zembrix", "korvamin"):
        assert {f"programs/{name}/{name}.6", f"programs/{name}/{name}.desktop",
                f"programs/{name}/{name}.metainfo.xml"} <= set(PATHS)
    assert "README.md" in PATHS


def copy_tree(tmp_path):
    """The files the tool reads and writes, copied under tmp_path and written from the table
    there (so that these tests of the tool do not depend on the tree being current)."""
    screenshots = [path for path in (f"docs/{name}.png" for name in PROGRAMS)
                   if os.path.isfile(os.path.join(SOURCE_DIR, path))]
    for path in PATHS + ["programs.json"] + screenshots:
        os.makedirs(tmp_path / os.path.dirname(path), exist_ok=True)
        shutil.copy(os.path.join(SOURCE_DIR, path), tmp_path / path)
    assert texts.main(["--root", str(tmp_path)]) == 0
    return tmp_path


def edit(path, old, new):
    text = path.read_text()
    assert old in text, (path, old)
    path.write_text(text.replace(old, new, 1))


# A hand edit of a shown text that the table does not have, and the file it is made in.
HAND_EDITS = [
    ("programs/zembrix/zembrix.6", "Touching a pipe stops the course.",
     "Touching a pipe ends the game."),
    ("programs/molvek/molvek.6", "molvek \\- guess", "molvek \\- find"),
    ("programs/korvamin/korvamin.desktop", "Comment=The", "Comment=A"),
    ("programs/molvek/molvek.metainfo.xml", "<summary>Guess", "<summary>Find"),
    ("programs/zembrix/zembrix.metainfo.xml", "let go and it falls", "let go and it drops"),
    ("README.md", "(docs/zembrix.png)", "(docs/zembrix.jpg)"),
    ("README.md", "| `korvamin` | The", "| `korvamin` | A"),
    ("README.md", "- **zembrix**: Hold", "- **zembrix**: Keep"),
]


@pytest.mark.parametrize("path, old, new", HAND_EDITS)
def test_a_text_edited_by_hand_is_found_and_rewritten(tmp_path, path, old, new):
    root = copy_tree(tmp_path)
    assert texts.differing(str(root)) == []
    edit(root / path, old, new)
    assert [stale for stale, _, _ in texts.differing(str(root))] == [path]
    assert texts.main(["--check", "--root", str(root)]) == 1
    assert texts.main(["--root", str(root)]) == 0
    assert old in (root / path).read_text() and texts.differing(str(root)) == []


def test_a_text_changed_in_the_table_reaches_every_file_that_shows_it(tmp_path):
    root = copy_tree(tmp_path)
    edit(root / "programs.json", "Touching a pipe stops the course.",
         "Touching a pipe ends the course.")
    stale = sorted(path for path, _, _ in texts.differing(str(root)))
    assert stale == sorted(["README.md", "programs/zembrix/zembrix.6",
                            "programs/zembrix/zembrix.metainfo.xml"])


def test_missing_markers_stop_the_tool(tmp_path):
    root = copy_tree(tmp_path)
    edit(root / "programs/molvek/molvek.6", '.\\" play:end', "")
    with pytest.raises(SystemExit, match="play:end"):
        texts.differing(str(root))


def test_a_program_without_a_screenshot_is_left_out_of_the_readmes_pictures(tmp_path):
    root = copy_tree(tmp_path)
    os.remove(root / "docs" / "zembrix.png")
    assert [path for path, _, _ in texts.differing(str(root))] == ["README.md"]
    assert texts.main(["--root", str(root)]) == 0
    readme = (root / "README.md").read_text()
    assert "| `molvek` | `korvamin` |\n|---|---|\n" in readme
    assert "docs/zembrix.png" not in readme and "(docs/korvamin.png)" in readme


def test_help_pages_are_each_programs_instructions_and_only_rewritten_where_they_differ(
        tmp_path):
    out = tmp_path / "help"
    assert texts.main(["--help-pages", str(out)]) == 0
    assert sorted(os.listdir(out)) == sorted(name + ".html" for name in PROGRAMS)
    rows = {row["name"]: row for row in texts.rows()}
    for name in PROGRAMS:
        assert (out / (name + ".html")).read_text() == texts.help_page(rows[name])
    (out / "zembrix.html").write_text("stale")
    os.utime(out / "molvek.html", (0, 0))
    assert texts.main(["--help-pages", str(out)]) == 0
    assert (out / "zembrix.html").read_text() == texts.help_page(rows["zembrix"])
    assert os.stat(out / "molvek.html").st_mtime == 0


ROW = {"name": "demo", "summary": "Draw a thing.",
       "play": ["Press *z* - or x.", "'Quoted' keys. .z is a dot."], "web_play": ["Tap it."]}


def test_renderings_escape_and_stress_each_format():
    assert texts.help_page(ROW) == (
        "<p>Press <strong>z</strong> - or x.</p>\n"
        "<p>'Quoted' keys. .z is a dot.</p>\n<p>Tap it.</p>\n")
    # roff: hyphens escaped, a sentence a line, no line that roff would take for a request.
    assert texts.man_play(ROW) == ["Press \\fBz\\fR \\- or x.", ".PP", "\\&'Quoted' keys.",
                                   "\\&.z is a dot."]
    assert texts.metainfo_play(ROW) == [
        "    <p>", "      Press <em>z</em> - or x.", "    </p>",
        "    <p>", "      'Quoted' keys. .z is a dot.", "    </p>"]
    assert texts.readme_play([ROW]) == ["- **demo**: Press *z* - or x. 'Quoted' keys. .z is a dot."]
    assert texts.one_line(ROW["summary"]) == "Draw a thing"
