#!/usr/bin/env bash
# Installs what is needed, builds, starts a local PostgreSQL server of its
# own (a Unix socket, no TCP port), makes the register there, copies the
# sample register into it when it holds no cheques, and starts the program
# on it from a program folder of its own (build/server/, whose Opcije.ini
# names the server), so build/bin/ keeps working on its file.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/install-deps.sh
bash scripts/build.sh
pgdir="${ORVAKS_PG_DIR:-/tmp/orvaks-server}"
env_line=$(bash scripts/pg-server.sh start "$pgdir")
[ -n "$env_line" ] || { echo "PostgreSQL se nije pokrenuo (pogledajte $pgdir/log)." >&2; exit 1; }
eval "$env_line"
server="$ORVAKS_TEST_SERVER"
db=build/bin/orvaks-db
if [ ! -e build/bin/baza.db ]; then
  "$db" demo build/bin/baza.db --cheques 400 >/dev/null
fi
# A server already made keeps its register; a new one gets ours.
"$db" server-init "$server" >/dev/null 2>&1 || true
"$db" copy build/bin/baza.db "$server" || echo "Registar na serveru ostaje kakav jeste."
folder=build/server
mkdir -p "$folder"
cp build/bin/orvaks build/bin/*.lrf build/bin/help.pdf "$folder/"
if [ ! -e "$folder/Opcije.ini" ]; then
  printf '[Program]\r\nServer=%s\r\n' "$server" > "$folder/Opcije.ini.new"
  mv "$folder/Opcije.ini.new" "$folder/Opcije.ini"
fi
echo "Server: $server (zaustavljanje: bash scripts/pg-server.sh stop $pgdir)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nema ekrana (DISPLAY nije postavljen): pokrenite u grafičkom okruženju, npr. DISPLAY=:0 bash scripts/run-server.sh" >&2
  exit 2
fi
exec "$root/$folder/orvaks"
