"""scripts/test.sh's order and effects, with every step it calls stubbed: a copy of the script in
a scratch tree whose scripts/deps.sh, fuzz/run.sh, cmake and ctest only record that they ran.
What it installs comes first; the dev build is configured, built and tested, in that order,
before anything of the sanitizer build; the fuzz run starts once the dev tests have passed and
goes on while the sanitizer build compiles; its output is shown once it has ended, before the
sanitizer tests, which run last; a fault it finds ends the command with its status; a failed
build ends the command and the fuzz run with it. The steps are told apart by what they do (the
tool, the preset, --build), not by their whole command lines, so that a flag added to a step
changes nothing here."""
import os
import re
import shutil
import subprocess

import pytest

from rktest.programs import TIMEOUT, source_path
from rktest.scripts import script_env
from rktest.waiting import poll

# Each stub writes its name and arguments to the record, and the tools also to their output.
RECORD = '#!/bin/sh\necho "$(basename "$0") $*" >> "$STEPS"\n'
TOOL = RECORD + 'echo "$(basename "$0") $*"\n'

# The steps by what they do: (name, pattern of a recorded line).
STEPS = [
    ("deps", r"deps\.sh\b"),
    ("dev configure", r"cmake (?!.*--build).*--preset[ =]dev\b"),
    ("dev build", r"cmake .*--build .*--preset[ =]dev\b"),
    ("dev tests", r"ctest .*--preset[ =]dev\b"),
    ("fuzz", r"run\.sh\b"),
    ("asan configure", r"cmake (?!.*--build).*--preset[ =]asan\b"),
    ("asan build", r"cmake .*--build .*--preset[ =]asan\b"),
    ("asan tests", r"ctest .*--preset[ =]asan\b"),
]


def scratch_tree(path, fuzz="", cmake_fails_on=None, fail_after=None, during_build=""):
    """A tree with a copy of test.sh and stubs; fuzz is fuzz/run.sh's body. cmake fails when
    its arguments match the shell pattern cmake_fails_on, once the shell condition fail_after
    holds (waited for at most 20 s). during_build is run by the sanitizer build's cmake --build
    before it returns."""
    for folder in ("scripts", "fuzz", "bin"):
        (path / folder).mkdir()
    shutil.copy(source_path("scripts", "test.sh"), path / "scripts" / "test.sh")
    (path / "scripts" / "deps.sh").write_text(RECORD)
    # The fuzz run says so when it starts before the dev tests have ended, which take a while.
    (path / "fuzz" / "run.sh").write_text(
        RECORD + '[ -e "$STEPS.dev-tested" ] || echo "fuzz before the dev tests" >> "$STEPS"\n'
        + fuzz)
    ctest = TOOL + 'case "$*" in *--preset*dev*) sleep 0.5; touch "$STEPS.dev-tested";; esac\n'
    cmake = TOOL
    if cmake_fails_on:
        wait = f"for i in $(seq 400); do {fail_after} && break; sleep 0.05; done; " \
            if fail_after else ""
        cmake += f'case "$*" in {cmake_fails_on}) {wait}exit 2;; esac\n'
    if during_build:
        cmake += f'case "$*" in *--build*asan*) {during_build};; esac\n'
    for tool, body in (("cmake", cmake), ("ctest", ctest)):
        (path / "bin" / tool).write_text(body)
        (path / "bin" / tool).chmod(0o755)


def run(path, **env):
    """Runs test.sh in the scratch tree with the stubs first on PATH and the environment
    `env` (nothing else of the caller's that the script reads); returns its status, its
    output and the recorded steps."""
    environment = script_env(PATH=f"{path / 'bin'}:{os.environ['PATH']}",
                             STEPS=str(path / "steps"), **env)
    done = subprocess.run(["bash", "scripts/test.sh"], cwd=path, env=environment,
                          capture_output=True, text=True, timeout=TIMEOUT)
    steps = (path / "steps").read_text().splitlines()
    return done.returncode, done.stdout, steps


def kinds(steps):
    """The recorded steps by kind (STEPS); a step of no kind, by its recorded line."""
    named = []
    for step in steps:
        kind = [name for name, pattern in STEPS if re.match(pattern, step)]
        assert len(kind) <= 1, (step, kind)
        named.append(kind[0] if kind else step)
    return named


def test_deps_first_then_the_dev_build_and_the_sanitizer_tests_last(tmp_path):
    scratch_tree(tmp_path)
    status, output, steps = run(tmp_path)
    assert status == 0, output
    done = kinds(steps)
    assert sorted(set(done) - {"fuzz before the dev tests"}) == sorted(
        name for name, _ in STEPS), steps
    assert done[:4] == ["deps", "dev configure", "dev build", "dev tests"], steps
    assert done[-1] == "asan tests", steps
    assert done.index("asan configure") < done.index("asan build"), steps
    # The fuzz run starts once the dev tests have passed.
    assert done.index("fuzz") > done.index("dev tests"), steps
    assert "fuzz before the dev tests" not in done, steps


def test_the_fuzz_run_goes_on_while_the_sanitizer_build_compiles(tmp_path):
    # The fuzz run waits (at most 20 s) until the sanitizer build has started, and records
    # whether it saw it; the build waits in turn until the fuzz run has recorded that.
    scratch_tree(tmp_path,
                 fuzz='for i in $(seq 400); do [ -e "$STEPS.building" ] && break; sleep 0.05; '
                      'done\n[ -e "$STEPS.building" ] && echo "fuzz saw the build" >> "$STEPS"'
                      '\ntouch "$STEPS.fuzzed"\n',
                 during_build='touch "$STEPS.building"; for i in $(seq 400); do '
                              '[ -e "$STEPS.fuzzed" ] && break; sleep 0.05; done')
    status, output, steps = run(tmp_path)
    assert status == 0, output
    done = kinds(steps)
    assert "fuzz saw the build" in done, steps
    assert done.index("fuzz saw the build") < done.index("asan tests"), steps


def test_the_fuzz_output_comes_once_it_has_ended_before_the_sanitizer_tests(tmp_path):
    scratch_tree(tmp_path, "sleep 1\necho fuzzed\n")
    status, output, steps = run(tmp_path)
    assert status == 0, output
    lines = output.splitlines()
    asan_tests = [i for i, line in enumerate(lines) if kinds([line]) == ["asan tests"]]
    assert asan_tests == [len(lines) - 1], lines  # the sanitizer tests' output closes it
    assert lines.index("fuzzed") < asan_tests[0], lines
    # After the sanitizer build's own output, which it ran beside.
    assert lines.index("fuzzed") > max(i for i, line in enumerate(lines)
                                       if kinds([line]) == ["asan build"]), lines


@pytest.mark.parametrize("env, seconds", [({}, "60"), ({"RASTERKIT_FUZZ_SECONDS": "5"}, "5"),
                                          ({"RASTERKIT_FUZZ_SECONDS": "0"}, None)],
                         ids=["default", "five", "zero"])
def test_the_fuzz_seconds_are_passed_and_0_skips_the_run(tmp_path, env, seconds):
    scratch_tree(tmp_path)
    status, output, steps = run(tmp_path, **env)
    assert status == 0, output
    fuzzed = [step for step in steps if kinds([step]) == ["fuzz"]]
    assert fuzzed == ([f"run.sh {seconds}"] if seconds else []), steps
    assert kinds(steps)[-1] == "asan tests", steps


def test_a_fault_the_fuzzer_finds_fails_the_command_before_the_sanitizer_tests(tmp_path):
    scratch_tree(tmp_path, "echo 'crash-1234 written'\nexit 77\n")
    status, output, steps = run(tmp_path)
    assert status == 77
    assert "crash-1234 written" in output
    assert "asan tests" not in kinds(steps), steps


def test_a_failed_sanitizer_build_ends_the_fuzz_run_with_the_command(tmp_path):
    # The fuzz run's shell and its child (the fuzzer) write their process ids, then wait; the
    # build fails once both run, as it would on a machine busy enough to start them first.
    scratch_tree(tmp_path, 'echo $$ > "$STEPS.pids.new"\nsleep 60 & echo $! >> "$STEPS.pids.new"\n'
                 'mv "$STEPS.pids.new" "$STEPS.pids"\nwait\necho "not ended" >> "$STEPS"\n',
                 cmake_fails_on="*--build*asan*", fail_after='[ -e "$STEPS.pids" ]')
    status, output, steps = run(tmp_path)
    assert status == 2, output
    assert "not ended" not in steps  # not waited for
    assert "asan tests" not in kinds(steps), steps
    for pid in (tmp_path / "steps.pids").read_text().split():
        gone, ended = poll(lambda: not os.path.exists(f"/proc/{pid}")
                           or open(f"/proc/{pid}/stat").read().split()[2] == "Z", bool)
        assert ended, f"process {pid} of the fuzz run still runs"


# dpkg-query as a stub for the toolchain's packages: GCC installed, of the version
# STUB_GCC_VERSION, and a clang that is not installed.
DPKG_QUERY = ('#!/bin/sh\necho "installed gcc-12 ${STUB_GCC_VERSION}"\n'
              'echo "not-installed clang-19 ${STUB_CLANG_VERSION}"\n')
# What a configuring step sees of the compiler cache, written to STEPS.env.
CACHE_SEEN = ('echo "$CMAKE_C_COMPILER_LAUNCHER $CMAKE_CXX_COMPILER_LAUNCHER $CCACHE_DIR '
              '$CCACHE_COMPILERCHECK" >> "$STEPS.env"\n')


def cache_seen(path, **env):
    """Runs test.sh with the stub toolchain; returns what each cmake call and the fuzz run saw
    of the compiler cache."""
    status, output, _ = run(path, XDG_CACHE_HOME=str(path / "xdg"), **env)
    assert status == 0, output
    seen = (path / "steps.env").read_text().splitlines()
    (path / "steps.env").unlink()
    return seen


def test_every_build_compiles_through_ccache_for_the_installed_compilers(tmp_path):
    scratch_tree(tmp_path, fuzz=CACHE_SEEN)
    for tool, body in (("cmake", TOOL + CACHE_SEEN), ("dpkg-query", DPKG_QUERY)):
        (tmp_path / "bin" / tool).write_text(body)
        (tmp_path / "bin" / tool).chmod(0o755)
    first = cache_seen(tmp_path, STUB_GCC_VERSION="12.2.0-14", STUB_CLANG_VERSION="19.1.7-3")
    # The dev and sanitizer builds' configure and build steps, and the fuzz run, which
    # configures its own, all through ccache, with its cache in the user's cache.
    assert len(first) == 5 and len(set(first)) == 1, first
    launchers_and_dir, check = first[0].rsplit(" ", 1)
    assert launchers_and_dir == f"ccache ccache {tmp_path / 'xdg' / 'rasterkit' / 'ccache'}"
    assert check.startswith("string:")
    # The compiler is the installed toolchain: another version of it is another compiler, and
    # a package that is not installed changes nothing.
    assert cache_seen(tmp_path, STUB_GCC_VERSION="12.2.0-14",
                      STUB_CLANG_VERSION="14.0.6-12") == first
    again = cache_seen(tmp_path, STUB_GCC_VERSION="12.2.0-15", STUB_CLANG_VERSION="19.1.7-3")
    assert again[0].rsplit(" ", 1)[1] != check, again
