"""The toolkit as another project uses it: `cmake --install --component dev` into a scratch
prefix, then the program in consumer/ built outside the source tree against that prefix with
CMake's find_package and with pkg-config, and against the source tree added with
add_subdirectory. Each build runs under an Xvfb server of its own and must show what it drew."""
import collections
import json
import os
import re
import shlex
import shutil
import stat
import subprocess

import pytest

from rktest import packages as ps
from rktest.tables import cpp_table
from rktest.tools import require_tools


# The project's own warning options, which no consumer may inherit.
PROJECT_WARNINGS = ("-Wall", "-Wextra", "-Werror")


# A built consumer: how it was built, its binary and the command that compiled consumer.cpp.
Consumer = collections.namedtuple("Consumer", ["how", "binary", "command"])


def cmake_consumer(how, build_dir, *definitions):
    """Builds consumer/ with CMake in build_dir."""
    ps.build_cmake_project(ps.CONSUMER, build_dir, *definitions)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        commands = [c["command"] for c in json.load(f) if c["file"].endswith("consumer.cpp")]
    assert len(commands) == 1, commands
    return Consumer(how, os.path.join(build_dir, "consumer"), commands[0])


def build_with_find_package(prefix, work):
    return cmake_consumer("find_package", work, f"-DCMAKE_PREFIX_PATH={prefix}")


def build_with_add_subdirectory(prefix, work):
    return cmake_consumer("add_subdirectory", work, f"-DRASTERKIT_SUBPROJECT={ps.SOURCE_DIR}")


def build_with_pkg_config(prefix, work):
    binary = os.path.join(work, "consumer")
    command = ps.build_with_pkg_config(os.path.join(ps.CONSUMER, "consumer.cpp"), binary, prefix)
    return Consumer("pkg-config", binary, command)


BUILDS = {
    "find_package": build_with_find_package,
    "pkg-config": build_with_pkg_config,
    "add_subdirectory": build_with_add_subdirectory,
}


@pytest.fixture(scope="module", params=list(BUILDS))
def consumer(request, toolkit_prefix, tmp_path_factory):
    """The consumer built one of the three ways."""
    work = str(tmp_path_factory.mktemp("consumer") / "build")
    return BUILDS[request.param](toolkit_prefix, work)


def start(program, binary, display=None):
    prog = program("consumer", binary=binary, display=display)
    prog.find_window(title="consumer")
    return prog


def include_dirs(command):
    """The include directories of a compiler command line."""
    words = shlex.split(command)
    found = []
    for i, word in enumerate(words):
        for flag in ("-I", "-isystem"):
            if word == flag:
                found.append(words[i + 1])
            elif word.startswith(flag) and len(word) > len(flag):
                found.append(word[len(flag):])
    return [os.path.realpath(d) for d in found]


def test_installs_the_headers_library_cmake_package_and_pkg_config_file(toolkit_prefix):
    installed = ps.files_under(toolkit_prefix)
    targets = [f for f in installed if os.path.basename(f).startswith("rasterkitTargets-")]
    assert len(targets) == 1, installed
    config = os.path.basename(targets[0])[len("rasterkitTargets-"):-len(".cmake")]
    assert installed == ps.toolkit_files(config)
    for relative in installed:
        mode = stat.S_IMODE(os.stat(os.path.join(toolkit_prefix, relative)).st_mode)
        assert mode == 0o644, relative


def test_consumer_shows_what_it_drew(consumer, program):
    prog = start(program, consumer.binary)
    assert ps.shows(prog, ps.PICTURE).size == (200, 100)


def test_key_table_and_view_pan_reach_the_consumer(consumer, program, make_display):
    # Keys are held here: no auto-repeat, so a held key is one press.
    prog = start(program, consumer.binary, make_display("-r"))
    ps.shows(prog, ps.PICTURE)
    prog.focus()
    prog.key_down("z")
    ps.shows(prog, ps.FIXED + ps.SQUARE_WHILE_Z_HELD + ps.MAP)
    prog.key_up("z")
    ps.shows(prog, ps.PICTURE)
    # d is held until its frame shows: a press and release that GLUT took in together would
    # draw one frame without it. The frame of the release does not move the map again.
    prog.key_down("d")
    ps.shows(prog, ps.FIXED + ps.SQUARE + ps.MAP_PANNED)
    prog.key_up("d")
    ps.shows(prog, ps.FIXED + ps.SQUARE + ps.MAP_PANNED)


def test_consumer_gets_no_warning_options_and_no_build_tree_headers(consumer, toolkit_prefix):
    assert [w for w in PROJECT_WARNINGS if w in shlex.split(consumer.command)] == []
    if consumer.how != "add_subdirectory":
        trees = [os.path.realpath(ps.SOURCE_DIR), os.path.realpath(ps.BUILD_DIR)]
        found = include_dirs(consumer.command)
        assert [d for d in found if any(d.startswith(t + os.sep) or d == t for t in trees)] == []
        assert os.path.realpath(os.path.join(toolkit_prefix, "include")) in found


# The guide's reference: one heading per module, "### name (`rasterkit/name.h`): ...", and one
# line per public name, "- `name(...)`, `other`: what it is" ("`a` … `b`" names a run of
# tables by its ends).
GUIDE = os.path.join(ps.SOURCE_DIR, "docs", "rasterkit.md")


def reference():
    """{header: [public names]} of the guide's reference."""
    modules, header = {}, None
    with open(GUIDE) as f:
        for line in f:
            heading = re.match(r"^### \w+ \(`(rasterkit/\w+\.h)`\)", line)
            if heading:
                header = heading.group(1)
                modules[header] = []
            names = re.match(r"^- ((?:`[^`]+`(?:, | … )?)+):", line)
            if header and names:
                modules[header] += re.findall(r"`(\w+)", names.group(1))
    return modules


def test_the_guide_describes_every_installed_header_but_the_one_header():
    documented = set(reference())
    assert documented == set(ps.TOOLKIT["headers"]) - {"rasterkit/rasterkit.h"}


def test_the_one_header_declares_every_public_name(toolkit_prefix, tmp_path):
    modules = reference()
    assert sum(len(names) for names in modules.values()) > 40, modules
    source = tmp_path / "names.cpp"
    source.write_text("#include <rasterkit/rasterkit.h>\n" + "".join(
        f"using rasterkit::{name}; // {header}\n"
        for header, names in modules.items() for name in names))
    done = subprocess.run([ps.CXX, "-std=c++17", "-fsyntax-only",
                           "-I", os.path.join(toolkit_prefix, "include"), str(source)],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr


def test_the_one_header_reaches_every_installed_header(toolkit_prefix, tmp_path):
    source = tmp_path / "one.cpp"
    source.write_text("#include <rasterkit/rasterkit.h>\n")
    include = os.path.join(toolkit_prefix, "include")
    done = subprocess.run([ps.CXX, "-std=c++17", "-M", "-I", include, str(source)],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    read = {os.path.relpath(os.path.realpath(path), os.path.realpath(include))
            for path in done.stdout.replace("\\\n", " ").split()[1:]
            if os.path.realpath(path).startswith(os.path.realpath(include) + os.sep)}
    assert read == set(ps.TOOLKIT["headers"]), read ^ set(ps.TOOLKIT["headers"])


def moved_flags(toolkit_prefix, moved):
    """pkg-config's --cflags and --libs for a copy of the installed prefix at moved."""
    require_tools("pkg-config")
    shutil.copytree(toolkit_prefix, moved, symlinks=True)
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(moved, ps.LIBDIR, "pkgconfig"))
    return [ps.run("pkg-config", option, "rasterkit", env=env, text=True).stdout.split()
            for option in ("--cflags", "--libs")]


def test_a_moved_tree_names_its_own_headers_and_library(toolkit_prefix, tmp_path):
    moved = str(tmp_path / "moved" / "prefix")
    cflags, libs = moved_flags(toolkit_prefix, moved)
    found = {flag[:2]: os.path.realpath(flag[2:]) for flag in cflags + libs
             if flag.startswith(("-I", "-L"))}
    assert found == {"-I": os.path.join(moved, "include"),
                     "-L": os.path.join(moved, ps.LIBDIR)}
    source = tmp_path / "one.cpp"
    source.write_text("#include <rasterkit/rasterkit.h>\nint main() { return 0; }\n")
    done = subprocess.run([ps.CXX, "-std=c++17", "-fsyntax-only", *cflags, str(source)],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr


def test_find_package_accepts_the_versions_of_the_same_minor_release(toolkit_prefix, tmp_path):
    assert ps.VERSION == "0.1.0"
    requested = ps.write_version_project(str(tmp_path / "versions"))
    done = ps.run(ps.CMAKE, "-S", str(tmp_path / "versions"), "-B", str(tmp_path / "build"),
                  f"-DCMAKE_PREFIX_PATH={toolkit_prefix}", requested, text=True)
    assert ps.versions_found(done.stdout) == dict(ps.VERSION_RULE)


def test_the_guides_first_screen_names_exactly_the_fonts_characters():
    with open(GUIDE) as f:
        first_screen = "".join(f.readlines()[:24])
    statement = re.search(r"\*\*The font has (\d+) characters\*\*: (.*?)\.", first_screen,
                          re.S)
    assert statement, first_screen
    named = set()
    for first, last in re.findall(r"`(.)`(?: to `(.)`)?", statement.group(2)):
        named |= {chr(c) for c in range(ord(first), ord(last or first) + 1)}
    codes = cpp_table("rasterkit/font_tables.cpp", "fontCodes")
    assert int(statement.group(1)) == len(codes)
    assert named == {chr(c) for c in codes}
