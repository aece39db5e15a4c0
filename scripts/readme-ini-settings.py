#!/usr/bin/env python3
"""Checks that README.md's table of the driver's ini file settings names exactly the settings the code reads.

The driver reads its ini file through the settings reader, by name: `ReadSetting("Name")`, `ReadSetting(CONSTANT)`
with `CONSTANT = "Name"` in the same file, or a forwarder that takes the name (`ReadSwitch("Name")`). The table
stands between the README's two marker comments, one setting a row, its name in back quotes in the first column;
the meanings are written by hand.

    readme-ini-settings.py --check        exit 1, naming each difference, when the table and the code differ
    readme-ini-settings.py --self-test    the scanner against planted sources
"""
import os
import re
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN = ("<!-- The settings of the driver's ini file, as the code reads them; scripts/readme-ini-settings.py --check "
         "keeps the names equal. -->")
END = "<!-- End of the ini file settings. -->"
# Functions that take a setting's name and read it: a call with a literal name counts as a read of that setting.
FORWARDERS = ("ReadSetting", "ReadSwitch")
# Where a forwarder passes on a name it was given (the reader's own definitions and the forwarders' bodies).
PASSING_ON = {"src/Support/PlatformAbstraction/OvrinSettingReader_Common.cpp": ("in_name",),
              "src/ODBC/Driver/Driver.cpp": ("in_name",)}
CALL = re.compile(r"\b(OvrinSettingReader::)?(%s)\(\s*([^,()]*?)\s*\)" % "|".join(FORWARDERS))
CONSTANT = re.compile(r"\b([A-Z][A-Z0-9_]*)\s*=\s*\"([^\"]+)\"")
STRING = re.compile(r"^\"([^\"\\]+)\"$")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def names_in(relative, text, problems):
    """The setting names one source file reads; an argument that names no setting is a problem, except where a
    forwarder passes its own argument on."""
    text = strip_comments(text)
    constants = dict(CONSTANT.findall(text))
    found = set()
    for qualifier, function, argument in CALL.findall(text):
        literal = STRING.match(argument)
        if literal:
            found.add(literal.group(1))
        elif argument in constants:
            found.add(constants[argument])
        elif argument in PASSING_ON.get(relative, ()):
            continue
        elif function == "ReadSetting" and not qualifier and not relative.startswith(
                "src/Support/PlatformAbstraction/OvrinSettingReader"):
            continue  # another class's ReadSetting (the connection keys' reader takes a map and more)
        elif argument.startswith("const std::string&") or argument.startswith("const char*"):
            continue  # a declaration
        else:
            problems.append("%s: %s(%s) reads a setting this check cannot name: pass a literal or a constant, or add "
                            "the forwarder to PASSING_ON" % (relative, function, argument))
    return found


def code_names(root):
    problems = []
    found = set()
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    found |= names_in(os.path.relpath(path, root), f.read(), problems)
    return found, problems


def readme_names(text):
    begin = text.find(BEGIN)
    end = text.find(END)
    if begin < 0 or end < begin:
        raise SystemExit("README.md has no table of ini file settings between the marker comments:\n%s\n%s"
                         % (BEGIN, END))
    names = []
    for line in text[begin:end].splitlines():
        row = re.match(r"^\| `([^`]+)` \|", line)
        if row:
            names.append(row.group(1))
    return names


def check(root):
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        listed = readme_names(f.read())
    read, problems = code_names(root)
    for name in sorted({n for n in listed if listed.count(n) > 1}):
        problems.append("README.md lists %s twice" % name)
    for name in sorted(read - set(listed)):
        problems.append("the code reads %s, which README.md's table of ini file settings does not list" % name)
    for name in sorted(set(listed) - read):
        problems.append("README.md's table of ini file settings lists %s, which the code does not read" % name)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("README.md's table of ini file settings names the %d settings the code reads" % len(read))
    return 0


def self_test():
    """Planted sources: each way of naming a setting is found, and a name the check cannot tell fails it."""
    cases = [  # (file, text, names found, problems expected)
        ("src/A.cpp", 'x = OvrinSettingReader::ReadSetting("Alpha");', {"Alpha"}, 0),
        ("src/B.cpp", 'const char* const B_SETTING = "Beta";\nReadSetting(B_SETTING);', {"Beta"}, 0),
        ("src/C.cpp", 'ReadSwitch("Gamma"); // ReadSwitch("Commented")', {"Gamma"}, 0),
        ("src/D.cpp", "OvrinSettingReader::ReadSetting(name);", set(), 1),
        ("src/ODBC/Driver/Driver.cpp", "OvrinSettingReader::ReadSetting(in_name);", set(), 0),
        ("src/E.cpp", "DSConnectionUtils::ReadSetting(ovrin_wstring(in_key), in_settings, value);", set(), 0),
    ]
    failed = 0
    for relative, text, names, problems in cases:
        seen = []
        found = names_in(relative, text, seen)
        if found != names or len(seen) != problems:
            print("self-test: %s %r gave %s and %d problem(s), not %s and %d" % (relative, text, found, len(seen),
                                                                             names, problems))
            failed += 1
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "src"))
        with open(os.path.join(root, "src", "A.cpp"), "w", encoding="utf-8") as f:
            f.write('ReadSwitch("Alpha"); ReadSwitch("Beta");')
        for listed, expected in ((["Alpha", "Beta"], 0), (["Alpha"], 1), (["Alpha", "Beta", "Delta"], 1)):
            rows = "".join("| `%s` | meaning |\n" % name for name in listed)
            with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
                f.write("%s\n| Setting | What it does |\n|---|---|\n%s%s\n" % (BEGIN, rows, END))
            if check(root) != expected:
                print("self-test: a table of %s against the code's Alpha and Beta did not give %d" % (listed, expected))
                failed += 1
    print("self-test: %s" % ("%d case(s) failed" % failed if failed else "passed"))
    return 1 if failed else 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    if "--check" in argv:
        return check(ROOT)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
