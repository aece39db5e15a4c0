#!/usr/bin/env python3
"""Writes the Unicode tables behind SASLprep and normalisation.

pq_stringprep_tables.inc: the stringprep tables of RFC 3454 that the SASLprep profile (RFC 4013) uses, as ascending
ranges of code points (adjacent code points merged), taken from Python's stringprep module (Unicode 3.2 data):
non-ASCII spaces (C.1.2), characters commonly mapped to nothing (B.1), prohibited output (C.1.2, C.2.1, C.2.2,
C.3 to C.9 merged), unassigned code points (A.1), bidirectional R/AL (D.1) and L (D.2).

pq_unicode_norm_table.inc: per code point with a decomposition or a non-zero canonical combining class, from the
Unicode Character Database of the running Python (unicodedata): the class, the decomposition length and flags
(0x20 compatibility, 0x40 a single code point stored in the index field, 0x80 excluded from composition) and the
index of the decomposition in a shared array of code points.

Usage: gen_unicode_tables.py [output directory]   (default: the directory of this script)
"""
import os
import stringprep
import sys
import unicodedata

HEADER = "// generated — edit src/libpq/crypto/gen_unicode_tables.py and run it to rewrite this file."
MAX_CODE_POINT = 0x10FFFF

DECOMP_COMPAT = 0x20
DECOMP_INLINE = 0x40
DECOMP_NO_COMPOSE = 0x80


def ranges(member):
    out = []
    start = None
    for cp in range(MAX_CODE_POINT + 2):
        inside = cp <= MAX_CODE_POINT and member(chr(cp))
        if inside and start is None:
            start = cp
        elif not inside and start is not None:
            out.append((start, cp - 1))
            start = None
    return out


def prohibited(ch):
    return (stringprep.in_table_c12(ch) or stringprep.in_table_c21_c22(ch) or stringprep.in_table_c3(ch)
            or stringprep.in_table_c4(ch) or stringprep.in_table_c5(ch) or stringprep.in_table_c6(ch)
            or stringprep.in_table_c7(ch) or stringprep.in_table_c8(ch) or stringprep.in_table_c9(ch))


STRINGPREP_TABLES = (
    ("PQ_NON_ASCII_SPACE_RANGES", "C.1.2 non-ASCII space characters", stringprep.in_table_c12),
    ("PQ_MAPPED_TO_NOTHING_RANGES", "B.1 commonly mapped to nothing", stringprep.in_table_b1),
    ("PQ_PROHIBITED_OUTPUT_RANGES", "C.1.2, C.2.1, C.2.2, C.3 to C.9 prohibited output", prohibited),
    ("PQ_UNASSIGNED_RANGES", "A.1 unassigned code points", stringprep.in_table_a1),
    ("PQ_BIDI_RAL_RANGES", "D.1 bidirectional property R or AL", stringprep.in_table_d1),
    ("PQ_BIDI_L_RANGES", "D.2 bidirectional property L", stringprep.in_table_d2),
)


def render_stringprep():
    lines = [HEADER,
             "// stringprep tables (RFC 3454, Unicode 3.2) for SASLprep; ascending inclusive code-point ranges.",
             "// Included by pq_saslprep.cpp after the definition of PqCodeRange."]
    for name, what, member in STRINGPREP_TABLES:
        rows = ranges(member)
        lines.append("")
        lines.append("// %s: %d ranges." % (what, len(rows)))
        lines.append("constexpr PqCodeRange %s[] = {" % name)
        for lo, hi in rows:
            lines.append("    {0x%04X, 0x%04X}," % (lo, hi))
        lines.append("};")
    return "\n".join(lines) + "\n"


def render_normalisation():
    entries = []
    codepoints = []
    for cp in range(MAX_CODE_POINT + 1):
        ch = chr(cp)
        decomposition = unicodedata.decomposition(ch)
        combining = unicodedata.combining(ch)
        if not decomposition and combining == 0:
            continue
        flags = 0
        index = 0
        parts = decomposition.split()
        if parts and parts[0].startswith("<"):
            flags |= DECOMP_COMPAT
            parts = parts[1:]
        points = [int(p, 16) for p in parts]
        if points and not flags & DECOMP_COMPAT and unicodedata.normalize("NFC", ch) != ch:
            flags |= DECOMP_NO_COMPOSE
        if len(points) == 1 and points[0] <= 0xFFFF:
            flags |= DECOMP_INLINE
            index = points[0]
        elif points:
            index = len(codepoints)
            codepoints.extend(points)
        assert len(points) < 0x20 and index <= 0xFFFF
        entries.append((cp, combining, len(points) | flags, index))
    lines = [HEADER,
             "// Canonical combining classes and decompositions, Unicode %s; sorted by code point." %
             unicodedata.unidata_version,
             "// Row: code point, combining class, length | 0x20 compatibility | 0x40 inline | 0x80 no composition,",
             "// index into PQ_UNICODE_DECOMPOSITION_CODEPOINTS (or the one code point itself when inline).",
             "// Included by pq_unicode_norm.cpp after the definition of PqDecomposition.",
             "#define PQ_UNICODE_DECOMPOSITION_COUNT %d" % len(entries),
             "#define PQ_UNICODE_DECOMPOSITION_CODEPOINT_COUNT %d" % len(codepoints),
             "",
             "constexpr PqDecomposition PQ_UNICODE_DECOMPOSITIONS[] = {"]
    for cp, combining, size, index in entries:
        lines.append("    {0x%04X, %d, 0x%02X, 0x%04X}," % (cp, combining, size, index))
    lines.append("};")
    lines.append("")
    lines.append("constexpr uint32_t PQ_UNICODE_DECOMPOSITION_CODEPOINTS[] = {")
    for i in range(0, len(codepoints), 8):
        lines.append("    " + " ".join("0x%04X," % c for c in codepoints[i:i + 8]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, render in (("pq_stringprep_tables.inc", render_stringprep),
                         ("pq_unicode_norm_table.inc", render_normalisation)):
        with open(os.path.join(target, name), "w", encoding="utf-8") as f:
            f.write(render())


if __name__ == "__main__":
    main()
