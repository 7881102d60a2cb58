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
# A private PostgreSQL server for the second run of the tests, on a Unix
# socket in a folder of its own, stopped at the end.
pgdir=$(mktemp -d /tmp/orvaks-pg.XXXXXX)
eval "$(bash "$root/scripts/pg-server.sh" start "$pgdir")"
# A pg_auto_failover cluster (a monitor, a primary, a standby) for the
# failover tests, with a monitor that gives a lost node up after 5 s, so two
# failovers take under a minute; without pg_autoctl they skip and say so.
hadir=$(mktemp -d /tmp/orvaks-ha.XXXXXX)
if ha=$(HA_UNHEALTHY_S=5 HA_DEMOTE_S=5 bash "$root/scripts/ha-cluster.sh" start "$hadir"); then
    eval "$ha"
    export ORVAKS_HA_DIR="$hadir"
else
    echo "No pg_auto_failover cluster could be started: the failover tests skip." >&2
fi
# The trap runs after the cd below, so it names the scripts by full path.
trap 'bash "$root/scripts/cups-queues.sh" --remove "$ORVAKS_CUPS_RUN";
      bash "$root/scripts/ha-cluster.sh" stop "$hadir"; rm -rf "$hadir";
      bash "$root/scripts/pg-server.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
skip=()
if [ -z "${ORVAKS_TEST_SERVER:-}" ]; then
    echo "No PostgreSQL server could be started: the tests run on the file only." >&2
    skip=(-E '^server\.')
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
cd build
ctest --output-on-failure --no-tests=error -j2 "${skip[@]}"
