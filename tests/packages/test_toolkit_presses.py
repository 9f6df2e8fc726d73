"""A builder's program that acts once per press, built against the development package alone:
the program in presses/, copied out of the tree, reads its keys by name and turns a square
from blue to yellow or back at each press of t, however long t is held and whatever other keys
go down or up meanwhile. Natively, built against the unpacked package, under Xvfb with real key
events, the X server's auto-repeat among them; for the browser, built where the repository is
not there (as test_toolkit_web builds the consumer), in Chromium, a held key's repeats among
the events."""
import os
import re
import shutil

import pytest

from rktest import packages as ps
from rktest import programs
from rktest.browser import Browser, Site, require_chromium
from rktest.waiting import poll

SOURCE = os.path.join(ps.SOURCE_DIR, "tests", "packages", "presses")
MARKER = b"frame "
YELLOW = (255, 255, 0)


def picture(colour):
    """The program's window: the red background around the square of that colour."""
    return [("background above", 0, 0, 100, 20, ps.BACKGROUND),
            ("background left", 0, 20, 20, 80, ps.BACKGROUND),
            ("the square", 20, 20, 80, 80, colour)]


def square(presses):
    """The square's colour after that many presses of t: yellow after an odd number."""
    return YELLOW if presses % 2 == 1 else ps.BLUE


# Key events, each drawn before the next is sent ("+t" presses t, "-t" lets it go), and after
# each the presses of t the program has counted and whether t is held.
EVENTS = [("+t", 1, 1), ("+z", 1, 1), ("-z", 1, 1), ("-t", 1, 0), ("+z", 1, 0), ("+t", 2, 1),
          ("-z", 2, 1), ("-t", 2, 0), ("+t", 3, 1), ("-t", 3, 0)]


def lines(text):
    """The program's lines: (frame, presses of t, whether t is held)."""
    return [tuple(int(n) for n in m)
            for m in re.findall(r"frame (\d+) presses (\d+) held (\d)", text)]


def copy_source(work):
    """presses/ copied into work, as a builder's own folder."""
    source = os.path.join(work, "presses")
    shutil.copytree(SOURCE, source)
    return source


@pytest.fixture(scope="module")
def native_binary(package_usr, tmp_path_factory):
    """The program built natively with find_package against the unpacked package."""
    work = str(tmp_path_factory.mktemp("presses"))
    build = os.path.join(work, "build")
    ps.build_cmake_project(copy_source(work), build, f"-DCMAKE_PREFIX_PATH={package_usr}")
    return os.path.join(build, "presses")


def start(program, binary, display):
    prog = program("presses", binary=binary, display=display, use_pty=True)
    prog.find_window(title="presses")
    ps.shows(prog, picture(ps.BLUE))
    prog.focus()
    return prog


def test_each_press_toggles_once_however_the_keys_overlap(native_binary, program, make_display):
    # -r: no auto-repeat, so a key held is one press.
    prog = start(program, native_binary, make_display("-r"))
    for event, presses, held in EVENTS:
        prog.send_drawn(prog.key_down if event[0] == "+" else prog.key_up, event[1:], MARKER)
        assert lines(prog.buffer.decode())[-1][1:] == (presses, held), event
        ps.shows(prog, picture(square(presses)))


def test_a_held_key_toggles_once_for_each_press_of_the_servers_auto_repeat(native_binary,
                                                                            program,
                                                                            make_display):
    prog = start(program, native_binary, make_display())
    start_lines = len(lines(prog.settle().decode()))
    prog.key_down("t")
    prog.read_output(until=lambda output: any(line[1] >= 3
                                              for line in lines(output.decode())))
    prog.key_up("t")
    seen = lines(prog.settle().decode())[start_lines:]
    presses = [line[1] for line in seen]
    # The press itself is alone in its frame; the repeats follow, one at a time or, in a
    # frame late for them, together.
    assert presses[0] == 1 and presses == sorted(presses) and presses[-1] >= 3, seen
    ps.shows(prog, picture(square(presses[-1])))


def test_in_the_browser_each_press_toggles_once(package_usr, tmp_path):
    work = str(tmp_path)
    build = os.path.join(work, "build")
    done = ps.emcmake_build(package_usr, work, copy_source(work), build)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    require_chromium()
    # The page function writes the page and its files into web/ of the build tree.
    with Site(os.path.join(build, "web")) as site, Browser() as browser:
        browser.open(site.url("presses.html"))
        browser.wait_frames(1)
        for event, presses, held in EVENTS:
            frames = browser.frames()
            (browser.key_down if event[0] == "+" else browser.key_up)(event[1:])
            browser.wait_frames(frames + 1)
            shown, done = poll(lambda: lines(browser.text("terminal")),
                               lambda shown: shown and shown[-1][1:] == (presses, held),
                               programs.TIMEOUT, 0.02)
            assert done, (event, shown)
        # Held, t is pressed again by the keyboard's auto-repeat: each repeat is a press.
        frames = browser.frames()
        browser.key_down("t")
        browser.wait_frames(frames + 1)
        for _ in range(2):
            frames = browser.frames()
            browser.key_repeat("t")
            browser.wait_frames(frames + 1)
        browser.key_up("t")
        shown, done = poll(lambda: lines(browser.text("terminal")),
                           lambda shown: shown and shown[-1][1:] == (6, 0), programs.TIMEOUT,
                           0.02)
        assert done, shown
        assert browser.console_errors() == []
