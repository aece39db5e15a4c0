#!/usr/bin/env bash
# Does all set-up on a fresh machine, builds the driver and shows it at work: a self-check of the support runtime, a
# local Zelvane service (PostgreSQL 15 behind the test front) queried through the protocol client library, and the
# driver registered privately with unixODBC (tests/integration/dmfixture.py), where isql creates and prints a demo
# table in the default fetch mode and through a server cursor and lists the catalog (help), and pyodbc prints the rows
# as Python values and runs a query with parameters (tests/integration/main_connect.py). Prints a line per step (the
# build's shows how far the build tool has got while it runs) and the rows; everything else goes to build/main.log,
# whose last lines it prints when a step fails. Run as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "$(id -u)" -ne 0 ]; then
  echo "main.sh: run it as root, or through sudo: sudo bash scripts/main.sh (it installs Debian packages and runs" \
       "PostgreSQL as the user postgres)" >&2
  exit 1
fi
start=$(date +%s)
mkdir -p build
log="$root/build/main.log"
: >"$log"
echo "main: the Zelvane ODBC driver from a fresh machine to rows; the whole output goes to $log"

failed() {
  echo "main: failed; the last lines of $log:"
  tail -n 30 "$log"
  exit 1
}
# running <what> <state>: the line of a running step on a terminal, cut to the terminal's width (a line that wraps
# cannot be rewritten): "<what> ... <state>", the description shortened to its first words when it must be.
running() {
  local what=$1 state=$2 columns room
  columns=$(stty size </dev/tty 2>/dev/null | cut -d' ' -f2)
  room=$(( ${columns:-80} - 1 - 5 - ${#state} ))
  if [ "${#what}" -gt "$room" ] && [ "$room" -gt 10 ]; then
    what=${what:0:$room}
    what=${what% *}
  fi
  printf '\r\033[K%s ... %s' "$what" "$state"
}
# progress <what> <begin> <offset>: while a step runs, its line shows the build tool's last step count ("[n/total]")
# that the step wrote into the log after <offset>, as a percentage, and the seconds so far. On a terminal the line is
# rewritten every 2 s; elsewhere (a pipe, a file) each further tenth of the build is added to it, so that the output
# stays one line per step either way.
progress() {
  local what=$1 begin=$2 offset=$3 count finished total percent shown=0
  while sleep 2; do
    count=$(tail -c +"$((offset + 1))" "$log" | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 | tr -d '[]' || true)
    [ -n "$count" ] || continue
    finished=${count%/*} total=${count#*/}
    [ "$total" -gt 0 ] || continue
    percent=$(( finished * 100 / total ))
    if [ -t 1 ]; then
      running "$what" "$percent % (build step $finished of $total, $(( $(date +%s) - begin )) s)"
    elif [ $(( percent / 10 )) -gt "$shown" ]; then
      shown=$(( percent / 10 ))
      printf '%d %% ... ' "$(( shown * 10 ))"
    fi
  done
}
# step <what> <command...>: the command's output into the log, one line here (on a terminal rewritten whole at the
# end, so that the description stands in full).
step() {
  local what=$1 begin monitor status=0
  shift
  begin=$(date +%s)
  if [ -t 1 ]; then running "$what" ""; else printf '%s ... ' "$what"; fi
  echo "== $what" >>"$log"
  progress "$what" "$begin" "$(wc -c <"$log")" &
  monitor=$!
  "$@" >>"$log" 2>&1 || status=$?
  kill "$monitor" 2>/dev/null || true
  wait "$monitor" 2>/dev/null || true
  if [ -t 1 ]; then printf '\r\033[K%s ... ' "$what"; fi
  if [ "$status" -ne 0 ]; then
    echo "FAILED"
    failed
  fi
  echo "ok ($(( $(date +%s) - begin )) s)"
}

step "set-up: the Debian packages of the build and the tests" bash scripts/install-deps.sh
step "build: the driver library, the test service's front and the self-check programs" \
  env OVRIN_TARGETS="OvrinDriverLibrary ovrin_selfcheck ovrin_service_query zelvane-front" bash scripts/build.sh release
build="$root/build/release"
step "self-check of the support runtime" "$build/tests/selfcheck/ovrin_selfcheck"

service_dir=$(mktemp -d)
trap '/usr/bin/python3 scripts/zelvane-service.py stop --dir "$service_dir" >/dev/null 2>&1 || true; rm -rf "$service_dir"' EXIT
step "local service: PostgreSQL 15 behind the test front, on a free port of 127.0.0.1" /usr/bin/python3 \
  scripts/zelvane-service.py start --dir "$service_dir" --watch-pid $$ --lifetime 600 --front "$build/tests/service/zelvane-front"
step "queries through the protocol client library" \
  bash -c 'set -a && . "$1/service.env" && exec "$2"' service "$service_dir" "$build/tests/selfcheck/ovrin_service_query"

# The tour prints its own lines (a step per client, the rows) and writes the rest into the log.
/usr/bin/python3 tests/integration/main_connect.py "$build/libnorviazelvaneodbc_ov64-universal.so" \
  "$root/src/DSI/Messages" "$service_dir" "$log" || failed
echo "main: every step passed in $(( $(date +%s) - start )) s; the driver library is $build/libnorviazelvaneodbc_ov64-universal.so"
