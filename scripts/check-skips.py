#!/usr/bin/python3
"""Fails a test run in which a test reported itself skipped (or did not run) without an entry in tests/skips.txt.

    scripts/check-skips.py JUNIT.xml [SKIPS.txt]

JUNIT.xml is what `ctest --output-junit` wrote; a test that CTest counted as skipped (GTEST_SKIP, a skip return
code) or disabled carries a <skipped> element there. A whole test program run as one CTest test (the sanitizer
stage) passes with skipped GoogleTest tests inside: each "[  SKIPPED ] Suite.Test (N ms)" line of its output counts
as a skip of that test. Each line of the list names one test and, after blanks, the
condition that allows it to skip; "#" starts a comment. Prints the skips it allowed, and exits 1 on any other.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

DEFAULT_LIST = Path(__file__).resolve().parents[1] / "tests" / "skips.txt"


def read_list(path):
    """The allowed skips: test name -> condition. A line without a condition is an error."""
    allowed = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split(None, 1)
        if len(parts) < 2:
            raise ValueError(f"{path}:{number}: {parts[0]} has no condition that allows its skip")
        allowed[parts[0]] = parts[1]
    return allowed


def test_reason(testcase):
    """The test's own words for its skip: the lines after GoogleTest's "Skipped" marker, else CTest's message."""
    output = testcase.findtext("system-out") or ""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            reason = []
            for following in lines[i + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                reason.append(following.strip())
            if any(reason):
                return " ".join(part for part in reason if part)
    return testcase.find("skipped").get("message", "")


GTEST_SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+\.\S+) \(\d+ ms\)$")


def skips_inside(testcase):
    """The GoogleTest tests that a passed whole-program test reports skipped: (name, the test's own reason)."""
    lines = (testcase.findtext("system-out") or "").splitlines()
    found = {}
    for end, line in enumerate(lines):
        match = GTEST_SKIPPED.match(line)
        if not match or match.group(1) in found:
            continue
        name = match.group(1)
        start = max((i for i in range(end) if lines[i] == f"[ RUN      ] {name}"), default=end)
        reason, after_marker = [], False
        for text in lines[start + 1:end]:
            if after_marker and text.strip():
                reason.append(text.strip())
            after_marker = after_marker or text.endswith(": Skipped")
        found[name] = " ".join(reason)
    return found.items()


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    junit = Path(argv[1])
    list_path = Path(argv[2]) if len(argv) == 3 else DEFAULT_LIST
    try:
        allowed = read_list(list_path)
        root = ElementTree.parse(junit).getroot()
    except (OSError, ValueError, ElementTree.ParseError) as error:
        print(f"check-skips: {error}", file=sys.stderr)
        return 1
    skipped = [(case.get("name"), test_reason(case)) for case in root.iter("testcase")
               if case.find("skipped") is not None]
    skipped += [inner for case in root.iter("testcase") if case.find("skipped") is None
                for inner in skips_inside(case)]
    unlisted = [(name, reason) for name, reason in skipped if name not in allowed]
    for name, reason in skipped:
        if name in allowed:
            print(f"check-skips: allowed skip {name} ({allowed[name]}): {reason}")
    for name, reason in unlisted:
        print(f"check-skips: UNLISTED SKIP {name}: {reason}", file=sys.stderr)
    if not skipped:
        print(f"check-skips: no test of {junit} skipped")
    if unlisted:
        print(f"check-skips: {len(unlisted)} test(s) of {junit} skipped without an entry in {list_path}; make them"
              " run, or list each with the condition that allows its skip", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
