"""Every pytest module under tests/ is a CTest test: a test_*.py that no CMakeLists.txt
registers (rasterkit_add_pytest, or rasterkit_pytest_elsewhere for a module of another build
tree) would never run, and nothing else would say so.

RASTERKIT_PYTEST_REGISTRY names the file that CMake writes at configure time, one line per
registration: "tests/e2e/test_molvek.py e2e.test_molvek" or "PATH -- reason"."""
import os

import pytest

from rktest.programs import SOURCE_DIR


def modules_under(root):
    """The test_*.py files below root/tests, as paths relative to root."""
    found = set()
    for directory, _, names in os.walk(os.path.join(root, "tests")):
        found.update(os.path.relpath(os.path.join(directory, name), root)
                     for name in names if name.startswith("test_") and name.endswith(".py"))
    return found


def registered(registry):
    """The module paths named by the lines of a registry file's text."""
    return {line.split()[0] for line in registry.splitlines() if line.strip()}


def unregistered(root, registry):
    """The test modules below root/tests that the registry does not name, sorted."""
    return sorted(modules_under(root) - registered(registry))


def test_every_test_module_is_registered():
    path = os.environ.get("RASTERKIT_PYTEST_REGISTRY")
    assert path, "RASTERKIT_PYTEST_REGISTRY is not set: run this through CTest"
    with open(path, encoding="utf-8") as f:
        registry = f.read()
    assert registered(registry), f"no modules registered in {path}"
    missing = unregistered(SOURCE_DIR, registry)
    assert missing == [], ("test modules that no CMakeLists.txt registers (add them to their "
                           "folder's list, then configure again)")


@pytest.mark.parametrize("registry, missing", [
    ("tests/e2e/test_a.py e2e.test_a\ntests/web/test_b.py web.test_b\n", []),
    ("tests/e2e/test_a.py e2e.test_a\n", ["tests/web/test_b.py"]),
    ("tests/e2e/test_a.py -- another tree\n", ["tests/web/test_b.py"]),
    ("", ["tests/e2e/test_a.py", "tests/web/test_b.py"]),
])
def test_the_check_names_what_is_not_registered(tmp_path, registry, missing):
    for module in ("tests/e2e/test_a.py", "tests/web/test_b.py", "tests/web/helper.py",
                   "tests/web/conftest.py"):
        (tmp_path / module).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / module).write_text("")
    assert unregistered(str(tmp_path), registry) == missing
