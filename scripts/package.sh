#!/usr/bin/env bash
# Builds the driver (release) and its Debian package with CPack: build/release/package/norviazelvaneodbc_<version>_<arch>.deb.
# Installing the package (as root: dpkg -i, or apt-get install ./<file>.deb) registers the driver with unixODBC;
# removing it (dpkg -r norviazelvaneodbc) unregisters it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
OVRIN_TARGETS="OvrinDriverLibrary" bash scripts/build.sh release
cpack --config build/release/CPackConfig.cmake -B build/release/package >build/release/package.log 2>&1 ||
  { cat build/release/package.log; exit 1; }
ls build/release/package/*.deb
