#!/usr/bin/env bash
# Becomes a command in a bare root of a Debian release, as root, where unshare has started it in
# process and mount namespaces of its own (scripts/test-release.sh and bench/install_bench.py
# start it so); every mount it makes goes with those namespaces.
# Usage: unshare --pid --fork --kill-child --mount --propagation private --mount-proc=ROOT/proc \
#            bash scripts/in-root.sh ROOT CACHE COMMAND [NAME=VALUE...]
# Makes the root a mount point, as a system's root is (the tests' unshare --propagation needs
# one), mounts /sys and a /dev of its own (the host's device nodes that programs use, a pts
# instance and a shm of its own) over the root's and, when CACHE is not empty, that directory
# of .deb files on the root's apt archives; then runs COMMAND with bash in the root's
# /root/rasterkit with the environment NAME=VALUE... and nothing else. /proc is the
# namespace's own.
set -euo pipefail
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
if [ -n "$cache" ]; then
    mount --bind "$cache" "$root/var/cache/apt/archives"
fi
exec chroot "$root" /usr/bin/env -i "$@" /bin/bash -c "cd /root/rasterkit && $command"
