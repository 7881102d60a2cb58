#!/usr/bin/env bash
# A shop in another town, measured: a throwaway PostgreSQL server with a
# sample register of 100,000 cheques behind a link of DELAY_MS round trip
# (orvaks-remote-shop's relay), each clerk action run once through the
# program's own routines, one line each: action, round trips, milliseconds.
#   bash scripts/remote-shop.sh DELAY_MS [CHEQUES]
set -euo pipefail
delay=${1:?"remote-shop.sh DELAY_MS [CHEQUES]"}
cheques=${2:-100000}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
[ -x "$bin/orvaks-remote-shop" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }
# shellcheck source=remote-register.sh
source "$root/scripts/remote-register.sh"
printf 'action\tround trips\tms\n'
"$bin/orvaks-remote-shop" "$dir/pg" orvaks "$delay"
