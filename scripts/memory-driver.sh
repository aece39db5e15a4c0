#!/usr/bin/env bash
# Runs a client against the in-memory test driver through unixODBC with the driver-manager fixture's private
# configuration (driver entry OvrinMemoryDriver, DSN OvrinMemory on Database main, a temporary HOME), removed
# afterwards; the client's exit code is returned.
#   scripts/memory-driver.sh build/release isql -b -v OvrinMemory u p
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <build dir> <command...>"; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
lib="$(cd "$1" && pwd)/tests/MemoryDriver/libovrinmemorydriver.so"
shift
[ -f "$lib" ] || { echo "no test driver library at $lib"; exit 1; }
exec /usr/bin/python3 -c '
import subprocess, sys
sys.path.insert(0, sys.argv[1])
from dmfixture import DriverManagerFixture
with DriverManagerFixture() as dm:
    dm.add_driver("OvrinMemoryDriver", sys.argv[2], Threading="0")
    dm.add_dsn("OvrinMemory", "OvrinMemoryDriver", Database="main")
    code = subprocess.call(sys.argv[3:], env=dm.environment(), cwd=dm.work)
sys.exit(code)
' "$root/tests/integration" "$lib" "$@"
