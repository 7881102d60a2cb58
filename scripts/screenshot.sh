#!/usr/bin/env bash
# Takes a screenshot of the program under Xvfb.
#   scripts/screenshot.sh FOLDER OUT.png [WIDTHxHEIGHT] [ACTIONS]
# FOLDER holds the program file and its baza.db (the program finds its files
# beside itself, so the binary is copied there). ACTIONS is shell run with
# DISPLAY set once the window is up, e.g. "xdotool key Return".
# Needs xvfb, xdotool and imagemagick. DELAY (s) waits for the start-up.
set -euo pipefail
folder=$1
out=$2
size=${3:-1280x800}
actions=${4:-}
root=$(cd "$(dirname "$0")/.." && pwd)
cp "$root/build/bin/orvaks" "$folder/"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 0.7
export DISPLAY=$display
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
(cd "$folder" && exec ./orvaks) &
app=$!
sleep "${DELAY:-3}"
eval "$actions"
sleep "${AFTER:-1.5}"
import -window root "$out"
