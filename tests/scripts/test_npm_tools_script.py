"""scripts/npm-tools.sh with npm stubbed: the npm tools are installed once per lock, in the
user's cache, and tools/npm/node_modules links to that installation; a changed lock is
installed again; a failed install leaves nothing that a later run would take as installed."""
import os
import shutil
import subprocess

from rktest.programs import TIMEOUT, source_path
from rktest.scripts import script_env

# npm ci as a stub: records its call, and writes node_modules with the lock's text in it;
# it fails when NPM_FAILS is set.
NPM = """#!/bin/sh
echo "npm $*" >> "$STEPS"
[ -z "$NPM_FAILS" ] || exit 9
mkdir -p node_modules && cp package-lock.json node_modules/lock-seen
"""


def checkout(path, lock):
    """A scratch checkout with a copy of npm-tools.sh, tools/npm's two files and the stub."""
    (path / "scripts").mkdir(parents=True)
    (path / "tools" / "npm").mkdir(parents=True)
    (path / "bin").mkdir(exist_ok=True)
    shutil.copy(source_path("scripts", "npm-tools.sh"), path / "scripts")
    (path / "tools" / "npm" / "package.json").write_text('{"name": "tools"}\n')
    (path / "tools" / "npm" / "package-lock.json").write_text(lock)
    (path / "bin" / "npm").write_text(NPM)
    (path / "bin" / "npm").chmod(0o755)
    return path


def run(tree, cache, **env):
    environment = script_env(PATH=f"{tree / 'bin'}:{os.environ['PATH']}",
                             XDG_CACHE_HOME=str(cache), STEPS=str(cache.parent / "steps"), **env)
    return subprocess.run(["bash", str(tree / "scripts" / "npm-tools.sh")], env=environment,
                          capture_output=True, text=True, timeout=TIMEOUT)


def npm_calls(cache):
    steps = cache.parent / "steps"
    return steps.read_text().splitlines() if steps.exists() else []


def seen(tree):
    return (tree / "tools" / "npm" / "node_modules" / "lock-seen").read_text()


def test_a_lock_is_installed_once_and_every_checkout_links_to_it(tmp_path):
    cache = tmp_path / "cache"
    first = checkout(tmp_path / "first", "lock 1\n")
    assert run(first, cache).returncode == 0
    assert npm_calls(cache) == ["npm ci --no-audit --no-fund --loglevel=error"]
    assert seen(first) == "lock 1\n"
    # Again, and from a fresh checkout of the same lock: nothing is installed.
    second = checkout(tmp_path / "second", "lock 1\n")
    for tree in (first, second):
        assert run(tree, cache).returncode == 0
        assert seen(tree) == "lock 1\n"
    assert len(npm_calls(cache)) == 1
    assert os.path.islink(second / "tools" / "npm" / "node_modules")


def test_a_changed_lock_is_installed_and_linked_in_place_of_the_old(tmp_path):
    cache = tmp_path / "cache"
    tree = checkout(tmp_path / "tree", "lock 1\n")
    # What an older layout left: node_modules as a directory of the checkout.
    (tree / "tools" / "npm" / "node_modules").mkdir()
    assert run(tree, cache).returncode == 0
    (tree / "tools" / "npm" / "package-lock.json").write_text("lock 2\n")
    assert run(tree, cache).returncode == 0
    assert seen(tree) == "lock 2\n"
    assert len(npm_calls(cache)) == 2


def test_a_failed_install_fails_and_is_tried_again_at_the_next_run(tmp_path):
    cache = tmp_path / "cache"
    tree = checkout(tmp_path / "tree", "lock 1\n")
    assert run(tree, cache, NPM_FAILS="1").returncode == 9
    assert not os.path.exists(tree / "tools" / "npm" / "node_modules")
    assert [name for name in os.listdir(cache / "rasterkit" / "npm-tools")] == []
    assert run(tree, cache).returncode == 0
    assert seen(tree) == "lock 1\n"
    assert len(npm_calls(cache)) == 2
