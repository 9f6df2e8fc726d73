"""The frozen clock of the tests: the one second at which the programs are started when a test
needs the same secret word or course every time.

    from rktest.clock import FROZEN, faketime
    browser.fix_clock(FROZEN)                       # Date in the browser, in seconds
    frozen_clock(FROZEN + 1)                        # time() of a native program, a second later
    faketime(FROZEN)                                # "2026-01-01 00:00:00", as FAKETIME takes it

The words and courses that the tests expect of this second are theirs (the native build and
the browser build draw different ones: their C libraries' rand() differ).
"""
import time

FROZEN = 1767225600  # 2026-01-01 00:00:00 UTC


def faketime(second=FROZEN):
    """The second as libfaketime's FAKETIME takes it: a UTC date and time, "2026-01-01
    00:00:00" for FROZEN."""
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(second))
