#!/usr/bin/env bash
# Runs the packages' autopkgtest tests (debian/tests/) on the upload that scripts/package.sh
# wrote into build/package/ (RASTERKIT_PACKAGE_DIR), in a clean root of a Debian release with
# autopkgtest's null back end: the root, mmdebstrap's minbase variant with autopkgtest, holds
# nothing else, so autopkgtest installs the packages and each test's Depends there from the
# upload and Debian's archive, as on a fresh machine. The root is kept as a tarball under
# ~/.cache/rasterkit/ (RASTERKIT_PACKAGE_CACHE) for the next run of the same release.
# autopkgtest's results go to build/autopkgtest/RELEASE/ (RASTERKIT_AUTOPKGTEST_DIR); the
# status is autopkgtest's (0: every test passed).
# Usage: scripts/autopkgtest.sh RELEASE   (bookworm or trixie). Needs root.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/clean-root.sh
. scripts/clean-root.sh

read_release "$@"
bash scripts/deps.sh package

read_upload
results=$(realpath -m "${RASTERKIT_AUTOPKGTEST_DIR:-build/autopkgtest/$release}")
dsc="$packages/${source}_$version.dsc"
[ -f "$dsc" ] || {
    echo "No $dsc: build the packages first (scripts/package.sh)." >&2
    exit 1
}

tarball="$cache/$release-$(dpkg --print-architecture)-autopkgtest.tar"
# The hook's $1 is the root, which mmdebstrap gives the hook's shell.
# shellcheck disable=SC2016
cached_root "$tarball" "$release" minbase --include=autopkgtest \
    --customize-hook='chroot "$1" apt-get clean'
rm -rf "$results"
mkdir -p "$(dirname "$results")"
unpacked_root "$tarball" "$results.root"
cp "$packages"/*.dsc "$packages"/*.tar.* "$packages"/*.deb "$unpacked/root/rasterkit/"
status=0
in_root "$unpacked" "autopkgtest --apt-upgrade --output-dir out ${source}_$version.dsc ./*.deb -- null" \
    HOME=/root || status=$?
cp -a "$unpacked/root/rasterkit/out" "$results"
echo "autopkgtest on $release: status $status; its results: $results"
exit "$status"
