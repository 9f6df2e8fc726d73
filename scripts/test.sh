#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, then the unit and
# end-to-end tests in the dev build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
