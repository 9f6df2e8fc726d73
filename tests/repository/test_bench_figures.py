"""The benches' writer of their tables into the documents (bench/figures.py): it replaces only
what stands between its markers, refuses a document without them, and each bench's document
holds its markers with a table written between them."""
import os
import re

import pytest

from rktest.programs import SOURCE_DIR, source_module

figures = source_module("bench", "figures.py")

DOC = """# Bench

Text before.

<!-- frame-bench:begin -->
| old | table |
<!-- frame-bench:end -->

<!-- site-bench:begin -->
| site | table |
<!-- site-bench:end -->
Text after.
"""


def test_table_goes_between_its_markers_and_nothing_else_changes(tmp_path):
    doc = tmp_path / "doc.md"
    doc.write_text(DOC)
    figures.write_between(str(doc), "frame-bench", figures.table(["a", "b"], [["1", "2"]]))
    assert doc.read_text() == DOC.replace(
        "| old | table |", "\n| a | b |\n|---|---|\n| 1 | 2 |\n")
    figures.write_between(str(doc), "frame-bench", ["new"])
    assert doc.read_text() == DOC.replace("| old | table |", "\nnew\n")


@pytest.mark.parametrize("fault", ["no begin", "no end", "two begins", "end before begin"])
def test_document_without_its_markers_once_in_order_is_refused(tmp_path, fault):
    text = {"no begin": DOC.replace("<!-- frame-bench:begin -->\n", ""),
            "no end": DOC.replace("<!-- frame-bench:end -->\n", ""),
            "two begins": DOC + "<!-- frame-bench:begin -->\n",
            "end before begin": DOC.replace("frame-bench:begin", "swap").replace(
                "frame-bench:end", "frame-bench:begin").replace("swap", "frame-bench:end")}[fault]
    doc = tmp_path / "doc.md"
    doc.write_text(text)
    with pytest.raises(SystemExit, match="frame-bench"):
        figures.write_between(str(doc), "frame-bench", ["new"])
    assert doc.read_text() == text


def test_table_refuses_a_row_of_the_wrong_width():
    with pytest.raises(ValueError):
        figures.table(["a", "b"], [["1"]])


@pytest.mark.parametrize("document, bench", [("performance.md", "frame-bench"),
                                            ("performance.md", "site-bench"),
                                            ("testing.md", "install-bench")])
def test_each_bench_s_document_holds_its_written_table(document, bench):
    with open(os.path.join(SOURCE_DIR, "docs", document)) as f:
        text = f.read()
    written = re.search(f"<!-- {bench}:begin -->\n(.*?)<!-- {bench}:end -->", text, re.S)
    assert written, f"docs/{document} has no {bench} markers"
    for line in ("- date: ", "- machine: ", "- commit: ", "| "):
        assert line in written.group(1), (bench, line)
