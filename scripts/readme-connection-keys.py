#!/usr/bin/env python3
"""Writes README.md's table of connection keys from the key tables the driver reads them with:
src/PostgreSQLODBC/Core/VUDConnectionKeys.def (the driver's keys) and src/DriverSupport/DSConnectionKeys.def (the keys
the driver-support library reads for every connection). The table stands between the README's two marker comments.

    readme-connection-keys.py            rewrite the table in README.md
    readme-connection-keys.py --check    exit 1, with a diff, when README.md's table is not what the tables give
"""
import difflib
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
README = os.path.join(ROOT, "README.md")
# Each table with its two macros: a key (ID, NAME, TYPE, DEFAULT, MEANING) and an alias (ID, NAME, KEY).
TABLES = (("src/PostgreSQLODBC/Core/VUDConnectionKeys.def", "VUD_CONNECTION_KEY", "VUD_CONNECTION_ALIAS"),
          ("src/DriverSupport/DSConnectionKeys.def", "DS_CONNECTION_KEY", "DS_CONNECTION_ALIAS"))
TYPES = ("BOOL", "INT32", "TEXT", "REQUIRED")
BEGIN = ("<!-- Generated from src/PostgreSQLODBC/Core/VUDConnectionKeys.def and src/DriverSupport/DSConnectionKeys.def;"
         " edit those and run scripts/readme-connection-keys.py. -->")
END = "<!-- End of the generated table. -->"
TOKEN = re.compile(r'\s+|//[^\n]*|"(?:[^"\\\n]|\\.)*"|[A-Za-z0-9_.+-]+|[(),]')


class Key:
    def __init__(self, name, kind, default, meaning):
        self.name = name
        self.kind = kind
        self.default = default
        self.meaning = meaning
        self.aliases = []


def tokens(text, path):
    """The tokens of the table's rows: preprocessor lines, comments and blanks dropped."""
    text = "\n".join("" if line.lstrip().startswith("#") else line for line in text.split("\n"))
    position = 0
    result = []
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise SystemExit("%s: cannot read %r" % (path, text[position:position + 20]))
        token = match.group(0)
        if not token.isspace() and not token.startswith("//"):
            result.append(token)
        position = match.end()
    return result


def literal(parts, path):
    """Adjacent string literals as one text; anything else as written."""
    if all(part.startswith('"') for part in parts):
        return "".join(re.sub(r"\\(.)", r"\1", part[1:-1]) for part in parts)
    if len(parts) != 1:
        raise SystemExit("%s: an argument of more than one token: %s" % (path, parts))
    return parts[0]


def rows(path, key_macro, alias_macro):
    """(macro, arguments) for each row of the table, in order."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        found = tokens(f.read(), path)
    result = []
    i = 0
    while i < len(found):
        macro = found[i]
        if macro not in (key_macro, alias_macro) or found[i + 1] != "(":
            raise SystemExit("%s: a row must be %s(...) or %s(...), not %s" % (path, key_macro, alias_macro, macro))
        arguments, current, i = [], [], i + 2
        while found[i] != ")":
            if found[i] == ",":
                arguments.append(literal(current, path))
                current = []
            else:
                current.append(found[i])
            i += 1
        arguments.append(literal(current, path))
        i += 1
        if len(arguments) != (5 if macro == key_macro else 3):
            raise SystemExit("%s: %s(%s) has %d arguments" % (path, macro, arguments[0], len(arguments)))
        result.append((macro == key_macro, arguments))
    return result


def read_keys():
    """The keys of every table in order, each with its aliases; checks names, types and aliases."""
    keys = []
    names = set()
    for path, key_macro, alias_macro in TABLES:
        by_id = {}
        for is_key, arguments in rows(path, key_macro, alias_macro):
            identifier, name = arguments[0], arguments[1]
            if identifier in by_id or any(identifier == alias for key in by_id.values() for alias in key.aliases):
                raise SystemExit("%s: the ID %s twice" % (path, identifier))
            # Keys match without regard to case: two spellings of one name would be one key.
            if name.lower() in names:
                raise SystemExit("%s: the key %s twice" % (path, name))
            names.add(name.lower())
            if is_key:
                kind, default, meaning = arguments[2:]
                if kind not in TYPES:
                    raise SystemExit("%s: %s has the type %s, not one of %s" % (path, name, kind, ", ".join(TYPES)))
                by_id[identifier] = Key(name, kind, default, meaning)
                keys.append(by_id[identifier])
            elif arguments[2] in by_id:
                by_id[arguments[2]].aliases.append(name)
            else:
                raise SystemExit("%s: the alias %s names no key %s above it" % (path, name, arguments[2]))
    return keys


def default_text(key):
    if key.kind == "REQUIRED":
        return "required"
    if key.kind == "BOOL":
        return "`%s`" % {"true": "1", "false": "0"}[key.default]
    return "`%s`" % key.default if key.default else ""


def table(keys):
    lines = [BEGIN, "| Key | Aliases | Default | Meaning |", "|---|---|---|---|"]
    for key in keys:
        aliases = ", ".join("`%s`" % alias for alias in key.aliases)
        lines.append("| `%s` | %s | %s | %s |" % (key.name, aliases, default_text(key), key.meaning.replace("|", "\\|")))
    lines.append(END)
    return "\n".join(lines) + "\n"


def main(argv):
    with open(README, encoding="utf-8") as f:
        text = f.read()
    begin = text.find(BEGIN)
    end = text.find(END)
    if begin < 0 or end < begin:
        raise SystemExit("README.md has no generated table between the marker comments:\n%s\n%s" % (BEGIN, END))
    end = text.index("\n", end) + 1
    wanted = text[:begin] + table(read_keys()) + text[end:]
    if "--check" in argv:
        if wanted != text:
            sys.stdout.writelines(difflib.unified_diff(text.splitlines(True), wanted.splitlines(True), "README.md",
                                                       "README.md as the key tables give it"))
            print("README.md's table of connection keys is out of date: run scripts/readme-connection-keys.py")
            return 1
        print("README.md's table of connection keys is up to date")
        return 0
    if wanted != text:
        with open(README, "w", encoding="utf-8") as f:
            f.write(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
