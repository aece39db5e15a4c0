#!/usr/bin/env bash
# Registers the Zelvane ODBC driver with unixODBC as "NorviaZelvane": in the system odbcinst.ini (as root), or with
# --user in ~/.odbcinst.ini; prints the entry and a sample data source for odbc.ini, which iODBC reads as well.
# Usage: scripts/register-driver.sh [--user] [LIBRARY]
#   LIBRARY  the driver library; by default the one built in build/release, else an installed one
#            (/usr/local/lib/norviazelvaneodbc, then /usr/lib/norviazelvaneodbc)
set -euo pipefail
name=NorviaZelvane
description="Norvia Zelvane ODBC driver"
file=libnorviazelvaneodbc_ov64-universal.so
me="bash $0"

user=""
if [ "${1:-}" = "--user" ]; then
  user=1
  shift
fi
case "${1:-}" in
  -*) sed -n '2,6s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac
library=${1:-}
if [ -z "$library" ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  for candidate in "$root/build/release/$file" "/usr/local/lib/norviazelvaneodbc/$file" \
                   "/usr/lib/norviazelvaneodbc/$file"; do
    if [ -f "$candidate" ]; then
      library=$candidate
      break
    fi
  done
  if [ -z "$library" ]; then
    echo "register-driver: no $file found; build it (bash scripts/build.sh release) or name it: $me [--user] LIBRARY" >&2
    exit 1
  fi
fi
if [ ! -f "$library" ]; then
  echo "register-driver: $library: no such file" >&2
  exit 1
fi
library=$(realpath "$library")
if [ ! -f "$(dirname "$library")/en-US/VUDMessages.xml" ]; then
  echo "register-driver: warning: no en-US/ message files beside $library; errors will read \"Could not open" \
       "error message files\" unless the driver's ini file names their folder in ERRORMESSAGESPATH" >&2
fi
if ! command -v odbcinst >/dev/null; then
  echo "register-driver: odbcinst not found; install unixODBC's tools as root: apt-get install odbcinst unixodbc" >&2
  exit 1
fi

# odbcinst writes the file of its system drivers: <ODBCSYSINI>/<ODBCINSTINI>, by default /etc/odbcinst.ini.
if [ -n "$user" ]; then
  : "${HOME:?register-driver: --user needs HOME}"
  odbcinst_ini() { ODBCSYSINI="$HOME" ODBCINSTINI=.odbcinst.ini odbcinst "$@"; }
  target="$HOME/.odbcinst.ini"
else
  odbcinst_ini() { odbcinst "$@"; }
  target=$(odbcinst -j | sed -n 's/^DRIVERS\.*: //p')
  if [ ! -w "$target" ] && { [ -e "$target" ] || [ ! -w "$(dirname "$target")" ]; }; then
    echo "register-driver: registering the driver for every user writes $target: run this as root or through" \
         "sudo (sudo $me${1:+ $library}), or register it for yourself alone: $me --user${1:+ $library}" >&2
    exit 1
  fi
fi

# The driver's section of the target file.
entry() { [ -f "$target" ] && awk -v section="[$name]" '$0 == section { on = 1 } /^\[/ && $0 != section { on = 0 } on' "$target"; }

# Registering again with the same library leaves the entry (and its usage count) as it is.
if entry | grep -qxF "Driver=$library"; then
  echo "$name was already registered in $target:"
else
  printf '[%s]\nDescription=%s\nDriver=%s\n' "$name" "$description" "$library" | odbcinst_ini -i -d -r >/dev/null
  echo "Registered $name in $target:"
fi
entry
cat <<EOF

A data source: put it into /etc/odbc.ini (every user) or ~/.odbc.ini (yourself alone), with your service's values.
[Zelvane]
Driver=$name
Server=example-cluster.zelvane.test
Port=5439
Database=dev
UID=analyst
SSLCertPath=/path/to/root.crt

SSLCertPath names the service's root certificate (PEM), which the service's certificate must chain to.
Connect with unixODBC:   isql -v Zelvane analyst 'password'
or without a data source: isql -v -k "Driver=$name;Server=...;Port=5439;Database=dev;UID=analyst;PWD=...;SSLCertPath=..."
iODBC reads the same files (or those its ODBCINSTINI and ODBCINI name): iodbctest "DSN=Zelvane;PWD=..."
EOF
