"""External tools the tests need: require_tools() fails or skips when one is missing.

    from rktest.tools import require_tools, require_module, FAKETIME_LIB
    require_tools("Xvfb", FAKETIME_LIB)   # at the start of a test or fixture
    copyright = require_module("debian.copyright", "python3-debian")
    unavailable("no GPU")                 # any other missing prerequisite

A tool is a command looked up on PATH or an absolute path that must exist. Under CI=true a
missing tool or module fails the test (a CI machine must have everything); otherwise the test
is skipped with what is missing. missing_tools() is the same check for scripts.
"""
import importlib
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


def unavailable(message):
    """Fails the current test under CI=true and skips it otherwise, saying `message`."""
    import pytest

    if in_ci():
        pytest.fail(message + " (CI=true: every tool must be installed)", pytrace=False)
    pytest.skip(message)


def require_tools(*tools):
    """Fails (under CI=true) or skips the current test when any of `tools` is missing."""
    missing = missing_tools(*tools)
    if missing:
        unavailable("missing tools: " + ", ".join(missing))


def require_module(name, package=None):
    """Imports and returns the Python module `name`; fails (under CI=true) or skips the
    current test when it is not installed. package names the Debian package that has it."""
    try:
        return importlib.import_module(name)
    except ImportError as error:
        unavailable(f"missing Python module {name}"
                    + (f" (Debian's {package})" if package else "") + f": {error}")
