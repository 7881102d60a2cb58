# Sourced by remote-shop.sh and remote-shop-table.sh, with root, bin and
# cheques set: a throwaway PostgreSQL server in $dir/pg holding a sample
# register of $cheques cheques, its address in $server; both go at exit.
dir=$(mktemp -d /tmp/orvaks-remote.XXXXXX)
chmod 755 "$dir"
trap 'bash "$root/scripts/pg-server.sh" stop "$dir/pg"; rm -rf "$dir"' EXIT
env=$(bash "$root/scripts/pg-server.sh" start "$dir/pg")
[ -n "$env" ] || { echo "no PostgreSQL server could be started here" >&2; exit 1; }
server="host=$dir/pg dbname=orvaks user=postgres"
"$bin/orvaks-db" demo "$dir/uzorak.db" --cheques "$cheques" >/dev/null
"$bin/orvaks-db" server-init "$server" >/dev/null
"$bin/orvaks-db" copy "$dir/uzorak.db" "$server" >/dev/null 2>&1
psql -X -q -d "$server" -c "vacuum analyze" >/dev/null
