#!/usr/bin/env bash
# Builds the programs and starts one of them, one of the table's (programs.json; its first row,
# molvek, by default).
# Usage: scripts/run.sh [PROGRAM] [GLUT options...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The names of the table's rows, one "name" line each (read without a JSON tool, which a fresh
# machine may lack before the build list is installed).
mapfile -t programs < <(sed -n 's/^ *"name": *"\([^"]*\)".*/\1/p' "$root/programs.json")
program=${1:-${programs[0]}}
[ $# -gt 0 ] && shift

known=0
for name in "${programs[@]}"; do
    [ "$name" = "$program" ] && known=1
done
if [ "$known" -eq 0 ]; then
    choices=$(printf '%s, ' "${programs[@]}")
    choices=${choices%, }
    echo "Unknown program '$program': choose ${choices%, *} or ${choices##*, }." >&2
    exit 2
fi

# GLUT's -display option names the display itself; otherwise DISPLAY must. Checked before
# anything is installed or built, so that a machine without one learns it at once.
display=${DISPLAY:-}
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [ "${args[i]}" = "-display" ] && display=${args[i + 1]}
done

if [ -z "$display" ]; then
    sudo=$([ "$(id -u)" -eq 0 ] || echo "sudo ")
    cat >&2 <<MSG
There is no X display to open the $program window on (DISPLAY is not set).
Run this command from a graphical session, or on a virtual X display: the Debian package
xvfb holds the X server Xvfb and xvfb-run, which starts one for the length of a command and
needs xauth. For example:
    ${sudo}apt-get update && ${sudo}apt-get install -y xvfb xauth
    xvfb-run -s '-screen 0 1280x1024x24' bash $(printf %q "$root/scripts/run.sh") $program
MSG
    exit 1
fi
if command -v xdpyinfo >/dev/null && ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    echo "Cannot connect to the X display '$display': is the X server running and may you use it?" >&2
    exit 1
fi

# RASTERKIT_RUN_BUILD_DIR builds elsewhere than build/run (the tests of this script do).
build=${RASTERKIT_RUN_BUILD_DIR:-$root/build/run}
bash "$root/scripts/deps.sh" build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$program"

# A program with a data file (molvek's word list) reads it from its working directory; the build
# puts the bundled file beside the program.
cd "$build/$program"
# Started as its menu entry starts it: a program whose entry sends its standard output away
# (molvek's game-state dump, which shows the secret word, and zembrix's course and debug lines)
# writes it to a file of its build folder here, named before the program starts, so that the
# terminal shows nothing of the game. It is written line by line (stdbuf), so that the file
# can be followed while the program runs.
if grep -q '^Exec=.*>/dev/null' "$root/programs/$program/$program.desktop"; then
    output="$build/$program/$program-output.txt"
    echo "$program's standard output (its game state) goes to $output"
    exec stdbuf -oL "./$program" "$@" >"$output"
fi
exec "./$program" "$@"
