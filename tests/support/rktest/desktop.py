"""What a program's window tells the window manager, read from the X server as a taskbar or a
window manager reads it, and checked against the program's row and its icon files.

    from rktest import desktop
    desktop.assert_window_hints(prog, PROGRAMS["molvek"], lambda size: path_of_png(size))

A window's size is fixed when its WM_NORMAL_HINTS give the window's own size as both the least
and the greatest (PMinSize and PMaxSize). _NET_WM_PID is the program's process; _NET_WM_ICON
holds one picture per size, each its width, its height and then its pixels as ARGB.
"""
from Xlib import Xutil
from PIL import Image

from rktest.images import differences
from rktest.programs import TIMEOUT
from rktest.waiting import poll

# The pictures the window's icon must hold, in this order.
WINDOW_ICON_SIZES = (16, 32, 48, 64)

# Where the toolkit opens every program's window: its upper-left corner's x and y.
WINDOW_POSITION = (200, 200)


def icon_pictures(values):
    """The pictures of a _NET_WM_ICON value as a list of RGBA PIL images, in its order; fails
    on a value that does not divide into whole pictures."""
    pictures, at = [], 0
    values = list(values)
    while at < len(values):
        assert at + 2 <= len(values), f"a picture's size cut off at value {at}"
        width, height = values[at], values[at + 1]
        end = at + 2 + width * height
        assert width > 0 and height > 0 and end <= len(values), \
            f"a {width} x {height} picture at value {at} of {len(values)}"
        data = bytearray()
        for argb in values[at + 2:end]:
            assert argb <= 0xFFFFFFFF, f"{argb:#x} is more than 32 bits"
            data += bytes(((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24))
        pictures.append(Image.frombytes("RGBA", (width, height), bytes(data)))
        at = end
    return pictures


def wait_hinted(prog):
    """Waits until prog's window carries all its hints, and returns its _NET_WM_ICON value.
    GLUT maps the window as it makes it, and the program hints it right after: the window (and
    a window manager) may see it a moment before the hints. The icon is the last of them."""
    icon, found = poll(lambda: prog.display.window_property(prog.window, "_NET_WM_ICON"),
                       lambda value: value is not None, TIMEOUT)
    assert found, f"{prog.name}: no _NET_WM_ICON"
    return icon


def assert_window_hints(prog, row, icon_file):
    """Fails unless prog's window hints its size as fixed at the row's size (keeping GLUT's
    position, WINDOW_POSITION), names prog's process, and carries an icon of WINDOW_ICON_SIZES whose every
    pixel is that of the PNG icon_file(size)."""
    display, window = prog.display, prog.window
    icon = wait_hinted(prog)

    # WM_NORMAL_HINTS as the server holds them: flags, x, y, width, height, then the least
    # and the greatest width and height, and more that is not hinted here.
    hints = display.window_property(window, "WM_NORMAL_HINTS")
    assert hints is not None and len(hints) >= 9, f"{prog.name}: WM_NORMAL_HINTS {hints}"
    flags, x, y, hinted_width, hinted_height = hints[:5]
    fixed = Xutil.PMinSize | Xutil.PMaxSize
    assert flags & fixed == fixed, f"{prog.name}: flags {flags:#x}"
    width, height = row.size
    assert list(hints[5:9]) == [width, height, width, height], f"{prog.name}: {list(hints)}"
    # GLUT's own hints stay: where the window goes and its size, as the program asked.
    glut = Xutil.USPosition | Xutil.USSize
    assert flags & glut == glut, f"{prog.name}: flags {flags:#x}"
    assert (x, y, hinted_width, hinted_height) == (*WINDOW_POSITION, width, height), prog.name

    pid = display.window_property(window, "_NET_WM_PID")
    assert pid is not None and list(pid) == [prog.proc.pid], f"{prog.name}: _NET_WM_PID {pid}"

    pictures = icon_pictures(icon)
    assert [p.size for p in pictures] == [(s, s) for s in WINDOW_ICON_SIZES], prog.name
    for size, picture in zip(WINDOW_ICON_SIZES, pictures):
        with Image.open(icon_file(size)) as png:
            expected = png.convert("RGBA")
        found = differences(picture, expected)
        assert found.count == 0, f"{prog.name}'s {size}-pixel icon: {found}"
