#!/usr/bin/python3
"""Reference vectors of interval-to-interval conversions: C interval parameters into SQL intervals (the table of the
109 pairs, its target fields as formulas and its must-be-zero sets, written out below) and SQL intervals into SQL
intervals (fields summed, split or copied, fractions rescaled), computed with Python's integers. Both roads come from
the field engine of interval_field_model.py under their policies; every C case is also computed from the transcribed
table, and the two must agree.

Usage: gen_interval_field_vectors.py                  write the vectors (committed as vectors/interval_field_vectors.txt)
       gen_interval_field_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)

Each line is one conversion, its fields separated by tabs (IntervalFieldVectorsTest.cpp reads them):
  road ("c" for a C parameter, "s" for a SQL value), source kind, target kind, source fields (space separated, the
  fraction last for kinds with seconds), sign (1 negative), source precision, target precision, target leading
  precision, expected
The expected outcome is the target's fields ("-" after them when negative) and, when there is a result, " ; " and it
("22015 invalid", "22015 large", "22015 small", "01S07 down", "01S07 up").
"""
import sys

sys.dont_write_bytecode = True  # run by the tests from the source tree: no compiled copy beside it
from interval_field_model import FIELDS, TARGET_FIELDS, YEAR_MONTH, convert, digits, exact_fraction, show  # noqa: E402
from vector_script import Rng, main  # noqa: E402 (after the line above)

SEED = 0x1A7E5A1
# The C-to-SQL table: source kind, target kinds, target fields (name = formula, "!" marking the carry that step 3
# tests; "F" the rescaled fraction), the parts that must be zero.
C_TABLE = """
DAY | DAY DAY_TO_HOUR DAY_TO_MINUTE DAY_TO_SECOND | day = d |
DAY | HOUR HOUR_TO_MINUTE HOUR_TO_SECOND | hour = d * 24 ! |
DAY | MINUTE MINUTE_TO_SECOND | minute = d * 1440 ! |
DAY | SECOND | second = d * 86400 ! |
DAY_TO_HOUR | DAY | day = d | h
DAY_TO_HOUR | DAY_TO_HOUR DAY_TO_MINUTE DAY_TO_SECOND | day = d, hour = h |
DAY_TO_HOUR | HOUR HOUR_TO_MINUTE HOUR_TO_SECOND | hour = d * 24 + h ! |
DAY_TO_HOUR | MINUTE MINUTE_TO_SECOND | minute = d * 1440 + h * 60 ! |
DAY_TO_HOUR | SECOND | second = d * 86400 + h * 3600 ! |
DAY_TO_MINUTE | DAY | day = d | h, m
DAY_TO_MINUTE | DAY_TO_HOUR | day = d, hour = h | m
DAY_TO_MINUTE | DAY_TO_MINUTE DAY_TO_SECOND | day = d, hour = h, minute = m |
DAY_TO_MINUTE | HOUR | hour = d * 24 + h ! | m
DAY_TO_MINUTE | HOUR_TO_MINUTE HOUR_TO_SECOND | hour = d * 24 + h !, minute = m |
DAY_TO_MINUTE | MINUTE MINUTE_TO_SECOND | minute = d * 1440 + h * 60 + m ! |
DAY_TO_MINUTE | SECOND | second = d * 86400 + h * 3600 + m * 60 ! |
DAY_TO_SECOND | DAY | day = d | h, m, s, f
DAY_TO_SECOND | DAY_TO_HOUR | day = d, hour = h | m, s, f
DAY_TO_SECOND | DAY_TO_MINUTE | day = d, hour = h, minute = m | s, f
DAY_TO_SECOND | DAY_TO_SECOND | day = d, hour = h, minute = m, second = s, fraction = F |
DAY_TO_SECOND | HOUR | hour = d * 24 + h ! | m, s, f
DAY_TO_SECOND | HOUR_TO_MINUTE | hour = d * 24 + h !, minute = m | s, f
DAY_TO_SECOND | HOUR_TO_SECOND | hour = d * 24 + h !, minute = m, second = s, fraction = F |
DAY_TO_SECOND | MINUTE | minute = d * 1440 + h * 60 + m ! | s, f
DAY_TO_SECOND | MINUTE_TO_SECOND | minute = d * 1440 + h * 60 + m !, second = s, fraction = F |
DAY_TO_SECOND | SECOND | second = d * 86400 + h * 3600 + m * 60 + s !, fraction = F |
HOUR | DAY | day = h // 24 | h % 24
HOUR | DAY_TO_HOUR DAY_TO_MINUTE DAY_TO_SECOND | day = h // 24, hour = h % 24 |
HOUR | HOUR HOUR_TO_MINUTE HOUR_TO_SECOND | hour = h |
HOUR | MINUTE MINUTE_TO_SECOND | minute = h * 60 ! |
HOUR | SECOND | second = h * 3600 ! |
HOUR_TO_MINUTE | DAY | day = h // 24 | h % 24, m
HOUR_TO_MINUTE | DAY_TO_HOUR | day = h // 24, hour = h % 24 | m
HOUR_TO_MINUTE | DAY_TO_MINUTE DAY_TO_SECOND | day = h // 24, hour = h % 24, minute = m |
HOUR_TO_MINUTE | HOUR | hour = h | m
HOUR_TO_MINUTE | HOUR_TO_MINUTE HOUR_TO_SECOND | hour = h, minute = m |
HOUR_TO_MINUTE | MINUTE MINUTE_TO_SECOND | minute = h * 60 + m ! |
HOUR_TO_MINUTE | SECOND | second = h * 3600 + m * 60 ! |
HOUR_TO_SECOND | DAY | day = h // 24 | h % 24, m, s, f
HOUR_TO_SECOND | DAY_TO_HOUR | day = h // 24, hour = h % 24 | m, s, f
HOUR_TO_SECOND | DAY_TO_MINUTE | day = h // 24, hour = h % 24, minute = m | s, f
HOUR_TO_SECOND | DAY_TO_SECOND | day = h // 24, hour = h % 24, minute = m, second = s, fraction = F |
HOUR_TO_SECOND | HOUR | hour = h | m, s, f
HOUR_TO_SECOND | HOUR_TO_MINUTE | hour = h, minute = m | s, f
HOUR_TO_SECOND | HOUR_TO_SECOND | hour = h, minute = m, second = s, fraction = F |
HOUR_TO_SECOND | MINUTE | minute = h * 60 + m ! | s, f
HOUR_TO_SECOND | MINUTE_TO_SECOND | minute = h * 60 + m !, second = s, fraction = F |
HOUR_TO_SECOND | SECOND | second = h * 3600 + m * 60 + s !, fraction = F |
MINUTE | DAY | day = m // 1440 | m % 1440
MINUTE | DAY_TO_HOUR | day = m // 1440, hour = m % 1440 // 60 | m % 60
MINUTE | DAY_TO_MINUTE DAY_TO_SECOND | day = m // 1440, hour = m % 1440 // 60, minute = m % 60 |
MINUTE | HOUR | hour = m // 60 | m % 60
MINUTE | HOUR_TO_MINUTE HOUR_TO_SECOND | hour = m // 60, minute = m % 60 |
MINUTE | MINUTE MINUTE_TO_SECOND | minute = m |
MINUTE | SECOND | second = m * 60 ! |
MINUTE_TO_SECOND | DAY | day = m // 1440 | m % 1440, s, f
MINUTE_TO_SECOND | DAY_TO_HOUR | day = m // 1440, hour = m % 1440 // 60 | m % 60, s, f
MINUTE_TO_SECOND | DAY_TO_MINUTE | day = m // 1440, hour = m % 1440 // 60, minute = m % 60 | s, f
MINUTE_TO_SECOND | DAY_TO_SECOND | day = m // 1440, hour = m % 1440 // 60, minute = m % 60, second = s, fraction = F |
MINUTE_TO_SECOND | HOUR | hour = m // 60 | m % 60, s, f
MINUTE_TO_SECOND | HOUR_TO_MINUTE | hour = m // 60, minute = m % 60 | s, f
MINUTE_TO_SECOND | HOUR_TO_SECOND | hour = m // 60, minute = m % 60, second = s, fraction = F |
MINUTE_TO_SECOND | MINUTE | minute = m | s, f
MINUTE_TO_SECOND | MINUTE_TO_SECOND | minute = m, second = s, fraction = F |
MINUTE_TO_SECOND | SECOND | second = m * 60 + s !, fraction = F |
SECOND | DAY | day = s // 86400 | s % 86400, f
SECOND | DAY_TO_HOUR | day = s // 86400, hour = s % 86400 // 3600 | s % 3600, f
SECOND | DAY_TO_MINUTE | day = s // 86400, hour = s % 86400 // 3600, minute = s % 3600 // 60 | s % 60, f
SECOND | DAY_TO_SECOND | day = s // 86400, hour = s % 86400 // 3600, minute = s % 3600 // 60, second = s % 60, fraction = F |
SECOND | HOUR | hour = s // 3600 | s % 3600, f
SECOND | HOUR_TO_MINUTE | hour = s // 3600, minute = s % 3600 // 60 | s % 60, f
SECOND | HOUR_TO_SECOND | hour = s // 3600, minute = s % 3600 // 60, second = s % 60, fraction = F |
SECOND | MINUTE | minute = s // 60 | s % 60, f
SECOND | MINUTE_TO_SECOND | minute = s // 60, second = s % 60, fraction = F |
SECOND | SECOND | second = s, fraction = F |
YEAR | YEAR YEAR_TO_MONTH | year = y |
YEAR | MONTH | month = y * 12 ! |
MONTH | YEAR | year = mo // 12 | mo % 12
MONTH | YEAR_TO_MONTH | year = mo // 12, month = mo % 12 |
MONTH | MONTH | month = mo |
YEAR_TO_MONTH | YEAR | year = y | mo
YEAR_TO_MONTH | YEAR_TO_MONTH | year = y, month = mo |
YEAR_TO_MONTH | MONTH | month = y * 12 + mo ! |
"""


def parse_table():
    rows = {}
    for text in C_TABLE.strip().splitlines():
        source, targets, fields, zeros = [part.strip() for part in text.split("|")]
        assignments = []
        for item in fields.split(","):
            name, formula = [x.strip() for x in item.split("=")]
            carry = formula.endswith("!")
            assignments.append((name, formula.rstrip("!").strip(), carry))
        zero_parts = [z.strip() for z in zeros.split(",") if z.strip()]
        for target in targets.split():
            assert (source, target) not in rows, (source, target)
            rows[(source, target)] = (assignments, zero_parts)
    return rows


C_ROWS = parse_table()
assert len(C_ROWS) == 109, len(C_ROWS)
assert sum(1 for (s, t) in C_ROWS if s in YEAR_MONTH) == 9


def c_to_sql(source, target, fields, negative, p, t, lt):
    env = dict(zip(FIELDS[source].split(), fields))
    assignments, zero_parts = C_ROWS[(source, target)]
    values = {name: 0 for name in TARGET_FIELDS[target]}
    result = None
    leading_name = TARGET_FIELDS[target][0]
    for name, formula, carry in assignments:
        if formula == "F":
            fraction = exact_fraction(env["f"], p, t)
            continue
        value = eval(formula, {}, env)
        if carry and (value > 0xFFFFFFFF or digits(value) > lt):
            result = "22015 invalid"
            value = 0
        values[name] = value
    if any(eval(part, {}, env) != 0 for part in zero_parts):
        result = "22015 invalid"
    if "fraction" in values and "f" in env:
        fraction = exact_fraction(env["f"], p, t)
        if fraction is None:
            result = "22015 invalid"
            fraction = 0
        values["fraction"] = fraction
    if digits(values[leading_name]) > lt:
        result = "22015 small" if negative else "22015 large"
    return show(target, values, negative, result)


# Field values that reach the bounds: small, at and beside the carry limits, the largest 32-bit value.
EDGE_VALUES = [0, 1, 23, 24, 25, 59, 60, 75, 1439, 1440, 1500, 86399, 86400, 90061, 49710, 49711, 2982616,
               2982617, 71582788, 71582789, 178956970, 178956971, 357913941, 357913942, 999999999, 1000000000,
               4294967295]


def field_value(rng, letter):
    choice = rng.below(4)
    if choice == 0:
        return EDGE_VALUES[rng.below(len(EDGE_VALUES))]
    if choice == 1:
        return rng.below(100)
    if letter == "f":
        return rng.below(min(10 ** rng.below(11), 1 << 32))
    return rng.below(1 << 32) if choice == 2 else rng.below(100000)


def generate():
    rng = Rng(SEED)
    lines = []
    pairs = sorted(C_ROWS)
    for rounds in range(12):
        for source, target in pairs:
            fields = [field_value(rng, x) for x in FIELDS[source].split()]
            negative = rng.below(2)
            p, t = rng.below(10), rng.below(10)
            if rng.below(3) == 0:
                t = p
            lt = [0, 1, 2, 5, 9, 10][rng.below(6)]
            for road in ("c", "s"):
                expected = convert(road, source, target, fields, negative, p, t, lt)
                if road == "c":
                    # The engine under the C parameter policy must give what the transcribed table gives.
                    table = c_to_sql(source, target, fields, negative, p, t, lt)
                    assert expected == table, (source, target, fields, negative, p, t, lt, expected, table)
                lines.append("\t".join(str(x) for x in (road, source, target, " ".join(map(str, fields)), negative,
                                                        p, t, lt, expected)))
    return lines


if __name__ == "__main__":
    sys.exit(main("interval_field", generate))
