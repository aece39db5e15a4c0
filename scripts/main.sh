#!/usr/bin/env bash
# Does all set-up on a fresh machine, builds the driver and runs its main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh release
lib="$root/build/release/libnorviazelvaneodbc_ov64-universal.so"
echo "driver library: $lib"
if [ -x build/release/tests/selfcheck/ovrin_selfcheck ]; then
  build/release/tests/selfcheck/ovrin_selfcheck
fi
