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
#   ha-cluster.sh stop DIR      stops every node and the monitor.
# The ports are HA_PORT (default 55400) for the monitor and the next two for
# the nodes. Prints its reason on stderr and exits 3 when pg_auto_failover
# or the server binaries are missing.
set -uo pipefail
action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "ha-cluster.sh start|stop|failover DIR" >&2; exit 2; }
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
*)
    echo "ha-cluster.sh start|stop|failover DIR" >&2
    exit 2
    ;;
esac
