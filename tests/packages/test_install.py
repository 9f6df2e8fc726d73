"""`cmake --install` into a scratch prefix: the layout, the desktop entries (which start the games
without a terminal and without their output in the session's log, while started by name they
print as ever), the icons drawn from the programs' tables, the manual pages and the molvek
launcher."""
import datetime
import email.utils
import os
import re
import shutil
import stat
import subprocess
from xml.etree import ElementTree

import pytest

from rktest import packages as ps
from rktest.dumps import (ARRAY_LINE, LISTING_LINES, MOLVEK_DUMP, OPENED, RESET, lines_of,
                          molvek_dumps, zembrix_listing)
from rktest import digests
from rktest.programs import PROGRAMS
from rktest.images import assert_same
from rktest.tools import require_module, require_tools

# A stand-in for the real word game: prints its working directory and its arguments, each ended
# by a NUL byte.
STUB = '#!/bin/sh\nprintf \'%s\\0\' "$(pwd -P)" "$@"\n'


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    """A scratch prefix that `cmake --install` filled; with a space in it, as nothing
    installed may split paths on blanks."""
    root = str(tmp_path_factory.mktemp("installed") / "install root")
    ps.run(ps.CMAKE, "--install", ps.BUILD_DIR, "--prefix", root)
    return root


def test_installs_exactly_the_expected_files_with_their_modes(prefix):
    installed = ps.files_under(prefix)
    # The programs' files, and the toolkit for programs outside this repository.
    targets = [f for f in installed if os.path.basename(f).startswith("rasterkitTargets-")]
    assert len(targets) == 1, sorted(installed)
    config = os.path.basename(targets[0])[len("rasterkitTargets-"):-len(".cmake")]
    expected = dict(ps.INSTALLED_FILES, **dict.fromkeys(ps.toolkit_files(config), False))
    assert installed == set(expected)
    for relative, executable in expected.items():
        mode = stat.S_IMODE(os.stat(os.path.join(prefix, relative)).st_mode)
        assert mode == (0o755 if executable else 0o644), relative


def test_word_list_is_the_bundled_one(prefix):
    digests.assert_same_files(os.path.join(prefix, "share/molvek/wordlist.txt"),
                              os.path.join(ps.SOURCE_DIR, "programs", "molvek", "wordlist.txt"))


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_desktop_entry_is_valid_and_names_the_installed_command_and_icon(prefix, program):
    require_tools("desktop-file-validate")
    entry_path = os.path.join(prefix, f"share/applications/{ps.app_id(program)}.desktop")
    check = subprocess.run(["desktop-file-validate", entry_path],
                           capture_output=True, text=True, timeout=60)
    assert (check.returncode, check.stdout + check.stderr) == (0, "")
    entry = ps.desktop_entry(entry_path)
    assert entry["Type"] == "Application"
    # The menu shows the entry only where the command is installed, and starts that command.
    assert entry["TryExec"] == program
    assert os.access(os.path.join(prefix, "bin", entry["TryExec"]), os.X_OK)
    assert ps.desktop_command(entry["Exec"])[0] in (program, "sh")
    assert program in entry["Exec"]
    assert entry["Icon"] == ps.app_id(program)
    for size in ps.icon_sizes(PROGRAMS[program]):
        assert os.path.isfile(
            os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png"))
    # Each program opens a window of its own: no entry opens a terminal.
    assert entry["Terminal"] == "false"


def started(program, prefix, command, name):
    """The installed program `name` started by `command` (an argument list) as a desktop
    starts a menu entry's: in another directory, the prefix's bin first on PATH, standard
    output into a file as a session log takes it; its output once its window has closed."""
    elsewhere = os.path.join(os.path.dirname(prefix), "menu start")
    os.makedirs(elsewhere, exist_ok=True)
    prog = program(name, binary=command[0] if "/" in command[0] else shutil.which(
        command[0], path=os.path.join(prefix, "bin") + os.pathsep + os.environ["PATH"]),
        args=command[1:], cwd=elsewhere,
        env={"PATH": os.path.join(prefix, "bin") + os.pathsep + os.environ["PATH"]})
    prog.find_window()
    if PROGRAMS[name].continuous:
        # Frames after the first, each with its line, before the window is closed.
        first = prog.screenshot().tobytes()
        prog.screenshot_when(lambda shot: shot.tobytes() != first)
    else:
        # Its first frame, and so the output of that frame, before the window is closed: the
        # window can be found before the program has drawn into it.
        clear = tuple(round(255 * c) for c in PROGRAMS[name].clear)
        prog.screenshot_when(lambda shot: clear in {c for _, c in shot.getcolors(1 << 24)})
    prog.close_window()
    status, output = prog.wait()
    assert status == 0, prog.errors()
    return output


@pytest.mark.parametrize("name", ["molvek", "zembrix"])
def test_menu_entry_writes_nothing_to_the_session_log(prefix, program, name):
    entry = ps.desktop_entry(
        os.path.join(prefix, f"share/applications/{ps.app_id(name)}.desktop"))
    assert entry["Terminal"] == "false"
    assert started(program, prefix, ps.desktop_command(entry["Exec"]), name) == b""


def test_programs_started_by_name_print_what_they_print(prefix, program):
    output = started(program, prefix, ["molvek"], "molvek")
    assert output.startswith(OPENED + RESET), output[:200]
    assert [MOLVEK_DUMP.fullmatch(dump) is not None for dump in molvek_dumps(output)][:1] == [True]
    lines = lines_of(started(program, prefix, ["zembrix"], "zembrix"))
    zembrix_listing(lines[:LISTING_LINES])
    assert len(lines) > LISTING_LINES
    assert set(lines[LISTING_LINES:]) == {ARRAY_LINE}


# The main categories that desktop menus register, one of which comes first in an entry's
# Categories (the Desktop Menu Specification).
MAIN_CATEGORIES = {"AudioVideo", "Audio", "Video", "Development", "Education", "Game",
                   "Graphics", "Network", "Office", "Science", "Settings", "System", "Utility"}


# The window class each menu entry expects (its windows' WM_CLASS class: the command with a
# capital first letter), its main category first, and the metainfo's categories the same.
@pytest.mark.parametrize("program", PROGRAMS)
def test_desktop_entry_names_the_window_class_and_its_category(prefix, program):
    entry = ps.desktop_entry(
        os.path.join(prefix, f"share/applications/{ps.app_id(program)}.desktop"))
    assert entry["StartupWMClass"] == program.capitalize()
    categories = entry["Categories"].rstrip(";").split(";")
    assert categories[0] in MAIN_CATEGORIES
    metainfo = ElementTree.parse(
        os.path.join(prefix, f"share/metainfo/{ps.app_id(program)}.metainfo.xml")).getroot()
    assert [c.text for c in metainfo.iter("category")] == categories
    # A demonstration screen is no raster graphics editor.
    assert "RasterGraphics" not in categories and "Graphics" not in categories


# The keys whose value the desktop entry format makes a list of strings, each ended by ';'.
# desktop-file-validate takes "demo,raster,toolkit;" as one keyword: so a list is read here as
# the format reads it, and each item must be one word or phrase.
LIST_KEYS = {"Keywords", "Categories", "MimeType", "OnlyShowIn", "NotShowIn", "Actions",
             "Implements"}


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_desktop_entry_lists_are_lists_of_single_items(prefix, program):
    entry = ps.desktop_entry(
        os.path.join(prefix, f"share/applications/{ps.app_id(program)}.desktop"))
    lists = {key: value for key, value in entry.items() if key.split("[")[0] in LIST_KEYS}
    assert {"Keywords", "Categories"} <= lists.keys()
    for key, value in lists.items():
        assert value.endswith(";"), (key, value)
        items = value[:-1].split(";")
        for item in items:
            assert item.strip() == item and item, (key, value)
            assert not re.search(r"[,|/]", item), f"{key}: {item!r} holds another separator"
        assert len(set(items)) == len(items), (key, value)
    # Keywords are words a user types, several of them; categories are registered names.
    assert len(lists["Keywords"][:-1].split(";")) >= 2
    for category in lists["Categories"][:-1].split(";"):
        assert re.fullmatch(r"[A-Za-z0-9-]+", category), category


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_metainfo_releases_are_the_changelogs(prefix, program):
    """Each release the metainfo lists is an entry of the Debian changelog, with its upstream
    version (the version without the Debian revision) and the date of its trailer line (in
    UTC), newest first, and no entry is missing."""
    changelog_format = require_module("debian.changelog", "python3-debian")
    with open(os.path.join(ps.SOURCE_DIR, "debian/changelog")) as f:
        changelog = changelog_format.Changelog(f.read(), strict=True)
    expected = [(block.version.upstream_version,
                 email.utils.parsedate_to_datetime(block.date).astimezone(
                     datetime.timezone.utc).strftime("%Y-%m-%d"))
                for block in changelog]
    path = os.path.join(prefix, f"share/metainfo/{ps.app_id(program)}.metainfo.xml")
    releases = [(r.get("version"), r.get("date"))
                for r in ElementTree.parse(path).getroot().iter("release")]
    assert releases == expected


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_metainfo_is_valid_and_names_the_desktop_entry(prefix, program):
    require_tools("appstreamcli")
    path = os.path.join(prefix, f"share/metainfo/{ps.app_id(program)}.metainfo.xml")
    findings, report = ps.appstream_findings("validate", path)
    assert findings == [], report
    component = ElementTree.parse(path).getroot()
    assert component.get("type") == "desktop-application"
    assert component.findtext("id") == ps.app_id(program)
    launchable = component.find("launchable")
    assert (launchable.get("type"), launchable.text) == ("desktop-id",
                                                         ps.app_id(program) + ".desktop")
    assert os.path.isfile(os.path.join(prefix, "share/applications", launchable.text))
    assert component.findtext("project_license") == "MIT"
    assert component.find("content_rating") is not None
    assert [r.get("version") for r in component.iter("release")] == [ps.VERSION]
    assert [b.text for b in component.iter("binary")] == [program]
    # The icon by its name in the icon theme, where software centres find it at the sizes
    # they show.
    assert [(i.get("type"), i.text) for i in component.iter("icon")] == [
        ("stock", ps.app_id(program))]
    for size in (48, 64, 128):
        assert os.path.isfile(os.path.join(
            prefix, f"share/icons/hicolor/{size}x{size}/apps/{ps.app_id(program)}.png")), size
    # The developer in AppStream's current form, not the deprecated <developer_name>.
    assert component.find("developer_name") is None
    developer = component.find("developer")
    assert developer.get("id") == "org.example.rasterkit" and developer.findtext("name")


# What each program's description must tell a user before installing it.
METAINFO_WARNINGS = [
    ("molvek", "shows the secret word"),
    ("zembrix", "follows the frame rate"),
]


@pytest.mark.parametrize("program, said", METAINFO_WARNINGS)
def test_metainfo_description_says_plainly_what_the_program_does(prefix, program, said):
    path = os.path.join(prefix, f"share/metainfo/{ps.app_id(program)}.metainfo.xml")
    description = ElementTree.parse(path).getroot().find("description")
    text = " ".join(" ".join(description.itertext()).split())
    assert said in text


def test_metainfo_tree_validates_with_its_desktop_entries_and_icons(prefix):
    require_tools("appstreamcli")
    findings, report = ps.appstream_findings("validate-tree", prefix)
    assert findings == [], report


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_icon_is_drawn_from_the_programs_own_table(prefix, program):
    expected = ps.expected_icon_rows(program)
    size = len(expected)
    assert size == PROGRAMS[program].icon_size
    width, height, rows = ps.read_png(os.path.join(
        prefix, f"share/icons/hicolor/{size}x{size}/apps/{ps.app_id(program)}.png"))
    assert (width, height) == (size, size)
    assert_same(rows, expected, f"{program}'s icon")


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_icon_at_every_size_is_the_programs_picture_resampled(prefix, program):
    expected = ps.expected_icon_rows(program)
    for size in ps.icon_sizes(PROGRAMS[program]):
        width, height, rows = ps.read_png(os.path.join(
            prefix, f"share/icons/hicolor/{size}x{size}/apps/{ps.app_id(program)}.png"))
        assert (width, height) == (size, size)
        assert_same(rows, ps.resampled_rows(expected, size), f"{program}'s {size}-pixel icon")


@pytest.mark.parametrize("program", sorted(PROGRAMS))
def test_manual_page_renders_without_warnings(prefix, program):
    require_tools("man")
    page = os.path.join(prefix, f"share/man/man6/{program}.6")
    with open(page) as f:
        source = f.read()
    assert source.startswith(f".TH {program.upper()} 6 ")
    assert "@" not in source
    shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                           text=True, timeout=60,
                           env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
    assert (shown.returncode, shown.stderr) == (0, "")
    assert f"{program} - " in shown.stdout


def test_molvek_manual_page_names_the_installed_word_list_by_its_full_path(prefix):
    # The tree was configured for its default prefix and installed elsewhere: the page names
    # the list where the configured prefix puts it.
    with open(os.path.join(prefix, "share/man/man6/molvek.6")) as f:
        source = f.read()
    configured = ps.run(ps.CMAKE, "-L", "-N", ps.BUILD_DIR, text=True).stdout
    install_prefix = re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$", configured, re.M).group(1)
    assert f".I {install_prefix}/share/molvek/wordlist.txt\n" in source


# The launcher, with the real game replaced by a stub that reports where and how it was
# started, in a copy of the installed tree moved elsewhere.

@pytest.fixture(scope="module")
def moved(tmp_path_factory):
    """(root of the moved tree, its real data directory, an unrelated working directory)."""
    scratch = tmp_path_factory.mktemp("launcher")
    installed = str(scratch / "first")
    ps.run(ps.CMAKE, "--install", ps.BUILD_DIR, "--prefix", installed)
    root = str(scratch / "moved 'there' $HOME")
    shutil.copytree(installed, root, symlinks=True)
    program = os.path.join(root, "libexec", "molvek", "molvek")
    with open(program, "w") as f:
        f.write(STUB)
    os.chmod(program, 0o755)
    elsewhere = str(scratch / "some other dir")
    os.mkdir(elsewhere)
    return root, os.path.realpath(os.path.join(root, "share", "molvek")), elsewhere


def launch(elsewhere, command, *args):
    done = subprocess.run([command, *args], cwd=elsewhere, capture_output=True,
                          text=True, timeout=60)
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.endswith("\0")
    return done.stdout.split("\0")[:-1]


@pytest.mark.parametrize("how", ["by absolute path", "by relative path"])
def test_runs_the_game_in_the_data_directory_with_the_arguments_unchanged(moved, how):
    root, datadir, elsewhere = moved
    args = ["-display", ":9", "two words", "*", "$(touch injected)", "", "-", "a\nb"]
    command = os.path.join(root, "bin", "molvek")
    if how == "by relative path":
        command = os.path.relpath(command, elsewhere)
    assert launch(elsewhere, command, *args) == [datadir] + args
    assert os.listdir(elsewhere) == []
    assert not os.path.exists(os.path.join(datadir, "injected"))


def test_found_through_a_symbolic_link_in_another_directory(moved, tmp_path):
    root, datadir, elsewhere = moved
    link = str(tmp_path / "molvek")
    os.symlink(os.path.join(root, "bin", "molvek"), link)
    assert launch(elsewhere, link) == [datadir]


def test_found_by_name_on_the_path(moved):
    root, datadir, elsewhere = moved
    env = dict(os.environ, PATH=os.path.join(root, "bin") + os.pathsep + "/usr/bin:/bin")
    done = subprocess.run(["molvek", "x"], cwd=elsewhere, env=env, capture_output=True,
                          text=True, timeout=60)
    assert (done.returncode, done.stdout) == (0, datadir + "\0x\0")


def test_ends_with_an_error_when_the_data_directory_is_gone(moved, tmp_path):
    root, datadir, elsewhere = moved
    broken = str(tmp_path / "broken")
    shutil.copytree(root, broken, symlinks=True)
    shutil.rmtree(os.path.join(broken, "share", "molvek"))
    done = subprocess.run([os.path.join(broken, "bin", "molvek")], cwd=elsewhere,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode != 0
    assert done.stdout == ""
