#!/usr/bin/env bash
# Installs the site's pinned npm tools (tools/npm: Lighthouse CI, axe-core, puppeteer-core)
# with npm ci from their lock file. They are installed once per lock, in the user's cache
# ($XDG_CACHE_HOME, default ~/.cache: rasterkit/npm-tools/DIGEST, DIGEST from the lock), as
# installed packages are kept from one checkout to the next; tools/npm/node_modules links
# there. A checkout whose link already names that lock's installation is left as it is. The
# browser tests and bench/site_bench.py call it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tools="$root/tools/npm"
digest=$(sha256sum "$tools/package-lock.json" | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/rasterkit/npm-tools"
installed="$cache/$digest"

if [ ! -d "$installed" ]; then
    # Installed beside and renamed into place once complete (a rename is atomic), so that a
    # run stopped half-way leaves no half installation; when another checkout has put the
    # same lock in place meanwhile, the rename fails and that installation is kept.
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/.install-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cp "$tools/package.json" "$tools/package-lock.json" "$work/"
    (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
    mv -T "$work" "$installed" 2>/dev/null || [ -d "$installed" ]
fi

link="$tools/node_modules"
if [ "$(readlink "$link" 2>/dev/null)" != "$installed/node_modules" ]; then
    rm -rf "$link"
    ln -s "$installed/node_modules" "$link"
fi
