#!/usr/bin/python3
"""Splits a callgrind profile (one event, Ir) of a program that uses the driver through a driver manager by owner: the
driver's three layers (src/ODBC; src/DSI and src/PostgreSQLODBC; src/libpq), the driver manager and the program. It
counts instructions and allocation calls (malloc, calloc, realloc and every operator new, each counted once: an
operator new's own malloc is not counted again).

A function belongs to an owner by its object and, in the driver, by the source file it was compiled from. Every other
function (the C and C++ runtimes, OpenSSL, ICU, the driver's support and typed-data layers, templates emitted out of
line) has no owner of its own: its instructions and the allocation calls it makes go to its callers in proportion to
what each caller's calls cost (instructions) or to how often each called it (allocation calls), until they reach an
owner. What reaches no owner (thread roots, the start-up before main) is "unattributed".

    callgrind_split.py FILE [--driver NAME] [--manager NAME]   prints the split of one profile
"""
import argparse
import collections
import os
import re

LAYERS = ("ODBC", "engine", "libpq")  # the driver's owners, in print order
LAYER_OF_FOLDER = {"ODBC": "ODBC", "DSI": "engine", "PostgreSQLODBC": "engine", "libpq": "libpq"}
OWNERS = LAYERS + ("manager", "program", "unattributed")
ALLOCATORS = re.compile(r"^(malloc|calloc|realloc|operator new(\[\])?\(.*\))$")
SOURCE_FOLDER = re.compile(r"(?:^|/)src/([A-Za-z0-9_]+)/")


class Profile:
    """One callgrind output file: self cost per function and, per call edge, the count and the inclusive cost. A
    function is (object, name, callgrind's number of it): functions of one name in one object (the static
    initialisers of two unity files, two files' helpers in anonymous namespaces) stay apart, each with its own file,
    whatever order the profile lists them in."""

    def __init__(self, path):
        self.self_cost = collections.Counter()  # function -> instructions
        self.file = {}  # function -> source file of its definition
        self.edges = collections.defaultdict(lambda: [0, 0])  # (caller, callee) -> [calls, inclusive instructions]
        self.total = 0
        names = {"ob": {}, "fl": {}, "fn": {}}
        kind_of = {"ob": "ob", "cob": "ob", "fl": "fl", "fi": "fl", "fe": "fl", "cfi": "fl", "cfl": "fl", "fn": "fn",
                   "cfn": "fn"}

        def name(kind, text):
            match = re.match(r"\((\d+)\)(?: (.*))?$", text)
            if not match:
                return text
            table = names[kind_of[kind]]
            if match.group(2) is not None:
                table[match.group(1)] = match.group(2)
            return table.get(match.group(1), "?")

        def function(kind, text):
            """(name, number): callgrind numbers each function of its profile once."""
            match = re.match(r"\((\d+)\)", text)
            return name(kind, text), match.group(1) if match else None

        ob = fl = fn = None
        cob = cfn = None
        pending_calls = None  # the count of the call whose inclusive cost comes on the next cost line
        with open(path, encoding="utf-8", errors="replace") as f:
            for raw in f:
                line = raw.rstrip("\n")
                if not line:
                    continue
                head = line[0]
                if head.isdigit() or head in "+-*":
                    fields = line.split()
                    cost = int(fields[1]) if len(fields) > 1 else 0
                    if pending_calls is not None:
                        edge = self.edges[(fn, (cob or ob[0],) + cfn)]
                        edge[0] += pending_calls
                        edge[1] += cost
                        pending_calls = None
                        cob = None
                    else:
                        self.self_cost[fn] += cost
                    continue
                if line.startswith(("summary:", "totals:")):
                    self.total = int(line.split()[1])
                    continue
                key, _, value = line.partition("=")
                if key == "ob":
                    ob = (name("ob", value),)
                elif key == "fl":
                    fl = name("fl", value)
                elif key in ("fi", "fe"):
                    name("fl", value)
                elif key == "fn":
                    fn = (ob[0],) + function("fn", value)
                    self.file.setdefault(fn, fl)
                elif key == "cob":
                    cob = name("cob", value)
                elif key in ("cfi", "cfl"):
                    name("fl", value)
                elif key == "cfn":
                    cfn = function("cfn", value)
                elif key == "calls":
                    pending_calls = int(value.split()[0])

    def owner(self, function, driver, manager):
        obj = function[0]
        base = os.path.basename(obj)
        if base.startswith(driver):
            folders = SOURCE_FOLDER.findall(self.file.get(function) or "")
            return LAYER_OF_FOLDER.get(folders[-1]) if folders else None
        if base.startswith(manager):
            return "manager"
        if self.program and obj == self.program:
            return "program"
        return None

    def split(self, driver="libnorviazelvaneodbc", manager="libodbc.so", program=None):
        """{owner: [instructions, allocation calls]} over OWNERS."""
        self.program = program
        owners = {}
        functions = set(self.self_cost) | {f for edge in self.edges for f in edge}
        for function in functions:
            owners[function] = self.owner(function, driver, manager)
        callers = collections.defaultdict(list)  # callee -> [(caller, calls, inclusive)]
        for (caller, callee), (calls, inclusive) in self.edges.items():
            if caller != callee:
                callers[callee].append((caller, calls, inclusive))
        allocations = collections.Counter()  # function -> allocation calls it makes itself
        for (caller, callee), (calls, _) in self.edges.items():
            if ALLOCATORS.match(callee[1]) and not ALLOCATORS.match(caller[1]):
                allocations[caller] += calls
        result = {owner: [0.0, 0.0] for owner in OWNERS}
        # Instructions go up in proportion to the callers' inclusive costs, allocation calls to their call counts.
        for index, load in enumerate((self.self_cost, allocations)):
            pending = collections.defaultdict(float)
            for function, amount in load.items():
                if amount:
                    pending[function] += amount
            rounds = 0
            while pending and rounds < 200:
                rounds += 1
                moved = collections.defaultdict(float)
                for function, amount in pending.items():
                    owner = owners.get(function)
                    if owner:
                        result[owner][index] += amount
                        continue
                    incoming = [(caller, inclusive if index == 0 else calls)
                                for caller, calls, inclusive in callers.get(function, ()) if calls]
                    whole = sum(share for _, share in incoming)
                    if not whole:
                        result["unattributed"][index] += amount
                        continue
                    for caller, share in incoming:
                        moved[caller] += amount * share / whole
                pending = {function: amount for function, amount in moved.items() if amount > 1e-6}
            for amount in pending.values():
                result["unattributed"][index] += amount
        return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--driver", default="libnorviazelvaneodbc")
    parser.add_argument("--manager", default="libodbc.so")
    parser.add_argument("--program")
    args = parser.parse_args()
    profile = Profile(args.file)
    split = profile.split(args.driver, args.manager, args.program)
    print("total %d" % profile.total)
    for owner in OWNERS:
        print("  %-13s %14.0f instructions %10.0f allocation calls" % (owner, *split[owner]))


if __name__ == "__main__":
    main()
