#!/usr/bin/env python3
"""Writes pq_wcwidth_table.inc: the combining-character ranges (display width 0) behind ucs_wcwidth.

The ranges are the code points from U+0300 to U+FE0F whose general category is Mn, Me or Cf in the Unicode
Character Database of the running Python, adjacent code points merged into one range.
Usage: gen_wcwidth_table.py [output file]   (default: pq_wcwidth_table.inc beside this script)
"""
import os
import sys
import unicodedata

FIRST = 0x0300
LAST = 0xFE0F
CATEGORIES = ("Mn", "Me", "Cf")


def ranges():
    out = []
    start = None
    for cp in range(FIRST, LAST + 2):
        inside = cp <= LAST and unicodedata.category(chr(cp)) in CATEGORIES
        if inside and start is None:
            start = cp
        elif not inside and start is not None:
            out.append((start, cp - 1))
            start = None
    return out


def render():
    rows = ranges()
    lines = [
        "// generated — edit src/libpq/port/gen_wcwidth_table.py and run it to rewrite this file.",
        "// Combining characters (display width 0): categories %s from U+%04X to U+%04X, Unicode %s."
        % ("/".join(CATEGORIES), FIRST, LAST, unicodedata.unidata_version),
        "// Included by pq_wchar.cpp inside the definition of its range table.",
        "#define PQ_WCWIDTH_COMBINING_COUNT %d" % len(rows),
    ]
    for lo, hi in rows:
        lines.append("{0x%04X, 0x%04X}," % (lo, hi))
    return "\n".join(lines) + "\n"


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "pq_wcwidth_table.inc")
    with open(target, "w", encoding="utf-8") as f:
        f.write(render())


if __name__ == "__main__":
    main()
