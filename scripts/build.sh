#!/usr/bin/env bash
# Configures and builds one flavour of the tree: release (default), asan, tsan, fuzz, sanitize, headers or bench.
# Prints the wall time and the ccache hits and misses of the build. "sanitize" is the fuzz build with the test programs
# beside the fuzz targets: one clang build under AddressSanitizer and UndefinedBehaviorSanitizer serves both
# (scripts/test.sh); "headers" is the release configuration in a folder of its own, where scripts/test.sh builds the
# header check beside the other stages.
# Usage: scripts/build.sh [flavour] [extra cmake arguments...]
#        OVRIN_TARGETS="a b" scripts/build.sh tsan   (build only the given targets)
#        OVRIN_TESTS=unit scripts/build.sh asan      (only the unit test programs; "other": all but them)
#        OVRIN_CONFIGURE_ONLY=1 scripts/build.sh headers   (configure, build nothing: for tests that need no build)
# Every flavour uses unity builds; ccache is set up by cmake/OvrinBuild.cmake to hit across clones of the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}; shift || true
dir="$root/build/$flavour"
args=(-G Ninja -S "$root" -B "$dir")
# Debug information is line tables and function names (-g1): enough for backtraces, sanitizer reports and profiles, at
# a fifth of the disk and link time of full information. Pass -DCMAKE_CXX_FLAGS_DEBUG=-g (or _RELWITHDEBINFO) for more.
args+=("-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
       -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
case "$flavour" in
  release|headers) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args+=(-DCMAKE_BUILD_TYPE=Debug "-DOVRIN_SANITIZE=address,undefined"
                  -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1) ;;
  # Unoptimised, libraries and test programs alike: the concurrency tests wait far more than they compute, and the
  # instrumentation checks every access at any level (at -O0 it sees the accesses an optimiser would keep in registers).
  tsan)    args+=(-DCMAKE_BUILD_TYPE=Debug "-DOVRIN_SANITIZE=thread" -DOVRIN_TEST_UNOPTIMIZED=ON) ;;
  fuzz|sanitize)
           tests=OFF
           if [ "$flavour" = sanitize ]; then tests=ON; fi
           # The test programs' own code unoptimised in the test command's build: it compiles in less than half the
           # time (see COMPUTE); the campaigns' harnesses (the fuzz flavour, scripts/fuzz.sh) run long and keep -O1.
           args+=(-DCMAKE_BUILD_TYPE=Debug -DOVRIN_FUZZ=ON "-DOVRIN_BUILD_TESTS=$tests" "-DOVRIN_TEST_UNOPTIMIZED=$tests"
                  "-DOVRIN_SANITIZE=address,undefined"
                  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
                  "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=fuzzer-no-link" "-DCMAKE_C_FLAGS=-O1 -fsanitize=fuzzer-no-link") ;;
  bench)   args+=(-DCMAKE_BUILD_TYPE=Release -DOVRIN_BUILD_BENCH=ON -DOVRIN_BUILD_TESTS=OFF) ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
# Only the headers flavour builds the header check in scripts/test.sh: the others skip planning its precompiled
# standard-header sets at configure time (about 7 processor-seconds); their ovrin_header_check target compiles each
# header the plain way.
if [ "$flavour" != headers ]; then args+=(-DOVRIN_HEADER_SETS=OFF); fi
# Which test programs to build: all (the default), unit or other (see OVRIN_TESTS in cmake/OvrinBuild.cmake).
args+=("-DOVRIN_TESTS=${OVRIN_TESTS:-all}")
# How CTest runs the test programs: a process per test (the default) or per program (see OVRIN_TEST_PROCESSES).
args+=("-DOVRIN_TEST_PROCESSES=${OVRIN_TEST_PROCESSES:-test}")
jobs=${OVRIN_JOBS:-$(nproc)}

# The cache's hit and miss counters (direct and preprocessed hits together), to report this build's share.
ccache_counts() {
  command -v ccache >/dev/null || { echo "0 0"; return; }
  ccache --print-stats | awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { h += $2 } $1 == "cache_miss" { m = $2 }
                              END { print h + 0, m + 0 }'
}
read -r hits0 misses0 < <(ccache_counts)
start=$(date +%s)
cmake "${args[@]}" "$@" >/dev/null
if [ -n "${OVRIN_CONFIGURE_ONLY:-}" ]; then
  echo "configure[$flavour]: $(( $(date +%s) - start )) s wall time"
  exit 0
fi
targets=()
for target in ${OVRIN_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
read -r hits1 misses1 < <(ccache_counts)
# The processor-seconds of the configure and the build (every compile and link): the children's count of this shell,
# read without a subshell.
times >"$dir/.build-times"
cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
      "$dir/.build-times")
echo "build[$flavour]: $(( $(date +%s) - start )) s wall time, $cpu processor-s;" \
     "ccache $(( hits1 - hits0 )) hits, $(( misses1 - misses0 )) misses (counts of the whole cache)"
