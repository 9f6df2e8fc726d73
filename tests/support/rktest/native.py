"""Native windows captured for comparison: the pictures that the browser tests (and the native
tests) expect, taken from the real programs under Xvfb through the fixtures of rktest.plugin;
and the overlapping presses that both type into molvek.

    from rktest import native
    want = native.korvamin_frame(program)                    # korvamin's first finished frame
    want = native.molvek_after(program, make_display, tmp_path, "wasms", native.GUESS_KEYS)
    events, typed, index = native.OVERLAPPING[name]          # molvek's overlapping presses
    native.korvamin_drawn(shot)                              # its first frame has arrived
"""
from rktest.colours import BLACK, WHITE
from rktest.dumps import DUMP_START

# The guess "trace" typed into molvek with a wrong letter taken back, then scored, in X's key
# names: what the browser tests type, and the native window plays to compare.
GUESS_KEYS = ["t", "r", "x", "BackSpace", "a", "c", "e", "Return"]

# Overlapping key events into molvek as a typist sends them, in X's key names, each drawn
# before the next is sent ("+m" presses m, "-m" lets it go), and the typed text and write index
# that the last frame's dump shows: what the native and the browser tests type.
OVERLAPPING = {
    "music, each key let go after the next goes down":
        ("+m +u -m +s -u +i -s +c -i -c", "music", 5),
    "two letters held together, let go in the order pressed": ("+a +b -a -b", "ab", 2),
    "two letters held together, let go in the other order": ("+b +a -a -b", "ba", 2),
    "a backspace overlapping the next letter":
        ("+a -a +b +BackSpace -b +c -BackSpace -c", "ac", 2),
}


def korvamin_drawn(shot):
    """Whether korvamin's first frame has reached the picture: before it, all is black."""
    return shot.getpixel((700, 100)) in WHITE and shot.getpixel((10, 10)) in BLACK


def korvamin_frame(program):
    """korvamin's window once its first frame is drawn (a server of its own), the program
    then stopped."""
    prog = program("korvamin")
    prog.find_window()
    shot = prog.screenshot_when(korvamin_drawn)
    prog.stop()
    return shot


def molvek_after(program, make_display, directory, word, keys):
    """molvek's window after it has drawn the frames of `keys` (X key names, each pressed and
    released in a frame of its own), playing `word` as the only word of its list, written to
    the directory it runs in; a server of its own, without auto-repeat."""
    with open(f"{directory}/wordlist.txt", "w") as f:
        f.write(word + "\n")
    prog = program("molvek", display=make_display("-r"), cwd=str(directory), use_pty=True)
    prog.find_window()
    prog.settle()
    prog.focus()
    prog.tap_each_drawn(DUMP_START, *keys)
    prog.settle()
    return prog.screenshot()
