"""Helpers of the packaging tests: where things are, a PNG reader, the programs' own tables, the
installed layout both the install and the package tests expect, the pictures of the consumer
project and the example, and the development package unpacked and built on where the
repository is not there."""
import json
import os
import re
import shlex
import subprocess

import pytest
from PIL import Image

from rktest.programs import PROGRAMS, SOURCE_DIR
from rktest.tables import cpp_table
from rktest.tools import require_tools, unavailable
from rktest.xserver import region

BUILD_DIR = os.environ.get("RASTERKIT_BUILD_DIR", os.path.join(SOURCE_DIR, "build"))
VERSION = os.environ.get("RASTERKIT_VERSION", "")
CMAKE = os.environ.get("RASTERKIT_CMAKE", "cmake")
COMMAND_TIMEOUT = 600
# Where package.debs, the run of the package command, wrote the packages.
PACKAGE_DIR = os.environ.get("RASTERKIT_PACKAGE_DIR", os.path.join(BUILD_DIR, "package"))


def changelog_field(field):
    """A field of the latest entry of debian/changelog, as dpkg-parsechangelog reads it."""
    return subprocess.run(["dpkg-parsechangelog", "-l",
                           os.path.join(SOURCE_DIR, "debian", "changelog"), "-S" + field],
                          check=True, capture_output=True, text=True).stdout.strip()


# The Debian version of the packages (the upstream version with the Debian revision).
DEB_VERSION = changelog_field("Version")


def gen_icon(program):
    """The icon maker of tools/gen_icon.cpp that this build builds for program."""
    return os.path.join(BUILD_DIR, "packaging", "gen_icon_" + program)


# Colours of the toolkit's drawing as a screenshot shows them: black and white panels and grid
# cells, and the near-black of glyph cells.
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GLYPH = (1, 1, 1)

# The consumer project (consumer/), built against the installed toolkit by the consumer tests
# natively and in the browser, and what it draws.
CONSUMER = os.path.join(SOURCE_DIR, "tests", "packages", "consumer")

BACKGROUND = (204, 51, 51)  # the clear colour (0.8, 0.2, 0.2)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)

# What the consumer draws, as (what, x0, y0, x1, y1, the one colour of the pixels x0..x1-1,
# y0..y1-1): the parts that stay where they are, and the tile map before the view is panned.
FIXED = [
    ("background left of the panel", 0, 0, 10, 100, BACKGROUND),
    ("background below the panel", 10, 70, 130, 100, BACKGROUND),
    ("panel frame, left", 10, 10, 14, 70, BLACK),
    ("panel frame, top", 10, 10, 110, 14, BLACK),
    ("panel frame, right", 106, 10, 110, 70, BLACK),
    ("panel frame, bottom", 10, 66, 110, 70, BLACK),
    ("background right of the panel", 110, 40, 130, 100, BACKGROUND),
    ("panel inside, above the digit", 14, 14, 106, 20, WHITE),
    ("panel inside, left of the digit", 14, 14, 24, 66, WHITE),
    ("panel inside, right of the digit", 48, 14, 106, 66, WHITE),
    ("panel inside, below the digit", 14, 48, 106, 66, WHITE),
    ("digit 1, top cell", 32, 20, 36, 24, GLYPH),
    ("digit 1, foot", 24, 44, 44, 48, GLYPH),
    ("digit 1, blank cells left of the top", 20, 20, 32, 24, WHITE),
    ("image", 130, 50, 134, 53, GREEN),
]
SQUARE = [("square", 170, 60, 190, 90, BLUE)]
SQUARE_WHILE_Z_HELD = [("square while z is held", 170, 60, 190, 90, GREEN)]
MAP = [
    ("background left of the map", 120, 10, 130, 30, BACKGROUND),
    ("map, white cell", 130, 10, 150, 30, WHITE),
    ("map, black cell", 150, 10, 170, 30, BLACK),
    ("background right of the map", 170, 10, 200, 30, BACKGROUND),
]
# The map after one press and release of d: the frame of the press moves the view 2 pixels
# to the right, the frame of the release does not move it.
MAP_PANNED = [
    ("background left of the map", 120, 10, 132, 30, BACKGROUND),
    ("map, white cell", 132, 10, 152, 30, WHITE),
    ("map, black cell", 152, 10, 172, 30, BLACK),
    ("background right of the map", 172, 10, 200, 30, BACKGROUND),
]
PICTURE = FIXED + SQUARE + MAP

# The example program (examples/panel_window.cpp), built by the example and guide tests, and
# what it draws, as the same (what, x0, y0, x1, y1, colour or set of colours) boxes: the 360 x
# 110 panel at (20, 20) in a 2-pixel frame, the caption in 3-pixel cells, the value bar half
# full (the view is not panned), and the grid's first column of cells.
EXAMPLE_BACKGROUND = (51, 102, 204)  # the clear colour (0.2, 0.4, 0.8)
EXAMPLE_PANEL = [
    ("background above the panel", 0, 0, 400, 20, EXAMPLE_BACKGROUND),
    ("background between the panel and the grid", 0, 130, 400, 162, EXAMPLE_BACKGROUND),
    ("panel frame, left", 20, 20, 22, 130, BLACK),
    ("panel frame, top", 20, 20, 380, 22, BLACK),
    ("panel frame, right", 378, 20, 380, 130, BLACK),
    ("panel inside, above the caption", 22, 22, 378, 40, WHITE),
    ("caption", 40, 40, 256, 61, {WHITE, GLYPH}),
    ("panel inside, right of the caption", 256, 40, 378, 90, WHITE),
    ("value bar, left edge", 40, 90, 41, 110, BLACK),
    ("value bar, the filled half", 41, 91, 199, 109, WHITE),
    ("value bar, the empty half", 200, 90, 360, 110, BLACK),
]
EXAMPLE_GRID = [
    ("background left of the grid", 0, 162, 120, 240, EXAMPLE_BACKGROUND),
    ("grid, top-left cell", 122, 162, 158, 198, WHITE),
    ("grid, inset between the first two columns", 158, 162, 162, 238, EXAMPLE_BACKGROUND),
    ("grid, top cell of the second column", 162, 162, 198, 198, BLACK),
    ("grid, bottom-left cell", 122, 202, 158, 238, BLACK),
]

# The compiler, flags and library directory of the build, for programs built against it.
CXX = os.environ.get("RASTERKIT_CXX", "c++")
CXX_FLAGS = os.environ.get("RASTERKIT_CXX_FLAGS", "")
LINKER_FLAGS = os.environ.get("RASTERKIT_EXE_LINKER_FLAGS", "")
LIBDIR = os.environ.get("RASTERKIT_INSTALL_LIBDIR", "lib")


# The sizes of the hicolor theme at which every program's icon is installed, besides the edge
# its tables draw (icon_size).
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def icon_sizes(program):
    """The edges at which a program of the table has its icon installed, smallest first."""
    return sorted({*ICON_SIZES, program.icon_size})


def app_id(program):
    """The application id of a program: the name of its desktop entry, metainfo and icon."""
    return "org.example.rasterkit." + program


def installed_program_files(program):
    """The files of one program of the table in an installed tree, relative to the prefix, and
    whether each is executable: the program in bin/, or, with a data file, a launcher there and
    the program in libexec/<name>/ beside the file in share/<name>/; its menu entry, metainfo,
    icons and manual page."""
    name, app = program.name, app_id(program.name)
    files = {f"bin/{name}": True}
    if program.data:
        files.update({f"libexec/{name}/{name}": True, f"share/{name}/{program.data}": False})
    files.update({
        f"share/applications/{app}.desktop": False,
        f"share/metainfo/{app}.metainfo.xml": False,
        f"share/man/man6/{name}.6": False,
    })
    files.update({f"share/icons/hicolor/{size}x{size}/apps/{app}.png": False
                  for size in icon_sizes(program)})
    return files


# Every file of an installed tree, relative to the prefix, and whether it is executable.
INSTALLED_FILES = {
    **{path: executable for program in PROGRAMS.values()
       for path, executable in installed_program_files(program).items()},
    "share/doc/rasterkit-games/wordlist.README": False,
}

# What the build says the installed toolkit is (rasterkit/cmake/rasterkit_install.cmake writes
# it from the toolkit's lists): its headers, relative to include/, the pkg-config modules its
# .pc file requires and the Debian packages its development package depends on.
with open(os.path.join(BUILD_DIR, "cmake", "rasterkit-dev.json")) as manifest:
    TOOLKIT = json.load(manifest)

# The toolkit's files in an installed tree (component dev), relative to the prefix; LIB stands
# for the library directory and CONFIG for the build type of the exported targets' file.
TOOLKIT_FILES = (
    *("include/" + header for header in TOOLKIT["headers"]),
    "LIB/librasterkit.a",
    "LIB/cmake/rasterkit/rasterkitConfig.cmake",
    "LIB/cmake/rasterkit/rasterkitConfigVersion.cmake",
    "LIB/cmake/rasterkit/rasterkitTargets.cmake",
    "LIB/cmake/rasterkit/rasterkitTargets-CONFIG.cmake",
    "LIB/pkgconfig/rasterkit.pc",
    # The browser build's sources, and the CMake package that adds them under emcmake.
    *("src/rasterkit/" + source for source in TOOLKIT["sources"]),
    "share/rasterkit-emscripten/lib/cmake/rasterkit/rasterkitConfig.cmake",
    "share/rasterkit-emscripten/lib/cmake/rasterkit/rasterkitConfigVersion.cmake",
)

# The documents of the development package: with the copyright file and changelog, the guide
# and the example, as they are in the sources.
DEV_DOC_DIR = "share/doc/librasterkit-dev"
DEV_GUIDE = {"rasterkit.md": "docs/rasterkit.md",
             "examples/CMakeLists.txt": "examples/CMakeLists.txt",
             "examples/panel_window.cpp": "examples/panel_window.cpp",
             "examples/controls.html": "examples/controls.html"}
DEV_DOC_FILES = (
    f"{DEV_DOC_DIR}/copyright",
    f"{DEV_DOC_DIR}/changelog.Debian.gz",
    *(f"{DEV_DOC_DIR}/{installed}" for installed in DEV_GUIDE),
)


# lintian's overrides of the development package.
DEV_LINTIAN_OVERRIDES = "share/lintian/overrides/librasterkit-dev"


def toolkit_files(config):
    """TOOLKIT_FILES in this build's library directory, with the exported targets' file of the
    build type `config` (lower case, as CMake names it)."""
    return {f.replace("LIB/", LIBDIR + "/").replace("CONFIG", config) for f in TOOLKIT_FILES}


def packaged_path(path):
    """Where the Debian package holds a file of an installed tree: the programs in games/, as
    Debian installs games, and the manual pages and the longer documents compressed."""
    if path.startswith("bin/"):
        return "games/" + path[len("bin/"):]
    if path.startswith("share/man/") or path.endswith(".README"):
        return path + ".gz"
    return path


# The Debian package rasterkit-games: the files of an installed tree under /usr, with the
# copyright file, the changelog and its lintian overrides.
GAMES_PACKAGE_FILES = {
    **{packaged_path(path): executable for path, executable in INSTALLED_FILES.items()},
    "share/doc/rasterkit-games/copyright": False,
    "share/doc/rasterkit-games/changelog.Debian.gz": False,
    "share/lintian/overrides/rasterkit-games": False,
}


# The findings of appstreamcli's validation that are accepted, by tag and what the finding
# names, each with its reason. No other finding passes, whatever its level.
APPSTREAM_ACCEPTED = {
    # AppStream 1.0 (Debian 13) asks every component for its homepage: the project has none yet.
    ("url-homepage-missing", ""): "there is no homepage to name yet",
    # AppStream 0.16 (Debian 12) does not know the <developer> element of AppStream 1.0, which
    # replaces <developer_name> (deprecated there); it reads the rest of the file as ever.
    ("unknown-tag", "developer"): "Debian 12's AppStream predates the current developer form",
}


def appstream_findings(*args):
    """Runs `appstreamcli validate... args`; returns its findings that are not accepted, as
    (level letter, tag, what it names) triples, and its whole report. The command's failure
    must come from a finding it names."""
    done = subprocess.run(["appstreamcli", *args, "--no-net", "--pedantic"],
                          capture_output=True, text=True, timeout=COMMAND_TIMEOUT)
    report = done.stdout + done.stderr
    findings = [(level, tag, named.strip()) for level, tag, named in re.findall(
        r"^\s*([EWIP]): [^:\s]*:[^:\s]*: ([\w-]+)(.*)$", report, re.M)]
    assert done.returncode == 0 or any(level in "EW" for level, _, _ in findings), report
    return [f for f in findings if f[1:] not in APPSTREAM_ACCEPTED], report


def run(*args, **kwargs):
    kwargs.setdefault("timeout", COMMAND_TIMEOUT)
    return subprocess.run(list(args), check=True, capture_output=True, **kwargs)


def install_toolkit(prefix):
    """Installs the toolkit (the dev component of the build) into prefix."""
    run(CMAKE, "--install", BUILD_DIR, "--component", "dev", "--prefix", prefix)


def build_cmake_project(source_dir, build_dir, *definitions):
    """Configures and builds the CMake project at source_dir in build_dir with the compiler and
    flags of this build (a sanitizer build's library needs its runtime in the program too),
    writing compile_commands.json."""
    run(CMAKE, "-S", source_dir, "-B", build_dir, f"-DCMAKE_CXX_COMPILER={CXX}",
        f"-DCMAKE_CXX_FLAGS={CXX_FLAGS}", f"-DCMAKE_EXE_LINKER_FLAGS={LINKER_FLAGS}",
        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", *definitions)
    run(CMAKE, "--build", build_dir, "-j", "4")


def build_with_pkg_config(source, binary, prefix):
    """Compiles the one-file program `source` into `binary` as the guide says, with
    pkg-config's flags for the toolkit installed in prefix, and the compiler and flags of this
    build; returns the command line."""
    require_tools("pkg-config")
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, LIBDIR, "pkgconfig"))
    flags = run("pkg-config", "--cflags", "--libs", "rasterkit", env=env, text=True).stdout
    os.makedirs(os.path.dirname(binary), exist_ok=True)
    command = [CXX, *shlex.split(CXX_FLAGS), *shlex.split(LINKER_FLAGS), "-std=c++17", "-o",
               binary, source, *shlex.split(flags)]
    run(*command)
    return shlex.join(command)


def dev_deb():
    """The development package's .deb, librasterkit-dev, of PACKAGE_DIR."""
    arch = run("dpkg", "--print-architecture", text=True).stdout.strip()
    return os.path.join(PACKAGE_DIR, f"librasterkit-dev_{DEB_VERSION}_{arch}.deb")


def unpacked_package(work):
    """The usr/ directory of librasterkit-dev unpacked into work (made if need be)."""
    os.makedirs(work, exist_ok=True)
    run("dpkg-deb", "-x", dev_deb(), work)
    return os.path.join(work, "usr")


def repository_paths():
    """The directories that hold the repository: the source tree, the build tree and the git
    repository (a worktree's common one, with the checkout it belongs to)."""
    paths = {SOURCE_DIR, BUILD_DIR}
    found = subprocess.run(["git", "-C", SOURCE_DIR, "rev-parse", "--path-format=absolute",
                            "--git-common-dir"], capture_output=True, text=True)
    if found.returncode == 0:
        common = found.stdout.strip()
        paths.add(os.path.dirname(common) if os.path.basename(common) == ".git" else common)
    paths = {os.path.realpath(p) for p in paths}
    # A directory inside another is covered with it.
    return sorted(p for p in paths if not any(p.startswith(q + "/") for q in paths))


def private_mount_namespace():
    """Why unshare cannot give a process a private mount namespace here (None when it can): it
    needs root, and / a mount point, as a machine's is; in a plain chroot it is not, and the
    private propagation that keeps the namespace's mounts from the machine's cannot be set."""
    probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                           capture_output=True, text=True, timeout=COMMAND_TIMEOUT)
    if probe.returncode == 0:
        return None
    return ("the repository is hidden in a private mount namespace, which needs root and / a "
            "mount point (a machine's is; a chroot's is when its directory is bind-mounted onto "
            "itself before entering it, as scripts/in-root.sh does): unshare --mount "
            f"--propagation private failed here: {probe.stderr.strip()}")


def without_the_repository(usr, work, commands):
    """Runs the shell commands in a mount namespace where /usr holds the package's files (usr)
    over the machine's and the repository's directories are empty; returns the finished
    process, with its output. Fails (under CI=true) or skips the test, saying what it needs,
    where no private mount namespace can be made."""
    require_tools("unshare", "emcmake")
    problem = private_mount_namespace()
    if problem is not None:
        unavailable(problem)
    upper, scratch = os.path.join(work, "upper"), os.path.join(work, "overlay-work")
    os.makedirs(upper, exist_ok=True)
    os.makedirs(scratch, exist_ok=True)
    hidden = repository_paths()
    for path in hidden:
        assert not work.startswith(path + "/"), f"the scratch directory {work} is in {path}"
    script = "\n".join([
        "set -e",
        "cd /",
        f"mount -t overlay overlay -o lowerdir={usr}:/usr,upperdir={upper},workdir={scratch} /usr",
        *(f"mount -t tmpfs -o ro,size=1k none {path}" for path in hidden),
        *(f"test -z \"$(ls -A {path})\"" for path in hidden),
        *commands,
    ])
    env = {k: v for k, v in os.environ.items() if k != "NODE_PATH"}
    return subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
                          env=env, capture_output=True, text=True, timeout=COMMAND_TIMEOUT)


# What a browser build against the package names, as the guide says: the prefix of the
# toolkit's CMake package under emcmake.
WEB_PREFIX = "/usr/share/rasterkit-emscripten"


def emcmake_build(usr, work, source, build, *definitions, configure_only=False):
    """Configures (and builds) `source` with emcmake in `build`, without the repository, with
    the package's browser prefix among the roots CMake searches."""
    commands = [" ".join(["emcmake", "cmake", "-S", source, "-B", build,
                          "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_FIND_ROOT_PATH={WEB_PREFIX}",
                          *definitions])]
    if not configure_only:
        commands.append(f"cmake --build {build} -j 4")
    return without_the_repository(usr, work, commands)


# Which versions find_package(rasterkit VERSION) must accept from the installed 0.1.0 (natively
# and under emcmake): within the 0.x series a minor version is a new interface, so only 0.1
# requests up to 0.1.0 find it.
VERSION_RULE = [("0.1", True), ("0.1.0", True), ("0.1.1", False), ("0.0", False),
                ("0.2", False), ("1", False), ("1.0", False)]


def write_version_project(directory):
    """Writes into directory a CMake project that asks find_package for each version of
    VERSION_RULE and prints whether it was found; returns the -D option of its versions."""
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "CMakeLists.txt"), "w") as f:
        f.write("cmake_minimum_required(VERSION 3.25)\nproject(versions LANGUAGES CXX)\n"
                "foreach(requested IN LISTS REQUESTED)\n"
                "    unset(rasterkit_DIR CACHE)\n"
                "    find_package(rasterkit ${requested} QUIET)\n"
                "    message(STATUS \"requested ${requested}: ${rasterkit_FOUND}\")\n"
                "endforeach()\n")
    return "-DREQUESTED=" + ";".join(version for version, _ in VERSION_RULE)


def versions_found(output):
    """{version: whether found} of each version of VERSION_RULE in the version project's
    configure output."""
    found = dict(re.findall(r"^-- requested (\S+): (\S*)$", output, re.M))
    return {version: found.get(version) == "1" for version, _ in VERSION_RULE}


def mismatches(shot, boxes):
    """The boxes of a picture table, (what, x0, y0, x1, y1, colours), whose pixels x0..x1-1,
    y0..y1-1 do not have exactly those colours (one colour, or a set of them), with the
    colours found there."""
    found = [(what, region(shot, x0, y0, x1, y1), colours)
             for what, x0, y0, x1, y1, colours in boxes]
    return [(what, seen) for what, seen, colours in found
            if seen != (colours if isinstance(colours, set) else {colours})]


def shows(prog, boxes):
    """Waits until the program's window shows the picture table `boxes` and returns that
    screenshot; fails with what differs."""
    try:
        return prog.screenshot_when(lambda shot: not mismatches(shot, boxes))
    except AssertionError:
        pytest.fail(f"{prog.name}: {mismatches(prog.screenshot(), boxes)}")


def files_under(root):
    """Every file and symbolic link below root, as paths relative to it."""
    found = set()
    for directory, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), root))
    return found


def read_png(path):
    """(width, height, rows of RGBA tuples) of a PNG file; fails unless it is 8-bit RGB or
    RGBA without interlacing."""
    with Image.open(path) as image:
        image.load()
        assert image.mode in ("RGB", "RGBA") and "interlace" not in image.info, \
            f"unexpected PNG format {image.mode} {image.info}"
        width, height = image.size
        pixels = list(image.convert("RGBA").getdata())
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def image_rows(values, size):
    """Rows of opaque RGBA tuples of a size x size integer RGB image."""
    return [[tuple(values[(y * size + x) * 3:(y * size + x) * 3 + 3]) + (255,)
             for x in range(size)] for y in range(size)]


def molvek_icon_rows():
    """The molvek icon as it should be: a placed-green tile inset by one transparent pixel with
    the letter-font M centred on it in 8-pixel cells of near-black."""
    glyph = cpp_table("programs/molvek/letter_font.cpp", "m")
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            if not (1 <= x < 63 and 1 <= y < 63):
                row.append((0, 0, 0, 0))
                continue
            cx, cy = (x - 4) // 8, (y - 4) // 8
            lit = 0 <= cx < 7 and 0 <= cy < 7 and 4 <= x and 4 <= y and glyph[cy * 7 + cx] == 1
            row.append((1, 1, 1, 255) if lit else (51, 255, 0, 255))
        rows.append(row)
    return rows


def default_icon_rows():
    """The icon of a program whose row names no icon sources: a mid-grey (128) tile of 64
    pixels inset by one transparent pixel."""
    return [[(128, 128, 128, 255) if 1 <= x < 63 and 1 <= y < 63 else (0, 0, 0, 0)
             for x in range(64)] for y in range(64)]


def expected_icon_rows(program):
    """The icon of the program of the table as it should be, at the edge it is drawn."""
    if "icon" not in PROGRAMS[program].row:
        return default_icon_rows()
    if program == "molvek":
        return molvek_icon_rows()
    if program == "zembrix":
        return image_rows(cpp_table("programs/zembrix/player_texture.cpp", "playerTexture"), 64)
    return image_rows(cpp_table("programs/korvamin/logo.cpp", "logo"), 96)


def resampled_rows(rows, size):
    """Rows of RGBA tuples of a square picture resampled to size x size by area: each new pixel
    covers a square of the old picture; its alpha is the coverage-weighted average alpha, its
    colour the average weighted by coverage and alpha (a see-through pixel lends no colour),
    each rounded to nearest with halves up."""
    edge = len(rows)
    whole = edge * edge
    # In units of 1 / (edge * size): old pixel i spans [i * size, (i + 1) * size), new pixel x
    # spans [x * edge, (x + 1) * edge).
    spans = []
    for x in range(size):
        start, end = x * edge, (x + 1) * edge
        spans.append([(i, min((i + 1) * size, end) - max(i * size, start))
                      for i in range(start // size, -(-end // size))])
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            alpha, colour = 0, [0, 0, 0]
            for j, wy in spans[y]:
                for i, wx in spans[x]:
                    r, g, b, a = rows[j][i]
                    weight = wx * wy * a
                    alpha += weight
                    colour = [colour[0] + weight * r, colour[1] + weight * g,
                              colour[2] + weight * b]
            mean = [(2 * c + alpha) // (2 * alpha) if alpha else 0 for c in colour]
            row.append((*mean, (2 * alpha + whole) // (2 * whole)))
        out.append(row)
    return out


def desktop_command(exec_line):
    """The argument list of a desktop entry's Exec value, split as a desktop splits it: at
    blanks outside double quotes, inside which a backslash escapes the next character (the
    entries use no field codes)."""
    import shlex

    return shlex.split(exec_line)


def desktop_entry(path):
    """The keys of the [Desktop Entry] group of a desktop file."""
    keys, group = {}, None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                keys[key] = value
    return keys
