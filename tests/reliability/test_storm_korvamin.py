"""korvamin under a storm of random key events, in the sanitizer build.

The demo has no state that keys can show: whatever arrives, every frame must equal the first
one pixel for pixel, the process must keep running and drawing, and no sanitizer may report.
"""
import pytest

from rktest import images, programs, storm
from rktest.process import is_sanitized


def test_frame_never_changes(program):
    if not is_sanitized(programs.program_path("korvamin")):
        pytest.skip("key storms run against the sanitizer build")
    prog = program("korvamin")
    prog.find_window()
    shown = prog.screenshot_when(lambda s: s.getpixel((700, 100)) == (255, 255, 255))
    first = shown.tobytes()
    prog.focus()

    def check(batch):
        prog.check_running()
        images.assert_same(prog.screenshot(), shown, f"the screen after batch {batch}")

    def redraw(batch):
        # Every fourth batch: a frame must be drawn anew after the window is mapped.
        if batch % 4 == 0:
            prog.remap()
            prog.screenshot_when(lambda s: s.tobytes() == first)

    figures = storm.run(prog, check, between=redraw)
    assert figures["presses"] > 0
    prog.check_running()
