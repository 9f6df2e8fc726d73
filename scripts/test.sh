#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, then the unit and
# end-to-end tests in the dev build (with the valgrind memcheck runs), a bounded libFuzzer run
# of the word-list reader, and the whole suite again in the sanitizer build (ASan and UBSan).
# RASTERKIT_FUZZ_SECONDS sets the length of the fuzz run (default 60; 0 skips it).
# Every CMake build it configures, the tests' own builds too, compiles through ccache, whose
# cache is kept in the user's cache ($XDG_CACHE_HOME, default ~/.cache: rasterkit/ccache) from
# one run to the next.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh build test
jobs=$(nproc)

# ccache gives a stored object for the same sources, headers and flags only (it hashes them),
# and for the same compiler, which it names here by the installed versions of the toolchain's
# packages: Emscripten's em++ is a script, whose own file does not change with the clang it runs.
toolchain=$({ dpkg-query -W -f='${db:Status-Status} ${Package} ${Version}\n' 'gcc*' 'g++*' \
    'cpp*' 'binutils*' 'clang*' 'llvm*' 'lld*' 'libclang*' emscripten 2>/dev/null || true; } |
    awk '$1 == "installed"' | sha256sum | cut -c1-16)
export CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/rasterkit/ccache"
export CCACHE_COMPILERCHECK="string:$toolchain"
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache

# The toolkit's tests run under UBSan in the sanitizer build below: the dev build's UBSan copy of
# them would only run them twice.
cmake --preset dev -DRASTERKIT_UBSAN_TESTS=OFF
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

# The word-list reader under libFuzzer (clang, ASan and UBSan), for a bounded time. The fuzzer
# runs on one core, so it runs while the sanitizer build compiles on the others; its output is
# kept in a file and shown once it has ended, and a fault it finds fails the command there.
fuzz_seconds=${RASTERKIT_FUZZ_SECONDS:-60}
fuzz_log=build/fuzz-run.log
mkdir -p build
fuzz=
# A failed step below ends the command: the fuzz run (a process group of its own) goes with it.
trap '[ -z "$fuzz" ] || kill -- "-$fuzz" 2>/dev/null || true' EXIT
if [ "$fuzz_seconds" -gt 0 ]; then
    setsid bash fuzz/run.sh "$fuzz_seconds" >"$fuzz_log" 2>&1 &
    fuzz=$!
fi

# The sanitizer build: every unit and e2e test against binaries built with ASan and UBSan.
# Its tests run last, so that their summary closes the output.
cmake --preset asan
cmake --build --preset asan -j "$jobs"

if [ -n "$fuzz" ]; then
    status=0
    wait "$fuzz" || status=$?
    fuzz=
    echo "--- fuzz/run.sh $fuzz_seconds (output in $fuzz_log) ---"
    cat "$fuzz_log"
    if [ "$status" -ne 0 ]; then
        echo "fuzz/run.sh failed with status $status" >&2
        exit "$status"
    fi
fi

ctest --preset asan -j "$jobs"
