#!/usr/bin/env bash
# Measures what a frame costs: builds the release preset with the benchmarks, then runs the CPU
# benchmarks against the null GL and the real-window benchmarks under Xvfb (frame rates,
# key-to-frame time, start-up time and peak memory, each beside its floor program) and prints
# the table. Extra arguments go to bench/frame_bench.py (for example --reps 9 or
# --programs korvamin); the raw figures are written to build/release/bench/results.json and
# the tables into docs/performance.md.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/deps.sh
for tool in Xvfb /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "bench.sh needs $tool (see scripts/deps.sh)" >&2; exit 1; }
done

cmake --preset release -DRASTERKIT_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j "$(nproc)" --target bench_all

PYTHONPATH=tests/support exec /usr/bin/python3 bench/frame_bench.py --build build/release \
    --json build/release/bench/results.json --write-doc docs/performance.md "$@"
