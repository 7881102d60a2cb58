#!/usr/bin/env bash
# The table of a shop in another town: each action through the program and
# its bare-libpq floor (orvaks-remote-floor) at links of 0, 10, 30 and 80 ms
# round trip, on a throwaway server with a sample register of CHEQUES
# (default 100,000). Markdown, for the README.
#   bash scripts/remote-shop-table.sh [CHEQUES]
set -euo pipefail
cheques=${1:-100000}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
for tool in orvaks-remote-shop orvaks-remote-floor orvaks-db; do
    [ -x "$bin/$tool" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }
done
# shellcheck source=remote-register.sh
source "$root/scripts/remote-register.sh"
links=(0 10 30 80)
for ms in "${links[@]}"; do
    "$bin/orvaks-remote-shop" "$dir/pg" orvaks "$ms" > "$dir/program-$ms"
    "$bin/orvaks-remote-floor" "$dir/pg" orvaks "$ms" > "$dir/floor-$ms"
done
echo "| action | RT | 0 ms | 10 ms | 30 ms | 80 ms | floor RT | 0 ms | 10 ms | 30 ms | 80 ms |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
cut -f1 "$dir/program-0" | while read -r action; do
    row="| $action | $(awk -v a="$action" '$1==a{print $2}' "$dir/program-30")"
    for ms in "${links[@]}"; do
        row+=" | $(awk -v a="$action" '$1==a{print $3}' "$dir/program-$ms")"
    done
    floor=$(awk -v a="$action" '$1==a{print $2}' "$dir/floor-30")
    row+=" | ${floor:-–}"
    for ms in "${links[@]}"; do
        value=$(awk -v a="$action" '$1==a{print $3}' "$dir/floor-$ms")
        row+=" | ${value:-–}"
    done
    echo "$row |"
done
