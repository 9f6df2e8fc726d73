"""The benches' tables in the documents: each bench writes its latest figures as a markdown
table between the lines <!-- NAME:begin --> and <!-- NAME:end --> of a document
(docs/performance.md; docs/testing.md for the install bench), headed by when, on what machine
and at which commit they were measured, so that no figure in the documents is typed by hand.

    import figures
    load = figures.Load()                      # at the start of the run
    lines = figures.header(load, "5 runs of 6 frame rounds") + [""] + figures.table(
        ["program", "fps"], [["korvamin", "312.0"]])
    figures.write_between("docs/performance.md", "frame-bench", lines)
"""
import os
import platform
import subprocess
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
DOCUMENT = os.path.join(ROOT, "docs", "performance.md")


class Load:
    """The load average at the start of a run, to be set beside the one at its end."""

    def __init__(self):
        self.start = os.getloadavg()[0]


def cpu_model():
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.machine()


def debian_release():
    try:
        with open("/etc/debian_version") as f:
            return "Debian " + f.read().strip()
    except OSError:
        return platform.platform()


def machine(load):
    """One line: the CPUs, the system, and how loaded the machine was during the run (a load
    average above one means other work ran beside the bench and shared its cores)."""
    end = os.getloadavg()[0]
    cpus = os.cpu_count()
    busy = max(load.start, end)
    state = ("other work ran beside the bench on this shared machine" if busy >= 1
             else "the machine otherwise idle")
    return (f"{cpus} CPUs ({cpu_model()}), {debian_release()}, Linux {platform.release()}; "
            f"load average {load.start:.1f} at the start and {end:.1f} at the end: {state}")


def commit():
    """The commit measured: its short hash, marked when the tree had uncommitted changes
    outside docs/ (where the benches write their tables)."""
    def git(*args):
        return subprocess.run(["git", "-C", ROOT, *args], capture_output=True,
                              text=True).stdout.strip()
    head = git("rev-parse", "--short", "HEAD") or "unknown (not a git checkout)"
    if git("status", "--porcelain", "--untracked-files=no", "--", ".", ":!docs"):
        head += " with uncommitted changes"
    return head


def header(load, how):
    """The lines that say when, where, at which commit and how the figures were measured."""
    return [f"- date: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}",
            f"- machine: {machine(load)}",
            f"- commit: {commit()}",
            f"- run: {how}"]


def table(headings, rows):
    """A markdown table; the cells are strings already formatted."""
    out = ["| " + " | ".join(headings) + " |", "|" + "---|" * len(headings)]
    for row in rows:
        if len(row) != len(headings):
            raise ValueError(f"row {row!r} has {len(row)} cells for {len(headings)} headings")
        out.append("| " + " | ".join(row) + " |")
    return out


def write_between(path, name, lines):
    """Replaces what stands between the lines <!-- NAME:begin --> and <!-- NAME:end --> of the
    document at path with lines; the document must hold each marker once, in that order."""
    begin, end = f"<!-- {name}:begin -->", f"<!-- {name}:end -->"
    with open(path) as f:
        old = f.read().split("\n")
    if old.count(begin) != 1 or old.count(end) != 1 or old.index(begin) > old.index(end):
        raise SystemExit(f"{path}: needs the lines {begin} and {end}, once each, in that order")
    new = old[:old.index(begin) + 1] + [""] + lines + [""] + old[old.index(end):]
    with open(path, "w") as f:
        f.write("\n".join(new))
    print(f"wrote the table into {path} ({name})")
