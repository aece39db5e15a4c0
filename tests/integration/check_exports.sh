#!/usr/bin/env bash
# The driver library exports only ODBC entry points (SQL*) and never depends on the system's libpq. Given the export
# table (src/ODBC/CInterface/Exports.def), the library exports exactly the functions the table marks as defined.
set -euo pipefail
lib="$1"
table="${2:-}"
[ -f "$lib" ] || { echo "no library at $lib"; exit 1; }

exported=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort)
bad=$(echo "$exported" | grep -v '^SQL' | grep -v '^$' || true)
if [ -n "$bad" ]; then
  echo "symbols exported besides SQL*:"; echo "$bad" | head -50; exit 1
fi

if readelf -d "$lib" | grep NEEDED | grep -qi 'libpq'; then
  echo "the driver library depends on libpq:"; readelf -d "$lib" | grep NEEDED; exit 1
fi

if [ -n "$table" ]; then
  expected=$(sed -n 's/^ODBC_EXPORT(\([A-Za-z]*\),.*, true)$/\1/p' "$table" | sort)
  # Each exported function is a text symbol (a function), none is only declared.
  if ! diff <(echo "$expected") <(echo "$exported") > /dev/null; then
    echo "the exports differ from the table's defined rows (< table, > library):"
    diff <(echo "$expected") <(echo "$exported") || true
    exit 1
  fi
  functions=$(nm -D --defined-only "$lib" | awk '$2 == "T" {print $3}' | sort)
  [ "$functions" = "$exported" ] || { echo "an export is not a function"; exit 1; }
fi
echo "exports: $(echo "$exported" | grep -c '^SQL' || true) SQL functions${table:+ (the rows the table marks as defined)}, nothing else; no libpq"
