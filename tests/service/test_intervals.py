"""Interval literals in the bare field text that the typed data model writes for parameters ("-3 04:05:06.007",
"5-03", "100:07"; the driver sends durations instead) read by the service with `'<literal>'::interval <qualifier>`,
through the front as zv_trust: every literal of the committed literal vectors, under the default IntervalStyle and
under sql_standard, and what the default style makes of a negative literal that leads with days."""
import importlib.util
import subprocess
import sys
from pathlib import Path

import pytest

VECTORS = Path(__file__).resolve().parents[1] / "TypedDataWrapper"
sys.path.insert(0, str(VECTORS))  # the model imports the generators' shared module beside it
_spec = importlib.util.spec_from_file_location("literal_model", VECTORS / "gen_interval_literal_vectors.py")
model = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(model)

DAY_LEADING = ("DAY_TO_HOUR", "DAY_TO_MINUTE", "DAY_TO_SECOND")
MONTHS_MAX = 2 ** 31 - 1  # the service keeps an interval's months in 32 bits


def psql(service, sql, *, check=True):
    """Runs SQL through the front as zv_trust; returns psql's unaligned output (and its error text unchecked)."""
    r = subprocess.run(["psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1",
                        f"host={service['host']} port={service['port']} user=zv_trust dbname=zelvane "
                        "sslmode=disable"],
                       input=sql, capture_output=True, text=True, timeout=120)
    if check:
        assert r.returncode == 0, r.stderr[-2000:]
        return r.stdout
    return r


class Literal:
    """One literal of the vectors with the value it stands for: months, days and microseconds, each signed."""

    def __init__(self, line):
        road, kind, fields, sign, _leading, fraction_precision, _, _, _, expected = line.split("\t")
        self.kind, self.text = kind, expected.split(" | ")[-1]
        numbers = [int(x) for x in fields.split()]
        names = model.letters(kind)
        f = int(fraction_precision)
        if road == "c":
            values = {x: numbers[model.WORD[x]] for x in names}
            fraction = 0 if " | " in expected else numbers[4]
            self.negative = int(sign) == 1
        else:
            values = dict(zip(names, numbers))
            fraction = numbers[-1] if kind in model.SECONDS else 0
            self.negative = sign == "1"
        if kind not in model.SECONDS or f == 0:
            fraction = 0
        elif f <= 6:
            fraction *= 10 ** (6 - f)
        else:
            fraction = round(fraction / 10 ** (f - 6))  # the service keeps microseconds
        self.leading = values[names[0]]
        self.months = values.get("y", 0) * 12 + values.get("mo", 0)
        self.days = values.get("d", 0)
        self.micros = ((values.get("h", 0) * 60 + values.get("m", 0)) * 60 + values.get("s", 0)) * 10 ** 6 + fraction

    @property
    def qualifier(self):
        return self.kind.lower().replace("_", " ")

    def expected(self, sql_standard):
        """What the service reads: with sql_standard the sign covers every field; with the default style a "-"
        before a day count covers the days alone, the time after them stays positive."""
        sign = -1 if self.negative else 1
        time_sign = 1 if self.kind in DAY_LEADING and not sql_standard else sign
        return sign * self.months, sign * self.days, time_sign * self.micros


def literals():
    out = []
    for line in (VECTORS / "vectors" / "interval_literal_vectors.txt").read_text().splitlines():
        if line.startswith("#"):
            continue
        expected = line.split("\t")[-1]
        if expected.startswith(("22001 ", "22015 IntervalField", "22015 InvalidLeading")) or \
                expected == "NumToStrConvFailed":
            continue
        out.append(Literal(line))
    return out


LITERALS = literals()


def read_back(service, chosen, style):
    """Each literal cast to its interval type in one session: months, days and microseconds as the service holds
    them."""
    statements = [f"SET IntervalStyle = {style};"]
    for i, literal in enumerate(chosen):
        statements.append(
            f"SELECT {i}, (extract(year FROM x) * 12 + extract(month FROM x))::bigint, extract(day FROM x)::bigint, "
            f"(extract(hour FROM x) * 3600000000 + extract(minute FROM x) * 60000000"
            f" + extract(microseconds FROM x))::bigint "
            f"FROM (SELECT '{literal.text}'::interval {literal.qualifier} AS x) s;")
    rows = {}
    for row in psql(service, "\n".join(statements)).splitlines():
        i, months, days, micros = (int(x) for x in row.split("|"))
        rows[i] = (months, days, micros)
    return rows


def test_the_vectors_hold_literals_of_every_kind():
    assert {x.kind for x in LITERALS} == set(model.KINDS)
    assert len(LITERALS) > 1500


def within_the_services_range(literal):
    """Beyond the service's range (recorded by the tests below): more months than 32 bits hold; a minute to second
    literal of 60 minutes or more."""
    return literal.months <= MONTHS_MAX and not (literal.kind == "MINUTE_TO_SECOND" and literal.leading >= 60)


@pytest.mark.parametrize("style", ["sql_standard", "postgres"])
def test_every_literal_is_read_as_its_value(service, style):
    chosen = [x for x in LITERALS if within_the_services_range(x)]
    assert len(chosen) > 1200 and {x.kind for x in chosen} == set(model.KINDS)
    rows = read_back(service, chosen, style)
    wrong = []
    for i, literal in enumerate(chosen):
        expected = literal.expected(style == "sql_standard")
        months, days, micros = rows[i]
        # A fraction of more than six digits is rounded to microseconds: within one of the expected count.
        if (months, days) != expected[:2] or abs(micros - expected[2]) > 1:
            wrong.append(f"'{literal.text}'::interval {literal.qualifier}: {rows[i]}, expected {expected}")
    assert not wrong, "\n".join(wrong[:20])


def test_the_default_style_reads_a_negative_day_count_apart_from_the_time_after_it(service):
    # Recorded behaviour of the service: under IntervalStyle postgres (the default) the "-" covers the days only.
    out = psql(service, """
        SHOW IntervalStyle;
        SELECT '-3 04:05:06.007'::interval day to second;
        SELECT '-0 05'::interval day to hour;
        SELECT '-7 08:09'::interval day to minute;
        SELECT '-100:07'::interval hour to minute;
        SELECT '-5-03'::interval year to month;
        SET IntervalStyle = sql_standard;
        SELECT '-3 04:05:06.007'::interval day to second;
        SELECT '-0 05'::interval day to hour;""").splitlines()
    assert out == ["postgres",
                   "-3 days +04:05:06.007",  # -3 days and 4 hours later, not -(3 days 4 hours)
                   "05:00:00",  # the sign of a zero day count is lost altogether
                   "-7 days +08:09:00",
                   "-100:07:00",  # no day field: the sign covers the whole time
                   "-5 years -3 mons",
                   "-3 4:05:06.007",
                   "-5:00:00"]


@pytest.mark.parametrize("literal, refusal", [
    ("60:00", "interval field value out of range"),
    ("100:47.5", "interval field value out of range"),
    ("-60:00", "invalid input syntax for type interval"),
    ("-000000060:10.11", "invalid input syntax for type interval"),
])
def test_minute_to_second_literals_of_an_hour_or_more_are_refused(service, literal, refusal):
    # Recorded behaviour of the service: the minutes of MINUTE TO SECOND text must be below 60, padded or not.
    assert psql(service, "SELECT '-000000059:10.11'::interval minute to second;").strip() == "-00:59:10.11"
    r = psql(service, f"SELECT '{literal}'::interval minute to second;", check=False)
    assert r.returncode != 0 and refusal in r.stderr, r.stderr


def test_years_beyond_the_services_month_count_are_refused(service):
    # The service counts an interval's months in 32 bits: 178,956,970 years and 7 months at most.
    assert psql(service, "SELECT '178956970-07'::interval year to month;").strip() == "178956970 years 7 mons"
    r = psql(service, "SELECT '178956971'::interval year;", check=False)
    assert r.returncode != 0 and "interval out of range" in r.stderr
