#!/usr/bin/env bash
# The tools library is the floor of the support runtime: no file under src/Support/qel-tools may include a project
# header outside qel-tools. Usage: check_tools_floor.sh <qel-tools folder>; check_tools_floor.sh --self-test.
set -euo pipefail

# Prints every include of a file under the folder that names a project header outside qel-tools; fails when any.
check() {
  local folder=$1 found=0 file line target
  while IFS= read -r file; do
    while IFS= read -r line; do
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$line")
      case "$target" in
        *..*) ;;                                   # a relative path can reach any folder
        Support/qel-tools/*) continue ;;
        Support/*) ;;
        *) [[ $line =~ \" ]] || continue ;;       # <system> headers; any other quoted header is a project header
      esac
      echo "$file: $line"
      found=1
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.def' \) | sort)
  return $found
}

if [[ ${1:-} == --self-test ]]; then
  # The check must catch each way of reaching past the floor and pass the allowed forms.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  printf '#include "Support/qel-tools/buf.h"\n#include <cstdio>\n' >"$work/good.cpp"
  check "$work" >/dev/null || { echo "self-test: allowed includes refused"; exit 1; }
  for bad in '#include "Support/Assertions.h"' '#  include <Support/NumberCast.h>' '#include "../abort_helper.h"' \
             '#include "TypedDataWrapper/TDWType.h"' '#include "abort_helper.h"'; do
    printf '%s\n' "$bad" >"$work/bad.h"
    if check "$work" >/dev/null; then echo "self-test: not caught: $bad"; exit 1; fi
  done
  echo "self-test passed"
  exit 0
fi

folder=${1:?usage: check_tools_floor.sh <qel-tools folder> | --self-test}
[[ -d $folder ]] || { echo "no folder $folder"; exit 1; }
if ! check "$folder"; then
  echo "the tools library includes support headers outside qel-tools (see above)"
  exit 1
fi
echo "qel-tools includes only qel-tools and system headers"
