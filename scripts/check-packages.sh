#!/usr/bin/env bash
# Judges the upload that `scripts/package.sh RELEASE` wrote into build/package/
# (RASTERKIT_PACKAGE_DIR) with Debian's tools of that release, in clean roots of it:
# - lintian of the release, --pedantic --info, on the source package and the binaries: any
#   tag that is not overridden fails;
# - reproducibility: a second build in a clean root, from another work directory, in another
#   directory of the root and later, must write byte-identical source and binary packages;
# - piuparts in a bare root of the release (mmdebstrap's minbase, kept as a tarball): the
#   binary packages install, upgrade from the previous build that passed these checks (kept
#   under the cache for the next run; the first run has none and tests no upgrade) and purge,
#   leaving the root as it was.
# Usage: scripts/check-packages.sh RELEASE   (bookworm or trixie). Needs root.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/clean-root.sh
. scripts/clean-root.sh

read_release "$@"
bash scripts/deps.sh package

read_upload
arch=$(dpkg --print-architecture)
changes="${source}_${version}_$arch.changes"
[ -f "$packages/$changes" ] || {
    echo "No $packages/$changes: build the packages first (scripts/package.sh $release)." >&2
    exit 1
}

echo "lintian of $release on $changes"
tarball="$cache/$release-$arch-lintian.tar"
# The hook's $1 is the root, which mmdebstrap gives the hook's shell.
# shellcheck disable=SC2016
cached_root "$tarball" "$release" minbase --include=lintian \
    --customize-hook='chroot "$1" apt-get clean'
unpacked_root "$tarball" "$packages.lintian"
cp "$packages"/* "$unpacked/root/rasterkit/"
# Debian 12's lintian knows the policy up to 4.6.2 and reports the current one, which the
# source package follows (Debian 13's lintian asks for it), as newer than it knows.
suppressed=
[ "$release" != bookworm ] || suppressed="--suppress-tags newer-standards-version"
RASTERKIT_NO_NETWORK=1 in_root "$unpacked" "lintian --pedantic --info --display-level '>=pedantic' \
    --fail-on error,warning,info,pedantic $suppressed $changes" HOME=/root

echo "A second build in a clean root of $release, elsewhere and later"
again="$packages.again"
RASTERKIT_PACKAGE_DIR=$again RASTERKIT_PACKAGE_TREE="$again.work" \
    RASTERKIT_PACKAGE_ROOT_DIR=another/directory bash scripts/package.sh "$release" >/dev/null
differ=0
for file in "$packages"/*.deb "$packages"/*.dsc "$packages"/*.tar.*; do
    cmp "$file" "$again/${file##*/}" || differ=1
done
rm -rf "$again" "$again.work"
[ "$differ" = 0 ] || {
    echo "The second build wrote other bytes (diffoscope on the two shows where)." >&2
    exit 1
}
echo "piuparts on $release: install, upgrade from the previous build, purge"
base="$cache/$release-$arch-piuparts.tar.gz"
cached_root "$base" "$release" minbase
# The archives the root was made from (its updates and security ones too), which piuparts,
# writing the root's sources anew, would leave out but for its own mirror's release.
repositories=()
while read -r line; do
    repositories+=(--extra-repo "$line")
done < <(tar -xOzf "$base" ./etc/apt/sources.list | grep '^deb ')
previous="$cache/$release-$arch-previous"
if compgen -G "$previous/*.deb" >/dev/null; then
    # The previous build as an archive the root's apt installs from first.
    (cd "$previous" && dpkg-scanpackages . >Packages 2>/dev/null)
    repositories+=(--bindmount "$previous" --extra-repo "deb [trusted=yes] file://$previous ./")
else
    echo "No previous build of $release in $previous: no upgrade test this time."
fi
rm -f "$packages.piuparts.log"
# debconf's directory of its own temporary files, which Debian 13's debconf leaves when it
# configured the dependencies (newer piuparts ignore it too).
piuparts --distribution "$release" --basetgz "$base" "${repositories[@]}" \
    --ignore=/var/cache/debconf/tmp.ci/ \
    --log-file "$packages.piuparts.log" "$packages/$changes" >/dev/null || {
    tail -n 40 "$packages.piuparts.log" >&2
    exit 1
}
rm -rf "$previous"
mkdir -p "$previous"
cp "$packages"/*.deb "$previous/"
echo "The $release packages pass lintian, are reproducible and pass piuparts."
