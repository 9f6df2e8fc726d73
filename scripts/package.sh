#!/usr/bin/env bash
# Builds the Debian packages: installs what is missing, builds a release tree without tests or
# benchmarks, with Debian's hardening flags and the programs in /usr/games, and writes the
# packages into build/package/ (RASTERKIT_PACKAGE_DIR), printing the path of each.
# The tree is build/package-tree (RASTERKIT_PACKAGE_TREE); RASTERKIT_JOBS sets the number of
# parallel build jobs (default: the number of processors, at most 8).
# The packages are reproducible: two runs on the same commit, in any directory and at any
# time, write the same bytes. Every time in them (archive members, file times) is
# SOURCE_DATE_EPOCH, as Debian's builds set it: the time of the last commit, or without git
# the date of the latest changelog entry; a SOURCE_DATE_EPOCH already set is kept.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/deps.sh build package

out=$(realpath -m "${RASTERKIT_PACKAGE_DIR:-build/package}")
tree=$(realpath -m "${RASTERKIT_PACKAGE_TREE:-build/package-tree}")
jobs=${RASTERKIT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -l "$root/packaging/debian/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH

# The compiler and linker flags Debian builds its packages with, all hardening included
# (bindnow as well), and no build type of CMake's own on top, as Debian's CMake builds do.
# A fresh configuration each time, so that no setting of an earlier one stays in the tree.
# dpkg-buildflags maps the source directory to "." in what the compiler records; the tree is
# mapped too, so that the binaries' build ids do not depend on where the tree is either.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$tree=package-tree"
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
