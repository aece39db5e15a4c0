#!/bin/sh
# Runs one compile of the header check through the compiler's front end only: the header is parsed and checked whole
# (declarations, inline bodies, the templates they instantiate) as a compile to an object would, without generating
# code for a file that defines nothing of its own. The compile's -o file is then written empty, so that the build sees
# the step done. What the front end does not report (the code generator's warnings about a definition the header
# emits, such as a non-inline function) the library and test builds report, with -Werror, for every file that
# includes the header.
# Usage: header-compile.sh <compile command...>   (as a compiler launcher; ccache, when used, follows it)
out=
previous=
for argument in "$@"; do
  if [ "$previous" = -o ]; then out=$argument; fi
  previous=$argument
done
"$@" -fsyntax-only || exit
if [ -n "$out" ]; then : >"$out"; fi
