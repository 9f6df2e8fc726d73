#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) in a bare root of a Debian release, as root, with
# nothing installed beforehand but what mmdebstrap's minbase variant holds, as on a fresh
# machine of that release.
# Usage: scripts/test-release.sh RELEASE   (bookworm: Debian 12, trixie: Debian 13)
# The root gets the committed tree (HEAD, a git checkout of it: uncommitted changes are not
# in it) and the machine's certificate authorities: the local ones of
# /usr/local/share/ca-certificates, copied in before the root installs ca-certificates, and
# the bundle that NODE_EXTRA_CA_CERTS names, which npm in the root is given the same way.
# The root's runs happen in namespaces of their own (processes and mounts) with /proc, /sys
# and /dev (pts and shm too) mounted there; at the end every process that still uses the
# root is stopped, what is mounted there unmounted and the root removed. The output goes to
# build/test-release/RELEASE.log, whose path the last line names; the status is the test
# command's.
# RASTERKIT_RELEASE_WORK sets the directory the root is made in (default /var/tmp; the root is a
# tmpfs there when memory allows, see make_root in scripts/in-root.sh and its
# RASTERKIT_ROOT_TMPFS); RASTERKIT_RELEASE_CACHE the directory that keeps the root's downloaded
# .deb files from one run to the next (default /var/cache/rasterkit/test-release/RELEASE;
# empty: none); RASTERKIT_RELEASE_BUILD_CACHE the directory that keeps the release's compiler
# cache and npm tools, the root's /root/.cache/rasterkit (default
# ~/.cache/rasterkit/test-release/RELEASE; empty: none); RASTERKIT_RELEASE_LOGS the directory
# of the log. The variables of the caller's environment that the test command and the suite
# read are passed on (see below).
set -euo pipefail
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

release=${1:-}
case "$#:$release" in
1:bookworm | 1:trixie) ;;
*)
    echo "Usage: $0 RELEASE   (RELEASE: bookworm or trixie)" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    echo "test-release.sh makes a root, mounts and chroots into it: run it as root." >&2
    exit 1
fi

bash "$tree/scripts/deps.sh" release
# make_root, which makes the bare root with its caches.
# shellcheck source=scripts/in-root.sh
source "$tree/scripts/in-root.sh"
commit=$(git -C "$tree" rev-parse --verify -q HEAD) || {
    echo "test-release.sh puts the committed tree into the root: $tree is no git checkout." >&2
    exit 1
}

work=${RASTERKIT_RELEASE_WORK:-/var/tmp}
cache=${RASTERKIT_RELEASE_CACHE-/var/cache/rasterkit/test-release/$release}
build_cache=${RASTERKIT_RELEASE_BUILD_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/rasterkit/test-release/$release}
logdir=${RASTERKIT_RELEASE_LOGS:-$tree/build/test-release}
log="$logdir/$release.log"
mkdir -p "$logdir" "$work"
: >"$log"
root=$(mktemp -d "$work/rasterkit-$release.XXXXXX")
# A root directory as a system's: its users (apt's _apt, for one) must get through it.
chmod 755 "$root"
runner=

# Every process whose root directory or working directory is inside the root: one find over
# /proc's links, not a command per process. Like cleanup, it runs from the trap below, which
# is not followed by shellcheck.
# shellcheck disable=SC2317
users() {
    # find fails for the processes that end while it looks.
    { find /proc/[0-9]*/root /proc/[0-9]*/cwd -maxdepth 0 \
        \( -lname "$root" -o -lname "$root/*" \) -printf '%h\n' 2>/dev/null || true; } |
        sed 's|^/proc/||' | sort -u
}

# shellcheck disable=SC2317
cleanup() {
    local status=$? pids
    trap - EXIT INT TERM
    # Ending the runner ends its process namespace, and every process in it with it. unshare
    # --fork ignores SIGTERM and SIGINT while its child runs: only SIGKILL ends it at once.
    [ -z "$runner" ] || kill -KILL "$runner" 2>/dev/null || true
    [ -z "$runner" ] || wait "$runner" 2>/dev/null || true
    # What is left (a process of mmdebstrap's, say) is killed, until none is left: a killed
    # process leaves the root once the kernel has torn it down, a moment later.
    for _ in $(seq 100); do
        pids=$(users)
        [ -n "$pids" ] || break
        # shellcheck disable=SC2086 # a list of process ids
        kill -KILL $pids 2>/dev/null || true
        sleep 0.05
    done
    # The runs' mounts went with their namespace; what is left (of mmdebstrap's, say) goes here,
    # the deepest first.
    findmnt -rn -o TARGET | { grep -E "^$root(/|$)" || true; } | sort -r |
        while read -r target; do umount -l "$target" || true; done
    rm -rf --one-file-system "$root"
    if [ "$status" -ne 0 ] && [ -s "$log" ]; then
        echo "--- the end of the $release log ---"
        tail -n 40 "$log"
    fi
    echo "$release: $([ "$status" -eq 0 ] && echo passed || echo "failed (status $status)")."
    echo "The $release log: $log"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "$cache" ]; then
    mkdir -p "$cache/partial"
    # One run at a time uses a cache: apt in a second one would find the archive locked.
    exec 9>"$cache/.lock"
    if ! flock -n 9; then
        echo "Waiting for the other run that uses $cache"
        flock 9
    fi
fi

echo "Making a bare $release root in $root (mmdebstrap, minbase)"
make_root "$release" "$root" "$cache" >>"$log" 2>&1
echo "Made in $SECONDS s"

echo "Putting the committed tree (${commit:0:12}) into it"
src="$root/root/rasterkit"
git init -q "$src"
git -C "$src" fetch -q --depth 1 "file://$tree" "$commit"
git -C "$src" checkout -q --detach FETCH_HEAD

# The machine's certificate authorities: the local ones, which the root's ca-certificates adds
# to its bundle once installed, and NODE_EXTRA_CA_CERTS's bundle as it is.
mkdir -p "$root/usr/local/share/ca-certificates"
for cert in /usr/local/share/ca-certificates/*.crt; do
    [ ! -f "$cert" ] || cp "$cert" "$root/usr/local/share/ca-certificates/"
done
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 TERM=dumb)
if [ -f "${NODE_EXTRA_CA_CERTS:-}" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/usr/local/share/node-extra-ca-certs.pem"
    environment+=(NODE_EXTRA_CA_CERTS=/usr/local/share/node-extra-ca-certs.pem)
fi
# What the test command and the suite take from their caller, passed on when set: CI (a
# missing tool fails), the fuzz run's length, the end-to-end tests' deadline, the key storms'
# length, seed and number of events, the build jobs of web.sh and package.sh, and the packages'
# time. What names a path or a program of this machine is not: the root has its own.
for name in CI RASTERKIT_FUZZ_SECONDS RASTERKIT_E2E_TIMEOUT RASTERKIT_STORM_SECONDS \
    RASTERKIT_STORM_SEED RASTERKIT_STORM_MAX_EVENTS RASTERKIT_JOBS SOURCE_DATE_EPOCH; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
# The release's compiler cache and npm tools, kept from one run to the next as a machine keeps
# its user's cache: the root's /root/.cache/rasterkit.
binds=()
if [ -n "$build_cache" ]; then
    mkdir -p "$build_cache"
    binds=(--bind "$build_cache:/root/.cache/rasterkit")
fi

echo "Running bash scripts/test.sh in it (output in $log)"
started=$SECONDS
# In new process and mount namespaces, whose mounts scripts/in-root.sh sets up.
unshare --pid --fork --kill-child --mount --propagation private --mount-proc="$root/proc" \
    /bin/bash "$tree/scripts/in-root.sh" "${binds[@]}" "$root" "$cache" "bash scripts/test.sh" \
    "${environment[@]}" >>"$log" 2>&1 </dev/null &
runner=$!
status=0
wait "$runner" || status=$?
runner=
echo "The test command ended after $((SECONDS - started)) s"
exit "$status"
