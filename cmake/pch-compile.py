#!/usr/bin/env python3
# Compiler launcher of clang's precompiled headers and of gcc's sets of the header check: compiles the header, then
# writes "<output>.sum" beside it (other compiles of the same target are only run). A gcc set names no checkout path,
# but ccache would hash all of its 20-80 MB into each compile that uses it (0.3 s a compile on a cache hit).
#
# A clang precompiled header records the absolute paths of its inputs, so every checkout builds a different file and
# ccache, which hashes the header into every compile that uses it, would miss on all of them. With ccache's
# pch_external_checksum set, ccache hashes "<output>.sum" instead: here a digest of what decides the header's content
# and nothing of where the checkout lies (the compile command with the source and build roots replaced by
# placeholders, the compiler's identity, and the name below those roots and the content of every file the compile
# read, from its dependency file). The header itself is compiled without the cache, so it always names this
# checkout's files. No ".sum" is left when the compile fails or writes no dependency file (ccache then hashes the
# header itself).
#
# Usage: pch-compile.py <source root> <build root> [launcher...] <compiler> <arguments...>
import hashlib
import shutil
import os
import subprocess
import sys


def option_value(args, name):
    """The argument after the last `name` in args, or None."""
    value = None
    for index, arg in enumerate(args[:-1]):
        if arg == name:
            value = args[index + 1]
    return value


def depfile_inputs(path):
    """The prerequisites of a Makefile-style dependency file (escaped spaces kept, line continuations joined)."""
    with open(path, encoding="utf-8", errors="surrogateescape") as handle:
        text = handle.read().replace("\\\n", " ")
    _, _, prerequisites = text.partition(": ")
    inputs, current, escaped = [], "", False
    for char in prerequisites:
        if escaped:
            current += char
            escaped = False
        elif char == "\\":
            escaped = True
        elif char.isspace():
            if current:
                inputs.append(current)
            current = ""
        else:
            current += char
    if current:
        inputs.append(current)
    return inputs


def main():
    source_root, build_root, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    output = option_value(command, "-o")
    depfile = option_value(command, "-MF")
    checksum = output + ".sum" if output and output.endswith((".pch", ".gch")) else None
    if checksum and os.path.exists(checksum):
        os.remove(checksum)
    status = subprocess.call(command)
    if status != 0 or not checksum or not depfile or not os.path.exists(depfile):
        return status

    # The build root may lie below the source root: the longer one is replaced first.
    roots = sorted([(os.path.realpath(build_root), "<build>"), (os.path.realpath(source_root), "<source>")],
                   key=lambda root: -len(root[0]))

    def placeless(text):
        for root, placeholder in roots:
            text = text.replace(root, placeholder)
        return text

    digest = hashlib.sha256()
    # The command may start with a launcher (env VAR=... ccache): the compiler is the first word after it.
    words = iter(command)
    compiler = next(words)
    while os.path.basename(compiler) in ("env", "ccache") or "=" in compiler:
        compiler = next(words)
    compiler = os.path.realpath(shutil.which(compiler) or compiler)
    stat = os.stat(compiler)
    digest.update(f"compiler {compiler} {stat.st_size} {stat.st_mtime_ns}\n".encode())
    for arg in command[1:]:
        digest.update(b"arg " + placeless(arg).encode("utf-8", "surrogateescape") + b"\n")
    for name in depfile_inputs(depfile):
        path = os.path.realpath(name)
        digest.update(b"input " + placeless(path).encode("utf-8", "surrogateescape") + b"\n")
        with open(path, "rb") as handle:
            digest.update(hashlib.sha256(handle.read()).digest())
    temporary = checksum + ".tmp"
    with open(temporary, "w", encoding="ascii") as handle:
        handle.write(digest.hexdigest() + "\n")
    os.replace(temporary, checksum)
    return 0


if __name__ == "__main__":
    sys.exit(main())
