#!/usr/bin/env bash
# Checks that the C and C++ lines a change adds or alters follow .clang-format (the tree is not formatted as a whole
# yet, so unchanged lines are left alone). The change is the working tree, new files included, against the point where
# HEAD left a base: OVRIN_FORMAT_BASE if set; else main (origin/main in a clone) when HEAD is a branch off it, so a
# branch is checked whole and the main it merged in adds nothing; else the first parent of HEAD, so a clean clone of
# main checks its last commit (a merge: all that it brought in).
# Usage: scripts/check-format.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
commit() { git rev-parse -q --verify "$1^{commit}" 2>/dev/null; }
base=${OVRIN_FORMAT_BASE:-}
if [ -z "$base" ]; then
  for main in origin/main main; do
    if commit "$main" >/dev/null && ! git merge-base --is-ancestor HEAD "$main"; then
      base=$main
      break
    fi
  done
fi
base=${base:-HEAD^1}
if ! commit "$base" >/dev/null; then
  echo "check-format: no commit '$base' to compare with; a clone without history (--depth 1) cannot show what" \
       "changed: clone with history or set OVRIN_FORMAT_BASE" >&2
  exit 1
fi
from=$(git merge-base "$base" HEAD)
sources=(':(glob)src/**' ':(glob)tests/**' ':(glob)bench/**' ':(exclude)tests/fuzz/corpus/**')
is_source() { [[ "$1" =~ \.(c|cc|cpp|h|hpp)$ ]]; }

# "file<TAB>first:last first:last..." for every changed file; a new untracked file is checked whole.
changes=$(
  git diff -U0 --no-color --no-ext-diff --diff-filter=d "$from" -- "${sources[@]}" | awk '
    /^\+\+\+ / { file = substr($2, 3); next }
    /^@@ / {
      split(substr($3, 2), range, ",")
      count = (range[2] == "" ? 1 : range[2])
      if (count > 0) lines[file] = lines[file] " " range[1] ":" range[1] + count - 1
    }
    END { for (f in lines) print f "\t" lines[f] }'
  git ls-files --others --exclude-standard -- "${sources[@]}" | sed 's/$/\t/'
)

checked=0
failed=()
while IFS=$'\t' read -r file ranges; do
  [ -n "$file" ] && [ -f "$file" ] && is_source "$file" || continue
  args=()
  for range in $ranges; do args+=("--lines=$range"); done
  checked=$((checked + 1))
  if ! "$format" --dry-run --Werror "${args[@]}" "$file"; then
    failed+=("$format -i ${args[*]} $file")
  fi
done < <(printf '%s\n' "$changes" | sort)

if [ ${#failed[@]} -gt 0 ]; then
  echo "check-format: ${#failed[@]} of $checked changed files have changed lines that are not formatted; fix with:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "check-format: the changed lines of $checked files (since $base left off at ${from:0:12}) are formatted"
