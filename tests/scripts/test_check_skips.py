#!/usr/bin/python3
"""scripts/check-skips.py on fabricated CTest JUnit files: an unlisted skip fails the run, a listed one is printed."""
import subprocess
import sys
import tempfile
from pathlib import Path

CHECKER = sys.argv[1]


def testcase(name, status="run", skip_message=None, output=""):
    skipped = f'<skipped message="{skip_message}"/>' if skip_message else ""
    return (f'<testcase name="{name}" classname="{name}" time="0.01" status="{status}">{skipped}'
            f"<system-out>{output}</system-out></testcase>")


GTEST_SKIP_OUTPUT = ("[ RUN      ] Locale.German\n/src/x.cpp:3: Skipped\nno de_DE.UTF-8 locale here\n"
                     "[  SKIPPED ] Locale.German (0 ms)\n")
LIST = ("# comment\nLocale.German   no de_DE.UTF-8 locale  # trailing comment\n"
        "Alloc.OversizedRealloc  AddressSanitizer build\n")
# A whole test program whose one skip is a listed condition of the build, not a missing component.
SANITIZER_PROGRAM_OUTPUT = ("[ RUN      ] Alloc.Grows\n[       OK ] Alloc.Grows (0 ms)\n"
                            "[ RUN      ] Alloc.OversizedRealloc\n/src/a.cpp:7: Skipped\n"
                            "AddressSanitizer ends the process on an oversized request\n"
                            "[  SKIPPED ] Alloc.OversizedRealloc (0 ms)\n")

# (what it pins, test cases, list text, expected exit code, text expected in the output)
CASES = [
    ("a skip that the list does not name fails the run and is named",
     [testcase("Plain.Passes"), testcase("Server.Starts", "notrun", "SKIP_REGULAR_EXPRESSION_MATCHED")],
     LIST, 1, "UNLISTED SKIP Server.Starts"),
    ("a listed skip passes and is printed with its condition and the test's own reason",
     [testcase("Locale.German", "notrun", "SKIP_REGULAR_EXPRESSION_MATCHED", GTEST_SKIP_OUTPUT)],
     LIST, 0, "allowed skip Locale.German (no de_DE.UTF-8 locale): no de_DE.UTF-8 locale here"),
    ("a disabled test is a skip too",
     [testcase("Plain.DISABLED_Later", "disabled", "Disabled")], LIST, 1, "UNLISTED SKIP Plain.DISABLED_Later"),
    ("an entry without a condition is refused",
     [testcase("Plain.Passes")], "Locale.German\n", 1, "has no condition"),
    ("a run without skips passes",
     [testcase("Plain.Passes"), testcase("Locale.German")], LIST, 0, "no test of"),
    ("a missing JUnit file fails the run", None, LIST, 1, "No such file"),
    ("a whole program that passed with a skipped test inside fails the run unless that test is listed",
     [testcase("OvrinThingTests", output="[ RUN      ] Plain.Passes\n[       OK ] Plain.Passes (0 ms)\n"
               "[ RUN      ] Server.Starts\n/src/y.cpp:9: Skipped\nno server here\n"
               "[  SKIPPED ] Server.Starts (1 ms)\n[  SKIPPED ] 1 test, listed below:\n"
               "[  SKIPPED ] Server.Starts\n")],
     LIST, 1, "UNLISTED SKIP Server.Starts: no server here"),
    ("a listed test skipped inside a whole program passes and is printed with its reason",
     [testcase("OvrinThingTests", output=SANITIZER_PROGRAM_OUTPUT)],
     LIST, 0, "allowed skip Alloc.OversizedRealloc (AddressSanitizer build): AddressSanitizer ends the process on an"
     " oversized request"),
]


def run(cases, list_text, directory):
    junit = Path(directory) / "junit.xml"
    skips = Path(directory) / "skips.txt"
    junit.unlink(missing_ok=True)
    if cases is not None:
        junit.write_text('<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="x" tests="%d">%s</testsuite>\n'
                         % (len(cases), "".join(cases)))
    skips.write_text(list_text)
    result = subprocess.run([sys.executable, CHECKER, str(junit), str(skips)], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    failures = 0
    with tempfile.TemporaryDirectory(prefix="ovrin-check-skips-") as directory:
        for what, cases, list_text, expected_code, expected_text in CASES:
            code, output = run(cases, list_text, directory)
            if code != expected_code or expected_text not in output:
                failures += 1
                print(f"FAILED: {what}: exit code {code} (expected {expected_code}), output:\n{output}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
