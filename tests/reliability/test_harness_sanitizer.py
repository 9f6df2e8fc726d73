"""The harness fails a test when a program it ran reported a sanitizer error."""
import os

import pytest

from rktest.process import Program

CANARY = os.environ.get("RASTERKIT_CANARY", "")


def run_canary(display, fault):
    with Program(display, "canary", binary=CANARY, args=[fault]) as prog:
        prog.wait()


def test_a_clean_run_passes(display):
    run_canary(display, "none")


@pytest.mark.parametrize("fault, marker", [
    ("heap", "ERROR: AddressSanitizer: heap-buffer-overflow"),
    ("overflow", "runtime error: signed integer overflow"),
])
def test_reports_fail_the_test(display, fault, marker):
    with pytest.raises(AssertionError) as caught:
        run_canary(display, fault)
    assert marker in str(caught.value)
