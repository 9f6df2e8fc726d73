#!/usr/bin/env bash
# Installs the site's pinned npm tools (tools/web: Lighthouse CI, axe-core, puppeteer-core)
# with npm ci from their lock file, unless tools/web/node_modules already holds exactly that
# lock. The browser tests and scripts/site_bench.sh call it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tools="$root/tools/web"
if cmp -s "$tools/package-lock.json" "$tools/node_modules/.rasterkit-lock.json"; then
    exit 0
fi
(cd "$tools" && npm ci --no-audit --no-fund --loglevel=error)
cp "$tools/package-lock.json" "$tools/node_modules/.rasterkit-lock.json"
