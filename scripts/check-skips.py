#!/usr/bin/python3
"""Fails a test run in which a test reported itself skipped (or did not run) without an entry in tests/skips.txt.

    scripts/check-skips.py JUNIT.xml [SKIPS.txt]

JUNIT.xml is what `ctest --output-junit` wrote; a test that CTest counted as skipped (GTEST_SKIP, a skip return
code) or disabled carries a <skipped> element there. Each line of the list names one test and, after blanks, the
condition that allows it to skip; "#" starts a comment. Prints the skips it allowed, and exits 1 on any other.
"""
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
    skipped = [case for case in root.iter("testcase") if case.find("skipped") is not None]
    listed = [case for case in skipped if case.get("name") in allowed]
    unlisted = [case for case in skipped if case.get("name") not in allowed]
    for case in listed:
        name = case.get("name")
        print(f"check-skips: allowed skip {name} ({allowed[name]}): {test_reason(case)}")
    for case in unlisted:
        print(f"check-skips: UNLISTED SKIP {case.get('name')}: {test_reason(case)}", file=sys.stderr)
    if not skipped:
        print(f"check-skips: no test of {junit} skipped")
    if unlisted:
        print(f"check-skips: {len(unlisted)} test(s) of {junit} skipped without an entry in {list_path}; make them"
              " run, or list each with the condition that allows its skip", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
