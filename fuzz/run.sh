#!/usr/bin/env bash
# Builds the libFuzzer target of the word-list reader (fuzz preset, clang) and runs it for a
# bounded time from the seed corpus in fuzz/corpus/.
# Usage: fuzz/run.sh [SECONDS]   (default 60)
# New inputs go to a scratch corpus that is removed afterwards (keep it with
# RASTERKIT_FUZZ_CORPUS=DIR); an input that fails is saved as build/fuzz/artifacts/crash-*.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
cd "$root"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

corpus=${RASTERKIT_FUZZ_CORPUS:-}
if [ -z "$corpus" ]; then
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
fi
mkdir -p "$corpus" build/fuzz/artifacts

# -max_len: lists long enough for lines of 254 characters and more after several others.
build/fuzz/fuzz/wordlist_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ "$corpus" fuzz/corpus
