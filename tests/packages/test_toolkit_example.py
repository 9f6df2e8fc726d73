"""The example program, examples/panel_window.cpp: built with the rest of the tree, built on its
own as another project would build it, against the toolkit installed into a scratch prefix,
and built from the development package's documents against the unpacked package. Each runs
under an Xvfb server of its own and must show its panel, caption, value bar and tile grid,
move the grid with the pan keys and keep drawing while a key is held. The guide's first
program is built as the guide says and must show what the guide says it draws, and change its
rectangle's colour once per press of c."""
import os
import re

import pytest

from rktest import packages as ps

# Once the view has moved right by any number of pixels, the grid's left edge has left x 123.
GRID_MOVED_RIGHT = [("background where the grid's left edge was", 120, 162, 124, 238,
                     ps.EXAMPLE_BACKGROUND)]
# Once it has moved 10 pixels or more (5 frames of a held d, 2 pixels each), the left column
# of cells has left x 122 to 131 as well.
GRID_MOVED_FAR = [("background where the grid's left column was", 120, 162, 132, 238,
                   ps.EXAMPLE_BACKGROUND)]


def built_in_tree(prefix, work):
    return os.path.join(ps.BUILD_DIR, "examples", "rasterkit_example")


def built_on_its_own(prefix, work):
    ps.build_cmake_project(os.path.join(ps.SOURCE_DIR, "examples"), work,
                           f"-DCMAKE_PREFIX_PATH={prefix}")
    return os.path.join(work, "rasterkit_example")


def built_from_the_package(prefix, work):
    usr = ps.unpacked_package(os.path.join(work, "unpacked"))
    ps.build_cmake_project(os.path.join(usr, ps.DEV_DOC_DIR, "examples"),
                           os.path.join(work, "build"), f"-DCMAKE_PREFIX_PATH={usr}")
    return os.path.join(work, "build", "rasterkit_example")


BUILDS = {"in the tree": built_in_tree, "on its own": built_on_its_own,
          "from the package's documents": built_from_the_package}


@pytest.fixture(scope="module", params=list(BUILDS))
def example(request, toolkit_prefix, tmp_path_factory):
    """The example's binary, built one of the two ways."""
    work = str(tmp_path_factory.mktemp("example") / "build")
    return BUILDS[request.param](toolkit_prefix, work)


def test_example_shows_its_panel_caption_value_bar_and_grid(example, program):
    prog = program("rasterkit_example", binary=example)
    prog.find_window(title="rasterkit example")
    assert ps.shows(prog, ps.EXAMPLE_PANEL + ps.EXAMPLE_GRID).size == (400, 300)


def test_pan_keys_move_the_grid_while_held_and_r_puts_it_back(example, program, make_display):
    # No auto-repeat: the one press of d is the only event, so the grid goes on moving only
    # if the example keeps drawing frames by itself after the first.
    prog = program("rasterkit_example", binary=example, display=make_display("-r"))
    prog.find_window(title="rasterkit example")
    ps.shows(prog, ps.EXAMPLE_PANEL + ps.EXAMPLE_GRID)
    prog.focus()
    # Each key is held until its effect shows: a press and release that GLUT took in together
    # before a frame would leave it never seen down.
    prog.key_down("d")
    ps.shows(prog, GRID_MOVED_RIGHT + GRID_MOVED_FAR)
    prog.key_up("d")
    prog.key_down("r")
    ps.shows(prog, ps.EXAMPLE_PANEL + ps.EXAMPLE_GRID)
    prog.key_up("r")


# The guide's first program, as the guide describes it: a yellow filled rectangle, a line of
# text, a white panel in a 4-pixel black frame, on a blue background, in a 400 x 300 window.
GUIDE_BACKGROUND = (51, 102, 204)
YELLOW = (255, 204, 0)
GUIDE_PICTURE = [
    ("background above", 0, 0, 400, 20, GUIDE_BACKGROUND),
    ("the yellow rectangle", 20, 20, 220, 120, YELLOW),
    ("background between the rectangle and the text", 0, 120, 400, 150, GUIDE_BACKGROUND),
    ("the text, HELLO 2026 in 2-pixel cells", 20, 150, 180, 164, {GUIDE_BACKGROUND, ps.GLYPH}),
    ("background right of the text", 180, 150, 400, 300, GUIDE_BACKGROUND),
    ("panel frame, left", 240, 20, 244, 120, ps.BLACK),
    ("panel inside", 244, 24, 376, 116, ps.WHITE),
]


# The README's first program is the guide's without the panel.
FIRST_PROGRAMS = [("docs/rasterkit.md", GUIDE_PICTURE),
                  ("README.md", GUIDE_PICTURE[:5] + [("no panel", 240, 20, 380, 120,
                                                      GUIDE_BACKGROUND)])]


@pytest.mark.parametrize("document, picture", FIRST_PROGRAMS, ids=[d for d, _ in FIRST_PROGRAMS])
def test_the_first_program_of_a_document_draws_what_it_says(toolkit_prefix, program, tmp_path,
                                                            document, picture):
    with open(os.path.join(ps.SOURCE_DIR, document)) as f:
        code = re.search(r"^```cpp\n(.*?)^```", f.read(), re.M | re.S).group(1)
    source = tmp_path / "hello.cpp"
    source.write_text(code)
    binary = str(tmp_path / "hello")
    ps.build_with_pkg_config(str(source), binary, toolkit_prefix)
    prog = program("hello", binary=binary)
    prog.find_window(title="HELLO")
    assert ps.shows(prog, picture).size == (400, 300)


# The guide's first program after an odd number of presses of c: its rectangle grey.
GREY = (153, 153, 153)
GUIDE_PICTURE_GREY = [GUIDE_PICTURE[0], ("the grey rectangle", 20, 20, 220, 120, GREY),
                      *GUIDE_PICTURE[2:]]

# Key events ("+c" presses c, "-c" lets it go) and whether the rectangle is grey after each.
GUIDE_KEYS = [("+c", True), ("+z", True), ("-z", True), ("-c", True), ("+c", False),
              ("-c", False)]


def test_the_guides_first_program_changes_colour_once_per_press(toolkit_prefix, program,
                                                                make_display, tmp_path):
    with open(os.path.join(ps.SOURCE_DIR, "docs", "rasterkit.md")) as f:
        code = re.search(r"^```cpp\n(.*?)^```", f.read(), re.M | re.S).group(1)
    source = tmp_path / "hello.cpp"
    source.write_text(code)
    binary = str(tmp_path / "hello")
    ps.build_with_pkg_config(str(source), binary, toolkit_prefix)
    # No auto-repeat: a key held is one press. The program draws continuously: after each
    # event, frames enough for it to have been taken in and for a second toggle to show.
    prog = program("hello", binary=binary, display=make_display("-r"), count_swaps=True)
    prog.find_window(title="HELLO")
    ps.shows(prog, GUIDE_PICTURE)
    prog.focus()
    for event, grey in GUIDE_KEYS:
        frames = prog.frames()
        (prog.key_down if event[0] == "+" else prog.key_up)(event[1:])
        assert prog.wait_frames(frames + 5), event
        shot = prog.screenshot()
        assert not ps.mismatches(shot, GUIDE_PICTURE_GREY if grey else GUIDE_PICTURE), event
