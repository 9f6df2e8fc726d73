"""A program is added by its folder and its row alone. In a copy of the tree, a fourth program,
tessel, is a folder of programs/ (its main.cpp, CMakeLists.txt, window icon, menu entry,
metainfo and manual page) and a row of programs.json without icon sources, data file,
screenshot, controls or touch; nothing else of the tree changes. Then it builds natively and
draws its first frame under Xvfb; the window tests, which take the programs from the table,
pass for it; it installs with its binary, its plain default icon, its menu entry, metainfo and
manual page; and the browser build gives it its page, its section of the index page and its
files in the service worker's list."""
import json
import os
import subprocess

import pytest

from rktest import packages as ps
from rktest.programs import copy_sources, read_table
from rktest.scripts import script_env
from rktest.site import precached_files
from rktest.tools import require_tools

NAME = "tessel"
ROW = {
    "name": NAME,
    "title": "TESSEL",
    "size": [200, 160],
    "clear": [0.2, 0.4, 0.8],
    "continuous": False,
    "summary": "A window with one filled square.",
    "play": ["There is nothing to play: it draws one yellow square on blue."],
}
CLEAR = (51, 102, 204)   # the clear colour (0.2, 0.4, 0.8)
SQUARE = (255, 204, 0)   # the square's colour (1.0, 0.8, 0.0)

FOLDER = {
    "CMakeLists.txt": """\
# tessel: the least program on the toolkit, a window with one filled square.
add_executable(tessel main.cpp window_icon.cpp)
target_link_libraries(tessel PRIVATE rasterkit_core rasterkit_gl)
# Its window's title, size and clear colour, from its row of the table.
rasterkit_program_window(tessel tessel)
""",
    "main.cpp": """\
// tessel: the least program on the toolkit, a window with one filled square.
#include "programs/tessel/window.h"
#include "programs/tessel/window_icon.h"
#include "rasterkit/quad.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

namespace tessel {

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 0.8f, 0.0f);
    rasterkit::drawQuad(20, 20, 120, 120);
    glutSwapBuffers();
}

} // namespace tessel

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, tessel::windowTitle, tessel::windowWidth,
                          tessel::windowHeight, tessel::tesselWindowIcon);
    rasterkit::setupView(tessel::clearRed, tessel::clearGreen, tessel::clearBlue,
                         tessel::windowWidth, tessel::windowHeight);
    rasterkit::registerCallbacks(tessel::display);
    glutMainLoop();
    return 0;
}
""",
    "window_icon.h": """\
// tessel window icon, written by its icon maker (window_icon.cpp).
#pragma once

#include "rasterkit/window_hints.h"

namespace tessel {

extern const rasterkit::WindowIcon tesselWindowIcon; // what main hands to openWindow

} // namespace tessel
""",
    # Until its icon maker has written the table: no icon.
    "window_icon.cpp": """\
#include "programs/tessel/window_icon.h"

const rasterkit::WindowIcon tessel::tesselWindowIcon = rasterkit::noWindowIcon;
""",
    "tessel.desktop": """\
[Desktop Entry]
Type=Application
Name=Tessel
Comment=A window with one filled square
TryExec=tessel
Exec=tessel
Icon=org.example.rasterkit.tessel
Terminal=false
Categories=Development;
Keywords=square;demo;
StartupWMClass=Tessel
""",
    "tessel.metainfo.xml": """\
<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>org.example.rasterkit.tessel</id>
  <metadata_license>MIT</metadata_license>
  <project_license>MIT</project_license>
  <name>Tessel</name>
  <summary>A window with one filled square</summary>
  <launchable type="desktop-id">org.example.rasterkit.tessel.desktop</launchable>
  <provides>
    <binary>tessel</binary>
  </provides>
</component>
""",
    "tessel.6": """\
.TH TESSEL 6 "" "rasterkit @PROJECT_VERSION@" "Games"
.SH NAME
tessel \\- a window with one filled square
""",
}

JOBS = "6"


def run(*args, **kwargs):
    """Runs a command of the build, failing with its output."""
    done = subprocess.run(list(args), capture_output=True, text=True, timeout=1200, **kwargs)
    assert done.returncode == 0, f"{args}:\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}"
    return done


@pytest.fixture(scope="module")
def tree(tmp_path_factory):
    """The copy of the tree with tessel added: its folder and its row."""
    root = str(tmp_path_factory.mktemp("added") / "tree")
    copy_sources(root)
    folder = os.path.join(root, "programs", NAME)
    os.mkdir(folder)
    for name, text in FOLDER.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    table = os.path.join(root, "programs.json")
    with open(table) as f:
        rows = json.load(f)
    rows["programs"].append(ROW)
    with open(table, "w") as f:
        json.dump(rows, f, indent=2)
    return root


@pytest.fixture(scope="module")
def build(tree):
    """The copy's native build, with tessel's window icon written by its icon maker as a
    program's is: the programs and what they install."""
    require_tools("Xvfb")
    build = os.path.join(tree, "build", "dev")
    run(ps.CMAKE, "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=Debug", "-DRASTERKIT_WERROR=ON",
        f"-DCMAKE_CXX_COMPILER={ps.CXX}", "-DPython3_EXECUTABLE=/usr/bin/python3")
    run(ps.CMAKE, "--build", build, "-j", JOBS, "--target", "gen_icon_" + NAME)
    run(os.path.join(build, "packaging", "gen_icon_" + NAME), NAME, "--window-icon",
        os.path.join(tree, "programs", NAME, "window_icon.cpp"))
    programs = list(read_table(os.path.join(tree, "programs.json")))
    run(ps.CMAKE, "--build", build, "-j", JOBS, "--target", *programs, "packaging_files")
    return build


def test_it_builds_and_draws_its_first_frame(build, display, program):
    prog = program(NAME, display=display, binary=os.path.join(build, NAME, NAME))
    prog.find_window(ROW["title"])
    shot = prog.screenshot_when(
        lambda shot: shot.getpixel((70, 70)) == SQUARE and shot.getpixel((150, 140)) == CLEAR)
    assert shot.size == (200, 160)


def test_the_tests_of_every_programs_window_pass_for_it(tree, build):
    require_tools("openbox")
    env = dict(os.environ, RASTERKIT_SOURCE_DIR=tree, RASTERKIT_BIN_DIR=build)
    done = subprocess.run(
        ["/usr/bin/python3", "-m", "pytest", "-v", "-p", "no:cacheprovider",
         os.path.join(tree, "tests", "programs", "test_windows.py"), "-k", NAME],
        cwd=tree, env=env, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stdout[-4000:] + done.stderr[-2000:]
    # Each of the module's tests ran for it, none was skipped.
    assert done.stdout.count(f"[{NAME}] PASSED") == 3, done.stdout[-4000:]


def test_it_installs_its_binary_icon_menu_entry_metainfo_and_manual_page(tree, build, tmp_path):
    prefix = str(tmp_path / "prefix")
    run(ps.CMAKE, "--install", build, "--component", "games", "--prefix", prefix)
    program = read_table(os.path.join(tree, "programs.json"))[NAME]
    files = ps.installed_program_files(program)
    assert {f"bin/{NAME}", f"share/man/man6/{NAME}.6",
            f"share/applications/{ps.app_id(NAME)}.desktop",
            f"share/metainfo/{ps.app_id(NAME)}.metainfo.xml",
            f"share/icons/hicolor/64x64/apps/{ps.app_id(NAME)}.png"} <= set(files)
    assert set(files) <= ps.files_under(prefix)
    for installed, own in ((f"share/applications/{ps.app_id(NAME)}.desktop", "tessel.desktop"),
                           (f"share/metainfo/{ps.app_id(NAME)}.metainfo.xml",
                            "tessel.metainfo.xml")):
        with open(os.path.join(prefix, installed)) as f:
            assert f.read() == FOLDER[own], installed
    with open(os.path.join(prefix, f"share/man/man6/{NAME}.6")) as f:
        assert f.read().startswith(f'.TH TESSEL 6 "" "rasterkit {ps.VERSION}" "Games"\n')
    width, height, rows = ps.read_png(os.path.join(
        prefix, f"share/icons/hicolor/64x64/apps/{ps.app_id(NAME)}.png"))
    assert rows == ps.default_icon_rows()


@pytest.fixture(scope="module")
def site(tree):
    """The site that the copy's browser build writes, as scripts/web.sh --build makes it."""
    require_tools("emcmake")
    run("bash", os.path.join(tree, "scripts", "web.sh"), "--build", cwd=tree,
        env=script_env(RASTERKIT_NO_APT="1", RASTERKIT_JOBS=JOBS, RASTERKIT_WERROR="ON"))
    return os.path.join(tree, "build", "web")


def test_the_site_has_its_page_its_section_and_its_files(site):
    with open(os.path.join(site, f"{NAME}.html")) as f:
        page = f.read()
    assert f"<title>{NAME} – rasterkit</title>" in page
    assert "There is nothing to play: it draws one yellow square on blue." in page
    with open(os.path.join(site, "index.html")) as f:
        index = f.read()
    section = index[index.index(f'<h2><a href="{NAME}.html">{NAME}</a></h2>'):]
    section = section[:section.index("</section>")]
    assert f"<p>{ROW['summary']}</p>" in section
    # Without a screenshot, no picture.
    assert "<img" not in section
    _, files = precached_files(site)
    # Its page names its own icon as its touch icon.
    assert f'<link rel="apple-touch-icon" href="{NAME}-icon-192.png">' in page
    own = [f"{NAME}.html", f"{NAME}.js", f"{NAME}.wasm", f"{NAME}-icon-32.png",
           f"{NAME}-icon-192.png"]
    assert set(own) <= set(files)
    assert not [name for name in files if name.startswith(NAME) and name not in own]
    assert set(own) <= set(os.listdir(site))
