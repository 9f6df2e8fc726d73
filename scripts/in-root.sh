#!/usr/bin/env bash
# The way into a bare root of a Debian release, as root, in two halves.
#
# Sourced (scripts/test-release.sh sources it), it defines make_root, which makes such a root:
#   make_root RELEASE ROOT CACHE
# makes a bare root of RELEASE in the empty directory ROOT with mmdebstrap's minbase variant
# (the essential packages and apt, nothing more), as a fresh machine of that release has. When
# CACHE is not empty, mmdebstrap's downloads are taken from and kept in that directory of .deb
# files (mounted on the root's apt archives while mmdebstrap runs), so that a second root
# downloads only what changed. dpkg in the root skips its syncs to disk (force-unsafe-io, which
# stays in the root's dpkg configuration): the root is thrown away after its run, so that a
# crash half-way never has to be survived. When the machine's available memory holds a root and
# its run with room to spare, ROOT is first made a tmpfs, which also leaves nothing to delete
# file by file at the end (RASTERKIT_ROOT_TMPFS=no keeps it on disk, =yes puts it there
# whatever the memory). The caller unmounts what is mounted under ROOT and removes it, as it
# must for the run's own mounts.
#
# Run, where unshare has started it in process and mount namespaces of its own
# (scripts/test-release.sh and bench/install_bench.py start it so), it becomes a command in such
# a root; every mount it makes goes with those namespaces.
# Usage: unshare --pid --fork --kill-child --mount --propagation private --mount-proc=ROOT/proc \
#            bash scripts/in-root.sh [--bind DIR:PATH]... ROOT CACHE COMMAND [NAME=VALUE...]
# Makes the root a mount point, as a system's root is (the tests' unshare --propagation needs
# one), mounts /sys and a /dev of its own (the host's device nodes that programs use, a pts
# instance and a shm of its own) over the root's, each --bind's directory DIR on PATH inside
# the root (made when missing) and, when CACHE is not empty, that directory of .deb files on
# the root's apt archives; then runs COMMAND with bash in the root's /root/rasterkit with the
# environment NAME=VALUE... and nothing else. /proc is the namespace's own.

# A root on tmpfs: the most it may hold (the root with everything the test command installs and
# builds takes under 5 GiB), and the memory that must be available for it, with what the run
# itself holds in memory on top.
ROOT_TMPFS_SIZE_KIB=$((8 * 1024 * 1024))
ROOT_TMPFS_NEEDS_KIB=$((12 * 1024 * 1024))

make_root() {
    local release=$1 root=$2 cache=$3 tmpfs=${RASTERKIT_ROOT_TMPFS:-} available options=()
    if [ -z "$tmpfs" ]; then
        available=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo)
        tmpfs=no
        [ "${available:-0}" -lt "$ROOT_TMPFS_NEEDS_KIB" ] || tmpfs=yes
    fi
    if [ "$tmpfs" = yes ]; then
        mount -t tmpfs -o mode=755,size="$ROOT_TMPFS_SIZE_KIB"k tmpfs "$root"
    fi
    if [ -n "$cache" ]; then
        # The hooks run with the root as $1 and the cache as ROOT_CACHE. The cache's .deb files
        # stay (mmdebstrap would delete those it downloaded itself), and the root's archives are
        # unmounted before mmdebstrap empties them at the end.
        # shellcheck disable=SC2016 # expanded by the hooks' shell
        options=(--skip=essential/unlink
            --setup-hook='mkdir -p "$1/var/cache/apt/archives"'
            --setup-hook='mount --bind "$ROOT_CACHE" "$1/var/cache/apt/archives"'
            --customize-hook='umount "$1/var/cache/apt/archives"')
    fi
    ROOT_CACHE=$cache mmdebstrap --variant=minbase --mode=root --dpkgopt=force-unsafe-io \
        "${options[@]}" "$release" "$root"
}

[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

set -euo pipefail
binds=()
while [ "${1:-}" = --bind ]; do
    binds+=("$2")
    shift 2
done
root=$1 cache=$2 command=$3
shift 3
mount --rbind "$root" "$root"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    mount --bind "/dev/$node" "$root/dev/$node"
done
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
ln -s pts/ptmx "$root/dev/ptmx"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
for bind in "${binds[@]}"; do
    mkdir -p "$root${bind#*:}"
    mount --bind "${bind%%:*}" "$root${bind#*:}"
done
if [ -n "$cache" ]; then
    mount --bind "$cache" "$root/var/cache/apt/archives"
fi
exec chroot "$root" /usr/bin/env -i "$@" /bin/bash -c "cd /root/rasterkit && $command"
