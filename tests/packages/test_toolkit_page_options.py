"""The page function's options as a builder calls them from the development package alone: a
project of the test's own, whose page is made in a folder of its own below the top one
(page/CMakeLists.txt, beside the files the call names), configured with emcmake against the
unpacked librasterkit-dev where the repository is hidden (rktest.packages.emcmake_build).
Each wrong value of each option stops the configuration with a message that names the option
(and the file, by its path beside the calling CMakeLists.txt); the right values, in
combinations the repository's own site does not use, build a page whose folder holds the
page's files and nothing else."""
import os
import re
import shutil

import pytest
from PIL import Image

from rktest import packages as ps

# The program of the page buttons' tests stands for any program: the options do not depend
# on what it draws.
PROGRAM = os.path.join(ps.SOURCE_DIR, "tests", "packages", "holder", "holder.cpp")

TOP = """cmake_minimum_required(VERSION 3.25)
project(page_options LANGUAGES CXX)
find_package(rasterkit 0.1 REQUIRED)
add_subdirectory(page)
"""
# The page's folder also has a rule that makes a picture in its build folder, made.png, for a
# call to name.
PAGE = """add_executable(shown holder.cpp)
target_link_libraries(shown PRIVATE rasterkit::rasterkit)
add_custom_command(OUTPUT ${{CMAKE_CURRENT_BINARY_DIR}}/made.png
    COMMAND ${{CMAKE_COMMAND}} -E copy ${{CMAKE_CURRENT_SOURCE_DIR}}/favicon.png
        ${{CMAKE_CURRENT_BINARY_DIR}}/made.png)
rasterkit_add_web_page({call})
"""

# The files of page/, beside its CMakeLists.txt, as text; and the PNG pictures, by their size.
TEXTS = {
    "help.html": "<p>Hold Right to move the bar.</p>\n",
    "controls.html": '<div class="controls">\n<button type="button" data-key="d">Right</button>\n'
                     '</div>\n',
    "head.html": '<meta name="author" content="the options test">\n',
    "whole.html": "<!DOCTYPE html>\n<html><head><title>A page</title></head>\n"
                  "<body><p>A page of its own.</p></body></html>\n",
    "body.html": "<body>\n<p>Instructions in a body of their own.</p>\n</body>\n",
    "keys.js": '"use strict";\nwindow.optionsTestScript = true;\n',
    "layout.js": 'var rasterkitKeyboard = {tile: 20, rows: [{top: 0, letters: "abc"}]};\n',
    "notpng.png": "This file is named as a PNG file but holds text.\n",
}
PICTURES = {"favicon.png": (32, 32), "app.png": (512, 512), "large.png": (600, 600),
            "wide.png": (512, 600), "small.png": (256, 256)}


def project(work, call):
    """The project in work/project, its page made by rasterkit_add_web_page(call), where
    {source} and {build} stand for the page's source folder and the project's build folder."""
    source = os.path.join(work, "project")
    page = os.path.join(source, "page")
    os.makedirs(page)
    with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
        f.write(TOP)
    call = call.format(source=page, build=os.path.join(work, "build"))
    with open(os.path.join(page, "CMakeLists.txt"), "w") as f:
        f.write(PAGE.format(call=call))
    shutil.copy(PROGRAM, page)
    for name, text in TEXTS.items():
        with open(os.path.join(page, name), "w") as f:
            f.write(text)
    for name, size in PICTURES.items():
        Image.new("RGBA", size, (0, 0, 255, 255)).save(os.path.join(page, name))
    return source


SIZE = "TARGET shown WIDTH 160 HEIGHT 80"

# A call with a wrong value, and the message (after "rasterkit_add_web_page: ") that says
# what is wrong; a file is named by its path in page/.
WRONG = {
    "WIDTH 0": ("TARGET shown WIDTH 0 HEIGHT 80", "WIDTH 0 is not a whole number of 1 or more"),
    "HEIGHT 0": ("TARGET shown WIDTH 160 HEIGHT 0", "HEIGHT 0 is not a whole number"),
    "a negative size": ("TARGET shown WIDTH -160 HEIGHT 80", "WIDTH -160 is not a whole number"),
    "a size with a fraction": ("TARGET shown WIDTH 160.5 HEIGHT 80",
                               "WIDTH 160.5 is not a whole number"),
    "a size that is no number": ("TARGET shown WIDTH 160 HEIGHT 8O",
                                 "HEIGHT 8O is not a whole number"),
    "TERMINAL_ROWS 0": (SIZE + " TERMINAL_ROWS 0", "TERMINAL_ROWS 0 is not a whole number"),
    "TERMINAL_ROWS that is no number": (SIZE + " TERMINAL_ROWS many",
                                        "TERMINAL_ROWS many is not a whole number"),
    "no WIDTH": ("TARGET shown HEIGHT 80", "WIDTH is required"),
    "no HEIGHT": ("TARGET shown WIDTH 160", "HEIGHT is required"),
    "no TARGET": ("WIDTH 160 HEIGHT 80", "TARGET is required"),
    "a TARGET that is no target": ("TARGET holder WIDTH 160 HEIGHT 80",
                                   "TARGET holder is no target"),
    "TERMINAL_SUMMARY without TERMINAL_ROWS": (SIZE + " TERMINAL_SUMMARY Output",
                                               "TERMINAL_SUMMARY needs TERMINAL_ROWS"),
    "TOUCH hold without its key": (SIZE + " TOUCH hold", "TOUCH is keyboard or hold KEY"),
    "TOUCH hold with no key's name": (SIZE + " TOUCH hold 7", "TOUCH is keyboard or hold KEY"),
    "TOUCH hold with two keys": (SIZE + " TOUCH hold d a", "TOUCH is keyboard or hold KEY"),
    "TOUCH keyboard with a key": (SIZE + " TOUCH keyboard d", "TOUCH is keyboard or hold KEY"),
    "TOUCH of another kind": (SIZE + " TOUCH swipe", "TOUCH is keyboard or hold KEY"),
    "an unknown option": (SIZE + " COLOUR red", "unknown option or extra value: COLOUR red"),
    "an extra value": (SIZE + " TITLE Shown again", "unknown option or extra value: again"),
    "a missing value": (SIZE + " TITLE", "no value given for TITLE"),
    "a missing HELP": (SIZE + " HELP nothing.html",
                       r"the HELP file \S*/page/nothing\.html does not exist"),
    "a missing CONTROLS": (SIZE + " CONTROLS nothing.html",
                           r"the CONTROLS file \S*/page/nothing\.html does not exist"),
    "a missing HEAD": (SIZE + " HEAD nothing.html",
                       r"the HEAD file \S*/page/nothing\.html does not exist"),
    "a missing SCRIPTS file": (SIZE + " SCRIPTS keys.js nothing.js",
                               r"the SCRIPTS file \S*/page/nothing\.js does not exist"),
    "a missing ICON": (SIZE + " ICON nothing.png",
                       r"the ICON file \S*/page/nothing\.png does not exist"),
    "a missing APP_ICON": (SIZE + " APP_ICON nothing.png",
                           r"the APP_ICON file \S*/page/nothing\.png does not exist"),
    "HTML text for a file": (SIZE + ' CONTROLS "<button>d</button>"',
                             r"the CONTROLS file \S*/page/<button>d</button> does not exist"),
    "a whole page for HELP": (SIZE + " HELP whole.html",
                              r"the HELP file \S*/page/whole\.html is a whole page"),
    "a body for HELP": (SIZE + " HELP body.html",
                        r"the HELP file \S*/page/body\.html is a whole page \(it has <body>\)"),
    "a whole page for CONTROLS": (SIZE + " CONTROLS whole.html",
                                  r"the CONTROLS file \S*/page/whole\.html is a whole page"),
    "a whole page for HEAD": (SIZE + " HEAD whole.html",
                              r"the HEAD file \S*/page/whole\.html is a whole page"),
    "an ICON that is no PNG": (SIZE + " ICON notpng.png",
                               r"the ICON file \S*/page/notpng\.png is not a PNG file"),
    "an APP_ICON that is no PNG": (SIZE + " APP_ICON help.html",
                                   r"the APP_ICON file \S*/page/help\.html is not a PNG file"),
    "a non-square APP_ICON": (SIZE + " APP_ICON wide.png",
                              r"the APP_ICON file \S*/page/wide\.png is 512 x 600 pixels, not "
                              r"square"),
    "an APP_ICON smaller than the largest app icon": (
        SIZE + " APP_ICON small.png",
        r"the APP_ICON file \S*/page/small\.png is 256 x 256 pixels, smaller than the 512 x "
        r"512 app icon"),
}


@pytest.mark.parametrize("case", list(WRONG))
def test_a_wrong_value_stops_the_configuration_naming_the_option(case, package_usr, tmp_path):
    call, message = WRONG[case]
    work = str(tmp_path)
    done = ps.emcmake_build(package_usr, work, project(work, call), str(tmp_path / "build"),
                            configure_only=True)
    assert done.returncode != 0, done.stdout[-2000:]
    output = re.sub(r"\s+", " ", done.stderr)
    assert re.search("rasterkit_add_web_page: " + message, output), done.stderr[-2000:]


# The files of every page's folder, and those of an app's.
PAGE_FILES = {"shown.html", "shown.js", "shown.wasm", "favicon.svg"}
APP_FILES = {"site.webmanifest", "sw.js", "icon-192.png", "icon-512.png",
             "icon-maskable-192.png", "icon-maskable-512.png"}

# A call with right values, the page's folder ({build}: the build folder), the files in it
# besides PAGE_FILES, and what its page holds.
RIGHT = {
    "the least call": (SIZE, "{build}/page/web", set(), [
        '<link rel="icon" href="favicon.svg" type="image/svg+xml">']),
    "every option, each file beside the CMakeLists.txt, in a folder named relatively": (
        "TARGET shown DIRECTORY site/play WIDTH 160 HEIGHT 80 TITLE Shown HEADING \"Shown here\" "
        "LABEL \"The bar\" DESCRIPTION \"A bar that moves\" HELP help.html "
        "CONTROLS controls.html HEAD head.html TERMINAL_ROWS 3 TERMINAL_SUMMARY Output "
        "SCRIPTS keys.js INDEX_LINK TOUCH hold d ICON favicon.png APP_ICON app.png",
        "{build}/page/site/play", {"favicon.png", "keys.js"} | APP_FILES, [
            '<link rel="icon" href="favicon.png" type="image/png">', '<script src="keys.js">',
            '<link rel="preload" href="keys.js" as="script">', TEXTS["head.html"].strip(),
            TEXTS["help.html"].strip(), 'data-key="d">Right</button>',
            'data-touch="hold" data-touch-key="d"', "<summary>Output</summary>",
            "<h1>Shown here</h1>", '<link rel="manifest" href="site.webmanifest">']),
    "files and folder named by absolute paths, a drawn keyboard": (
        "TARGET shown DIRECTORY {build}/served WIDTH 160 HEIGHT 80 TOUCH keyboard "
        "SCRIPTS {source}/layout.js {source}/keys.js ICON {source}/favicon.png",
        "{build}/served", {"favicon.png", "layout.js", "keys.js"}, [
            'data-touch="keyboard"', '<script src="layout.js"></script><script src="keys.js">',
            '<link rel="icon" href="favicon.png" type="image/png">']),
    "a favicon that another rule makes": (SIZE + " ICON {build}/page/made.png", "{build}/page/web",
                                          {"made.png"}, [
        '<link rel="icon" href="made.png" type="image/png">']),
    "an app without ICON, from a larger picture": (
        SIZE + " APP_ICON large.png TERMINAL_ROWS 2", "{build}/page/web", APP_FILES, [
            '<link rel="icon" href="favicon.svg" type="image/svg+xml">',
            '<link rel="manifest" href="site.webmanifest">', "rasterkitStart(2);"]),
}


@pytest.mark.parametrize("case", list(RIGHT))
def test_right_values_build_a_page_whose_folder_holds_its_files_only(case, package_usr,
                                                                     tmp_path):
    call, folder, files, shown = RIGHT[case]
    work = str(tmp_path)
    build = str(tmp_path / "build")
    source = project(work, call)
    done = ps.emcmake_build(package_usr, work, source, build)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    folder = folder.format(build=build)
    assert set(os.listdir(folder)) == PAGE_FILES | files
    with open(os.path.join(folder, "shown.html")) as f:
        page = f.read()
    for text in shown:
        assert text in page, text
    for name in files & set(TEXTS) | files & set(PICTURES):
        with open(os.path.join(source, "page", name), "rb") as want, \
                open(os.path.join(folder, name), "rb") as got:
            assert got.read() == want.read(), name
    if "icon-512.png" in files:
        with Image.open(os.path.join(folder, "icon-512.png")) as icon:
            assert icon.size == (512, 512)
