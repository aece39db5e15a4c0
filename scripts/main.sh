#!/usr/bin/env bash
# Does all set-up on a fresh machine, builds the driver and runs its main job: a self-check of the support runtime,
# then a local Zelvane service (PostgreSQL 15 behind the test front) queried through the protocol client library, and
# the driver registered privately with unixODBC (tests/integration/dmfixture.py) and shown at work: isql creates and
# prints a demo table in the default fetch mode and through a server cursor and lists the catalog (help); pyodbc
# prints the rows as Python values and runs a query with parameters (tests/integration/main_connect.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
OVRIN_TARGETS="OvrinDriverLibrary ovrin_selfcheck ovrin_service_query zelvane-front" bash scripts/build.sh release
build="$root/build/release"
echo "driver library: $build/libnorviazelvaneodbc_ov64-universal.so"

echo "== support runtime self-check"
"$build/tests/selfcheck/ovrin_selfcheck"

echo "== local service"
service_dir=$(mktemp -d)
trap 'python3 scripts/zelvane-service.py stop --dir "$service_dir" >/dev/null 2>&1 || true; rm -rf "$service_dir"' EXIT
/usr/bin/python3 scripts/zelvane-service.py start --dir "$service_dir" --watch-pid $$ --lifetime 600 \
  --front "$build/tests/service/zelvane-front" | grep -E '^ZELVANE_(HOST|PORT|USER|DATABASE)='
echo "== queries through the protocol client library"
(set -a && . "$service_dir/service.env" && "$build/tests/selfcheck/ovrin_service_query")

echo "== the driver through unixODBC: a private registration and DSNs of the service; isql and pyodbc read a demo table"
/usr/bin/python3 tests/integration/main_connect.py "$build/libnorviazelvaneodbc_ov64-universal.so" \
  "$root/src/DSI/Messages" "$service_dir"
