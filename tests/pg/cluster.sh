#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, in a temporary folder on a free local port,
# run by an unprivileged user (nobody when started as root).
#   eval "$(tests/pg/cluster.sh start)"   exports ORV_TEST_PG_URI and ORV_TEST_PG_DIR
#   tests/pg/cluster.sh stop              stops it and removes the folder ($ORV_TEST_PG_DIR)
#   tests/pg/cluster.sh stop-now DIR      stops the server at once, as a crash would (pg_ctl -m immediate)
#   tests/pg/cluster.sh start-again DIR   starts it again on its port after stop-now
set -euo pipefail

bindir="$(pg_config --bindir 2>/dev/null || true)"
[ -x "$bindir/initdb" ] || bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bindir/initdb" ] || { echo "PostgreSQL sunucu programları bulunamadı (paket: postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

server_options() { echo "-p $1 -k $2 -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200"; }

run_server() {
  as_owner "$bindir/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 60 -o "$(server_options "$2" "$1")" start >/dev/null
}

start() {
  local dir port
  dir="$(mktemp -d /tmp/orv-pg.XXXXXX)"
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U orvtest --auth=trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  for _ in $(seq 1 20); do
    port=$(( 20000 + RANDOM % 40000 ))
    port_is_free "$port" || continue
    if run_server "$dir" "$port"; then
      echo "$port" >"$dir/port"
      as_owner "$bindir/createdb" -h 127.0.0.1 -p "$port" -U orvtest orvtest
      echo "export ORV_TEST_PG_DIR=$dir ORV_TEST_PG_URI=postgresql://orvtest@127.0.0.1:$port/orvtest"
      return 0
    fi
  done
  cat "$dir/server.log" >&2 || true
  exit 1
}

stop() {
  local dir="${1:-${ORV_TEST_PG_DIR:-}}"
  [ -n "$dir" ] && [ -d "$dir/data" ] || return 0
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}

stop_now() {
  as_owner "$bindir/pg_ctl" -D "$1/data" -m immediate -w stop >/dev/null
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" ;;
  stop-now) stop_now "${2:?}" ;;
  start-again) run_server "${2:?}" "$(cat "${2:?}/port")" ;;
  *) echo "Kullanım: tests/pg/cluster.sh start | stop [KLASÖR] | stop-now KLASÖR | start-again KLASÖR" >&2; exit 2 ;;
esac
