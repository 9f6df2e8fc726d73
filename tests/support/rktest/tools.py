"""External tools the tests need: require_tools() fails or skips when one is missing.

    from rktest.tools import require_tools, FAKETIME_LIB
    require_tools("Xvfb", FAKETIME_LIB)   # at the start of a test or fixture

A tool is a command looked up on PATH or an absolute path that must exist. Under CI=true a
missing tool fails the test (a CI machine must have everything); otherwise the test is
skipped with the names of the missing tools. missing_tools() is the same check for scripts.
"""
import os
import shutil

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def missing_tools(*tools):
    """The tools of `tools` that are not installed."""
    return [t for t in tools
            if not (os.path.exists(t) if os.path.isabs(t) else shutil.which(t))]


def in_ci():
    """Whether the tests run in continuous integration (CI=true)."""
    return os.environ.get("CI", "").lower() == "true"


def require_tools(*tools):
    """Fails (under CI=true) or skips the current test when any of `tools` is missing."""
    import pytest

    missing = missing_tools(*tools)
    if missing:
        message = "missing tools: " + ", ".join(missing)
        if in_ci():
            pytest.fail(message + " (CI=true: every tool must be installed)", pytrace=False)
        pytest.skip(message)
