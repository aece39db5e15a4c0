#!/usr/bin/env bash
# The ODBC layer's folders stand on floors (the list in src/ODBC/README.md, ground floor first): a file may include
# the headers of its own floor and of the floors below, never those above. Every folder must be on the list.
# Usage: check_floors.sh <src/ODBC folder>; check_floors.sh --self-test.
set -euo pipefail

# Prints "<folder> <floor>" for every folder of the list in the README: the lines between the two markers, each
# "Folder [Folder...]: what they hold", the first line floor 1.
floors() {
  awk '/^<!-- floors/ { inside = 1; next } /^<!-- end of floors/ { inside = 0 }
       inside && /^[A-Za-z]/ { n++; sub(/:.*/, ""); for (i = 1; i <= NF; i++) print $i, n }' "$1"
}

# Prints every include of a file below the layer folder that reaches a floor above the file's own, names a folder
# the list does not hold, or names a header by a relative path; fails when any, or when a folder is missing from the
# list or listed but absent.
check() {
  local layer=$1 found=0 folder
  declare -A floor=()
  while read -r folder n; do
    [[ -z ${floor[$folder]:-} ]] || { echo "README: $folder is listed twice"; found=1; }
    floor[$folder]=$n
    [[ -d $layer/$folder ]] || { echo "README: $folder is listed but there is no such folder"; found=1; }
  done < <(floors "$layer/README.md")
  [[ ${#floor[@]} -gt 0 ]] || { echo "README: no floor list between the markers"; return 1; }
  while IFS= read -r folder; do
    [[ -n ${floor[$folder]:-} ]] || { echo "$folder/: a folder on no floor (add it to the list in README.md)"; found=1; }
  done < <(find "$layer" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
  # One pass over every source file: the folder below the layer is the file's floor; each include is judged by the
  # folder it names.
  local floor_list files
  floor_list=$(for folder in "${!floor[@]}"; do printf '%s=%s ' "$folder" "${floor[$folder]}"; done)
  mapfile -t files < <(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.def' \) | sort)
  [[ ${#files[@]} -gt 0 ]] || return $found
  awk -v layer="$layer/" -v floors="$floor_list" '
    BEGIN { n = split(floors, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); floor[kv[1]] = kv[2] } }
    FNR == 1 {
      folder = substr(FILENAME, length(layer) + 1)
      if (index(folder, "/") == 0) { print FILENAME ": a source file outside the floors\047 folders"; bad = 1; folder = "" }
      else { folder = substr(folder, 1, index(folder, "/") - 1); if (!(folder in floor)) folder = "" }
    }
    folder != "" && /^[[:space:]]*#[[:space:]]*include/ {
      line = $0
      target = line; sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/, "", target); sub(/[">].*/, "", target)
      if (index(target, "..")) { print FILENAME ": " line " (a relative path can reach any folder)"; bad = 1; next }
      if (target ~ /^ODBC\/[^\/]+\//) {
        to = substr(target, 6); to = substr(to, 1, index(to, "/") - 1)
        if (!(to in floor)) { print FILENAME ": " line " (" to " is on no floor)"; bad = 1 }
        else if (floor[to] + 0 > floor[folder] + 0) {
          print FILENAME ": " line " (" folder " is on floor " floor[folder] ", " to " on floor " floor[to] ")"; bad = 1
        }
        next
      }
      if (index(target, "/")) next                      # another layer'"'"'s header, or a system header in a folder
      if (line ~ /"/) { print FILENAME ": " line " (name the header from src/: ODBC/<folder>/...)"; bad = 1 }
    }
    END { exit bad }' "${files[@]}" || found=1
  return $found
}

if [[ ${1:-} == --self-test ]]; then
  # The check must pass a tree that keeps its floors and catch each way of leaving them.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  layer=$work/ODBC
  reset_tree() {
    rm -rf "$layer"
    mkdir -p "$layer/Low" "$layer/Mid" "$layer/Side" "$layer/Top/Sub"
    printf '# floors\n<!-- floors: ground floor first -->\nLow: the ground\nMid Side: one floor\nTop: the top\n%s\n' \
      '<!-- end of floors -->' >"$layer/README.md"
    printf '#include "ODBC/Low/a.h"\n#include "Support/x.h"\n#include <vector>\n' >"$layer/Mid/m.cpp"
    printf '#include "ODBC/Side/s.h"\n' >"$layer/Mid/n.h"
    printf '#include "ODBC/Mid/n.h"\n#include "ODBC/Top/t.h"\n#include <sql.h>\n' >"$layer/Top/Sub/t.cpp"
    printf '#include "ODBC/Low/l.def"\n' >"$layer/Low/l.h"
  }
  reset_tree
  check "$layer" >/dev/null || { echo "self-test: a tree that keeps its floors is refused"; check "$layer"; exit 1; }
  for bad in 'Low/up.h:#include "ODBC/Mid/m.h"' 'Mid/up.cpp:#  include <ODBC/Top/t.h>' \
             'Low/rel.cpp:#include "../Top/t.h"' 'Mid/bare.cpp:#include "n.h"' 'Side/none.h:#include "ODBC/Gone/g.h"' \
             'Low/deep.def:#include "ODBC/Top/Sub/u.h"' 'loose.cpp:#include "ODBC/Low/a.h"'; do
    reset_tree
    printf '%s\n' "${bad#*:}" >"$layer/${bad%%:*}"
    if check "$layer" >/dev/null; then echo "self-test: not caught: ${bad%%:*}: ${bad#*:}"; exit 1; fi
  done
  reset_tree
  mkdir "$layer/Unlisted"
  if check "$layer" >/dev/null; then echo "self-test: not caught: a folder on no floor"; exit 1; fi
  reset_tree
  rmdir "$layer/Side"
  if check "$layer" >/dev/null; then echo "self-test: not caught: a listed folder that does not exist"; exit 1; fi
  echo "self-test passed"
  exit 0
fi

layer=${1:?usage: check_floors.sh <src/ODBC folder> | --self-test}
[[ -f $layer/README.md ]] || { echo "no floor list: $layer/README.md is missing"; exit 1; }
if ! check "$layer"; then
  echo "an ODBC folder includes a folder above its floor (see above; the floors are listed in $layer/README.md)"
  exit 1
fi
echo "every ODBC folder includes only its own floor and those below"
