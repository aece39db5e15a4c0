#!/usr/bin/python3
"""Reference vectors of SQL character values read as the thirteen SQL intervals: bare field text ("3 04:05:06.5",
"12:30", "2-06", "45") read field by field, the fields carried into the target's as a total of seconds or months
split with divmod, then the leading-precision, validity and fraction tests, computed with Python's integers.

Usage: gen_interval_text_vectors.py                  write the vectors (committed as vectors/interval_text_vectors.txt)
       gen_interval_text_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)

Each line is one conversion, its fields separated by tabs (IntervalTextVectorsTest.cpp reads them):
  text (UTF-8, no tab; read as wide text, and as narrow text when it is ASCII), target kind, target leading
  precision, target fractional precision, expected
The expected outcome is an error alone ("22018", "22015 invalid", "22015 large", "22015 small"), or the target's
fields ("-" after them when negative) and, with a warning, " ; " and it ("01S07 down", "01S07 up").
"""
import sys

sys.dont_write_bytecode = True  # run by the tests from the source tree: no compiled copy beside it
from vector_script import KINDS, Rng, main  # noqa: E402 (after the line above)

SEED = 0x7E47107
# The units of each kind's fields in seconds (day-time) or months (year-month), leading first.
UNITS = {"DAY": [86400], "DAY_TO_HOUR": [86400, 3600], "DAY_TO_MINUTE": [86400, 3600, 60],
         "DAY_TO_SECOND": [86400, 3600, 60, 1], "HOUR": [3600], "HOUR_TO_MINUTE": [3600, 60],
         "HOUR_TO_SECOND": [3600, 60, 1], "MINUTE": [60], "MINUTE_TO_SECOND": [60, 1], "MONTH": [1],
         "SECOND": [1], "YEAR": [12], "YEAR_TO_MONTH": [12, 1]}
YEAR_MONTH = ("MONTH", "YEAR", "YEAR_TO_MONTH")
LEADING_MAX = 999999999

X = "22018"
INVALID = "22015 invalid"


def by_sign(negative):
    return "22015 small" if negative else "22015 large"


def trim(text):
    """Leading blanks, one sign, trailing blanks: the rest and whether a "-" was read."""
    text = text.lstrip(" ")
    negative = False
    if text[:1] in ("+", "-"):
        negative = text[0] == "-"
        text = text[1:]
    return text.rstrip(" "), negative


def take_digits(text, at, most):
    """The field reader: at least one digit, at most `most`; the value and the position after them, or None."""
    end = at
    while end < len(text) and end - at < most and is_digit(text[end]):
        end += 1
    if end == at:
        return None
    return int(text[at:end]), end


def is_digit(c):
    return c in "0123456789"


def read_day_time(text, precision):
    """The day-time reader: (record, None) or (None, result). The record holds the fields (day, hour, minute, second,
    fraction), the number read, the first field's index, the fraction's digit count and the sign."""
    text, negative = trim(text)
    if not text:
        return None, X
    look = 0
    while look < len(text) and is_digit(text[look]):
        look += 1
    if look == len(text) or text[look] == " ":
        field = 0
    elif text[look] == ".":
        field = 3
    elif text[look] == ":":
        look += 1
        while look < len(text) and is_digit(text[look]):
            look += 1
        field = 2 if look < len(text) and text[look] == "." else 1
    else:
        return None, X
    first = field
    values = [0, 0, 0, 0, 0]
    record = {"values": values, "read": 0, "first": first, "fraction_digits": 0, "negative": negative}
    at = 0
    while True:
        got = take_digits(text, at, 9 if field in (first, 4) else 2)
        if got is None:
            return None, X
        values[field], end = got
        record["read"] += 1
        if field == 4:
            digits = end - at
            record["fraction_digits"] = digits
            if end < len(text):
                return None, (X if any(not is_digit(c) for c in text[end:]) else INVALID)
            if digits < precision:
                values[4] *= 10 ** (precision - digits)
            return record, None
        at = end
        if at == len(text):
            return record, None
        if is_digit(text[at]):
            return None, (by_sign(negative) if field == first else X)
        if text[at] != " ::."[field]:
            return None, X
        at += 1
        if at == len(text):
            return record, None
        field += 1


def read_year_month(text):
    """The year-month reader: ((year, month or None, negative), None) or (None, result)."""
    text, negative = trim(text)
    got = take_digits(text, 0, 9)
    if got is None:
        return None, X
    year, at = got
    if at == len(text):
        return (year, None, negative), None
    if is_digit(text[at]):
        return None, by_sign(negative)
    if text[at] != "-":
        return None, X
    got = take_digits(text, at + 1, 2)
    if got is None:
        return None, X
    month, at = got
    if at != len(text) or month >= 12:
        return None, X
    return (year, month, negative), None


def split(total, units):
    """A total in the target's last unit split into its fields, leading first (the leading field unbounded)."""
    rest = total
    parts = []
    for i in range(len(units) - 1, 0, -1):
        rest, part = divmod(rest, units[i - 1] // units[i])
        parts.insert(0, part)
    return [rest] + parts


def text_to_interval(text, target, lp, fp):
    if any(ord(c) > 0xFF for c in text):
        return X  # wide text that cannot be narrowed to 8-bit text
    units = UNITS[target]
    seconds = target in ("DAY_TO_SECOND", "HOUR_TO_SECOND", "MINUTE_TO_SECOND", "SECOND")
    fraction = None
    if target in YEAR_MONTH:
        record, result = read_year_month(text)
        if result:
            return result
        year, month, negative = record
        if month is None:
            total = year * units[0]
        elif target == "YEAR":
            return INVALID
        else:
            total = year * 12 + month
    else:
        record, result = read_day_time(text, fp if seconds else 0)
        if result:
            return result
        negative = record["negative"]
        d, h, m, s, f = record["values"]
        if record["read"] == 1 and record["first"] == 0:
            total = d * units[0]  # a bare number is the target's leading field
        elif target in ("MINUTE_TO_SECOND", "SECOND") and record["read"] == 2 and record["first"] == 1:
            total = h * 60 + m  # "12:30" read as minutes and seconds
        else:
            total = d * 86400 + h * 3600 + m * 60 + s
        if seconds:
            fraction = f
        elif f != 0:
            return INVALID
    if total % units[-1] != 0:
        return INVALID
    fields = split(total // units[-1], units)
    if len(str(fields[0])) > lp:
        return by_sign(negative)
    if fields[0] > LEADING_MAX:
        return X
    result = None
    if fraction is not None:
        digits = record["fraction_digits"]
        if fraction != 0 and digits > fp:
            fraction, dropped = divmod(fraction, 10 ** (digits - fp))
            if dropped:
                result = "01S07 up" if negative else "01S07 down"
        fields.append(fraction)
    shown = " ".join(str(x) for x in fields) + (" -" if negative else "")
    return shown + (" ; " + result if result else "")


# Field texts near the bounds: the carry limits of each unit, nine and ten digits.
EDGE_FIELDS = ["0", "00", "1", "01", "11", "12", "23", "24", "25", "59", "60", "75", "99", "1439", "1440", "86399",
               "86400", "999999999", "1000000000", "000000001", "0000000000", "11574", "11575", "16666666",
               "16666667", "277777", "277778", "83333333", "83333334", "41666666", "41666667"]
# Later fields near their bounds.
SMALL_FIELDS = ["0", "00", "1", "01", "11", "12", "23", "24", "25", "59", "60", "75", "99"]
# The shapes of day-time text (the fields in order, separators between them), and of year-month text.
DAY_TIME_SHAPES = ["d", "d h", "d h:m", "d h:m:s", "d h:m:s.f", "h:m", "h:m:s", "h:m:s.f", "m:s.f", "s.f", "d ",
                   "d h:", "d h:m:", "d h:m:s.", "h:", "h:m:", "h:m:s.", "m:s.", "s."]
YEAR_MONTH_SHAPES = ["y", "y-mo", "y-"]
NOISE = " :.-+x0123456789\u00e9\u0660"


def field_text(rng, letter, first):
    choice = rng.below(8)
    if letter == "f":
        digits = 1 + rng.below(11 if choice == 0 else 9)
        return "".join(rng.pick("0123456789") for _ in range(digits))
    if first:
        if choice < 2:
            return rng.pick(EDGE_FIELDS)
        return str(rng.below(10 ** (1 + rng.below(10 if choice == 7 else 4))))
    if choice == 0:
        return rng.pick(SMALL_FIELDS)
    if choice == 7:
        return str(rng.below(1000))
    return str(rng.below(100 if choice < 4 else 60)).zfill(1 + rng.below(2))


def shape_text(rng, shape):
    out = []
    first = True
    i = 0
    while i < len(shape):
        c = shape[i]
        if c == "m" and shape[i:i + 2] == "mo":
            out.append(field_text(rng, "mo", first))
            first = False
            i += 2
            continue
        if c.isalpha():
            out.append(field_text(rng, c, first))
            first = False
        else:
            out.append(c)
        i += 1
    return "".join(out)


def mutate(rng, text):
    kind = rng.below(3)
    at = rng.below(len(text) + 1)
    if kind == 0:
        return text[:at] + rng.pick(NOISE) + text[at:]
    if kind == 1 and text:
        at = min(at, len(text) - 1)
        return text[:at] + text[at + 1:]
    if text:
        at = min(at, len(text) - 1)
        return text[:at] + rng.pick(NOISE) + text[at + 1:]
    return text


def random_text(rng, year_month):
    text = shape_text(rng, rng.pick(YEAR_MONTH_SHAPES if year_month else DAY_TIME_SHAPES))
    sign = rng.below(6)
    text = ("-" if sign < 2 else "+" if sign == 2 else "") + text
    if rng.below(5) == 0:
        text = " " * (1 + rng.below(2)) + text
    if rng.below(5) == 0:
        text += " " * (1 + rng.below(2))
    if rng.below(6) == 0:
        text = mutate(rng, text)
    return text


# Texts of every reader's documented shapes and its limits, tried against every target.
FIXED_TEXTS = ["5", "-5", "+5", "-0", "", " ", "-", "+", "- 5", "5x", "5 ", " 5", "-3 04:05:06.5", "12:30",
               "12:30.5", "1:02:03.5", "0 24", "0 25", "1:75", "1.5", "90", "0:90", "1234567890", "-1234567890",
               "123", "1 2:3:4.1234567890", "1 2:3:4.5x", "1 2:345", "2-06", "2-0", "2-12", "2-", "2", "7.012",
               "7.0123", "7.5", "INTERVAL '5' DAY", "{INTERVAL '5' DAY}", "3 days 04:05:06.5", "5:", "5.", "0 5",
               "999999999", "999999999 23:59:59.999999999", "-999999999-11", "1000000000-1", "11574 1", "0.0",
               "1 2:3:4.000", "1 2:3:0.000", ".5", ":5", "12:3a", "1 2", "0 1:0", "00000000001"]


def generate():
    rng = Rng(SEED)
    lines = []

    def add(text, target, lp, fp):
        lines.append("\t".join([text, target, str(lp), str(fp), text_to_interval(text, target, lp, fp)]))

    for text in FIXED_TEXTS:
        for target in KINDS:
            add(text, target, 9, 6)
    for text in ["-3 04:05:06.5", "7.0123", "123", "0 25", "2-06", "1:75"]:
        for target in KINDS:
            for lp, fp in [(0, 0), (2, 3), (3, 9), (10, 0)]:
                add(text, target, lp, fp)
    for _ in range(2600):
        target = rng.pick(KINDS)
        year_month = (target in YEAR_MONTH) != (rng.below(8) == 0)
        text = random_text(rng, year_month)
        lp = rng.pick([0, 1, 2, 5, 9, 9, 9, 9, 10, 10])
        fp = rng.below(10)
        add(text, target, lp, fp)
    return lines


if __name__ == "__main__":
    sys.exit(main("interval_text", generate))
