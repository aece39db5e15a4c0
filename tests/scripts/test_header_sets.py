#!/usr/bin/python3
"""cmake/header-sets.py and the header check built with its sets: which standard headers count for a header, and that a
header missing a standard include still fails the check while one that has it passes.
Usage: test_header_sets.py <source root> <c++ compiler>"""
import importlib.util
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(sys.argv[1]).resolve()
COMPILER = sys.argv[2]
SPEC = importlib.util.spec_from_file_location("header_sets", ROOT / "cmake" / "header-sets.py")
HEADER_SETS = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(HEADER_SETS)

# Files of a planted tree beside each case's header "h.h": checked headers (.h) prove their own code in their own
# compiles; the .def file is read as part of the text that includes it.
TREE = {
    "vector_only.h": "#pragma once\n#include <vector>\ninline std::vector<int> Numbers() { return {1}; }\n",
    "plain_macro.h": "#pragma once\n#define PLANTED_ANSWER 42\n",
    "std_macro.h": "#pragma once\n#define _GLIBCXX_ASSERTIONS 1\n",
    "code.def": "PLANTED_ROW(1)\n",
}

# (what it pins, text of h.h, the standard headers that count for it)
CASES = [
    ("includes at the top count, in order", "#pragma once\n#include <string>\n#include <map>\n", ["string", "map"]),
    ("an include guard is no condition",
     "#ifndef H_H\n#define H_H\n#include <string>\nstruct A {};\n#endif\n", ["string"]),
    ("an include under a condition does not count", "#pragma once\n#ifdef X\n#include <string>\n#endif\n", []),
    ("nothing after the header's own first code", "#pragma once\nstruct A;\n#include <string>\n", []),
    ("a project header's own code does not end the scan",
     '#pragma once\n#include "vector_only.h"\n#include <string>\n', ["vector", "string"]),
    ("a file no check compiles is read as the header's text",
     '#pragma once\n#define PLANTED_ROW(n)\n#include "code.def"\n#include <string>\n', []),
    ("a macro no standard header mentions changes none",
     '#pragma once\n#include "plain_macro.h"\n#include <string>\n', ["string"]),
    ("a macro a standard header mentions stops the scan",
     '#pragma once\n#include "std_macro.h"\n#include <string>\n', []),
    ("#undef of such a macro too", "#pragma once\n#undef min\n#include <string>\n", []),
    ("a pragma other than once stops the scan", "#pragma once\n#pragma pack(push, 1)\n#include <string>\n", []),
    ("a header of neither the tree nor the compiler stops the scan",
     "#pragma once\n#include <planted/unknown.h>\n#include <string>\n", []),
    ("a C library header neither counts nor stops", "#pragma once\n#include <unistd.h>\n#include <string>\n",
     ["string"]),
    ("a conditional project header with a standard macro stops the scan",
     '#pragma once\n#ifdef X\n#include "std_macro.h"\n#endif\n#include <string>\n', []),
    ("an include written with a macro stops the scan", "#pragma once\n#include HEADER\n#include <string>\n", []),
]


def check_rules(compiler):
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        top = Path(directory)
        for name, text in TREE.items():
            (top / name).write_text(text)
        for what, text, expected in CASES:
            (top / "h.h").write_text(text)
            checked = [str(top / name) for name in TREE if name.endswith(".h")] + [str(top / "h.h")]
            tree = HEADER_SETS.Tree([str(top)], checked, compiler)
            why = []
            found = tree.sound(str(top / "h.h"), why)
            if found != expected:
                failures += 1
                print(f"FAIL {what}: {found} instead of {expected} ({why})\n{text}")
    return failures


GOOD = "#pragma once\n#include <string>\n#include <vector>\ninline std::vector<std::string> Names{N}() {{ return {{}}; }}\n"
BAD = {
    # std::string used without <string>: alone, and beside a project header that includes <vector> only.
    "bad_alone.h": "#pragma once\ninline std::string Name() { return {}; }\n",
    "bad_beside_vector.h": '#pragma once\n#include "vector_only.h"\ninline std::string Label() { return {}; }\n',
}


def check_build():
    """A planted tree whose many headers share <string> and <vector>: their set is planned and used, and the two that
    use std::string without including <string> fail the check."""
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        top = Path(directory)
        (top / "src").mkdir()
        for index in range(8):
            (top / "src" / f"good{index}.h").write_text(GOOD.format(N=index))
        (top / "src" / "vector_only.h").write_text(TREE["vector_only.h"])
        for name, text in BAD.items():
            (top / "src" / name).write_text(text)
        (top / "src" / "owner.cpp").write_text("int PlantedOwner() { return 0; }\n")
        (top / "CMakeLists.txt").write_text(f"""cmake_minimum_required(VERSION 3.25)
project(planted CXX)
set(CMAKE_CXX_STANDARD 20)
include("{ROOT}/cmake/OvrinBuild.cmake")
add_library(planted STATIC src/owner.cpp)
ovrin_add_header_check(planted DIR "${{CMAKE_SOURCE_DIR}}/src" ROOT "${{CMAKE_SOURCE_DIR}}/src")
""")
        env = dict(os.environ, CCACHE_DISABLE="1", LC_ALL="C")
        build = top / "build"
        subprocess.run(["cmake", "-G", "Ninja", "-S", str(top), "-B", str(build), f"-DCMAKE_CXX_COMPILER={COMPILER}"],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        sets, uses = HEADER_SETS.read_plan(build / "header-sets" / "plan.txt")
        given = {Path(path).name: sets.get(name, frozenset()) for _, name, path in uses}
        if not all({"string", "vector"} <= given[f"good{index}.h"] for index in range(8)):
            failures += 1
            print(f"FAIL the headers with <string> and <vector> share no set with both: {given}")
        if "string" in given["bad_alone.h"] | given["bad_beside_vector.h"]:
            failures += 1
            print(f"FAIL a header without <string> was given it: {given}")
        verify = subprocess.run([sys.executable, str(ROOT / "cmake" / "header-sets.py"), "verify",
                                 str(build / "header-sets" / "input.txt"), str(build / "header-sets" / "plan.txt")],
                                capture_output=True, text=True)
        if verify.returncode != 0:
            failures += 1
            print(f"FAIL the plan gives a header a set outside what it includes:\n{verify.stdout}")
        result = subprocess.run(["cmake", "--build", str(build), "--target", "ovrin_header_check", "--", "-k", "0"],
                                capture_output=True, text=True, env=env)
        failed_lines = "".join(line for line in result.stdout.splitlines() if line.startswith("FAILED: "))
        failed = {name for name in [*BAD, *(f"good{index}.h" for index in range(8))]
                  if f"/{name.replace('.', '_')}.cpp.o" in failed_lines}
        if result.returncode == 0 or failed != set(BAD):
            failures += 1
            print(f"FAIL the check failed for {sorted(failed)}, not for {sorted(BAD)}:\n{result.stdout[-4000:]}")
        if "'string' in namespace 'std' does not name a type" not in result.stdout:
            failures += 1
            print(f"FAIL the missing <string> is not what failed:\n{result.stdout[-4000:]}")
        # A header that loses its <string> after the plan was made: the build's own check of the plan fails until
        # cmake runs again, and then the header's compile does.
        (top / "src" / "good0.h").write_text(GOOD.format(N=0).replace("#include <string>\n", ""))
        result = subprocess.run(["cmake", "--build", str(build), "--target", "ovrin_header_check", "--", "-k", "0"],
                                capture_output=True, text=True, env=env)
        if result.returncode == 0 or "run cmake again" not in result.stdout:
            failures += 1
            print(f"FAIL a stale plan was used:\n{result.stdout[-4000:]}")
        subprocess.run(["cmake", str(build)], check=True, env=env, stdout=subprocess.DEVNULL)
        result = subprocess.run(["cmake", "--build", str(build), "--target", "ovrin_header_check", "--", "-k", "0"],
                                capture_output=True, text=True, env=env)
        if result.returncode == 0 or "good0.h:3:25: error: 'string' is not a member of 'std'" not in result.stdout:
            failures += 1
            print(f"FAIL a header that lost its <string> passed:\n{result.stdout[-4000:]}")
    return failures


def main():
    failures = check_rules(HEADER_SETS.Compiler([COMPILER, "-std=c++20", "-O0"]))
    failures += check_build()
    print("header sets:", "FAILED" if failures else "ok", f"({len(CASES)} scan cases and a planted check)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
