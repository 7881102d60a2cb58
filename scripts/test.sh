#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Real CUPS queues for the printing tests; without root or cupsd they skip
# and say so.
export ORVAKS_CUPS_RUN="run$$"
root="$PWD"
eval "$(bash "$root/scripts/cups-queues.sh" "$root/build/cups")"
# The trap runs after the cd below, so it names the script by its full path.
trap 'bash "$root/scripts/cups-queues.sh" --remove "$ORVAKS_CUPS_RUN"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
cd build
ctest --output-on-failure --no-tests=error -j2
