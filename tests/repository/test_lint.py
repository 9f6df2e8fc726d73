"""The lint of the tree: every C++ file as .clang-format formats it, every shell script clean
under shellcheck, and no Python file importing a test module (what tests share is in rktest)."""
import ast
import os
import shutil
import subprocess

import pytest

from rktest.programs import SOURCE_DIR
from rktest.tools import require_tools

# Folders of the tree that hold no sources of ours: builds and installed npm packages.
SKIPPED = {".git", "build", "node_modules"}


def tree_files(root, *suffixes):
    """The files under root whose names end in one of suffixes, relative to root, sorted."""
    found = []
    for folder, folders, files in os.walk(root):
        folders[:] = [f for f in folders if f not in SKIPPED]
        found += [os.path.relpath(os.path.join(folder, f), root) for f in files
                  if f.endswith(suffixes)]
    return sorted(found)


def scripts(root):
    """The shell scripts under root: the .sh files and CI's entry point."""
    return tree_files(root, ".sh") + [p for p in [os.path.join(".ci", "run")]
                                      if os.path.isfile(os.path.join(root, p))]


def clang_format(root, files):
    return subprocess.run(["clang-format", "--dry-run", "-Werror", *files], cwd=root,
                          capture_output=True, text=True)


def shellcheck(root, files):
    return subprocess.run(["shellcheck", *files], cwd=root, capture_output=True, text=True)


def imported_test_modules(root, files):
    """The test modules (test_*) that the Python files import, as (file, module) pairs."""
    found = []
    for path in files:
        with open(os.path.join(root, path)) as f:
            tree = ast.parse(f.read(), path)
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                names = [alias.name for alias in node.names]
            elif isinstance(node, ast.ImportFrom):
                module = node.module or ""
                names = [module] + [f"{module}.{alias.name}" for alias in node.names]
            else:
                continue
            found += [(path, name.strip(".")) for name in names
                      if name.rsplit(".", 1)[-1].startswith("test_")]
    return found


def test_the_cpp_is_formatted():
    require_tools("clang-format")
    files = tree_files(SOURCE_DIR, ".cpp", ".h")
    assert "rasterkit/keys.cpp" in files and "tests/support/gl_recorder.h" in files
    done = clang_format(SOURCE_DIR, files)
    assert done.returncode == 0, done.stderr[-3000:]


def test_the_scripts_pass_shellcheck():
    require_tools("shellcheck")
    files = scripts(SOURCE_DIR)
    assert "scripts/test.sh" in files and ".ci/run" in files
    done = shellcheck(SOURCE_DIR, files)
    assert done.returncode == 0, done.stdout[-3000:]


def test_no_python_file_imports_a_test_module():
    files = tree_files(SOURCE_DIR, ".py")
    assert "tests/packages/test_toolkit_guide.py" in files and "tools/snapshot.py" in files
    assert imported_test_modules(SOURCE_DIR, files) == []


def test_an_import_of_a_test_module_is_found(tmp_path):
    (tmp_path / "test_b.py").write_text("import os\nfrom rktest.browser import Site\n"
                                        "from test_a import CLOCKS\nimport rktest.test_c\n"
                                        "from rktest import test_d\n")
    assert imported_test_modules(str(tmp_path), ["test_b.py"]) == [
        ("test_b.py", "test_a"), ("test_b.py", "rktest.test_c"), ("test_b.py", "rktest.test_d")]


@pytest.mark.parametrize("name, text, check", [
    ("bad.cpp", "int  main( ) {return 0;}\n", clang_format),
    ("bad.sh", "#!/bin/bash\nfor f in $(ls *.txt); do echo $f; done\n", shellcheck),
])
def test_a_fault_fails_the_lint(tmp_path, name, text, check):
    # The checks themselves, as the tests above run them, on a file of each kind that is not
    # clean: a misformatted one, and a script that splits words.
    require_tools("clang-format", "shellcheck")
    shutil.copy(os.path.join(SOURCE_DIR, ".clang-format"), tmp_path)
    (tmp_path / name).write_text(text)
    assert tree_files(str(tmp_path), ".cpp", ".sh") == [name]
    assert check(str(tmp_path), [name]).returncode != 0
