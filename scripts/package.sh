#!/usr/bin/env bash
# Builds the Debian packages: installs what is missing, builds a release tree without tests or
# benchmarks, with Debian's hardening flags and the programs in /usr/games, and writes the
# packages into build/package/ (RASTERKIT_PACKAGE_DIR), printing the path of each.
# The tree is build/package-tree (RASTERKIT_PACKAGE_TREE); RASTERKIT_JOBS sets the number of
# parallel build jobs (default: the number of processors, at most 8).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/deps.sh build package

out=$(realpath -m "${RASTERKIT_PACKAGE_DIR:-build/package}")
tree=$(realpath -m "${RASTERKIT_PACKAGE_TREE:-build/package-tree}")
jobs=${RASTERKIT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

# The compiler and linker flags Debian builds its packages with, all hardening included
# (bindnow as well), and no build type of CMake's own on top, as Debian's CMake builds do.
# A fresh configuration each time, so that no setting of an earlier one stays in the tree.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake --fresh -S "$root" -B "$tree" \
    -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=$cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games \
    -DBUILD_TESTING=OFF \
    -DRASTERKIT_BUILD_BENCH=OFF >/dev/null
cmake --build "$tree" -j "$jobs"

rm -rf "$tree/cpack"
cpack --config "$tree/CPackConfig.cmake" -B "$tree/cpack" >/dev/null
mkdir -p "$out"
rm -f "$out"/*.deb
mv "$tree"/cpack/*.deb "$out"/
ls -1 "$out"/*.deb
