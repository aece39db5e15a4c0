#!/usr/bin/python3
"""Reference vectors of interval literals: C interval parameters written as SQL character values (the fields read
from their words of the application structure, validity, leading digits, fraction digits, fit into the column) and
SQL intervals written as SQL character values (validity, leading digits, never cut), computed with Python's integers.

Usage: gen_interval_literal_vectors.py                write the vectors (committed as
                                                     vectors/interval_literal_vectors.txt)
       gen_interval_literal_vectors.py --check FILE   compare FILE with a fresh generation (exit status 1 when
                                                     different)

Each line is one conversion, its fields separated by tabs (IntervalLiteralVectorsTest.cpp reads them):
  road ("c" for a C parameter, "s" for a SQL value), kind, source fields (c: the five words of intval; s: the value's
  fields, the fraction last for the kinds with seconds), sign (c: interval_sign; s: 1 negative), leading precision,
  fraction precision, column length (c only, "-" for s), target encoding ("narrow", "utf16le", "utf16be",
  "utf32be"), padding ("d" and the SQL description's option, then "b" and the builder's when it has one), expected
The expected outcome is the literal's characters, or a result's SQLSTATE and message key, followed for a result that
leaves a literal by " | " and the literal; "NumToStrConvFailed" when the conversion throws the formatter's error.
"""
import sys

sys.dont_write_bytecode = True  # run by the tests from the source tree: no compiled copy beside it
from vector_script import KINDS, Rng, main  # noqa: E402 (after the line above)

SEED = 0x11CE7A1
# The fields of each kind, leading first, and the word of the application structure each is read from.
FIELDS = {"DAY": "d", "DAY_TO_HOUR": "d h", "DAY_TO_MINUTE": "d h m", "DAY_TO_SECOND": "d h m s",
          "HOUR": "h", "HOUR_TO_MINUTE": "h m", "HOUR_TO_SECOND": "h m s", "MINUTE": "m", "MINUTE_TO_SECOND": "m s",
          "MONTH": "mo", "SECOND": "s", "YEAR": "y", "YEAR_TO_MONTH": "y mo"}
WORD = {"d": 0, "y": 0, "h": 1, "mo": 1, "m": 2, "s": 3}
# The bound of later fields (below it), by letter.
LIMIT = {"h": 24, "m": 60, "s": 60, "mo": 12}
SECONDS = ("DAY_TO_SECOND", "HOUR_TO_SECOND", "MINUTE_TO_SECOND", "SECOND")
LEADING_MAX = 999999999
UNIT_BYTES = {"narrow": 1, "utf16le": 2, "utf16be": 2, "utf32be": 4}

FIELD_OVERFLOW = "22015 IntervalFieldOverflow"
LEADING = "22015 InvalidLeadingPrecision"
FRACTION = "22015 InvalidFractionalPrecision"
TRUNCATED = "22001 StrRightTruncErr"
THROWS = "NumToStrConvFailed"


def letters(kind):
    return FIELDS[kind].split()


def literal(kind, fields, fraction, negative, leading, fraction_precision, pad):
    """The field text: the leading field (padded with zeros to the leading precision when asked), two-digit later
    fields after their separators, the fraction in exactly fraction_precision digits."""
    names = letters(kind)
    digits = str(fields[0])
    if pad and len(digits) < leading:
        digits = "0" * (leading - len(digits)) + digits
    text = ("-" if negative else "") + digits
    for i, name in enumerate(names[1:], start=1):
        separator = " " if i == 1 and names[0] == "d" else "-" if name == "mo" else ":"
        text += separator + "%02d" % fields[i]
    if kind in SECONDS and fraction_precision:
        text += "." + str(fraction).zfill(fraction_precision)
    return text


def c_bound(kind, p, f):
    """One more than the longest literal of the kind at the precisions."""
    extra = {"DAY": 2, "HOUR": 2, "MINUTE": 2, "MONTH": 2, "YEAR": 2, "DAY_TO_HOUR": 5, "HOUR_TO_MINUTE": 5,
             "YEAR_TO_MONTH": 5, "DAY_TO_MINUTE": 8, "SECOND": 2, "MINUTE_TO_SECOND": 5, "HOUR_TO_SECOND": 8,
             "DAY_TO_SECOND": 11}[kind]
    return p + extra + (f + 1 if kind in SECONDS and f else 0)


def c_to_char(kind, words, sign, p, f, column, encoding, pad):
    names = letters(kind)
    fields = [words[WORD[x]] for x in names]
    fraction = words[4] if kind in SECONDS else 0
    negative = sign == 1
    valid = fields[0] <= LEADING_MAX and all(fields[i] < LIMIT[x] for i, x in enumerate(names) if i > 0)
    if kind in SECONDS and fraction > LEADING_MAX:
        valid = False
    if not valid:
        return FIELD_OVERFLOW
    if len(str(fields[0])) > p:
        return LEADING
    result = None
    if kind in SECONDS and f and len(str(fraction)) > f:
        result = FRACTION
        fraction = 0
    text = literal(kind, fields, fraction, negative, p, f, pad)
    if len(text) > min(c_bound(kind, p, f), column):
        return TRUNCATED
    return result + " | " + text if result else text


def sql_to_char(kind, fields, fraction, negative, leading, f, pad):
    names = letters(kind)
    if len(names) > 1 or kind == "SECOND":
        if fields[0] > LEADING_MAX or any(fields[i] >= LIMIT[x] for i, x in enumerate(names) if i > 0):
            return FIELD_OVERFLOW
    if len(str(fields[0])) > leading or fields[0] > LEADING_MAX:
        return LEADING
    if kind in SECONDS and f and fraction >= 10 ** f:
        return THROWS
    return literal(kind, fields, fraction, negative, leading, f, pad)


LEADING_EDGES = [0, 1, 7, 9, 10, 99, 100, 12345, 999999, 99999999, 100000000, 999999999, 1000000000, 4294967295]
LATER_EDGES = [0, 1, 9, 10, 11, 12, 23, 24, 59, 60, 99, 100]
FRACTION_EDGES = [0, 1, 5, 9, 10, 99, 100, 7000, 123456, 999999, 1000000, 999999999, 1000000000, 4294967295]
SIGNS = [0, 1, 1, 2, 65535]  # interval_sign: only 1 is negative (65535 is -1 as a 16-bit value)
ENCODINGS = ["narrow", "narrow", "utf16le", "utf16be", "utf32be"]
C_PADDINGS = ["d0", "d1", "d0b0", "d0b1", "d1b0", "d1b1"]


def leading_value(rng):
    choice = rng.below(4)
    if choice == 0:
        return rng.pick(LEADING_EDGES)
    return rng.below(min(10 ** (1 + rng.below(3 if choice < 3 else 10)), 1 << 32))


def later_value(rng, name):
    return rng.pick(LATER_EDGES) if rng.below(3) == 0 else rng.below(LIMIT[name])


def fraction_value(rng):
    return rng.pick(FRACTION_EDGES) if rng.below(3) == 0 else rng.below(min(10 ** rng.below(11), 1 << 32))


def generate():
    rng = Rng(SEED)
    lines = []
    # Every kind in every encoding with each padding source: the fields 7, 8, 9, 10 and fraction 11, negative.
    for kind in KINDS:
        for encoding in ("narrow", "utf16le", "utf16be", "utf32be"):
            for padding in C_PADDINGS:
                words = [7, 8, 9, 10, 11]
                expected = c_to_char(kind, words, 1, 3, 2, 100, encoding, padding[-1] == "1")
                lines.append("\t".join(["c", kind, "7 8 9 10 11", "1", "3", "2", "100", encoding, padding, expected]))
            for padding in ("b0", "b1"):
                fields = [7, 8, 9, 10][:len(letters(kind))] + ([11] if kind in SECONDS else [])
                expected = sql_to_char(kind, fields[:len(letters(kind))], 11, 1, 3, 2, padding == "b1")
                lines.append("\t".join(["s", kind, " ".join(map(str, fields)), "1", "3", "2", "-", encoding, padding,
                                        expected]))
    for _ in range(1600):
        kind = rng.pick(KINDS)
        names = letters(kind)
        words = [rng.below(100) for _ in range(5)]  # the words the kind does not read hold anything
        words[WORD[names[0]]] = leading_value(rng)
        for name in names[1:]:
            words[WORD[name]] = later_value(rng, name)
        if kind in SECONDS:
            words[4] = fraction_value(rng)
        sign = rng.pick(SIGNS)
        p, f = rng.pick([0, 1, 2, 3, 4, 5, 9, 9, 9]), rng.below(10)
        column = rng.pick([0, 1, 3, 5, 8, 12, 20, 40, 100, 100, 100, 100, 100, 100])
        encoding = rng.pick(ENCODINGS)
        padding = rng.pick(C_PADDINGS)
        pad = padding[-1] == "1"
        expected = c_to_char(kind, words, sign, p, f, column, encoding, pad)
        lines.append("\t".join(["c", kind, " ".join(map(str, words)), str(sign), str(p), str(f), str(column),
                                encoding, padding, expected]))
    for _ in range(1600):
        kind = rng.pick(KINDS)
        names = letters(kind)
        fields = [leading_value(rng)] + [later_value(rng, x) for x in names[1:]]
        fraction = fraction_value(rng) if kind in SECONDS else 0
        negative = rng.below(2)
        leading, f = rng.pick([0, 1, 2, 3, 5, 9, 9, 9, 10]), rng.below(10)
        encoding = rng.pick(ENCODINGS)
        padding = rng.pick(["b0", "b1"])
        expected = sql_to_char(kind, fields, fraction, negative, leading, f, padding == "b1")
        shown = fields + ([fraction] if kind in SECONDS else [])
        lines.append("\t".join(["s", kind, " ".join(map(str, shown)), str(negative), str(leading), str(f), "-",
                                encoding, padding, expected]))
    return lines


if __name__ == "__main__":
    sys.exit(main("interval_literal", generate))
