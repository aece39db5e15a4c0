#!/usr/bin/env bash
# The driver library exports only ODBC entry points (SQL*) and never depends on the system's libpq.
set -euo pipefail
lib="$1"
[ -f "$lib" ] || { echo "no library at $lib"; exit 1; }

bad=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^SQL' || true)
if [ -n "$bad" ]; then
  echo "symbols exported besides SQL*:"; echo "$bad" | head -50; exit 1
fi

if readelf -d "$lib" | grep NEEDED | grep -qi 'libpq'; then
  echo "the driver library depends on libpq:"; readelf -d "$lib" | grep NEEDED; exit 1
fi
echo "exports: $(nm -D --defined-only "$lib" | grep -c ' T SQL' || true) SQL functions, nothing else; no libpq"
