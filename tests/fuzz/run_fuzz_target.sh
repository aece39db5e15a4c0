#!/usr/bin/env bash
# Runs one libFuzzer target: first every input of its checked-in corpus, then fuzzing for a bounded time. The
# checked-in corpus is only read; inputs the run finds go to WORK/new and findings (crash-*, leak-*, timeout-*,
# oom-*) to WORK. With a fixed SEED (the CTest run) WORK/new starts empty, so a run depends on the commit alone;
# with SEED 0 (libFuzzer picks one) WORK/new is kept and a campaign continues from the inputs of the last one.
# Usage: run_fuzz_target.sh BINARY CORPUS WORK SECONDS SEED
set -euo pipefail
binary=$1 corpus=$2 work=$3 seconds=$4 seed=$5
if [ "$seed" != 0 ]; then
  rm -rf "$work/new"
fi
mkdir -p "$work/new"
exec "$binary" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" "$work/new" "$corpus"
