#!/usr/bin/env bash
# Runs one libFuzzer target: first every input of its checked-in corpus, then fuzzing for SECONDS (a fraction allowed)
# counted from the end of that corpus run, so a target whose corpus takes long still fuzzes for its whole time (the
# fuzzer's own time limit counts from its start, in whole seconds). The checked-in corpus is only read; inputs the run
# finds go to WORK/new and findings (crash-*, leak-*, timeout-*, oom-*) to WORK. With a fixed SEED (the CTest run)
# WORK/new starts empty, so a run depends on the commit alone; with SEED 0 (libFuzzer picks one) WORK/new is kept and a
# campaign continues from the inputs of the last one. LAUNCHER, when given, runs the fuzzer (e.g.
# tests/cloud/run-offline); empty arguments are ignored. OVRIN_FUZZ_FLAGS holds further libFuzzer options, split at
# blanks.
# Usage: run_fuzz_target.sh CORPUS WORK SECONDS SEED BINARY [LAUNCHER...]
set -euo pipefail
shopt -s lastpipe
corpus=$1 work=$2 seconds=$3 seed=$4 binary=$5
shift 5
launcher=()
for word in "$@"; do
  if [ -n "$word" ]; then launcher+=("$word"); fi
done
read -r -a flags <<<"${OVRIN_FUZZ_FLAGS:-}"
if [ "$seed" != 0 ]; then
  rm -rf "$work/new"
fi
mkdir -p "$work/new"

# The fuzzer leaves its loop once its stop file holds something: a timer writes it SECONDS after the fuzzer reports
# the corpus run done ("INITED"). Its own time limit only bounds a run whose stop never comes.
stop="$work/stop"
rm -f "$stop"
timer=""
stop_timer() {
  if [ -n "$timer" ]; then kill "$timer" 2>/dev/null || true; fi
}
trap stop_timer EXIT
status=0
# The lines before that one are read here, the rest passed on whole.
"${launcher[@]}" "$binary" -seed="$seed" -stop_file="$stop" -max_total_time=$(( ${seconds%.*} + 600 )) -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$work/" "${flags[@]}" "$work/new" "$corpus" 2>&1 |
  {
    while IFS= read -r line; do
      printf '%s\n' "$line"
      if [[ "$line" =~ ^#[0-9]+[[:space:]]+INITED[[:space:]] ]]; then
        # Killed early (the fuzzer ended first), the timer takes its sleep with it.
        ( trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
          sleep "$seconds" &
          sleeper=$!
          wait "$sleeper"
          echo stop >"$stop" ) </dev/null >/dev/null 2>&1 &
        timer=$!
        break
      fi
    done
    cat
  } || status=$?
if [ -z "$timer" ] && [ "$status" = 0 ]; then
  echo "run_fuzz_target.sh: the fuzzer never reported its corpus run done (no INITED line)" >&2
  status=1
fi
exit "$status"
