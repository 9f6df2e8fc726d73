"""tools/snapshot.py: the pictures it saves are the programs' windows after the given keys."""
import os
import subprocess
import sys

import pytest

from rktest import packages as ps

SNAPSHOT = os.path.join(ps.SOURCE_DIR, "tools", "snapshot.py")
GREEN, WHITE = (51, 255, 0, 255), (255, 255, 255, 255)


def snapshot(*args):
    # The tool finds rktest as a user's command does: through PYTHONPATH.
    env = dict(os.environ, PYTHONPATH=os.path.join(ps.SOURCE_DIR, "tests", "support"))
    return subprocess.run([sys.executable, SNAPSHOT, "--build-dir", ps.BUILD_DIR, *args],
                          capture_output=True, text=True, timeout=120, env=env)


@pytest.mark.parametrize("args, size, pixels", [
    # A guess of the secret word itself turns the first board row green; a pixel of a tile
    # outside its glyph shows the tile colour, and the typed row has moved on.
    (["molvek", "--secret", "crane", "c", "r", "a", "n", "e", "Return"], (400, 600),
     {(62, 112): GREEN, (62, 176): WHITE}),
    # The same letters without enter stay white.
    (["molvek", "--secret", "crane", "c", "r", "a", "n", "e"], (400, 600), {(62, 112): WHITE}),
    (["korvamin", "wait:0.2"], (800, 600), {(700, 100): WHITE}),
], ids=["molvek, guessed", "molvek, typed", "korvamin"])
def test_window_pictures(tmp_path, args, size, pixels):
    out = str(tmp_path / "shot.png")
    done = snapshot(args[0], out, *args[1:])
    assert (done.returncode, done.stderr) == (0, "")
    width, height, rows = ps.read_png(out)
    assert (width, height) == size
    for (x, y), colour in pixels.items():
        assert rows[y][x] == colour, (x, y)


@pytest.mark.parametrize("step", ["wait:x", "wait:-1", "down:", "up:", ":a", ""])
def test_bad_steps_are_refused_before_anything_starts(tmp_path, step):
    out = str(tmp_path / "shot.png")
    done = snapshot("korvamin", out, step)
    assert done.returncode == 2
    assert not os.path.exists(out)
