#!/usr/bin/env python3
"""Derives the management model's 254 name-hash constants from names.txt, independently of the C++ tables.

Each line printed is "<mapper> <identifier> <value> <wire text> <hash>": the mapper namespace, the constant's name
without "_HASH", the error code or enumeration value, the text as the service spells it, and its name hash (h * 31 + b
over the bytes taken as signed 8-bit values, modulo 2^32, read as signed). Without arguments it prints the table; with
--check FILE it compares the table with FILE and fails on any difference. The unit tests compare FILE
(name_hashes.txt) with the compiled constants.
"""
import sys
from pathlib import Path

# Error value names that do not follow the rule.
ERROR_NAME_EXCEPTIONS = {
    "IncompatibleOrderableOptions": "INCOMPATIBLE_ORDERABLE_OPTIONS",
    "InvalidSubnet": "INVALID_SUBNET",
    "SubnetAlreadyInUse": "SUBNET_ALREADY_IN_USE",
    "UnauthorizedOperation": "UNAUTHORIZED_OPERATION",
    "QuotaExceeded.ClusterSecurityGroup": "CLUSTER_SECURITY_GROUP_QUOTA_EXCEEDED_FAULT",
    "ReservedNodeExchangeNotFond": "RESERVED_NODE_EXCHANGE_NOT_FOUND_FAULT",
}
KEYWORDS = {"auto", "static"}


def name_hash(text):
    h = 0
    for b in text.encode("utf-8"):
        h = (h * 31 + (b - 256 if b >= 128 else b)) % (1 << 32)
    return h - (1 << 32) if h >= (1 << 31) else h


MANAGEMENT_ERRORS = ("ZelvaneErrorMapper", "Fault", "_FAULT")


def error_value_name(wire, rules):
    _, ending, suffix = rules
    if suffix == "_FAULT" and wire in ERROR_NAME_EXCEPTIONS:
        return ERROR_NAME_EXCEPTIONS[wire]
    base = wire[: -len(ending)] if wire.endswith(ending) else wire
    spelled = "".join("_" + c if c.isupper() and i > 0 else c for i, c in enumerate(base))
    return spelled.upper() + suffix


def enum_identifier(text):
    identifier = text.replace("-", "_")
    return identifier + "_" if identifier in KEYWORDS else identifier


def table(names_file):
    lines = []
    values = {}
    rules = MANAGEMENT_ERRORS
    for line in Path(names_file).read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        kind, group, text = line.split(" ")
        if kind == "errors":
            rules = (group, text, "")
        elif kind == "error":
            lines.append(f"{rules[0]} {error_value_name(text, rules)} {group} {text} {name_hash(text)}")
        else:
            values[group] = values.get(group, 0) + 1
            lines.append(f"{group}Mapper {enum_identifier(text)} {values[group]} {text} {name_hash(text)}")
    return "\n".join(lines) + "\n"


def main():
    arguments = sys.argv[1:]
    names = Path(__file__).resolve().parent / "names.txt"
    if arguments and arguments[0] != "--check":
        names = Path(arguments.pop(0))
    text = table(names)
    if len(arguments) == 2 and arguments[0] == "--check":
        if Path(arguments[1]).read_text() != text:
            sys.exit(f"{arguments[1]} differs from what {Path(__file__).name} derives from {names.name}")
        return
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
