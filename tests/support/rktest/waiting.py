"""Waiting for something that another process brings about, with a deadline.

    from rktest.waiting import poll
    shot, shown = poll(prog.screenshot, looks_right, timeout=30)
    if not shown:
        raise AssertionError("the window never showed the picture")

Each caller raises its own error, with the last value in its message.
"""
import time

from rktest.programs import TIMEOUT


def poll(fetch, done, timeout=TIMEOUT, interval=0.05):
    """Calls fetch() until done(value) holds for its value, once more after timeout seconds at
    the latest, sleeping interval seconds between calls; returns (the last value, whether
    done held for it). fetch may raise to end the wait."""
    deadline = time.monotonic() + timeout
    while True:
        value = fetch()
        if done(value):
            return value, True
        if time.monotonic() > deadline:
            return value, False
        time.sleep(interval)
