#!/usr/bin/env python3
# Plans the precompiled standard-header sets of the header check (ovrin_add_header_check in cmake/OvrinBuild.cmake).
#
# Each header of the check compiles alone; most of its time goes to the C++ standard headers it pulls in. A header may
# be compiled with a precompiled set of standard headers only when the set adds nothing it would not see alone: every
# header of the set is included by the header itself, or by the project headers it includes, before anything that
# could change what a standard header means or that could use one. This script finds, for each header, the standard
# headers it includes that way (its "sound" headers), chooses a few sets from them by the compile time they save, and
# gives each header the set that saves it most among those within its sound headers (or none). Same tree, same plan.
#
# Walking a header's inclusion in the order a compile sees it, a standard header counts only when it comes
#   - from an unconditional #include (one inside #if/#ifdef, other than the include guard, does not count);
#   - before the first "barrier": a #define or #undef (other than the include guard's) of a macro that the compiler's
#     own headers mention (a macro they never mention cannot change them: the tree's X-macro tables are no barrier),
#     a #pragma other than once, an include written with a macro or that could resolve to more than one file of the
#     tree, an include of a header of neither the tree nor the implementation (GoogleTest, ICU...) unless everything
#     it reads beyond the implementation's headers is harmless in the same way and tests no macro a standard header
#     defines (the ODBC headers), and a conditional include of anything that is not harmless so;
#   - and, in the header's own text (and in files of the tree that no check compiles, which are read as part of the
#     text that includes them), before its first line of code: its own code must not see a standard header early.
#     Headers of the check that it includes prove their own code in their own compiles.
# Sets hold standard headers only.
#
# Usage: header-sets.py plan <input> <plan> [cache]   (configure time; cache: the compiler's header lists, kept)
#        header-sets.py verify <input> <plan> [stamp] (fails when the plan gives a header a set outside its sound
#                                                      headers; with a stamp, writes it and <stamp>.d)
#        header-sets.py explain <input> <header>...   (what counts for each header, and where the scan stopped)
#   <input>: lines "compiler <argument>" (the compile command, one argument a line), "root <folder>" (the include
#   folders of the tree, searched in order after the including file's own folder) and "header <owner> <path>" (each
#   header of the check); <plan>: lines "set <name> <header>..." and "use <owner> <set name or -> <path>".
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# The C++ standard library's headers: the only ones a set holds.
STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat charconv chrono cinttypes
ciso646 climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdalign
cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque exception execution
expected filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span spanstream sstream stack
stacktrace stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())

# Headers of the C library and of the compiler that are included in any order with the standard ones: they count as
# neither a standard header of a set nor a barrier.
IMPLEMENTATION = set("""
assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h signal.h
stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h tgmath.h threads.h time.h
uchar.h wchar.h wctype.h
alloca.h byteswap.h cpio.h cxxabi.h dirent.h dlfcn.h elf.h endian.h execinfo.h fcntl.h fnmatch.h ftw.h glob.h grp.h
iconv.h ifaddrs.h langinfo.h libgen.h link.h malloc.h netdb.h nl_types.h poll.h pthread.h pwd.h sched.h search.h
semaphore.h spawn.h strings.h syslog.h termios.h ucontext.h unistd.h utime.h utmp.h wordexp.h
""".split())
IMPLEMENTATION_PREFIXES = ("sys/", "netinet/", "arpa/", "net/")

DIRECTIVE = re.compile(r"^\s*#\s*(\w+)\s*(.*)$")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
DEFINED = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)", re.M)
INCLUDE = re.compile(r'^([<"])([^>"]+)[>"]')


# What a line scan must step over whole: comments, raw string literals, string and character literals.
LEXEME = re.compile(r"""//[^\n]*(?:\\\n[^\n]*)*|/\*.*?\*/|(?:u8|[uUL])?R"([^(\s]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.S)


def logical_lines(text):
    """The non-blank lines of the text without comments, continued lines joined; a literal that spans lines (a raw
    string) stays on the line where it starts."""
    text = text.replace("\\\n", "")

    def blank(match):
        lexeme = match.group(0)
        if lexeme.startswith("//"):
            return ""
        if lexeme.startswith("/*"):
            return " " + "\n" * lexeme.count("\n")
        if match.group(1) is None:
            return lexeme
        return '""' + "\n" * lexeme.count("\n")

    return [line for line in LEXEME.sub(blank, text).split("\n") if line.strip()]


class Parsed:
    """One file as a list of events: ("include", kind, name, conditional), ("macro", name, line), ("barrier", line),
    ("code",)."""

    def __init__(self, path):
        self.events = []
        self.guarded = False
        lines = logical_lines(Path(path).read_text(errors="replace"))
        directives = [DIRECTIVE.match(line) for line in lines]
        guard = self._guard(lines, directives)
        depth = 0
        for index, (line, match) in enumerate(zip(lines, directives)):
            if guard and index in guard:
                continue
            if not match:
                self.events.append(("code",))
                continue
            word, rest = match.group(1), match.group(2).strip()
            if word in ("if", "ifdef", "ifndef"):
                depth += 1
            elif word == "endif":
                depth -= 1
            elif word in ("else", "elif", "elifdef", "elifndef", "error", "warning", "line", "ident"):
                pass
            elif word == "include":
                include = INCLUDE.match(rest)
                if include:
                    self.events.append(("include", include.group(1), include.group(2).strip(), depth > 0))
                else:
                    self.events.append(("barrier", line.strip()))
            elif word == "pragma" and rest == "once":
                self.guarded = True
            elif word in ("define", "undef") and re.match(r"\w+", rest):
                self.events.append(("macro", re.match(r"\w+", rest).group(0), line.strip()))
            else:
                # define, undef, include_next, other pragmas, anything unknown.
                self.events.append(("barrier", line.strip()))

    def _guard(self, lines, directives):
        """The indexes of the include guard's three lines, when the file has one."""
        if len(lines) < 3 or not directives[0] or not directives[1] or not directives[-1]:
            return None
        first, second, last = directives[0], directives[1], directives[-1]
        name = first.group(2).strip()
        if first.group(1) != "ifndef" or second.group(1) != "define" or last.group(1) != "endif":
            return None
        if second.group(2).strip() != name or not re.fullmatch(r"\w+", name):
            return None
        # The #endif must close the #ifndef, not a later block.
        depth = 0
        for index, match in enumerate(directives):
            if match and match.group(1) in ("if", "ifdef", "ifndef"):
                depth += 1
            elif match and match.group(1) == "endif":
                depth -= 1
                if depth == 0 and index != len(lines) - 1:
                    return None
        self.guarded = True
        return {0, 1, len(lines) - 1}


def implementation_header(name):
    """Whether <name> is a header of the compiler or the C library, included in any order with the standard ones."""
    return name in STANDARD or name in IMPLEMENTATION or any(name.startswith(p) for p in IMPLEMENTATION_PREFIXES)


class Tree:
    """The headers of the tree and what their inclusion gives. words: every identifier that the compiler's own headers
    mention; a macro of the tree that none of them mentions cannot change what a standard header means."""

    def __init__(self, roots, checked, compiler):
        self.roots = [Path(root) for root in roots]
        self.checked = {Path(path).resolve() for path in checked}
        self.compiler = compiler
        self.words = compiler.words
        self.parsed = {}
        self.resolved = {}

    def parse(self, path):
        if path not in self.parsed:
            self.parsed[path] = Parsed(path)
        return self.parsed[path]

    def resolve(self, kind, name, including):
        """("tree", path), ("none", None) when no file of the tree has the name, ("ambiguous", None) otherwise."""
        key = (kind, name, including.parent if kind == '"' else None)
        if key not in self.resolved:
            candidates = []
            for folder in ([including.parent] if kind == '"' else []) + self.roots:
                candidate = folder / name
                if candidate.is_file():
                    candidates.append(candidate.resolve())
            if not candidates:
                self.resolved[key] = ("none", None)
            elif any(other != candidates[0] for other in candidates[1:]):
                # The compiler takes the first; a second, different file of the same name makes the scan unsure which.
                self.resolved[key] = ("ambiguous", None)
            else:
                self.resolved[key] = ("tree", candidates[0])
        return self.resolved[key]

    def sound(self, header, why=None):
        """The standard headers that the header's inclusion gives soundly (see the top of this file), in the order of
        their inclusion. why: a list that gets the reason the scan stopped."""
        found = []
        state = {"seen": set(), "depth": 0, "why": why if why is not None else []}
        self._walk(Path(header).resolve(), True, found, state)
        return found

    def _stop(self, state, reason, path):
        state["why"].append(f"{reason} ({path})")
        return False

    def _walk(self, path, own, found, state):
        """Walks one file in the order a compile reads it; False once nothing more can count. own: the file is read as
        part of the text of the header under check, whose first line of code ends the scan."""
        parsed = self.parse(path)
        if parsed.guarded:
            if path in state["seen"]:
                return True
            state["seen"].add(path)
        state["depth"] += 1
        if state["depth"] > 64:
            return self._stop(state, "includes nested too deep", path)
        for event in parsed.events:
            if event[0] == "code":
                if own:
                    return self._stop(state, "code", path)
                continue
            if event[0] == "macro":
                if event[1] in self.words:
                    return self._stop(state, event[2], path)
                continue
            if event[0] == "barrier":
                return self._stop(state, event[1], path)
            _, kind, name, conditional = event
            where, target = self.resolve(kind, name, path)
            if where == "ambiguous":
                return self._stop(state, f"{name} names several files", path)
            if where == "none":
                if not implementation_header(name) and not self.compiler.harmless_external(name):
                    return self._stop(state, f"{name} is no header of the tree or of the implementation", path)
                if name in STANDARD and not conditional and name not in found:
                    found.append(name)
                continue
            if conditional:
                # Its content may or may not be compiled: it must hold nothing that could change a standard header.
                if not self._harmless(target, set()):
                    return self._stop(state, f"{name} included under a condition", path)
                continue
            if not self._walk(target, own and target not in self.checked, found, state):
                return False
        state["depth"] -= 1
        return True

    def _harmless(self, path, seen):
        """Whether a file and what it includes hold nothing that could change a standard header."""
        if path in seen:
            return True
        seen.add(path)
        for event in self.parse(path).events:
            if event[0] == "barrier" or (event[0] == "macro" and event[1] in self.words):
                return False
            if event[0] == "include":
                where, target = self.resolve(event[1], event[2], path)
                if where == "ambiguous" or (where == "none" and not implementation_header(event[2]) and
                                            not self.compiler.harmless_external(event[2])):
                    return False
                if where == "tree" and not self._harmless(target, seen):
                    return False
        return True


def listed_files(compiler, source):
    """The files the compiler reads for the source text, or None when it fails."""
    result = subprocess.run([*compiler, "-M", "-x", "c++", "-"], input=source, capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return {os.path.realpath(f) for f in result.stdout.replace("\\\n", " ").split()[1:] if f != "-"}


def code_of(path):
    """The text of a file without its comments."""
    with open(path, "rb") as handle:
        text = handle.read().decode("latin-1")
    return LEXEME.sub(lambda match: " " if match.group(0).startswith(("//", "/*")) else match.group(0), text)


class Compiler:
    """What the compiler's own headers hold (compiler: its command and options).
    words: every identifier in the code of the headers it reads for all the standard and implementation headers
    together, and of every file in the folders of its C++ library and its own headers, which other orders of inclusion
    may reach; defined: the macros those headers define; predefined: the macros the compiler defines itself;
    own: the files of the first list."""

    def __init__(self, compiler, cache=None):
        self.command = compiler
        self.cache = cache
        if self._load():
            return
        source = "".join(f"#if __has_include(<{name}>)\n#include <{name}>\n#endif\n"
                         for name in sorted(STANDARD | IMPLEMENTATION))
        self.own = listed_files(compiler, source)
        if self.own is None:
            raise SystemExit("header-sets.py: the compiler failed to list its headers")
        files = set(self.own)
        for folder in sorted({os.path.dirname(f) for f in files if "/c++/" in f or "/gcc/" in f}):
            files.update(entry.path for entry in os.scandir(folder) if entry.is_file())
        self.words, self.defined = set(), set()
        for path in sorted(files):
            code = code_of(path)
            self.words.update(IDENTIFIER.findall(code))
            self.defined.update(DEFINED.findall(code))
        result = subprocess.run([*compiler, "-dM", "-E", "-x", "c++", os.devnull], capture_output=True, text=True)
        self.predefined = set(DEFINED.findall(result.stdout))
        self.external = {}
        self.read = sorted(files | {os.path.dirname(f) for f in files})

    def _stamp(self, paths):
        """The modification times of the compiler and of the files and folders read (None when one is gone)."""
        try:
            return [os.stat(shutil.which(self.command[0]) or self.command[0]).st_mtime_ns,
                    *(os.stat(path).st_mtime_ns for path in paths)]
        except OSError:
            return None

    def _load(self):
        """Takes what a configure before found, when the compiler, its command and every file and folder it read are
        as they were then (a cache kept in the build folder)."""
        if not self.cache or not os.path.isfile(self.cache):
            return False
        stored = json.loads(Path(self.cache).read_text())
        if stored.get("command") != self.command or stored.get("stamp") != self._stamp(stored.get("read", [])):
            return False
        self.own, self.read = set(stored["own"]), stored["read"]
        self.words, self.defined = set(stored["words"]), set(stored["defined"])
        self.predefined, self.external = set(stored["predefined"]), stored["external"]
        return True

    def save(self):
        if self.cache:
            Path(self.cache).write_text(json.dumps({
                "command": self.command, "stamp": self._stamp(self.read), "read": self.read, "own": sorted(self.own),
                "words": sorted(self.words), "defined": sorted(self.defined), "predefined": sorted(self.predefined),
                "external": self.external}, sort_keys=True))

    def harmless_external(self, name):
        """Whether #include <name>, a header of neither the tree nor the implementation, holds nothing that could change
        a standard header or that a standard header included earlier could change: in every file it reads beyond the
        implementation's, no definition of a macro the standard headers mention, no condition on a macro they define
        (but the compiler's own), no pragma but once, system_header and diagnostics."""
        if name not in self.external:
            files = listed_files(self.command, f"#include <{name}>\n")
            self.external[name] = files is not None and all(self._harmless_file(f) for f in sorted(files - self.own))
        return self.external[name]

    def _harmless_file(self, path):
        for line in logical_lines(code_of(path)):
            match = DIRECTIVE.match(line)
            if not match:
                continue
            word, rest = match.group(1), match.group(2)
            if word in ("define", "undef") and re.match(r"\s*(\w+)", rest).group(1) in self.words:
                return False
            if word == "pragma" and not re.match(r"\s*(once|GCC system_header|GCC diagnostic|clang diagnostic)\b",
                                                 rest):
                return False
            if word in ("if", "ifdef", "ifndef", "elif") and \
                    (set(IDENTIFIER.findall(rest)) & self.defined) - self.predefined:
                return False
            if word == "include_next":
                return False
        return True


# The cost model, fitted to gcc 12 at -O0: parsing takes about 0.33 processor-seconds per megabyte of distinct header
# text read; loading a precompiled set about 0.08 s plus 0.08 s per megabyte it was made from; making one about 0.4 s
# per megabyte. Sets are chosen while one still saves at least MIN_GAIN seconds over the whole check, at most MAX_SETS.
PARSE_PER_MB, LOAD_BASE, LOAD_PER_MB, BUILD_PER_MB = 0.33, 0.08, 0.08, 0.4
MIN_GAIN, MAX_SETS = 1.0, 30
LIGHT_MB, PAIRED = 0.3, 80


def header_files(compiler, names, cache):
    """{name: the files the compiler reads for #include <name>}, for each name (cache: a JSON file that keeps them per
    compiler command and compiler file, so a second configure asks the compiler nothing)."""
    key = json.dumps([compiler, os.stat(shutil.which(compiler[0]) or compiler[0]).st_mtime_ns])
    known = {}
    if cache and os.path.isfile(cache):
        stored = json.loads(Path(cache).read_text())
        if stored.get("key") == key:
            known = stored["files"]

    def files(name):
        source = f"#include <{name}>\n" if name else ""
        result = subprocess.run([*compiler, "-M", "-x", "c++", "-"], input=source, capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"header-sets.py: the compiler failed on <{name}>:\n{result.stderr}")
        return sorted({os.path.realpath(f) for f in result.stdout.replace("\\\n", " ").split()[1:] if f != "-"})

    missing = sorted(set(names) - set(known))
    with concurrent.futures.ThreadPoolExecutor(max(1, len(os.sched_getaffinity(0)))) as pool:
        for name, listed in zip(missing, pool.map(files, missing)):
            known[name] = listed
    if cache and missing:
        Path(cache).write_text(json.dumps({"key": key, "files": known}, sort_keys=True))
    return {name: known[name] for name in names}


class Costs:
    """Megabytes of header text that a set of standard headers makes the compiler read, beyond an empty compile."""

    def __init__(self, files):
        self.files = {name: frozenset(listed) for name, listed in files.items()}
        self.base = self.files[""]
        self.sizes = {}
        self.memo = {}

    def megabytes(self, names):
        if names not in self.memo:
            union = set().union(*(self.files[name] for name in names)) - self.base if names else set()
            self.memo[names] = sum(self.sizes.setdefault(f, os.path.getsize(f)) for f in union) / 1e6
        return self.memo[names]

    def saving(self, names):
        """Processor-seconds a header saves by loading the set instead of parsing its headers."""
        if not names:
            return 0.0
        size = self.megabytes(names)
        return PARSE_PER_MB * size - LOAD_BASE - LOAD_PER_MB * size


def choose_sets(sound, costs):
    """Greedy: the sets (frozensets of names) that save most over all headers, each header taking the set that saves
    it most among those within its sound headers. sound: {header: frozenset of its sound standard headers}.
    Candidates are the headers' sound sets without their light members (a few kilobytes each, they would split the
    candidates without saving anything) and the common parts of pairs of the most frequent ones; a chosen set then
    takes the light members that all its headers share."""
    light = {name for name in set().union(*sound.values()) if costs.megabytes(frozenset([name])) < LIGHT_MB}
    groups = {}
    for header in sorted(sound):
        groups.setdefault(sound[header] - light, []).append(header)
    frequent = sorted((names for names in groups if names), key=lambda names: (-len(groups[names]), sorted(names)))
    candidates = set(frequent)
    for index, first in enumerate(frequent[:PAIRED]):
        for second in frequent[index + 1:PAIRED]:
            if first & second:
                candidates.add(first & second)
    candidates = sorted(candidates, key=lambda names: sorted(names))
    best = {names: 0.0 for names in groups}
    chosen = []
    while len(chosen) < MAX_SETS:
        top, top_gain = None, MIN_GAIN
        for candidate in candidates:
            saving = costs.saving(candidate)
            gain = -BUILD_PER_MB * costs.megabytes(candidate)
            for names, headers in groups.items():
                if saving > best[names] and candidate <= names:
                    gain += (saving - best[names]) * len(headers)
            if gain > top_gain + 1e-9:
                top, top_gain = candidate, gain
        if top is None:
            break
        chosen.append(top)
        candidates.remove(top)
        for names in groups:
            if top <= names:
                best[names] = max(best[names], costs.saving(top))
    # Each header of a chosen set (one it saves most with) shares these light members too.
    enriched = []
    for index, names in enumerate(chosen):
        users = [sound[h] for h in sound if names <= sound[h] and
                 max((costs.saving(other), -i) for i, other in enumerate(chosen) if other <= sound[h]) ==
                 (costs.saving(names), -index)]
        shared = frozenset.intersection(*users) & light if users else frozenset()
        enriched.append(names | shared)
    return enriched


def assign(sound, chosen, costs):
    """{header: index into chosen or None}: the set that saves the header most, among those within its sound headers."""
    plan = {}
    for header in sorted(sound):
        fitting = [(costs.saving(names), -index, index) for index, names in enumerate(chosen) if names <= sound[header]]
        plan[header] = max(fitting)[2] if fitting and max(fitting)[0] > 0 else None
    return plan


def read_input(path):
    """(compiler command, include roots, [(owner, header path)]) from the input file."""
    compiler, roots, headers = [], [], []
    for line in Path(path).read_text().splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "compiler":
            compiler.append(rest)
        elif kind == "root":
            roots.append(rest)
        elif kind == "header":
            owner, _, header = rest.partition(" ")
            headers.append((owner, header))
    return compiler, roots, headers


def scan(input_path, cache=None):
    """(owners' headers [(owner, path)], {path: frozenset of its sound standard headers}, tree, compiler command)."""
    compiler, roots, headers = read_input(input_path)
    tree = Tree(roots, [path for _, path in headers], Compiler(compiler, cache))
    sound = {path: frozenset(tree.sound(path)) for _, path in sorted(set(headers))}
    tree.compiler.save()
    return headers, sound, tree, compiler


def read_plan(path):
    """({set name: frozenset of headers}, [(owner, set name or None, header path)]) from a plan file."""
    return read_plan_lines(Path(path).read_text().splitlines())


def read_plan_lines(lines):
    sets, uses = {}, []
    for line in lines:
        fields = line.split(" ")
        if fields[0] == "set":
            sets[fields[1]] = frozenset(fields[2:])
        elif fields[0] == "use":
            uses.append((fields[1], None if fields[2] == "-" else fields[2], " ".join(fields[3:])))
    return sets, uses


def unsound_uses(sets, uses, sound):
    """The lines of a plan that give a header a set with a standard header outside its sound ones."""
    return [f"{path}: {' '.join(sorted(sets[name] - sound[path]))}" for _, name, path in uses
            if name is not None and not sets[name] <= sound[path]]


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "plan" and len(argv) in (4, 5):
        headers, sound, _, compiler = scan(argv[2], f"{argv[4]}.words" if len(argv) == 5 else None)
        names = sorted(set().union(*sound.values()))
        costs = Costs(header_files(compiler, ["", *names], argv[4] if len(argv) == 5 else None))
        chosen = choose_sets(sound, costs)
        plan = assign(sound, chosen, costs)
        lines = [f"set s{index + 1:02} {' '.join(sorted(names))}" for index, names in enumerate(chosen)]
        for owner, path in headers:
            lines.append(f"use {owner} {'-' if plan[path] is None else f's{plan[path] + 1:02}'} {path}")
        sets, uses = read_plan_lines(lines)
        wrong = unsound_uses(sets, uses, sound)
        if wrong:
            raise SystemExit("header-sets.py: a set outside a header's sound headers:\n" + "\n".join(wrong))
        text = "\n".join(lines) + "\n"
        if not os.path.isfile(argv[3]) or Path(argv[3]).read_text() != text:
            Path(argv[3]).write_text(text)
        return 0
    if command == "verify" and len(argv) in (4, 5):
        # With a stamp (the build's own check of its plan): the stamp, and beside it a dependency file of every file
        # the scan read, are written when the plan holds, so that the check runs again when one of them changes.
        _, sound, tree, _ = scan(argv[2])
        sets, uses = read_plan(argv[3])
        wrong = unsound_uses(sets, uses, sound)
        for line in wrong:
            print("unsound:", line)
        print(f"{len(uses)} headers, {sum(1 for use in uses if use[1])} with a set of {len(sets)}; {len(wrong)} unsound")
        if wrong and len(argv) == 5:
            print("The headers changed what they include since the plan was made: run cmake again.")
        if wrong or not uses:
            return 1
        if len(argv) == 5:
            stamp = Path(argv[4])
            read = sorted(str(path).replace(" ", "\\ ") for path in tree.parsed)
            Path(f"{stamp}.d").write_text(f"{stamp}: " + " \\\n  ".join(read) + "\n")
            stamp.write_text("")
        return 0
    if command == "explain" and len(argv) >= 3:
        _, _, tree, _ = scan(argv[2])
        for header in argv[3:]:
            why = []
            print(header, " ".join(tree.sound(str(Path(header).resolve()), why)), "|", *why)
        return 0
    print("usage: header-sets.py plan <input> <output> [cache] | verify <input> <plan> [stamp] | explain <input> <header>...",
          file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
