#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, then the unit and
# end-to-end tests in the dev build (with the valgrind memcheck runs), a bounded libFuzzer run
# of the word-list reader, and the whole suite again in the sanitizer build (ASan and UBSan).
# RASTERKIT_FUZZ_SECONDS sets the length of the fuzz run (default 60; 0 skips it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh build test
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

# The word-list reader under libFuzzer (clang, ASan and UBSan), for a bounded time.
fuzz_seconds=${RASTERKIT_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
    bash fuzz/run.sh "$fuzz_seconds"
fi

# The sanitizer build: every unit and e2e test against binaries built with ASan and UBSan.
# It runs last, so that its test summary closes the output.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
