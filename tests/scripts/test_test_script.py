"""scripts/test.sh's order and failures, with every step it calls stubbed: a copy of the script
in a scratch tree whose scripts/deps.sh, fuzz/run.sh, cmake and ctest only record that they
ran. The fuzz run goes on while the sanitizer build compiles; its output is shown once it has
ended, before the sanitizer tests; a fault it finds ends the command with its status; a
failed build ends the command and the fuzz run with it."""
import os
import shutil
import subprocess

import pytest

from rktest.programs import TIMEOUT, source_path
from rktest.waiting import poll

# Each stub writes its name and arguments to the record, and the tools also to their output.
RECORD = '#!/bin/sh\necho "$(basename "$0") $*" >> "$STEPS"\n'
TOOL = RECORD + 'echo "$(basename "$0") $*"\n'


def scratch_tree(path, fuzz, cmake_fails_on=None, fail_after=None):
    """A tree with a copy of test.sh and stubs; fuzz is fuzz/run.sh's body. cmake fails when
    its arguments hold cmake_fails_on, once the shell condition fail_after holds (waited for
    at most 20 s)."""
    for folder in ("scripts", "fuzz", "bin"):
        (path / folder).mkdir()
    shutil.copy(source_path("scripts", "test.sh"), path / "scripts" / "test.sh")
    (path / "scripts" / "deps.sh").write_text(RECORD)
    (path / "fuzz" / "run.sh").write_text(RECORD + fuzz)
    cmake = TOOL
    if cmake_fails_on:
        wait = f"for i in $(seq 400); do {fail_after} && break; sleep 0.05; done; " \
            if fail_after else ""
        cmake += f'case "$*" in *"{cmake_fails_on}"*) {wait}exit 2;; esac\n'
    for tool, body in (("cmake", cmake), ("ctest", TOOL)):
        (path / "bin" / tool).write_text(body)
        (path / "bin" / tool).chmod(0o755)


def run(path, **env):
    environment = dict(os.environ, PATH=f"{path / 'bin'}:{os.environ['PATH']}",
                       STEPS=str(path / "steps"), **env)
    done = subprocess.run(["bash", "scripts/test.sh"], cwd=path, env=environment,
                          capture_output=True, text=True, timeout=TIMEOUT)
    steps = (path / "steps").read_text().splitlines()
    return done.returncode, done.stdout, steps


DEV = ["deps.sh build test", "cmake --preset dev -DRASTERKIT_UBSAN_TESTS=OFF",
       "cmake --build --preset dev -j {jobs}",
       "ctest --preset dev -j {jobs}"]


def expected(*steps):
    jobs = len(os.sched_getaffinity(0))  # as nproc counts them
    return [step.format(jobs=jobs) for step in DEV + list(steps)]


def test_the_fuzz_output_comes_before_the_sanitizer_tests(tmp_path):
    scratch_tree(tmp_path, "sleep 1\necho fuzzed\n")
    status, output, steps = run(tmp_path)
    assert status == 0, output
    # The fuzz run starts after the dev tests; its record may come before or after the
    # sanitizer build's, which runs beside it.
    assert sorted(steps) == sorted(expected("run.sh 60", "cmake --preset asan",
                                            "cmake --build --preset asan -j {jobs}",
                                            "ctest --preset asan -j {jobs}"))
    assert steps[:4] == expected() and steps[-1].startswith("ctest --preset asan")
    lines = output.splitlines()
    assert lines[-3:] == ["--- fuzz/run.sh 60 (output in build/fuzz-run.log) ---", "fuzzed",
                          steps[-1]], lines


@pytest.mark.parametrize("seconds, fuzzed", [("0", False), ("5", True)])
def test_the_fuzz_seconds_are_passed_and_0_skips_the_run(tmp_path, seconds, fuzzed):
    scratch_tree(tmp_path, "")
    status, output, steps = run(tmp_path, RASTERKIT_FUZZ_SECONDS=seconds)
    assert status == 0, output
    assert (f"run.sh {seconds}" in steps) == fuzzed, steps


def test_a_fault_the_fuzzer_finds_fails_the_command_before_the_sanitizer_tests(tmp_path):
    scratch_tree(tmp_path, "echo 'crash-1234 written'\nexit 77\n")
    status, output, steps = run(tmp_path)
    assert status == 77
    assert "crash-1234 written" in output
    assert not [step for step in steps if step.startswith("ctest --preset asan")], steps


def test_a_failed_sanitizer_build_ends_the_fuzz_run_with_the_command(tmp_path):
    # The fuzz run's shell and its child (the fuzzer) write their process ids, then wait; the
    # build fails once both run, as it would on a machine busy enough to start them first.
    scratch_tree(tmp_path, 'echo $$ > "$STEPS.pids.new"\nsleep 60 & echo $! >> "$STEPS.pids.new"\n'
                 'mv "$STEPS.pids.new" "$STEPS.pids"\nwait\necho "not ended" >> "$STEPS"\n',
                 cmake_fails_on="--build --preset asan", fail_after='[ -e "$STEPS.pids" ]')
    status, output, steps = run(tmp_path)
    assert status == 2, output
    assert "not ended" not in steps  # not waited for
    assert not [step for step in steps if step.startswith("ctest --preset asan")], steps
    for pid in (tmp_path / "steps.pids").read_text().split():
        gone, ended = poll(lambda: not os.path.exists(f"/proc/{pid}")
                           or open(f"/proc/{pid}/stat").read().split()[2] == "Z", bool)
        assert ended, f"process {pid} of the fuzz run still runs"
