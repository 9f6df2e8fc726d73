#!/usr/bin/env bash
# Builds the three programs for the browser into build/web/ and serves that directory at
# http://127.0.0.1:8000/ (PORT sets the port). With --build it only builds. RASTERKIT_WERROR=ON
# makes compiler warnings errors, as in the tests; RASTERKIT_JOBS sets the number of build jobs.
# build/web/ holds static files only: it can be copied to any web server as it is.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

serve=1
case "${1:-}" in
"") ;;
--build) serve=0 ;;
*)
    echo "Usage: $0 [--build]" >&2
    exit 2
    ;;
esac

bash "$root/scripts/deps.sh" web

# Emscripten's JS optimizer needs acorn, which Debian installs under /usr/share/nodejs: a
# Node.js that is not Debian's own does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

site="$root/build/web"
emcmake cmake -S "$root" -B "$root/build/web-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" -DRASTERKIT_WERROR="${RASTERKIT_WERROR:-OFF}" \
    -DRASTERKIT_WEB_DIR="$site" >/dev/null
cmake --build "$root/build/web-build" -j "${RASTERKIT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"

[ "$serve" = 1 ] || exit 0
port=${PORT:-8000}
# With the site's headers: its Content-Security-Policy, nosniff and no referrer. It prints its
# address once it listens; a port that is taken (by an earlier web.sh, say) ends it with status
# 3, and this says how to choose another.
status=0
/usr/bin/python3 "$root/scripts/serve_site.py" --bind 127.0.0.1 --port "$port" "$site" || status=$?
if [ "$status" -eq 3 ]; then
    echo "Choose another port with PORT, for example: PORT=$((port + 1)) bash scripts/web.sh" >&2
fi
exit "$status"
