#!/usr/bin/env bash
# A chain's register on two PostgreSQL servers and a pg_auto_failover
# monitor, all on this machine (loopback ports, nothing else), for the tests
# and for an administrator to try a failover:
#   ha-cluster.sh start DIR     makes the cluster when DIR is new, starts it,
#                               waits until the primary serves writes and the
#                               standby is in sync, and prints one line,
#                               export ORVAKS_HA_SERVER='…', the connection
#                               string a clerk's Server= takes;
#   ha-cluster.sh failover DIR  kills the primary's postmaster and its keeper
#                               (SIGKILL), returns once the standby serves
#                               writes, and starts the lost node again as
#                               the new primary's standby;
#   ha-cluster.sh stop DIR      stops every node and the monitor;
#   ha-cluster.sh pitr DIR      continuous archiving with pgBackRest tried
#                               once on a running cluster: a full backup of a
#                               sample register, cheques entered, the register
#                               restored beside the cluster to a moment between
#                               them, and its digest compared with the one
#                               taken at that moment.
# The ports are HA_PORT (default 55400) for the monitor and the next two for
# the nodes. HA_UNHEALTHY_S and HA_DEMOTE_S, when set, are the monitor's
# seconds before it takes a silent node for lost and before it promotes the
# standby of a lost primary (pg_auto_failover's defaults: 20 and 30). Prints its reason on stderr and exits 3 when pg_auto_failover
# or the server binaries are missing.
set -uo pipefail
action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "ha-cluster.sh start|stop|failover|pitr DIR" >&2; exit 2; }
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bin" ] && [ -x "$bin/pg_ctl" ] || { echo "no PostgreSQL server binaries" >&2; exit 3; }
command -v pg_autoctl >/dev/null || {
    echo "pg_autoctl is missing (Debian: postgresql-15-auto-failover pg-auto-failover-cli)" >&2
    exit 3
}
port=${HA_PORT:-55400}
as=()
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || { echo "no user postgres to run the servers as" >&2; exit 3; }
    as=(runuser -u postgres --)
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[ ${#as[@]} -gt 0 ] && chown postgres "$dir"
chmod 700 "$dir"
# pg_autoctl keeps its state under the XDG folders: all of it in DIR.
run() {
    "${as[@]}" env PATH="$bin:$PATH" PG_CONFIG="$bin/pg_config" XDG_CONFIG_HOME="$dir/xdg/config" \
        XDG_DATA_HOME="$dir/xdg/data" XDG_RUNTIME_DIR="$dir/xdg/run" "$@"
}
monitor="postgres://autoctl_node@127.0.0.1:$port/pg_auto_failover?sslmode=disable"
monitor_admin="postgres://postgres@127.0.0.1:$port/pg_auto_failover?sslmode=disable"

# The process of a node's keeper (or the monitor's), if it runs.
keepers() {
    pgrep -f "^pg_autoctl run --pgdata $dir/$1\$"
}

# Starts a node's keeper (or the monitor's) in the background, once.
keeper() {
    local name=$1
    if keepers "$name" >/dev/null; then
        return
    fi
    run setsid pg_autoctl run --pgdata "$dir/$name" >>"$dir/$name.log" 2>&1 </dev/null &
}

# The nodes' connection string, as the monitor gives it.
uri() {
    run pg_autoctl show uri --formation default --pgdata "$dir/monitor" 2>/dev/null
}

# Waits until a write goes through the connection string (a primary that
# serves writes), at most $1 seconds.
wait_writable() {
    local i u
    u=$(uri)
    for ((i = 0; i < $1 * 2; i++)); do
        if run psql "$u" -Atqc "select 1 where not pg_is_in_recovery()" 2>/dev/null | grep -q 1
        then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# The state the monitor gives the node, e.g. primary, secondary.
state() {
    run psql "$monitor" -Atqc \
        "select reportedstate from pgautofailover.node where nodename = '$1'" 2>/dev/null
}

wait_states() {
    local i
    for ((i = 0; i < $1 * 2; i++)); do
        local a b
        a=$(state node1)
        b=$(state node2)
        if { [ "$a" = primary ] && [ "$b" = secondary ]; } ||
            { [ "$a" = secondary ] && [ "$b" = primary ]; }; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

case "$action" in
start)
    if [ ! -f "$dir/monitor/PG_VERSION" ]; then
        run pg_autoctl create monitor --pgdata "$dir/monitor" --pgport "$port" \
            --hostname 127.0.0.1 --auth trust --no-ssl >"$dir/monitor.log" 2>&1 ||
            { tail -20 "$dir/monitor.log" >&2; exit 1; }
    fi
    keeper monitor
    for ((i = 0; i < 120; i++)); do
        run psql "$monitor_admin" -Atqc "select 1" >/dev/null 2>&1 && break
        sleep 0.5
    done
    if [ -n "${HA_UNHEALTHY_S:-}${HA_DEMOTE_S:-}" ]; then
        run psql "$monitor_admin" -qc \
            "alter system set pgautofailover.node_considered_unhealthy_timeout = '${HA_UNHEALTHY_S:-20}s'" \
            -c "alter system set pgautofailover.primary_demote_timeout = '${HA_DEMOTE_S:-30}s'" \
            -c "alter system set pgautofailover.health_check_period = '1s'" \
            -c "select pg_reload_conf()" >/dev/null ||
            { echo "the monitor's settings were not taken" >&2; exit 1; }
    fi
    for i in 1 2; do
        if [ ! -f "$dir/node$i/PG_VERSION" ]; then
            # One node at a time: the second is made a standby of the first.
            run pg_autoctl create postgres --pgdata "$dir/node$i" --pgport $((port + i)) \
                --hostname 127.0.0.1 --name "node$i" --auth trust --no-ssl \
                --dbname orvaks --monitor "$monitor" >"$dir/node$i.log" 2>&1 ||
                { tail -20 "$dir/node$i.log" >&2; exit 1; }
        fi
        keeper "node$i"
        if [ "$i" = 1 ]; then
            wait_writable 120 || { echo "the first node did not become primary" >&2; exit 1; }
        fi
    done
    wait_states 180 || { echo "the standby did not reach the primary" >&2; exit 1; }
    echo "export ORVAKS_HA_SERVER='$(uri)'"
    ;;
failover)
    # Every keeper running (one that went is started again), and both nodes
    # in step: a standby still catching up is not promoted.
    keeper monitor
    keeper node1
    keeper node2
    wait_states 300 || { echo "the nodes are not primary and standby" >&2; exit 1; }
    primary=node1
    other=node2
    if [ "$(state node2)" = primary ]; then
        primary=node2
        other=node1
    fi
    pid=$(head -1 "$dir/$primary/postmaster.pid" 2>/dev/null)
    [ -n "$pid" ] || { echo "the primary's postmaster is not running" >&2; exit 1; }
    # The node is lost as a machine is: its keeper with it, or the keeper
    # would only start the server again.
    for k in $(keepers "$primary"); do
        kill -KILL -- "-$k" 2>/dev/null
    done
    kill -KILL "$pid" 2>/dev/null
    # The monitor promotes the standby once the node stops answering.
    for ((i = 0; ; i++)); do
        # Alone, it takes writes as wait_primary until the lost node is back.
        st=$(state $other)
        if { [ "$st" = primary ] || [ "$st" = wait_primary ]; } && wait_writable 1; then
            break
        fi
        [ $i -lt 600 ] || { echo "the standby did not take over" >&2; exit 1; }
        sleep 0.5
    done
    # The lost node comes back and follows the new primary as its standby.
    keeper "$primary"
    exit 0
    ;;
stop)
    for name in node1 node2 monitor; do
        [ -d "$dir/$name" ] && run pg_autoctl stop --pgdata "$dir/$name" >/dev/null 2>&1
    done
    for name in node1 node2 monitor; do
        for k in $(keepers "$name"); do
            for ((i = 0; i < 60; i++)); do
                kill -0 "$k" 2>/dev/null || break
                sleep 0.5
            done
            kill -KILL -- "-$k" 2>/dev/null
        done
    done
    exit 0
    ;;
pitr)
    command -v pgbackrest >/dev/null || { echo "pgbackrest is missing (Debian: pgbackrest)" >&2; exit 3; }
    tool=${ORVAKS_DB:-$(cd "$(dirname "$0")/.." && pwd)/build/bin/orvaks-db}
    [ -x "$tool" ] || { echo "orvaks-db is not built ($tool)" >&2; exit 3; }
    wait_states 300 || { echo "the nodes are not primary and standby" >&2; exit 1; }
    br="$dir/pgbackrest"
    mkdir -p "$br/log" "$br/lock" "$br/spool"
    [ ${#as[@]} -gt 0 ] && chown -R postgres "$br"
    conf="$br/pgbackrest.conf"
    # pgBackRest's repository and every file of its own under DIR; pg1 is
    # the node that is primary now.
    write_conf() {
        local p=node1 n=1
        [ "$(state node2)" = primary ] && { p=node2; n=2; }
        local sock
        sock=$(run psql "postgres://postgres@127.0.0.1:$((port + n))/postgres?sslmode=disable" \
            -Atqc "show unix_socket_directories" | cut -d, -f1)
        run sh -c "cat > '$conf'" <<CONF
[global]
repo1-path=$br/repo
repo1-retention-full=2
log-path=$br/log
lock-path=$br/lock
spool-path=$br/spool
log-level-console=warn
start-fast=y

[orvaks]
pg1-path=$dir/$p
pg1-port=$((port + n))
pg1-socket-path=${sock:-/var/run/postgresql}
pg1-user=postgres
CONF
    }
    sql() { run psql "postgres://postgres@127.0.0.1:$1/$2?sslmode=disable" -v ON_ERROR_STOP=1 -Atqc "$3"; }
    write_conf
    # Both nodes archive to the repository when they are primary; archive_mode
    # needs a restart, which the keeper makes when its server stops.
    for n in 1 2; do
        sql $((port + n)) postgres "alter system set archive_command = 'pgbackrest --config=$conf --stanza=orvaks archive-push %p'" ||
            { echo "node$n did not take the archive command" >&2; exit 1; }
        sql $((port + n)) postgres "select pg_reload_conf()" >/dev/null
        if [ "$(sql $((port + n)) postgres "show archive_mode")" != on ]; then
            sql $((port + n)) postgres "alter system set archive_mode = on"
            run "$bin/pg_ctl" -D "$dir/node$n" -m fast stop >/dev/null
            for ((i = 0; i < 240; i++)); do
                [ "$(sql $((port + n)) postgres "show archive_mode" 2>/dev/null)" = on ] && break
                sleep 0.5
            done
            wait_states 300 || { echo "node$n did not come back after its restart" >&2; exit 1; }
        fi
    done
    write_conf
    run pgbackrest --config="$conf" --stanza=orvaks stanza-create || exit 1
    run pgbackrest --config="$conf" --stanza=orvaks check || exit 1
    u=$(uri)
    prim=$(sed -n 's/^pg1-port=//p' "$conf")
    reg=orvaks_pitr
    sql "$prim" postgres "drop database if exists $reg" >/dev/null 2>&1
    sql "$prim" postgres "create database $reg" >/dev/null || exit 1
    addr="${u/\/orvaks\?//$reg?}&user=postgres"
    work=$(mktemp -d)
    chmod 755 "$work"
    "$tool" demo "$addr" --cheques 200 >/dev/null || { rm -rf "$work"; exit 1; }
    run pgbackrest --config="$conf" --stanza=orvaks --type=full backup || { rm -rf "$work"; exit 1; }
    enter() {
        sql "$prim" "$reg" "insert into cekovi (id_firme, id_banke, iznos, d_prijema, d_dospeca, ser_br) select (select min(id) from firme), (select min(id) from banke), 100 + g, 2461392.5, 2461422.5, '$1-' || g from generate_series(1, 50) g"
    }
    enter PRE >/dev/null || exit 1
    sleep 1
    moment=$(sql "$prim" "$reg" "select to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.USOF')")
    sleep 1
    "$tool" copy "$addr" "$work/trenutak.db" >"$work/trenutak.txt" 2>/dev/null || exit 1
    enter POSLE >/dev/null || exit 1
    "$tool" copy "$addr" "$work/kraj.db" >"$work/kraj.txt" 2>/dev/null || exit 1
    # The WAL of the last entries into the repository.
    run pgbackrest --config="$conf" --stanza=orvaks check || exit 1
    restored="$dir/pitr"
    rm -rf "$restored"
    mkdir -p "$restored"
    [ ${#as[@]} -gt 0 ] && chown postgres "$restored"
    chmod 700 "$restored"
    run pgbackrest --config="$conf" --stanza=orvaks --pg1-path="$restored" --type=time \
        "--target=$moment" --target-action=promote restore || exit 1
    rport=$((port + 3))
    run "$bin/pg_ctl" -D "$restored" -l "$dir/pitr.log" -w -o "-p $rport -k $dir \
        -c listen_addresses=127.0.0.1 -c archive_mode=off -c primary_conninfo='' \
        -c logging_collector=off -c shared_buffers=128MB" start >/dev/null ||
        { tail -20 "$dir/pitr.log" >&2; exit 1; }
    for ((i = 0; i < 600; i++)); do
        [ "$(sql $rport postgres "select pg_is_in_recovery()" 2>/dev/null)" = f ] && break
        sleep 0.5
    done
    "$tool" copy "postgres://postgres@127.0.0.1:$rport/$reg?sslmode=disable" "$work/obnovljen.db" \
        >"$work/obnovljen.txt" 2>/dev/null
    ok=$?
    run "$bin/pg_ctl" -D "$restored" -m fast stop >/dev/null
    echo "backup: $(run pgbackrest --config="$conf" --stanza=orvaks info | grep 'full backup' | tail -1)"
    echo "restored to: $moment"
    echo "register digest at that moment:"
    cat "$work/trenutak.txt"
    echo "register digest restored:"
    cat "$work/obnovljen.txt"
    if [ $ok -eq 0 ] && cmp -s "$work/trenutak.txt" "$work/obnovljen.txt" &&
        ! cmp -s "$work/trenutak.txt" "$work/kraj.txt"; then
        echo "PITR: the register restored as it was at that moment"
        rm -rf "$work" "$restored"
        exit 0
    fi
    echo "PITR: the restored register differs from the register at that moment" >&2
    exit 1
    ;;
*)
    echo "ha-cluster.sh start|stop|failover|pitr DIR" >&2
    exit 2
    ;;
esac
