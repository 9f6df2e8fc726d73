"""Every program of the table (programs.json) opens its window with the row's title and size,
where the toolkit puts every window: the table, from which the pages, the packages and the
tests take these facts, agrees with what the programs themselves do. The window tells the window manager that its size is
fixed, which process it belongs to, and its icon: the program's installed icon, pixel for
pixel. Under a real window manager (openbox) the window is offered no resize or maximise, and
asking for either leaves its size as it is."""
import os
import subprocess

import pytest
from Xlib import X, Xutil
from Xlib.protocol import event

from rktest import desktop
from rktest.process import end_process_group
from rktest.programs import BIN_DIR, PROGRAMS, TIMEOUT, program_path
from rktest.tools import require_tools
from rktest.waiting import poll


@pytest.mark.parametrize("name", PROGRAMS)
def test_window_has_its_rows_title_and_size_where_the_toolkit_puts_it(display, program, name):
    row = PROGRAMS[name]
    # In its build directory, where the build puts a program's data file beside it.
    prog = program(name, display=display, cwd=os.path.dirname(program_path(name)))
    # Waits for a window of exactly the row's title (and fails on any other).
    window = prog.find_window(row.title)
    assert display.name_of(window) == row.title
    assert prog.geometry() == (*desktop.WINDOW_POSITION, *row.size)


@pytest.mark.parametrize("name", PROGRAMS)
def test_window_is_fixed_in_size_and_carries_its_process_and_icon(display, program, name):
    row = PROGRAMS[name]
    prog = program(name, display=display, cwd=os.path.dirname(program_path(name)))
    prog.find_window(row.title)
    # The icons that the build installs, drawn there by the icon maker.
    icons = os.path.join(BIN_DIR, "packaging", "icons")
    desktop.assert_window_hints(
        prog, row, lambda size: os.path.join(
            icons, f"{size}x{size}", f"org.example.rasterkit.{name}.png"))


@pytest.fixture
def window_manager(display):
    """openbox managing the display's windows, from the moment it says it does."""
    require_tools("openbox")
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=display.env(),
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, start_new_session=True)
    try:
        root = display.x.screen().root.id
        _, running = poll(lambda: wm.poll() is None and display.window_property(
            root, "_NET_SUPPORTING_WM_CHECK"), bool, TIMEOUT)
        assert running, f"openbox did not start: {wm.stderr.read() if wm.poll() else ''}"
        yield wm
    finally:
        end_process_group(wm)


def moved(display, window, client, by):
    """Moves the window by (dx, dy) as a client asks a window manager to, and returns its
    geometry once the window manager has moved it. The window manager handles what reaches it
    in order: then it has handled every request and change before the move too. The window is
    first waited for until the window manager shows it as managed (WM_STATE normal, set once
    it has framed and placed it): the framing and the placing move it on the screen too, and
    a busy window manager may do both after the move was asked for."""
    state, managed = poll(lambda: display.window_property(window, "WM_STATE"),
                          lambda value: value is not None and value[0] == Xutil.NormalState,
                          TIMEOUT)
    assert managed, f"the window manager did not manage the window: WM_STATE {state}"
    before = display.geometry(window)
    client.configure(x=before[0] + by[0], y=before[1] + by[1])
    display.x.flush()
    after, done = poll(lambda: display.geometry(window), lambda g: g[:2] != before[:2], TIMEOUT)
    assert done, f"the window manager did not move the window from {before}"
    return after


@pytest.mark.parametrize("name", PROGRAMS)
def test_a_window_manager_offers_no_resize_or_maximise(display, window_manager, program, name):
    row = PROGRAMS[name]
    prog = program(name, display=display, cwd=os.path.dirname(program_path(name)))
    window = prog.find_window(row.title)
    x = display.x
    client = x.create_resource_object("window", window)

    # The window manager may manage the window before the program's hints reach it, and
    # offer a resize for that moment: it reads them again when they come. Once the window has
    # all its hints and a move after them has been handled, the window manager lists what it
    # offers for good: moving and closing, never resizing or maximising.
    desktop.wait_hinted(prog)
    moved(display, window, client, (20, 10))
    atoms = display.window_property(window, "_NET_WM_ALLOWED_ACTIONS") or []
    actions = {x.get_atom_name(atom) for atom in atoms}
    assert {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"} <= actions, actions
    assert actions.isdisjoint({"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT"}), actions

    # Asked as a pager or a title bar's button asks: maximise it, then make it larger; then
    # move it, so that once it has moved, the window manager has handled both requests.
    state = x.intern_atom("_NET_WM_STATE")
    maximised = [x.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                 x.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ")]
    x.screen().root.send_event(
        event.ClientMessage(window=client, client_type=state, data=(32, [1, *maximised, 1, 0])),
        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    width, height = row.size
    client.configure(width=width + 200, height=height + 100)
    after = moved(display, window, client, (40, 30))
    assert after[2:] == (width, height), after
    states = [x.get_atom_name(atom) for atom in display.window_property(window, "_NET_WM_STATE")
              or []]
    assert not {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} & set(states), \
        states
