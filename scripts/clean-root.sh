# shellcheck shell=bash
# Clean roots of a Debian release for the package build and its tests (scripts/package.sh,
# check-packages.sh and autopkgtest.sh source this file): made once by mmdebstrap into a
# tarball that is kept for the next run, unpacked afresh for each run, and entered through
# scripts/in-root.sh in namespaces of their own. Needs root.

# Where the roots' tarballs are kept from one run to the next.
# shellcheck disable=SC2034 # read by the scripts that source this file
cache=${RASTERKIT_PACKAGE_CACHE:-$HOME/.cache/rasterkit}

# Reads the release of the command line "$@" of the calling script, which takes one, bookworm
# or trixie (or, with RELEASE_OPTIONAL=1, none), into release; exits with the usage (status 2)
# otherwise, and (status 1) when a release is given and the script does not run as root.
release=
read_release() {
    local none=
    [ "${RELEASE_OPTIONAL:-0}" != 1 ] || none="0:"
    release=${1:-}
    case "$#:$release" in
    "$none" | 1:bookworm | 1:trixie) ;;
    *)
        echo "Usage: $0 ${none:+[}RELEASE${none:+]}   (RELEASE: bookworm or trixie${none:+; none: on this machine})" >&2
        exit 2
        ;;
    esac
    if [ -n "$release" ] && [ "$(id -u)" -ne 0 ]; then
        echo "${0##*/} $release makes a root, mounts and chroots into it: run it as root." >&2
        exit 1
    fi
}

# Reads where the upload of scripts/package.sh is (build/package/, or RASTERKIT_PACKAGE_DIR)
# into packages, and the source package's name and version (debian/changelog's) into source
# and version.
read_upload() {
    # shellcheck disable=SC2034 # read by the scripts that source this file
    packages=$(realpath -m "${RASTERKIT_PACKAGE_DIR:-build/package}")
    source=$(dpkg-parsechangelog -l debian/changelog -SSource)
    # shellcheck disable=SC2034 # read by the scripts that source this file
    version=$(dpkg-parsechangelog -l debian/changelog -SVersion)
}

# Makes the tarball $1 of a root of release $2, mmdebstrap's variant $3, unless it is there;
# the other arguments go to mmdebstrap (its hooks, say). mmdebstrap's output goes to $1.log,
# and to the standard error when it fails.
cached_root() {
    local tarball=$1 release=$2 variant=$3 partial
    shift 3
    [ ! -f "$tarball" ] || return 0
    mkdir -p "$(dirname "$tarball")"
    # Its name ends as the tarball's does: mmdebstrap takes the format from it.
    partial="$(dirname "$tarball")/partial-${tarball##*/}"
    if ! mmdebstrap --variant="$variant" --mode=root "$@" "$release" "$partial" \
        >"$tarball.log" 2>&1; then
        cat "$tarball.log" >&2
        rm -f "$partial"
        return 1
    fi
    mv "$partial" "$tarball"
}

# Unpacks the root tarball $1 into a new directory whose path starts with $2 and sets
# unpacked to its path; the directory is removed when the script exits. The root's
# /root/rasterkit is made, for what a run puts into the root.
unpacked=
unpacked_root() {
    unpacked=$(mktemp -d "$2.XXXXXX")
    # shellcheck disable=SC2064 # the directory is known now
    trap "rm -rf --one-file-system '$unpacked'" EXIT
    # A root directory as a system's: its users must get through it.
    chmod 755 "$unpacked"
    tar -C "$unpacked" -xf "$1"
    mkdir -p "$unpacked/root/rasterkit"
    chmod 755 "$unpacked/root"
}

# Runs the shell command $2 in /root/rasterkit of the root $1 with the environment of the other
# arguments (NAME=VALUE) and a PATH of root's; with RASTERKIT_NO_NETWORK=1 in a network
# namespace of its own, which has no network.
in_root() {
    local root=$1 command=$2 network=()
    shift 2
    [ "${RASTERKIT_NO_NETWORK:-0}" != 1 ] || network=(--net)
    unshare "${network[@]}" --pid --fork --kill-child --mount --propagation private \
        --mount-proc="$root/proc" bash "$(dirname "${BASH_SOURCE[0]}")/in-root.sh" "$root" "" \
        "$command" PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}
