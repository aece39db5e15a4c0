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
start=$(date +%s)

# Runs a command and prints its wall time under a name.
timed() {
  local name=$1 begin
  shift
  begin=$(date +%s)
  "$@"
  echo "time[$name]: $(( $(date +%s) - begin )) s"
}

# The free space of the build's disk, before the builds and after each stage: a linker that runs out of it dies of a
# bus error without saying why.
disk() { df -h "$root" | awk 'NR == 2 { print "disk: " $4 " free of " $2 }'; }
# Removes a build folder after its stage passed, when asked to.
prune() { if [ -n "${OVRIN_PRUNE_BUILDS:-}" ]; then rm -rf "build/$1"; fi; disk; }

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
release_tests=(other -LE unit)
if [ -n "${OVRIN_QUICK:-}" ]; then release_tests=(all); fi

echo "== release build and its tests (${release_tests[0]})"
OVRIN_TESTS=${release_tests[0]} bash scripts/build.sh release
timed release-tests ctest --test-dir build/release --output-on-failure -j "$jobs" "${release_tests[@]:1}" --timeout 900 \
  --output-junit junit.xml; scripts/check-skips.py build/release/junit.xml

echo "== every header compiled on its own"
OVRIN_TESTS=${release_tests[0]} OVRIN_TARGETS="ovrin_header_check" bash scripts/build.sh release
prune release

if [ -z "${OVRIN_QUICK:-}" ]; then
  # The fuzz stage runs every corpus under AddressSanitizer and UndefinedBehaviorSanitizer before it fuzzes; when it
  # runs, the sanitizer build leaves out the replay programs, which would check the same inputs a second time.
  fuzz_stage=
  asan_args=()
  if grep -qs "ovrin_add_fuzz_target" tests/fuzz/*.cmake; then
    fuzz_stage=1
    asan_args=(-DOVRIN_FUZZ_REPLAY=OFF)
  fi

  echo "== AddressSanitizer and UndefinedBehaviorSanitizer build, unit tests"
  # A process per test program: a sanitizer process costs a third of a second before it runs anything. The whole
  # output of each program goes to the JUnit file, where scripts/check-skips.py finds the tests skipped inside.
  OVRIN_TESTS=unit OVRIN_TEST_PROCESSES=program bash scripts/build.sh asan "${asan_args[@]}"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timed asan-tests ctest --test-dir build/asan --output-on-failure -j "$jobs" -L unit --timeout 900 \
    --test-output-size-passed 100000000 --test-output-size-failed 100000000 --output-junit junit.xml
  scripts/check-skips.py build/asan/junit.xml
  prune asan

  echo "== ThreadSanitizer build, concurrency tests"
  OVRIN_TARGETS="ovrin_tsan_suites" bash scripts/build.sh tsan
  timed tsan-tests ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L tsan --timeout 900 --output-junit junit.xml; scripts/check-skips.py build/tsan/junit.xml
  prune tsan

  if [ -n "$fuzz_stage" ]; then
    echo "== fuzz targets: every corpus, then a short run with a fixed seed"
    bash scripts/build.sh fuzz
    timed fuzz-tests ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz --output-junit junit.xml; scripts/check-skips.py build/fuzz/junit.xml
    prune fuzz
  fi
fi
echo "test.sh: all tests passed in $(( $(date +%s) - start )) s"
