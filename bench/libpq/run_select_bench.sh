#!/usr/bin/env bash
# Reads 1M rows x 6 columns (integer, bigint, numeric, varchar(32), timestamp, double) from a local PostgreSQL 15
# with the protocol client library and with psql -At, both writing to /dev/null, and prints the time ratio.
# The server runs in a temporary directory for the length of the run and is stopped by its pid at the end.
# Usage: libpq_select_bench.sh [runs]   (best of <runs>, default 3)
set -euo pipefail
runs=${1:-3}
bench_bin="@CMAKE_CURRENT_BINARY_DIR@/bench_libpq_select"
pg_bin=/usr/lib/postgresql/15/bin
as_pg=()
if [ "$(id -u)" = 0 ]; then as_pg=(runuser -u postgres --); fi

dir=$(mktemp -d /tmp/ovrin-libpq-bench-XXXXXX)
chmod 755 "$dir"
if [ "$(id -u)" = 0 ]; then chown postgres "$dir"; fi
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -INT "$pid"
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"${as_pg[@]}" "$pg_bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >/dev/null
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
  -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c shared_buffers=256MB -c synchronize_seqscans=off" start >/dev/null
pid=$(head -1 "$dir/data/postmaster.pid")

psql_args=(-X -h "$dir" -p "$port" -U postgres -d postgres)
psql "${psql_args[@]}" -q -v ON_ERROR_STOP=1 <<'SQL'
CREATE TABLE bench(i integer, b bigint, n numeric(12,2), v varchar(32), t timestamp, d double precision);
INSERT INTO bench
  SELECT g, g * 1000003::bigint, (g / 7.0)::numeric(12,2), md5(g::text),
         timestamp '2020-01-01' + g * interval '1 second', g / 3.0
  FROM generate_series(1, 1000000) g;
VACUUM ANALYZE bench;
SQL

query="SELECT i, b, n, v, t, d FROM bench"
conninfo="host=$dir port=$port user=postgres dbname=postgres"
best() { # best wall time in seconds of running "$@" $runs times
  local best_t=
  for _ in $(seq 1 "$runs"); do
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$best_t" ] || [ "$(echo "$t < $best_t" | bc -l)" = 1 ]; then best_t=$t; fi
  done
  echo "$best_t"
}
"$bench_bin" "$conninfo" "$query" >/dev/null # warm the cache
ours=$(best "$bench_bin" "$conninfo" "$query")
theirs=$(best psql "${psql_args[@]}" -At -c "$query")
# Both outputs must be the same bytes.
if ! cmp -s <("$bench_bin" "$conninfo" "$query") <(psql "${psql_args[@]}" -At -c "$query"); then
  echo "outputs differ" >&2
fi
printf 'library: %.3f s  psql -At: %.3f s  ratio library/psql: %.3f\n' "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
