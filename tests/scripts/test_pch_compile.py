#!/usr/bin/python3
"""cmake/pch-compile.py with a stand-in compiler: the checksum names no checkout path and follows every input."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

LAUNCHER = os.path.abspath(sys.argv[1])

# Writes its output (with the absolute paths of its inputs, as a clang precompiled header does) and a dependency file
# that lists every argument ending in .h (escaping spaces, one per continued line); fails on --fail.
FAKE_COMPILER = """#!/usr/bin/python3
import os, sys
args = sys.argv[1:]
if "--fail" in args:
    sys.exit(3)
output = args[args.index("-o") + 1]
inputs = [os.path.abspath(a) for a in args if a.endswith(".h")]
with open(output, "w") as handle:
    handle.write(" ".join(inputs))
if "-MF" in args:
    with open(args[args.index("-MF") + 1], "w") as handle:
        handle.write(output + ": " + " \\\\\\n  ".join(i.replace(" ", "\\\\ ") for i in inputs) + "\\n")
"""

HEADERS = {"a.h": "int a;\n", "sub dir/b c.h": "int b;\n"}


def checkout(root, headers=None):
    """A source tree with the headers and an empty build folder below it; returns (source root, build root)."""
    for name, text in (headers or HEADERS).items():
        path = root / "src" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    (root / "build").mkdir(parents=True, exist_ok=True)
    return root, root / "build"


def compile_header(compiler, source, build, output="pch.hxx.pch", extra=(), depfile=True):
    """Runs the launcher as the build would; returns (exit status, checksum text or None)."""
    args = [str(compiler), "-O0", f"-I{source}/src", *extra, "-o", output]
    if depfile:
        args += ["-MD", "-MT", output, "-MF", output + ".d"]
    args += ["-c", str(source / "src" / "a.h"), str(source / "src" / "sub dir" / "b c.h")]
    status = subprocess.call([sys.executable, LAUNCHER, str(source), str(build), *args], cwd=build)
    checksum = build / (output + ".sum")
    return status, checksum.read_text() if checksum.exists() else None


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        top = Path(directory)
        compiler = top / "fake-clang"
        compiler.write_text(FAKE_COMPILER)
        compiler.chmod(0o755)
        first = compile_header(compiler, *checkout(top / "one"))
        assert first[0] == 0 and first[1], first

        def other_content():
            return compile_header(compiler, *checkout(top / "three", {**HEADERS, "sub dir/b c.h": "long b;\n"}))

        def stale_then_failed():
            source, build = checkout(top / "five")
            compile_header(compiler, source, build)
            return compile_header(compiler, source, build, extra=["--fail"])

        # (what it pins, the run, expected exit status, whether its checksum equals the first checkout's; None: no
        # checksum file is left)
        cases = [
            ("a second checkout of the same files elsewhere gets the same checksum",
             lambda: compile_header(compiler, *checkout(top / "another" / "place" / "two")), 0, True),
            ("a changed input (its name has a space: an escaped one in the dependency file) changes the checksum",
             other_content, 0, False),
            ("a changed argument changes the checksum",
             lambda: compile_header(compiler, *checkout(top / "four"), extra=["-DSOMETHING=1"]), 0, False),
            ("a failed compile passes its status on and leaves no checksum, not even an old one",
             stale_then_failed, 3, None),
            ("a compile that writes no dependency file leaves no checksum (ccache then hashes the header itself)",
             lambda: compile_header(compiler, *checkout(top / "six"), depfile=False), 0, None),
            ("a compile of anything but a precompiled header is only run",
             lambda: compile_header(compiler, *checkout(top / "seven"), output="main.cpp.o"), 0, None),
        ]
        for what, run, status, same in cases:
            got_status, checksum = run()
            got_same = None if checksum is None else checksum == first[1]
            if (got_status, got_same) != (status, same):
                failures += 1
                print(f"FAIL: {what}: exit {got_status}, same checksum {got_same}; expected {status}, {same}")
    print(f"{len(cases) - failures} of {len(cases)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
