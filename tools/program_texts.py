#!/usr/bin/env python3
"""Writes each program's texts from the table of programs (programs.json) into the files that
show them: the one-line summary and how to play (summary, play, web_play), and the screenshots'
text alternatives (screenshot_alt).

    python3 tools/program_texts.py           # rewrite the files whose texts differ
    python3 tools/program_texts.py --check   # only say which differ (status 1 if any)
    python3 tools/program_texts.py --help-pages DIR   # the browser build's instructions

It writes, for each program NAME:
  README.md                       the table of programs, the screenshots (docs/NAME.png, of the
                                  programs that have one) and the list of how to play, between
                                  the markers <!-- programs:begin ... -->, <!-- screenshots:begin
                                  ... --> and <!-- play:begin ... --> and their :end
  programs/NAME/NAME.6            the NAME line, and play between the lines .\\" play:begin and
                                  .\\" play:end
  programs/NAME/NAME.desktop      the Comment line
  programs/NAME/NAME.metainfo.xml the summary, and play between <!-- play:begin --> and
                                  <!-- play:end -->
The rest of each of these files is written by hand. With --help-pages it writes only DIR/NAME.html
for each program, its page's instructions: play, then web_play (the whole file, rewritten where it
differs), which the browser build asks for when it is configured.

In the texts, *word* marks a word to stress: bold on a page and a manual page, emphasis in the
metainfo, italics in the README.
"""
import argparse
import difflib
import html
import json
import os
import re
import sys
import textwrap

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
STRESS = re.compile(r"\*([^*]+)\*")


def rows(root=ROOT):
    with open(os.path.join(root, "programs.json")) as f:
        return json.load(f)["programs"]


def plain(text):
    """The text without its stress marks."""
    return STRESS.sub(r"\1", text)


def one_line(summary):
    """A summary as a name line or a menu comment: no full stop at its end."""
    return summary[:-1] if summary.endswith(".") else summary


def wrap(text, width, indent=""):
    return textwrap.wrap(text, width, initial_indent=indent, subsequent_indent=indent,
                         break_on_hyphens=False, break_long_words=False)


# --- renderings ------------------------------------------------------------------------------

def help_page(row):
    """A page's instructions, NAME.html of --help-pages: a paragraph for each of play and
    web_play."""
    out = []
    for paragraph in row["play"] + row.get("web_play", []):
        text = STRESS.sub(r"<strong>\1</strong>", html.escape(paragraph, quote=False))
        out.append("\n".join(wrap("<p>" + text + "</p>", 96)))
    return "\n".join(out) + "\n"


def roff_escape(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def roff_lines(paragraph):
    """A paragraph as roff lines: one sentence a line (roff's convention), stressed words in
    bold, no line taken for a request."""
    text = STRESS.sub(lambda m: "\\fB" + m.group(1) + "\\fR", roff_escape(paragraph))
    sentences = re.split(r"(?<=[.?!]) +(?=\S)", text)
    return ["\\&" + s if s[:1] in (".", "'") else s for s in sentences]


def man_play(row):
    out = []
    for i, paragraph in enumerate(row["play"]):
        if i:
            out.append(".PP")
        out.extend(roff_lines(paragraph))
    return out


def metainfo_play(row):
    out = []
    for paragraph in row["play"]:
        text = STRESS.sub(r"<em>\1</em>", html.escape(paragraph, quote=False))
        out += ["    <p>"] + wrap(text, 96, "      ") + ["    </p>"]
    return out


def readme_programs(programs):
    return ["| program | what it is |", "|---|---|"] + [
        f"| `{row['name']}` | {row['summary']} |" for row in programs]


def readme_screenshots(programs, root=ROOT):
    """The README's table of the screenshots, docs/NAME.png, of the programs that have one."""
    shown = [row for row in programs
             if os.path.isfile(os.path.join(root, "docs", row["name"] + ".png"))]
    if not shown:
        return []
    return ["| " + " | ".join(f"`{row['name']}`" for row in shown) + " |",
            "|" + "---|" * len(shown),
            "| " + " | ".join(f"![{row['screenshot_alt']}](docs/{row['name']}.png)"
                              for row in shown) + " |"]


def readme_play(programs):
    out = []
    for row in programs:
        out += textwrap.wrap(f"- **{row['name']}**: " + " ".join(row["play"]), 96,
                             subsequent_indent="  ", break_on_hyphens=False,
                             break_long_words=False)
    return out


# --- the files -------------------------------------------------------------------------------

def replace_between(text, begin, end, lines, path):
    """`text` with the lines strictly between the line starting with `begin` and the next line
    starting with `end` replaced by `lines`."""
    old = text.split("\n")
    starts = [i for i, line in enumerate(old) if line.startswith(begin)]
    if len(starts) != 1:
        raise SystemExit(f"{path}: {len(starts)} lines start with {begin!r}, not one")
    ends = [i for i, line in enumerate(old) if i > starts[0] and line.startswith(end)]
    if not ends:
        raise SystemExit(f"{path}: no line starting with {end!r} after {begin!r}")
    return "\n".join(old[:starts[0] + 1] + lines + old[ends[0]:])


def replace_line(text, pattern, line, path):
    """`text` with its one line matching `pattern` replaced by `line`."""
    new, count = re.subn(pattern, lambda m: line, text, flags=re.M)
    if count != 1:
        raise SystemExit(f"{path}: {count} lines match {pattern!r}, not one")
    return new


def renderings(root=ROOT):
    """(path relative to root, function of the file's text to its text with the table's texts)
    for every file this writes."""
    programs = rows(root)

    def readme(text):
        text = replace_between(text, "<!-- programs:begin", "<!-- programs:end",
                               readme_programs(programs), "README.md")
        text = replace_between(text, "<!-- screenshots:begin", "<!-- screenshots:end",
                               readme_screenshots(programs, root), "README.md")
        return replace_between(text, "<!-- play:begin", "<!-- play:end",
                               readme_play(programs), "README.md")

    out = [("README.md", readme)]
    for row in programs:
        name = row["name"]
        man = f"programs/{name}/{name}.6"
        desktop = f"programs/{name}/{name}.desktop"
        metainfo = f"programs/{name}/{name}.metainfo.xml"
        summary = one_line(row["summary"])
        out.append((man, lambda text, row=row, man=man, summary=summary: replace_between(
            replace_line(text, r"^\S+ \\- .*$",
                         f"{row['name']} \\- {roff_escape(summary[0].lower() + summary[1:])}",
                         man),
            '.\\" play:begin', '.\\" play:end', man_play(row), man)))
        out.append((desktop, lambda text, desktop=desktop, summary=summary: replace_line(
            text, r"^Comment=.*$", "Comment=" + plain(summary), desktop)))
        out.append((metainfo, lambda text, row=row, metainfo=metainfo, summary=summary:
                    replace_between(
                        replace_line(text, r"^  <summary>.*</summary>$",
                                     f"  <summary>{html.escape(plain(summary))}</summary>",
                                     metainfo),
                        "    <!-- play:begin", "    <!-- play:end", metainfo_play(row),
                        metainfo)))
    return out


def differing(root=ROOT):
    """(path, old text, new text) of every file whose texts are not the table's."""
    out = []
    for path, render in renderings(root):
        with open(os.path.join(root, path)) as f:
            old = f.read()
        new = render(old)
        if new != old:
            out.append((path, old, new))
    return out


def write_help_pages(directory, root=ROOT):
    """Writes directory/NAME.html, the instructions of each program's page, where it differs."""
    os.makedirs(directory, exist_ok=True)
    for row in rows(root):
        path = os.path.join(directory, row["name"] + ".html")
        page = help_page(row)
        if os.path.isfile(path):
            with open(path) as f:
                if f.read() == page:
                    continue
        with open(path, "w") as f:
            f.write(page)
        print("wrote", path)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; list the files that differ and exit 1 if any")
    parser.add_argument("--help-pages", metavar="DIR",
                        help="write only the pages' instructions, DIR/NAME.html")
    parser.add_argument("--root", default=ROOT, help="the top of the tree (default: this one)")
    args = parser.parse_args(argv)
    if args.help_pages:
        write_help_pages(args.help_pages, args.root)
        return 0
    stale = differing(args.root)
    for path, old, new in stale:
        if args.check:
            sys.stdout.writelines(difflib.unified_diff(
                old.splitlines(True), new.splitlines(True), path, path + " (from programs.json)"))
        else:
            with open(os.path.join(args.root, path), "w") as f:
                f.write(new)
            print("wrote", path)
    if args.check and stale:
        print("run: python3 tools/program_texts.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
