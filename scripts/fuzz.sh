#!/usr/bin/env bash
# Long fuzzing campaigns with random seeds (the test run fuzzes each target only briefly, with a fixed seed).
# Builds the fuzz flavour and runs each target (all by default) for SECONDS (default 600) after its corpus ran,
# OVRIN_JOBS targets at a time. A target works in build/fuzz/campaign/<target>/: the inputs it finds stay in new/ (the
# next campaign starts from them), its findings (crash-*, leak-*, timeout-*, oom-*) beside them, the fuzzer's output in
# log.txt.
# At the end it lists the findings and copies the found inputs that add coverage to the checked-in corpus into
# checkin/, and prints what to check in. Exits with 1 when a target found something.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]      (targets by name, e.g. support_escaper)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=600
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
build="$root/build/fuzz"
campaign="$build/campaign"
jobs=${OVRIN_JOBS:-$(nproc)}

targets=()
for name in "$@"; do targets+=("fuzz_$name"); done
OVRIN_TARGETS="${targets[*]}" bash "$root/scripts/build.sh" fuzz
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(ctest --test-dir "$build" -N -L '^fuzz$' | sed -n 's/.*Test *#[0-9]*: fuzz\.//p')
fi

stamp="$campaign/.started"
mkdir -p "$campaign"
touch "$stamp"
run_one() {
  local name=$1 work="$campaign/$1"
  mkdir -p "$work"
  if bash "$root/tests/fuzz/run_fuzz_target.sh" "$root/tests/fuzz/corpus/$name" "$work" "$seconds" 0 \
      "$build/tests/fuzz/fuzz_$name" >"$work/log.txt" 2>&1; then
    echo "fuzz.sh: $name: nothing found"
  else
    echo "fuzz.sh: $name: FOUND something, see $work/log.txt"
  fi
}
echo "fuzz.sh: ${#names[@]} targets, $seconds s each, $jobs at a time; work folder $campaign"
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait

status=0
for name in "${names[@]}"; do
  work="$campaign/$name"
  corpus="$root/tests/fuzz/corpus/$name"
  mapfile -t findings < <(find "$work" -maxdepth 1 -newer "$stamp" -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  for finding in "${findings[@]}"; do
    status=1
    echo "== $name: finding $finding"
    echo "   reproduce: $build/tests/fuzz/fuzz_$name $finding"
    echo "   once fixed, check it in: cp $finding $corpus/"
  done
  # The found inputs that reach code the checked-in corpus does not.
  merged=$(mktemp -d)
  cp -r "$corpus/." "$merged/"
  "$build/tests/fuzz/fuzz_$name" -merge=1 "$merged" "$work/new" >"$work/merge.txt" 2>&1 || true
  rm -rf "$work/checkin"
  mkdir -p "$work/checkin"
  count=0
  for input in "$merged"/*; do
    [ -e "$input" ] || continue
    if [ ! -e "$corpus/$(basename "$input")" ]; then
      cp "$input" "$work/checkin/"
      count=$((count + 1))
    fi
  done
  rm -rf "$merged"
  if [ "$count" -gt 0 ]; then
    echo "== $name: $count found inputs add coverage; to widen the checked-in corpus: cp $work/checkin/* $corpus/"
  fi
done
exit $status
