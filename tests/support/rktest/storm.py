"""Key storms: a seeded random stream of real key events for a program in a real window.

    from rktest import storm
    figures = storm.run(prog, check, between=redraw)   # check(batch), redraw(batch)

A storm is sent in batches, each a chain of XTEST key presses, releases and pauses lasting
about half a second; after each batch the caller checks its invariants. The
events are letters, backspace and enter, shifted letters (including a release after Shift
went down, which GLUT reports as the capital), space, arrows and function keys, chords of two
letters, whole five-letter guesses, quick taps and long holds (which the X server's
auto-repeat turns into trains of presses). Every batch leaves every key released.

Bounded: RASTERKIT_STORM_SECONDS (default 12) seconds of storm and at most
RASTERKIT_STORM_MAX_EVENTS (default 100000) key presses; RASTERKIT_STORM_SEED (default 1)
picks the stream.
"""
import os
import random
import string
import sys
import time

DEFAULT_SECONDS = 12.0
LETTERS = string.ascii_lowercase
OTHER_KEYS = ["space", "Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "Tab",
              "Escape", "Delete", "1", "0", "minus"] + [f"F{n}" for n in range(1, 13)]


def settings():
    """(seconds, seed, max_presses) from the environment."""
    return (float(os.environ.get("RASTERKIT_STORM_SECONDS", DEFAULT_SECONDS)),
            int(os.environ.get("RASTERKIT_STORM_SEED", "1")),
            int(os.environ.get("RASTERKIT_STORM_MAX_EVENTS", "100000")))


class Batch:
    """The steps of one batch, ("down" | "up", key) or ("pause", seconds), and what they send."""

    def __init__(self):
        self.steps = []
        self.presses = 0
        self.sleep = 0.0

    def down(self, key):
        self.steps.append(("down", key))
        self.presses += 1

    def up(self, key):
        self.steps.append(("up", key))

    def pause(self, seconds):
        self.steps.append(("pause", seconds))
        self.sleep += seconds

    def send(self, display):
        """Sends the steps to the display's focused window through XTEST."""
        for kind, value in self.steps:
            if kind == "pause":
                time.sleep(value)
            else:
                display.key_event(value, kind == "down")

    def tap(self, key, hold):
        self.down(key)
        self.pause(hold)
        self.up(key)


def add_event(rng, batch, weights):
    """Appends one randomly chosen event to batch."""
    kind = rng.choices(list(weights), weights=list(weights.values()))[0]
    quick = lambda: rng.uniform(0.001, 0.015)
    letter = lambda: rng.choice(LETTERS)
    if kind == "letter":
        batch.tap(letter(), quick())
    elif kind == "backspace":
        batch.tap("BackSpace", quick())
    elif kind == "enter":
        batch.tap("Return", quick())
    elif kind == "shifted":
        key = letter()
        batch.down("shift")
        batch.tap(key, quick())
        batch.up("shift")
    elif kind == "shift_during_hold":
        # The letter goes down plain and comes up while Shift is held.
        key = letter()
        batch.down(key)
        batch.pause(quick())
        batch.down("shift")
        batch.up(key)
        batch.up("shift")
    elif kind == "other":
        batch.tap(rng.choice(OTHER_KEYS), quick())
    elif kind == "chord":
        first, second = letter(), letter()
        batch.down(first)
        batch.down(second)
        batch.pause(quick())
        batch.up(second)
        batch.up(first)
    elif kind == "guess":
        for key in rng.sample(LETTERS, 5):
            batch.tap(key, quick())
        batch.tap("Return", quick())
    elif kind == "hold":
        # Past the auto-repeat delay, so the server repeats the key.
        batch.tap(rng.choice(list(LETTERS) + ["BackSpace", "Return"]), rng.uniform(0.3, 1.0))
    batch.pause(rng.uniform(0.0, 0.01))


DEFAULT_WEIGHTS = {"letter": 30, "backspace": 8, "enter": 8, "shifted": 8,
                   "shift_during_hold": 3, "other": 10, "chord": 6, "guess": 4, "hold": 2}


def run(prog, check, weights=None, between=None):
    """Sends a storm to prog's focused window; calls check(batch_number) after every batch.

    between(batch_number), if given, runs after check with no key held (for example to
    unmap and map the window). Returns the figures of the storm: seconds, presses, batches.
    """
    seconds, seed, max_presses = settings()
    weights = weights or DEFAULT_WEIGHTS
    rng = random.Random(seed)
    start = time.monotonic()
    presses = batches = 0
    while time.monotonic() - start < seconds and presses < max_presses:
        batch = Batch()
        while batch.sleep < 0.5 and presses + batch.presses < max_presses:
            add_event(rng, batch, weights)
        batch.send(prog.display)
        presses += batch.presses
        batches += 1
        check(batches)
        if between is not None:
            between(batches)
    figures = {"seed": seed, "seconds": round(time.monotonic() - start, 1),
               "presses": presses, "batches": batches}
    print(f"{prog.name} storm: {figures}", file=sys.stderr)
    return figures
