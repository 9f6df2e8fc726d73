#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are not installed yet.
# Usage: scripts/deps.sh [LIST...]   (no list: build and test)
# A list is a name, for scripts/packages-NAME.txt: build (what building and running the
# programs needs), test (the test tools on top of it), package (what building the Debian
# packages adds) or web (what the browser build needs).
# Runs apt-get as root, or through sudo otherwise. Set RASTERKIT_NO_APT=1 to skip it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

[ "${RASTERKIT_NO_APT:-0}" = 1 ] && exit 0

lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(build test)

# Names that installed packages provide also count as installed (apt takes them as such): a
# Node.js from another source than Debian that brings its own npm provides and conflicts with
# Debian's npm.
provided=" $(dpkg-query -W -f='${Status} ${Provides}\n' 2>/dev/null |
    sed -n 's/^install ok installed //p' | sed 's/ ([^)]*)//g; s/,/ /g' | tr -s ' \n' '  ' || true) "

missing=()
for list in "${lists[@]}"; do
    file="$here/packages-$list.txt"
    [ -f "$file" ] || { echo "No package list '$list': choose build, test, package or web." >&2; exit 2; }
    while read -r package; do
        case "$package" in "" | "#"*) continue ;; esac
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || [[ "$provided" == *" $package "* ]] ||
            missing+=("$package")
    done <"$file"
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root or sudo." >&2; exit 1; }
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# sudo clears the environment, so the front end is passed through env, after it.
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
