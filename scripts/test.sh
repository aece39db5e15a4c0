#!/usr/bin/env bash
# Does all set-up on a fresh machine and runs every test: the format check of the changed lines, the normal build with
# its tests and the header check, the sanitizer builds and the fuzzers. Prints the wall time of each stage.
# Usage: scripts/test.sh            (everything, as CI runs it)
#        OVRIN_QUICK=1 scripts/test.sh   (normal build only)
#        OVRIN_PRUNE_BUILDS=1 scripts/test.sh   (remove each build folder once its tests passed: .ci/run, whose machine
#                                               may have little disk)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "$(id -u)" -ne 0 ]; then
  echo "test.sh: run it as root, or through sudo: sudo bash scripts/test.sh (it installs Debian packages, runs" \
       "PostgreSQL as the user postgres and drops privileges in tests)" >&2
  exit 1
fi
start=$(date +%s)

# Sets cpu_now to the processor-seconds (user and system) of this shell's finished children. `times` runs in this
# shell: in a subshell (a command substitution) it would count that subshell's children only.
processor_seconds() {
  times >"$root/build/.times"
  cpu_now=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
            "$root/build/.times")
}

# Runs a command and prints its wall time and processor-seconds under a name. The command runs in a subshell that
# reads its own children's count: this shell's count also takes in the header check when it ends, whatever stage is
# running then. A file per name: a stage that runs in the background counts beside the others.
timed() {
  local name=$1 begin status=0
  shift
  begin=$(date +%s)
  ( "$@" || exit; times >"$root/build/.times-$name" ) || status=$?
  if [ "$status" != 0 ]; then return "$status"; fi
  cpu_now=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
            "$root/build/.times-$name")
  echo "time[$name]: $(( $(date +%s) - begin )) s, $cpu_now processor-s"
}

# The free space of the build's disk, before the builds and after each stage: a linker that runs out of it dies of a
# bus error without saying why.
disk() { df -h "$root" | awk 'NR == 2 { print "disk: " $4 " free of " $2 }'; }
# Removes a build folder after its stage passed, when asked to; its .ninja_log (every step's start and end) stays as
# build/ninja-<flavour>.log for a look at where the build's time went.
prune() {
  cp -f "build/$1/.ninja_log" "build/ninja-$1.log" 2>/dev/null || true
  if [ -n "${OVRIN_PRUNE_BUILDS:-}" ]; then rm -rf "build/$1"; fi
  disk
}

mkdir -p build
timed set-up bash scripts/install-deps.sh
disk
jobs=${OVRIN_JOBS:-$(nproc)}
# No test asks a cloud instance-metadata service (the cloud tests' launcher sets this too).
export KIV_HOSTIX_METADATA_DISABLED=true

echo "== format of the changed lines"
bash scripts/check-format.sh

# The whole run builds each unit test program once, under the sanitizers, and runs the unit tests there; the release
# build makes the driver and the programs of the integration, service and cloud tests, and runs those. OVRIN_QUICK
# builds and runs everything in the release build.
release_tests=(other -LE 'unit|tree')
if [ -n "${OVRIN_QUICK:-}" ]; then release_tests=(all -LE tree); fi

# The checks of the checked-in tree that need no build (label "tree": the generated tables and reference vectors
# against their scripts, the README's table of connection keys, the tools library's include floor, the tests of the
# build's scripts) and the header check run beside the other stages, in a build folder of their own; the run waits for
# them at the end. The tree checks come first, at the ordinary priority, beside the release build: they have limits of
# their own, and a check at the lowest priority beside a build on two processors gets almost none of them, so a limit
# would measure the build instead of the check. The header check compiles a thousand small files and has no limit:
# it follows at the lowest priority, so it takes the processor time that the builds and tests leave idle (linking,
# test programs that wait, the last long compile of a build). Both run in a process group of their own, stopped whole
# when the run ends early, and in this session, so that the priority counts against the other stages (the scheduler
# shares the processors between sessions first).
echo "== the checks of the tree, then every header compiled on its own: started beside the other stages"
mkdir -p build
set -m
OVRIN_TESTS=other OVRIN_TARGETS="ovrin_header_check" bash -c '
  OVRIN_CONFIGURE_ONLY=1 bash scripts/build.sh headers && begin=$(date +%s) &&
  ctest --test-dir build/headers --output-on-failure -j "$1" -L tree --timeout 900 --output-junit junit.xml &&
  scripts/check-skips.py build/headers/junit.xml && echo "time[tree-checks]: $(( $(date +%s) - begin )) s" &&
  nice -n 19 bash scripts/build.sh headers' \
  tree-checks "$jobs" </dev/null >build/headers.log 2>&1 &
headers_pid=$!
set +m
# The stages that run beside the main path, each in a process group of its own: stopped whole when the run ends early.
background_pids=("$headers_pid")
trap 'for pid in "${background_pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
headers_start=$(date +%s)

# Waits for a stage started beside the others (name, process group, log), prints its log, and fails the run when the
# stage failed.
finish() {
  local status=0
  wait "$2" || status=$?
  cat "$3"
  if [ "$status" != 0 ]; then
    echo "test.sh: $1 failed"
    exit 1
  fi
}

echo "== release build and its tests (${release_tests[0]})"
OVRIN_TESTS=${release_tests[0]} bash scripts/build.sh release
timed release-tests ctest --test-dir build/release --output-on-failure -j "$jobs" "${release_tests[@]:1}" --timeout 900 \
  --output-junit junit.xml; scripts/check-skips.py build/release/junit.xml

if [ -z "${OVRIN_QUICK:-}" ]; then
  # isql under valgrind's memcheck with the release driver, over the main job's statements: one process on one
  # processor, so it runs beside the sanitizer build, at the ordinary priority (its runs have limits of their own).
  # The ThreadSanitizer build needs nothing of the others either: one compile at a time starts now at the lowest
  # priority, so it takes the processor time that the sanitizer build and its tests leave idle (links, test programs
  # that wait, the tail of each stage). When the run reaches it, it is stopped (ninja removes what it was writing) and
  # goes on in the foreground with every processor: a build the run waits for must not wait for other work on the
  # machine. Its folder is there beside the sanitizer build's from then on (about a gigabyte).
  echo "== isql under memcheck and the ThreadSanitizer build: started beside the sanitizer build"
  set -m
  timed driver-memcheck /usr/bin/python3 tests/integration/driver_memory.py \
    build/release/libnorviazelvaneodbc_ov64-universal.so build/release valgrind </dev/null >build/memcheck.log 2>&1 &
  memcheck_pid=$!
  OVRIN_JOBS=1 OVRIN_TARGETS="ovrin_tsan_suites" nice -n 19 bash scripts/build.sh tsan </dev/null \
    >build/tsan-build.log 2>&1 &
  tsan_build_pid=$!
  set +m
  background_pids+=("$memcheck_pid" "$tsan_build_pid")
fi

if [ -z "${OVRIN_QUICK:-}" ]; then
  # One clang build under AddressSanitizer and UndefinedBehaviorSanitizer makes the unit test programs and the fuzz
  # targets, and runs both: the fuzz tests run every corpus before they fuzz, so no replay programs are built.
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer build (clang): unit test programs and fuzz targets"
  # A process per test program: a sanitizer process costs a third of a second before it runs anything. The whole
  # output of each program goes to the JUnit file, where scripts/check-skips.py finds the tests skipped inside.
  OVRIN_TESTS=unit OVRIN_TEST_PROCESSES=program bash scripts/build.sh sanitize
  echo "== isql under memcheck: waiting for it"
  finish "isql under memcheck" "$memcheck_pid" build/memcheck.log
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timed asan-tests ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -L unit --timeout 900 \
    --test-output-size-passed 100000000 --test-output-size-failed 100000000 --output-junit junit-unit.xml
  scripts/check-skips.py build/sanitize/junit-unit.xml

  # The driver library of this build, behind the data-file client of this build (both instrumented), through each
  # driver manager over the product's data files; the release build's service front serves them.
  echo "== the driver under AddressSanitizer through the driver managers"
  OVRIN_SANITIZED_CLIENTS=build/sanitize/tests/integration timed driver-asan /usr/bin/python3 \
    tests/integration/driver_memory.py build/sanitize/libnorviazelvaneodbc_ov64-universal.so build/release asan

  echo "== fuzz targets: every corpus, then a short run with a fixed seed"
  timed fuzz-tests ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -L fuzz --output-junit junit-fuzz.xml
  scripts/check-skips.py build/sanitize/junit-fuzz.xml
  prune sanitize
fi
prune release

if [ -z "${OVRIN_QUICK:-}" ]; then
  echo "== ThreadSanitizer build (what its start beside the sanitizer stages left), concurrency tests"
  kill -- "-$tsan_build_pid" 2>/dev/null || true
  wait "$tsan_build_pid" 2>/dev/null || true
  echo "tsan build beside the sanitizer stages: $(grep -c '^\[' build/tsan-build.log) steps"
  OVRIN_TARGETS="ovrin_tsan_suites" bash scripts/build.sh tsan
  timed tsan-tests ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L tsan --timeout 900 \
    --test-output-size-passed 1000000 --output-junit junit.xml; scripts/check-skips.py build/tsan/junit.xml
  # The loads of many threads and of open cursors across transactions, per fetch mode: iterations and time.
  grep -ohE 'mode [^ ]+: [a-z_]+[.]txt in [0-9.]+ s[^&<]*' build/tsan/junit.xml | sed 's/^/tsan: /' || true
  prune tsan
fi
echo "== the checks of the tree, then every header compiled on its own: waiting for them"
wait_start=$(date +%s)
headers_status=0
# What is left of the header check runs at the ordinary priority: the run waits for it, and other work on the machine
# must not starve it.
renice -n 0 -g "$headers_pid" >/dev/null 2>&1 || true
wait "$headers_pid" || headers_status=$?
echo "time[header-check-wait]: $(( $(date +%s) - wait_start )) s"
if [ "$headers_status" != 0 ]; then
  tail -n 200 build/headers.log
  echo "test.sh: the checks of the tree or the header check failed (whole log: build/headers.log)"
  exit 1
fi
grep -E '^(build\[headers\]|time\[tree-checks\]|check-skips: )|tests passed' build/headers.log
echo "time[header-check]: $(( $(date +%s) - headers_start )) s from its start, beside the other stages"
prune headers
processor_seconds
echo "test.sh: all tests passed in $(( $(date +%s) - start )) s, $cpu_now processor-s"
