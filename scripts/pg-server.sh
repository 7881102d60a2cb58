#!/usr/bin/env bash
# A private PostgreSQL server for the tests and for trying the shared
# register: its own folder, a Unix socket in that folder, no TCP port.
#   pg-server.sh start DIR   starts it (makes it first when DIR is new) and
#                            prints the environment the tests read
#                            ("export ORVAKS_TEST_SERVER=...");
#   pg-server.sh stop DIR    stops it.
# Prints nothing and exits 0 when the server binaries are missing, so the
# server's tests skip and say why.
set -uo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "pg-server.sh start|stop DIR" >&2; exit 2; }
[ -n "$bin" ] && [ -x "$bin/pg_ctl" ] || exit 0
# The server will not run as root: it runs as postgres, in a folder of its own.
as=()
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || exit 0
    as=(runuser -u postgres --)
fi
case "$action" in
start)
    mkdir -p "$dir"
    [ ${#as[@]} -gt 0 ] && chown postgres "$dir"
    chmod 700 "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
            >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -o "-k $dir -c listen_addresses=''" \
        -l "$dir/log" -w start >/dev/null || { cat "$dir/log" >&2; exit 1; }
    # The tests' database sorts as a Serbian shop's would (ICU, Latin
    # script), so what the register relies on is tried against a locale
    # that orders "Č" beside "C"; a server built without ICU gets a plain one.
    "${as[@]}" "$bin/psql" -h "$dir" -U postgres -d postgres -Atqc \
        "select 1 from pg_database where datname='orvaks'" | grep -q 1 ||
        "${as[@]}" "$bin/createdb" -h "$dir" -U postgres --template=template0 \
            --locale-provider=icu --icu-locale=sr-Latn-RS orvaks 2>/dev/null ||
        "${as[@]}" "$bin/createdb" -h "$dir" -U postgres orvaks
    echo "export ORVAKS_TEST_SERVER='host=$dir dbname=orvaks user=postgres'"
    ;;
stop)
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1
    exit 0
    ;;
*)
    echo "pg-server.sh start|stop DIR" >&2
    exit 2
    ;;
esac
