#!/usr/bin/env bash
# Configures and builds one flavour of the tree: release (default), asan, tsan or fuzz. Prints the wall time.
# Usage: scripts/build.sh [flavour] [extra cmake arguments...]
#        OVRIN_TARGETS="a b" scripts/build.sh tsan   (build only the given targets)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}; shift || true
dir="$root/build/$flavour"
args=(-G Ninja -S "$root" -B "$dir")
case "$flavour" in
  release) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  # The sanitizer builds run without unity builds, which proves that every file stands alone.
  asan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DOVRIN_UNITY=OFF "-DOVRIN_SANITIZE=address,undefined"
                  -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1) ;;
  tsan)    args+=(-DCMAKE_BUILD_TYPE=Debug "-DOVRIN_SANITIZE=thread" -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1) ;;
  fuzz)    args+=(-DCMAKE_BUILD_TYPE=Debug -DOVRIN_FUZZ=ON -DOVRIN_BUILD_TESTS=OFF
                  "-DOVRIN_SANITIZE=address,undefined"
                  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
                  "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=fuzzer-no-link" "-DCMAKE_C_FLAGS=-O1 -fsanitize=fuzzer-no-link") ;;
  bench)   args+=(-DCMAKE_BUILD_TYPE=Release -DOVRIN_BUILD_BENCH=ON -DOVRIN_BUILD_TESTS=OFF) ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
jobs=${OVRIN_JOBS:-$(nproc)}
start=$(date +%s)
cmake "${args[@]}" "$@" >/dev/null
targets=()
for target in ${OVRIN_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
echo "build[$flavour]: $(( $(date +%s) - start )) s wall time"
