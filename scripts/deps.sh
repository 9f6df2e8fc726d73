#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are not installed yet.
# Usage: scripts/deps.sh [LIST...]   (no list: build and test)
# A list is a name, for scripts/packages-NAME.txt (build, test, package, web or release), one
# package a line under a header that says what the list is for. The list build is also the
# Build-Depends of debian/control, the one place that names what the build needs: each entry's
# first alternative is installed unless one of its alternatives is there already (versions
# and architectures are left to apt; debhelper-compat is debhelper's).
# A list entry may name another package in braces, for a package whose name holds that
# package's major version and so differs between Debian releases: libclang-rt-{clang}-dev is
# libclang-rt-14-dev where clang is 14 (Debian 12) and libclang-rt-19-dev where it is 19
# (Debian 13). The version is that of the installed package, or else the one apt would install.
# Runs apt-get as root, or through sudo otherwise. Set RASTERKIT_NO_APT=1 to skip it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

[ "${RASTERKIT_NO_APT:-0}" = 1 ] && exit 0

lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(build test)

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
updated=0
update() {
    [ "${#sudo[@]}" -eq 0 ] || command -v sudo >/dev/null ||
        { echo "Installing packages needs root or sudo." >&2; exit 1; }
    "${sudo[@]}" apt-get update -qq
    updated=1
}

# Sets major to the major version of a package: the installed one's, or else the candidate's
# of apt (after reading the package lists, on a machine that has none yet).
major_version() {
    local version
    version=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$1" 2>/dev/null || true)
    if [[ "$version" == "installed "* ]]; then
        version=${version#installed }
    else
        version=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
        if { [ -z "$version" ] || [ "$version" = "(none)" ]; } && [ "$updated" = 0 ]; then
            update
            version=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
        fi
        if [ -z "$version" ] || [ "$version" = "(none)" ]; then
            echo "No version of the package $1 to take the major version of." >&2
            exit 1
        fi
    fi
    version=${version#*:}
    major=${version%%[.~+-]*}
}

# Names that installed packages provide also count as installed (apt takes them as such): a
# Node.js from another source than Debian that brings its own npm provides and conflicts with
# Debian's npm.
provided=" $(dpkg-query -W -f='${Status} ${Provides}\n' 2>/dev/null |
    sed -n 's/^install ok installed //p' | sed 's/ ([^)]*)//g; s/,/ /g' | tr -s ' \n' '  ' || true) "

missing=()
# Whether a package is installed, or is a name that an installed package provides.
installed() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || [[ "$provided" == *" $1 "* ]]
}

# Adds an entry to missing unless it is installed or in missing already.
want() {
    installed "$1" || [[ " ${missing[*]} " == *" $1 "* ]] || missing+=("$1")
}

# Prints the Build-Depends of debian/control one entry a line, alternatives separated by
# blanks, without versions, architectures or build profiles.
build_depends() {
    sed -n '/^Build-Depends:/,/^[^[:space:]]/{/^Build-Depends:/{s/^[^:]*://;p;d};/^[[:space:]]/p}' \
        "$here/../debian/control" |
        tr '\n' ' ' | tr ',' '\n' |
        sed 's/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/:any//g; s/|/ /g' |
        awk 'NF { for (i = 1; i <= NF; i++) if ($i == "debhelper-compat") $i = "debhelper"; $1 = $1; print }'
}

for list in "${lists[@]}"; do
    if [ "$list" = build ]; then
        while read -r -a alternatives; do
            satisfied=0
            for package in "${alternatives[@]}"; do
                ! installed "$package" || satisfied=1
            done
            [ "$satisfied" = 1 ] || want "${alternatives[0]}"
        done < <(build_depends)
    fi
    file="$here/packages-$list.txt"
    [ -f "$file" ] || {
        echo "No package list '$list': choose build, test, package, web or release." >&2
        exit 2
    }
    while read -r package; do
        case "$package" in "" | "#"*) continue ;; esac
        while [[ "$package" =~ \{([a-z0-9.+-]+)\} ]]; do
            major_version "${BASH_REMATCH[1]}"
            package=${package/"${BASH_REMATCH[0]}"/$major}
        done
        want "$package"
    done <"$file"
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
[ "$updated" = 1 ] || update
# sudo clears the environment, so the front end is passed through env, after it.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
