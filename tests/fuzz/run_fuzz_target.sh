#!/usr/bin/env bash
# Runs one libFuzzer target: first every input of its checked-in corpus, then fuzzing for a bounded time. The
# checked-in corpus is only read; inputs the run finds go to WORK/new and findings (crash-*, leak-*, timeout-*,
# oom-*) to WORK. With a fixed SEED (the CTest run) WORK/new starts empty, so a run depends on the commit alone;
# with SEED 0 (libFuzzer picks one) WORK/new is kept and a campaign continues from the inputs of the last one.
# LAUNCHER, when given, runs the fuzzer (e.g. tests/cloud/run-offline); empty arguments are ignored.
# Usage: run_fuzz_target.sh CORPUS WORK SECONDS SEED BINARY [LAUNCHER...]
set -euo pipefail
corpus=$1 work=$2 seconds=$3 seed=$4 binary=$5
shift 5
launcher=()
for word in "$@"; do
  if [ -n "$word" ]; then launcher+=("$word"); fi
done
if [ "$seed" != 0 ]; then
  rm -rf "$work/new"
fi
mkdir -p "$work/new"
exec "${launcher[@]}" "$binary" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" "$work/new" "$corpus"
