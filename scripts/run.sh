#!/usr/bin/env bash
# Installs what is needed, builds, puts a sample database beside the program
# when there is none, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ ! -e build/bin/baza.db ]; then
  build/bin/orvaks-db demo build/bin/baza.db --cheques 400 >/dev/null
  echo "Primer baze: build/bin/baza.db"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nema ekrana (DISPLAY nije postavljen): pokrenite u grafičkom okruženju, npr. DISPLAY=:0 bash scripts/run.sh" >&2
  exit 2
fi
exec build/bin/orvaks
