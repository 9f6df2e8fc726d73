"""scripts/run.sh NAME as a user runs it, on an Xvfb server of its own: it builds the program
and shows its window, started from the program's build folder (where molvek finds its word
list); without a display it says how to get one. What the build and the running program use
comes from the packages of scripts/packages-build.txt and what they depend on, so that the
build list alone builds and runs the programs.

deps.sh is told not to install (RASTERKIT_NO_APT=1); RASTERKIT_RUN_BUILD_DIR puts the build in
this build tree (RASTERKIT_BUILD_DIR/scripts-run), which later runs build again incrementally."""
import glob
import mmap
import os
import re
import subprocess

import pytest

from rktest import dumps
from rktest.process import Drain, Program
from rktest.programs import BIN_DIR, PROGRAMS, SOURCE_DIR, TIMEOUT, source_path
from rktest.scripts import build_dependencies, package_list, script_env
from rktest.waiting import poll

RUN = source_path("scripts", "run.sh")
BUILD_DIR = os.path.join(os.environ.get("RASTERKIT_BUILD_DIR", BIN_DIR), "scripts-run")
# The first run builds the toolkit and the program from nothing.
BUILD_TIMEOUT = 600


def run_env(**extra):
    return {"RASTERKIT_NO_APT": "1", "RASTERKIT_RUN_BUILD_DIR": BUILD_DIR, **extra}


@pytest.mark.parametrize("name", sorted(PROGRAMS))
def test_run_builds_and_shows_the_window(make_display, name):
    display = make_display()
    with Program(display, name, binary="bash", args=[RUN, name], env=run_env(),
                 cwd=SOURCE_DIR) as prog:
        prog.find_window(timeout=BUILD_TIMEOUT)
        assert prog.geometry()[2:] == PROGRAMS[name].size
        # run.sh has become the program, in the program's own build folder.
        pid = prog.proc.pid
        assert os.readlink(f"/proc/{pid}/exe") == os.path.join(BUILD_DIR, name, name)
        assert os.readlink(f"/proc/{pid}/cwd") == os.path.join(BUILD_DIR, name)
        libraries = mapped_libraries(pid)
    assert any(map(is_mesa_driver, libraries)), "no Mesa GL driver loaded"
    used = libraries | build_inputs(name)
    outside = unlisted_files(used)
    assert outside == {}, "used from packages that the build list does not bring"


# The README's command, and a program named: what each prints goes to the file the one line
# names; the terminal gets nothing of the game (molvek's dump shows the secret word).
@pytest.mark.parametrize("args,name,game_state", [
    ([], "molvek", dumps.RESET),
    (["zembrix"], "zembrix", dumps.ARRAY_LINE),
], ids=["the README's command", "zembrix"])
def test_run_keeps_the_game_state_off_the_terminal(make_display, args, name, game_state):
    display = make_display()
    output = os.path.join(BUILD_DIR, name, f"{name}-output.txt")
    if os.path.exists(output):
        os.remove(output)
    # The terminal is a pty, read all along: the build's lines must never fill it.
    with Program(display, name, binary="bash", args=[RUN, *args], env=run_env(),
                 cwd=SOURCE_DIR, use_pty=True) as prog, Drain(prog) as terminal:
        prog.find_window(timeout=BUILD_TIMEOUT)
        # The file is the program's from the moment it starts: its first frame is there.
        _, came = poll(lambda: open(output, "rb").read() if os.path.exists(output) else b"",
                       lambda text: game_state in text, TIMEOUT)
        assert came, f"{output} holds no frames of {name}"
    terminal = terminal.data()
    told = [line for line in terminal.splitlines() if output.encode() in line]
    assert told == [f"{name}'s standard output (its game state) goes to {output}".encode()]
    assert terminal.rstrip().endswith(told[0]), terminal[-500:]
    for text in (game_state, b"\x1b", b"Word:", b"wordlist opened"):
        assert text not in terminal, terminal[-500:]


def test_without_a_display_it_says_how_to_start_one():
    env = script_env(**run_env())  # and no DISPLAY
    done = subprocess.run(["bash", RUN, "korvamin"], env=env, capture_output=True, text=True,
                          timeout=BUILD_TIMEOUT)
    assert done.returncode == 1
    assert "no X display" in done.stderr and "Xvfb" in done.stderr


def test_an_unknown_program_is_refused():
    done = subprocess.run(["bash", RUN, "nonesuch"], env=script_env(**run_env()),
                          capture_output=True, text=True, timeout=TIMEOUT)
    assert done.returncode == 2
    assert "Unknown program 'nonesuch'" in done.stderr


# --- what the build and the program used, and the packages it comes from -------------------

def mapped_libraries(pid):
    """The shared libraries mapped into the process."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as f:
        paths = {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}
    return {p for p in paths if p.startswith("/") and ".so" in os.path.basename(p)}


def is_mesa_driver(path):
    """Whether the library holds Mesa's Gallium drivers, whatever its name and directory
    (Debian 12 loads them from dri/swrast_dri.so, Debian 13 from a libgallium library, beside
    which dri/ keeps small loaders): they hold its software rasteriser, llvmpipe, with the
    others."""
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as data:
        return data.find(b"llvmpipe") >= 0


def build_inputs(name):
    """The files outside the tree that building `name` read: the headers of its objects'
    dependency files, the libraries and tools of the build rules of every target that the
    build of the toolkit and the programs configures (the benchmarks, built only when Google
    Benchmark is there, are left out), and the compiler, CMake and make."""
    found = set()
    for depfile in glob.glob(os.path.join(BUILD_DIR, "**", "*.o.d"), recursive=True):
        with open(depfile, encoding="utf-8") as f:
            found.update(re.findall(r"(?<![\w/])/[^\s:\\]+", f.read()))
    for rules in glob.glob(os.path.join(BUILD_DIR, "**", "CMakeFiles", "*.dir", "*"),
                           recursive=True):
        if os.path.basename(rules) in ("link.txt", "build.make") and \
                not os.path.relpath(rules, BUILD_DIR).startswith("bench"):
            with open(rules, encoding="utf-8") as f:
                found.update(re.findall(r"(?<![\w/.])/usr/[^\s:;\"')]+", f.read()))
    cache = open(os.path.join(BUILD_DIR, "CMakeCache.txt"), encoding="utf-8").read()
    for tool in ("CMAKE_CXX_COMPILER", "CMAKE_COMMAND", "CMAKE_MAKE_PROGRAM"):
        found.add(re.search(rf"^{tool}:\w+=(.*)$", cache, re.M).group(1))
    outside = {p for p in found if not p.startswith((SOURCE_DIR + "/", BUILD_DIR + "/"))}
    return {p for p in outside if os.path.isfile(p)}


def owners(paths):
    """{path: package} of the paths some installed package holds (as given, or the file a
    link leads to, or under /lib for a file of the merged /usr)."""
    def ask(candidates):
        done = subprocess.run(["dpkg-query", "-S", *candidates], capture_output=True,
                              text=True, timeout=TIMEOUT)
        held = {}
        for line in done.stdout.splitlines():
            package, _, path = line.partition(": ")
            if not package.startswith("diversion"):
                held[path.strip()] = package.split(",")[0].split(":")[0].strip()
        return held

    found = {}
    for variant in (lambda p: p, os.path.realpath, lambda p: re.sub(r"^/usr/", "/", p),
                    lambda p: re.sub(r"^/usr/", "/", os.path.realpath(p))):
        pending = {p: variant(p) for p in paths if p not in found}
        if not pending:
            break
        held = ask(sorted(set(pending.values())))
        found.update({p: held[v] for p, v in pending.items() if v in held})
    return found


def installed_closure(roots):
    """The installed packages that installing `roots` brings on any Debian system: the roots
    and the essential packages (every Debian system has them) and, recursively, every
    installed package that one of them depends or pre-depends on (by name or by what it
    provides)."""
    done = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${db:Status-Status}\t${Depends}, "
         "${Pre-Depends}\t${Provides}\t${Essential}\n"],
        capture_output=True, text=True, timeout=TIMEOUT)
    depends, providers, roots = {}, {}, list(roots)
    for line in done.stdout.splitlines():
        package, status, needs, provides, essential = line.split("\t")
        if status != "installed":
            continue
        if essential == "yes":
            roots.append(package)
        depends[package] = [[re.split(r"[\s:(]", alternative.strip())[0]
                             for alternative in need.split("|")]
                            for need in needs.split(",") if need.strip()]
        providers.setdefault(package, set()).add(package)
        for virtual in provides.split(","):
            if virtual.strip():
                providers.setdefault(re.split(r"[\s(]", virtual.strip())[0], set()).add(package)
    closure, pending = set(), roots
    while pending:
        package = pending.pop()
        if package in closure or package not in depends:
            continue
        closure.add(package)
        for need in depends[package]:
            for alternative in need:
                pending.extend(providers.get(alternative, ()))
    return closure


def listed_packages():
    """The build list: each Build-Depends entry's alternatives and scripts/packages-build.txt."""
    return [name for entry in build_dependencies() for name in entry] + package_list("build")


def unlisted_files(paths):
    """{path: its package, or None} of the paths that no package brought by the build list
    holds."""
    closure = installed_closure(listed_packages())
    held = owners(paths)
    return {p: held.get(p) for p in sorted(paths) if held.get(p) not in closure}
