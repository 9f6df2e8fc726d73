#!/usr/bin/env bash
# Builds the Debian packages from debian/: the source package (the upstream tarball of the
# tree's files without debian/, the .dsc and the Debian tarball), then the binary packages,
# and writes them with the .buildinfo and .changes into build/package/ (RASTERKIT_PACKAGE_DIR),
# printing the path of each file it wrote there.
# Usage: scripts/package.sh [RELEASE]
#   RELEASE (bookworm or trixie): the binary packages are built in a clean root of that Debian
#   release, made by mmdebstrap (the buildd variant with the Build-Depends of the source
#   package), by a user that is not root and without network; the root is kept as a tarball
#   under ~/.cache/rasterkit/ (RASTERKIT_PACKAGE_CACHE) for the next build of the same release
#   and Build-Depends. Needs root (it mounts and chroots).
#   No release: built on this machine, the quick path of a developer, with the Build-Depends
#   that scripts/deps.sh installs.
# The source tree is the files git knows of (committed or not, ignored ones left out); the work
# directory, afresh each time, is build/package-work (RASTERKIT_PACKAGE_TREE); in the root the
# build is in /root/rasterkit/build (RASTERKIT_PACKAGE_ROOT_DIR names another directory there).
# RASTERKIT_JOBS sets the number of parallel build jobs (default: the number of processors, at
# most 8).
# The packages are reproducible: every time in them and in the upstream tarball is that of the
# latest changelog entry (SOURCE_DATE_EPOCH, as dpkg-buildpackage sets it; one already set is
# kept).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/clean-root.sh
. scripts/clean-root.sh

RELEASE_OPTIONAL=1 read_release "$@"

# The build list (debian/control's Build-Depends) for the build on this machine; a clean root
# installs them itself.
bash scripts/deps.sh build package

out=$(realpath -m "${RASTERKIT_PACKAGE_DIR:-build/package}")
work=$(realpath -m "${RASTERKIT_PACKAGE_TREE:-build/package-work}")
jobs=${RASTERKIT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
inside=${RASTERKIT_PACKAGE_ROOT_DIR:-build}

source=$(dpkg-parsechangelog -l debian/changelog -SSource)
version=$(dpkg-parsechangelog -l debian/changelog -SVersion)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l debian/changelog -STimestamp)}"
export SOURCE_DATE_EPOCH

# The tree's files, NUL-separated: those git knows of (without the deleted ones), or every file
# outside the build trees where this is no git checkout.
tree_files() {
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$root" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                [ ! -e "$file" ] || printf '%s\0' "$file"
            done
    else
        find . -path ./build -prune -o -path './build-*' -prune -o -type f -printf '%P\0'
    fi
}

rm -rf "$work"
mkdir -p "$work/$source-$upstream" "$out"
# The upstream tarball: the tree without debian/, as a release tarball of the project holds it,
# with the same bytes for the same files (sorted, no owners, every time SOURCE_DATE_EPOCH).
tree_files | grep -zv '^debian/' |
    tar -C "$root" --null -T - --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" --clamp-mtime --mode=go-w \
        --transform="s,^,$source-$upstream/," -cf - |
    gzip -9 -n >"$work/${source}_$upstream.orig.tar.gz"
tar -C "$work" -xf "$work/${source}_$upstream.orig.tar.gz"
tree_files | grep -z '^debian/' | tar -C "$root" --null -T - -cf - |
    tar -C "$work/$source-$upstream" -xf -

# The files of the upload that the build in directory $1 wrote, as its .changes lists them,
# with the .changes itself.
upload_files() {
    local changes
    changes=$(ls "$1/${source}_${version}_"*.changes)
    printf '%s\n' "$changes"
    awk -v dir="$1" '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 }
        files && NF == 5 { print dir "/" $5 }' "$changes"
}

# Builds the source and binary packages in a clean root of release $1, by the user builder,
# without network. The root, mmdebstrap's buildd variant with the Build-Depends installed and
# the user added, is kept as a tarball in directory $2 for the next build of the same release
# and Build-Depends.
build_in_root() {
    local release=$1 cache=$2 key tarball build
    # The field's lines: its first and the indented ones after it.
    key=$(sed -n '/^Build-Depends:/,/^[^[:space:]]/{/^Build-Depends:/p;/^[[:space:]]/p}' \
        debian/control | sha256sum | cut -c1-16)
    tarball="$cache/$release-$arch-build-$key.tar"
    # The roots of earlier Build-Depends are of no more use.
    if [ ! -f "$tarball" ]; then
        rm -f "$cache/$release-$arch-build-"*.tar "$cache/$release-$arch-build-"*.tar.log
    fi
    # The hooks' $1 is the root, which mmdebstrap gives each hook's shell.
    # shellcheck disable=SC2016
    cached_root "$tarball" "$release" buildd \
        --customize-hook='mkdir -p "$1/root/rasterkit/debian"' \
        --customize-hook="copy-in debian/control /root/rasterkit/debian" \
        --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq /root/rasterkit' \
        --customize-hook='rm -r "$1/root/rasterkit"' \
        --customize-hook='chroot "$1" useradd --create-home builder' \
        --customize-hook='chroot "$1" apt-get clean'
    unpacked_root "$tarball" "$work.root"
    build=$unpacked/root/rasterkit/$inside
    mkdir -p "$build"
    cp -a "$work/${source}_$upstream.orig.tar.gz" "$work/$source-$upstream" "$build/"
    chroot "$unpacked" chown -R builder: /root/rasterkit
    RASTERKIT_NO_NETWORK=1 in_root "$unpacked" \
        "cd $inside/$source-$upstream && runuser -u builder -- dpkg-buildpackage -us -uc -j$jobs" \
        SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"
    upload_files "$build" | while read -r file; do
        cp "$file" "$work/"
    done
}

if [ -z "$release" ]; then
    (cd "$work/$source-$upstream" && dpkg-buildpackage -us -uc -j"$jobs")
else
    build_in_root "$release" "$cache"
fi

# What an earlier run wrote goes, so that the directory holds this build's upload only.
rm -f "$out"/*.deb "$out"/*.dsc "$out"/*.changes "$out"/*.buildinfo "$out"/*.tar.*
upload_files "$work" | while read -r file; do
    cp "$file" "$out/"
    printf '%s\n' "$out/${file##*/}"
done
