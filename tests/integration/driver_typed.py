"""One typed table of the test service read through the product driver, and parameters of every C type sent to the
service and read back, each client in a fresh process of the driver-manager fixture (dmfixture.py).

    driver_typed.py <driver library> <messages folder> <service folder> <case> [<client>] [-p]

The table (TYPED_TABLE: bool, the integers, numeric, float4/8, date, time(3), timestamp(6), timestamptz, uuid, text,
varchar, bytea, money, interval; a row of NULLs, infinite dates, a long text and a long bytea) is made by the test
under a name of its own and dropped at its end.
Cases: c_unixodbc and c_iodbc (the data-file client of that driver manager runs data/zelvane/typed.txt once per fetch
mode: the default, SingleRowMode=1, UseMultipleStatements=1, UseDeclareFetch=1 with Fetch 100 and with Fetch 7; the
same file, so every mode gives the same values; in each mode also data/zelvane/typed_specials.txt, NaN, the
infinities and finite extremes of float4, float8 and numeric into C FLOAT and C DOUBLE and back as parameters;
then data/zelvane/typed_columns.txt, the service's number and
date-time columns into the C types, and data/zelvane/typed_parameters.txt as zelvane_logged, every C parameter type
read back with select cast(? as ...), after which the server's log must show what LOGGED_PARAMETERS lists as sent),
pyodbc (the Python types and values of the table's columns, and str, Decimal, bytes and None parameters choosing rows;
typed.txt's texts with surrogate pairs where pyodbc's pieces end, each read whole within a bound of seconds; then the
parameter cases of PYODBC_CASTS, a round trip of floats of every binary exponent, and floats bound as NUMERIC and text
holding a zero byte by PYODBC_AMOUNTS_SCRIPT). With -p the client prints what
the calls gave instead of comparing, the typed table's file in the default mode only (a help for writing a file).
"""
import os
import sys
import uuid

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, DriverManagerFixture, read_service_env, service_keys

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "zelvane")
DSN = "ZelvaneTyped"
MODES = [
    ("default", {}),
    ("single-row", {"SingleRowMode": "1"}),
    ("multiple-statements", {"UseMultipleStatements": "1"}),
    ("cursor-100", {"UseDeclareFetch": "1", "Fetch": "100"}),
    ("cursor-7", {"UseDeclareFetch": "1", "Fetch": "7"}),
]

# {table} is the test's own name. Rows 1 and 2 hold each type's extremes, 3 only NULLs, 4 to 12 plain values (more
# than one block of 7 in a cursor), 13 a long text and a long bytea read in pieces.
TYPED_TABLE = """
create table {table} (id int4 primary key, b bool, s int2, i int4, l int8, n numeric(18,3), r float4, d float8,
  dt date, tm time(3), ts timestamp(6), tz timestamptz, u uuid, t text, v varchar(40), y bytea, m money, iv interval);
insert into {table} values
 (1, true, -32768, -2147483648, -9223372036854775808, -123456789012345.125, -1.5, -2.25, '2024-02-29', '00:00:00',
  '2024-02-29 23:59:59.123456', '2024-02-29 12:00:00+00', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11',
  'h\u00e9llo w\u00f6rld \u20ac', 'ab', decode('00ff5c4127', 'hex'), -12.34, '1 day 02:03:04.5'),
 (2, false, 32767, 2147483647, 9223372036854775807, 0.001, 3.25, 1.5e300, 'infinity', '23:59:59.999',
  'infinity', '-infinity', 'FFFFFFFF-0000-0000-0000-00000000000F', '', 'x y', ''::bytea, 1234567.89, '-1 year -2 mons'),
 (3, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null);
insert into {table} select g, g % 2 = 0, g, g * 1000, g * 1000000000000, g / 8.0, g * 0.5, g * 0.25,
  date '2026-01-01' + g, time '10:00' + g * interval '1 minute', timestamp '2026-01-01 10:00:00.25' + g * interval '1 hour',
  timestamptz '2026-01-01 10:00:00+00' + g * interval '1 day', ('00000000-0000-0000-0000-0000000000' || lpad(g::text, 2, '0'))::uuid,
  repeat('t', g), 'v' || g, decode(lpad(to_hex(g * 17), 2, '0'), 'hex'), g * 1.25, g * interval '1 hour'
  from generate_series(4, 12) g;
insert into {table} (id, t, y) select 13, string_agg(lpad(g::text, 5, '.'), '' order by g),
  string_agg(decode(lpad(to_hex(g % 256), 2, '0'), 'hex'), ''::bytea order by g) from generate_series(1, 3000) g;
"""

TABLE_SCRIPT = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
for statement in sys.argv[2].split(";\\n"):
    if statement.strip():
        c.cursor().execute(statement)
print("TABLE DONE")
"""


def fail(message, run=None, dm=None):
    print("FAILED:", message)
    if run is not None:
        print(run.name, "output:")
        print(run.output[-8000:])
    if dm is not None:
        print("driver log (end):", dm.driver_log()[-4000:])
    sys.exit(1)


def fixture(library, messages, service, **keys):
    dm = DriverManagerFixture(prefix="zelvane-typed-")
    dm.add_product_driver(library, messages)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
    return dm


class TypedTable:
    """The test's own table on the service, made through the driver (pyodbc) and dropped when the test ends."""

    def __init__(self, library, messages, service):
        self.name = "typed_" + uuid.uuid4().hex[:12]
        self.args = (library, messages, service)

    def _run(self, sql):
        with fixture(*self.args) as dm:
            run = dm.pyodbc(TABLE_SCRIPT, "DSN=" + DSN, sql)
            if run.returncode != 0 or "TABLE DONE" not in run.output:
                fail("the typed table's statements", run)

    def __enter__(self):
        self._run(TYPED_TABLE.format(table=self.name))
        return self

    def __exit__(self, *exc):
        self._run("drop table if exists %s" % self.name)


# What the server logged as sent for some parameters of typed_parameters.txt, in the file's order: the converters'
# texts (a fraction cut to six digits, bytes in the service's hex form, BIT as t, intervals as durations, the numeric
# structure at its own scale).
LOGGED_PARAMETERS = ["'h\u00e9llo \u20ac'", "'\\x1f2e'", "'\\x00ff5c4127'", "'t'", "'2026-01-01 14:00:00.25'",
                     "'2026-01-01 14:00:00.123456'", "'2026-01-01 14:00:00.250000'", "'9.007199254740992e+15'",
                     "'12345'", "'P1DT02H03M04.500000S'", "'P-3DT-04H-05M-06.700000S'", "'PT-5H-30M'",
                     "'P1Y02M'", "'P25M'", "'PT99H'"]


def logged_parameters(log_path, marker):
    """The parameter values the server logged for the session whose application name is the marker."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    first = next((i for i, line in enumerate(lines) if "statement: " in line and marker in line), None)
    if first is None:
        fail("no session named %s in the server's log" % marker)
    pid = lines[first].split("]", 1)[0] + "]"
    return [line.split("parameters: $1 = ", 1)[1] for line in lines[first:]
            if line.startswith(pid) and "parameters: $1 = " in line]


def run_client(dm, client, data_file, table, printing, label, **extra_env):
    manager = IODBC if client.endswith("_iodbc") else UNIXODBC
    sanitizer = {key: os.environ[key] for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS") if key in os.environ}
    argv = [os.path.abspath(client)] + (["-p"] if printing else []) + ["DSN=" + DSN, os.path.join(DATA_DIR, data_file)]
    run = dm.run(argv, manager, timeout=300, ZELVANE_TYPED_TABLE=table, **sanitizer, **extra_env)
    if printing:
        print(run.output)
    elif run.returncode != 0:
        fail("%s (%s) differs from the file" % (data_file, label), run, dm)
    return run


def case_client(library, messages, service, client, printing):
    with TypedTable(library, messages, service) as table:
        for name, keys in MODES[:1 if printing else None]:
            with fixture(library, messages, service, **keys) as dm:
                run_client(dm, client, "typed.txt", table.name, printing, name)
                print("typed.txt as written in mode", name)
                run_client(dm, client, "typed_specials.txt", table.name, printing, name)
                print("typed_specials.txt as written in mode", name)
        with fixture(library, messages, service) as dm:
            run_client(dm, client, "typed_columns.txt", table.name, printing, "default")
            print("typed_columns.txt as written")
        marker = "typed-" + uuid.uuid4().hex[:12]
        with fixture(library, messages, service, UID="zelvane_logged") as dm:
            run_client(dm, client, "typed_parameters.txt", table.name, printing, "default",
                       ZELVANE_SESSION_MARKER=marker)
            print("typed_parameters.txt as written")
        sent = logged_parameters(service["ZELVANE_PG_LOG"], marker)
        wanted = iter(LOGGED_PARAMETERS)
        pending = next(wanted)
        for value in sent:
            if value == pending:
                pending = next(wanted, None)
        if pending is not None:
            fail("the server's log lacks the parameter %s (in order) among %s" % (pending, sent))


# The table's rows as pyodbc must give them under BoolsAsChar=0 and MoneyAsDecimal=1 (timestamptz apart: row 2's
# -infinity has no Python datetime). A row of the expected values per id, the columns in the table's order.
def typed_rows():
    from datetime import date, datetime, time, timedelta
    from decimal import Decimal
    rows = {
        1: [1, True, -32768, -2147483648, -9223372036854775808, Decimal("-123456789012345.125"), -1.5, -2.25,
            date(2024, 2, 29), time(0, 0), datetime(2024, 2, 29, 23, 59, 59, 123456), datetime(2024, 2, 29, 12),
            "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", "h\u00e9llo w\u00f6rld \u20ac", "ab", b"\x00\xff\\A'",
            Decimal("-12.34"), "1 day 02:03:04.5"],
        # time(3) 23:59:59.999: its fraction read (pyodbc keeps the microseconds)
        2: [2, False, 32767, 2147483647, 9223372036854775807, Decimal("0.001"), 3.25, 1.5e300, date(9999, 12, 31),
            time(23, 59, 59, 999000), datetime(9999, 12, 31, 23, 59, 59), None, "FFFFFFFF-0000-0000-0000-00000000000F", "",
            "x y", b"", Decimal("1234567.89"), "-1 years -2 mons"],
        3: [3] + [None] * 17,
    }
    for g in range(4, 13):
        rows[g] = [g, g % 2 == 0, g, g * 1000, g * 1000000000000, Decimal(g) / 8, g * 0.5, g * 0.25,
                   date(2026, 1, 1) + timedelta(days=g), time(10, g), datetime(2026, 1, 1, 10, 0, 0, 250000)
                   + timedelta(hours=g), datetime(2026, 1, 1, 10) + timedelta(days=g),
                   "00000000-0000-0000-0000-0000000000%02d" % g, "t" * g, "v%d" % g, bytes([g * 17]),
                   Decimal(g) * Decimal("1.25"), "%02d:00:00" % g]
    return rows


PYODBC_TABLE = """
import sys, decimal, datetime, signal
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
table = sys.argv[2]
cur.execute("select id, b, s, i, l, n, r, d, dt, tm, ts, case when id = 2 then null else tz end, u, t, v, y, m, iv "
            "from " + table + " where id < 13 order by id")
for row in cur.fetchall():
    print("ROW", repr([(type(v).__name__, v) for v in row]))
# Parameters choosing rows: each line a WHERE clause and its value.
for clause, value in [("v = ?", "x y"), ("t = ?", "h\u00e9llo w\u00f6rld \u20ac"), ("n = ?", decimal.Decimal("0.625")),
                      ("n = ?", decimal.Decimal("-123456789012345.125")), ("y = ?", b"\\x00\\xff\\\\A'"),
                      ("y = ?", bytes([204])), ("s is not distinct from ?", None), ("b = ?", False),
                      ("dt = ?", datetime.date(2026, 1, 5)), ("date_trunc('second', ts) = ?", datetime.datetime(2026, 1, 1, 14)),
                      ("u = ?", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"),
                      ("u = cast(? as uuid)", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), ("l = ?", -9223372036854775808),
                      ("d = ?", 1.5e300), ("tm = ?", datetime.time(10, 4))]:
    try:
        cur.execute("select id from " + table + " where " + clause + " order by id", value)
        print("WHERE", clause, [r[0] for r in cur.fetchall()])
    except pyodbc.Error as e:
        print("WHERE", clause, "error", e.args[0])
# typed.txt's texts with a surrogate pair where pyodbc's pieces end (its first is 4,096 bytes), each read whole: the
# alarm ends the process (no handler: pyodbc loops in C) if a read makes no progress.
sys.stdout.flush()
signal.alarm(60)
pair = "\U0001F642"
wide = ["a" * k + pair + "b" * 10 for k in (2044, 2045, 2046, 2047, 2048, 4092, 4093, 4094, 4095, 4096, 4097)]
wide += ["a" * 2046 + pair, "a" * 4094 + pair, "a" * 2046 + pair + "b" * 10 + pair, pair * 3,
         ("\u00c4\u00d6\u00fc\u20ac\u6f22\u5b57" + pair) * 600, "a" + pair * 20000]
cur.execute("select v from (select k, repeat('a', k) || chr(128578) || repeat('b', 10) as v "
            "from unnest(array[2044, 2045, 2046, 2047, 2048, 4092, 4093, 4094, 4095, 4096, 4097]) k "
            "union all select 5000, repeat('a', 2046) || chr(128578) "
            "union all select 5001, repeat('a', 4094) || chr(128578) "
            "union all select 5002, repeat('a', 2046) || chr(128578) || repeat('b', 10) || chr(128578) "
            "union all select 5003, repeat(chr(128578), 3) "
            "union all select 5004, repeat(chr(196) || chr(214) || chr(252) || chr(8364) || chr(28450) || "
            "chr(23383) || chr(128578), 600) "
            "union all select 5005, 'a' || repeat(chr(128578), 20000)) s order by k")
read = [r[0] for r in cur.fetchall()]
signal.alarm(0)
print("WIDE", len(read), sum(1 for have, want in zip(read, wide) if have == want), "equal")
"""

# WHERE clause -> the ids it must choose.
PYODBC_WHERE = {
    "v = ?": [2], "t = ?": [1], "n = ?": None, "y = ?": None, "s is not distinct from ?": [3, 13], "b = ?": None,
    "dt = ?": [4], "date_trunc('second', ts) = ?": [4], "u = cast(? as uuid)": [1], "l = ?": [1], "d = ?": [2],
    "tm = ?": [4],
    # pyodbc prepares: a str for the uuid column is read as the uuid the service described for the parameter
    "u = ?": [1],
}
PYODBC_WHERE_LINES = [
    ("n = ?", [5]), ("n = ?", [1]), ("y = ?", [1]), ("y = ?", [12]), ("b = ?", [2, 5, 7, 9, 11]),
]


# pyodbc's parameters of every Python type read back through "select cast(? as <type>)" under BoolsAsChar=0 and
# MoneyAsDecimal=1: (the value sent, as Python source; the cast; the value read back, as Python source). pyodbc
# sends a timestamp's fraction with the precision the driver's type information gives it.
PYODBC_CASTS = [
    ('"h\\u00e9llo \\u20ac"', "text", '"h\\u00e9llo \\u20ac"'),
    ('""', "varchar(5)", '""'),
    ('b"\\x00\\xff\\\\A\'"', "bytea", 'b"\\x00\\xff\\\\A\'"'),
    ("True", "bool", "True"),
    ("False", "int4", "0"),
    ("datetime.date(2024, 2, 29)", "date", "datetime.date(2024, 2, 29)"),
    ("datetime.time(23, 59, 59)", "time", "datetime.time(23, 59, 59)"),
    ("datetime.datetime(2024, 2, 29, 23, 59, 59)", "timestamp", "datetime.datetime(2024, 2, 29, 23, 59, 59)"),
    ("datetime.datetime(2024, 2, 29, 23, 59, 59, 500000)", "timestamp",
     "datetime.datetime(2024, 2, 29, 23, 59, 59, 500000)"),
    ("datetime.datetime(2024, 2, 29, 23, 59, 59)", "timestamptz", "datetime.datetime(2024, 2, 29, 23, 59, 59)"),
    ("-32768", "int2", "-32768"),
    ("2147483647", "int4", "2147483647"),
    ("-9223372036854775808", "int8", "-9223372036854775808"),
    ("1.5e300", "float8", "1.5e300"),
    # floats below 0.1 with all their digits, as float8, float4 (the nearest single, widened) and text
    ("8.8541878128e-12", "float8", "8.8541878128e-12"),
    ("0.026038914802294255", "float8", "0.026038914802294255"),
    ("1.2345678e-5", "float4", "1.2345678442216013e-05"),
    ("8.8541878128e-12", "text", '"8.8541878128e-012"'),
    ("-0.1", "float4", "-0.10000000149011612"),
    ("0.1", "numeric(10,2)", 'Decimal("0.10")'),
    ('Decimal("-123456789012345.125")', "numeric(18,3)", 'Decimal("-123456789012345.125")'),
    ('Decimal("0.000001")', "numeric", 'Decimal("0.000001")'),
    ('Decimal("12345678901234567890123456789012345678")', "numeric(38,0)",
     'Decimal("12345678901234567890123456789012345678")'),
    ('Decimal("12.34")', "money", 'Decimal("12.34")'),
    # a uuid's text, sent in either case, reads back in upper case
    ('"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"', "uuid", '"A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11"'),
    ('"A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11"', "uuid", '"A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11"'),
    # intervals travel as text: the service's own reading, a negative day-leading literal included
    ('"1 day 02:03:04.5"', "interval", '"1 day 02:03:04.5"'),
    ('"-3 04:05:06.7"', "interval day to second", '"-3 days +04:05:06.7"'),
    ('"1-2"', "interval year to month", '"1 year 2 mons"'),
    ("None", "int4", "None"),
    ("None", "text", "None"),
    ("None", "bytea", "None"),
    # text holding a zero byte, which the service's text cannot hold: refused, never cut at it (it read back "a")
    ('"a\\x00b"', "text", '"error 22021"'),
    ('"a\\x00b"', "varchar(5)", '"error 22021"'),
    # zero bytes that only end the text are its terminator: the text before them (they were refused too)
    ('"abc\\x00"', "text", '"abc"'),
    ('"abc\\x00\\x00\\x00"', "varchar(5)", '"abc"'),
    ('"\\x00"', "text", '""'),
]

PYODBC_CAST_SCRIPT = """
import sys, datetime
from decimal import Decimal
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
for line in sys.argv[2].splitlines():
    value, target = line.split("\\t")
    try:
        cur.execute("select cast(? as " + target + ")", eval(value))
        print("CAST", repr(cur.fetchone()[0]))
    except pyodbc.Error as e:
        print("CAST error", e.args[0])
"""


def check_pyodbc_casts(library, messages, service):
    import datetime
    import decimal
    namespace = {"datetime": datetime, "Decimal": decimal.Decimal}
    with fixture(library, messages, service, BoolsAsChar="0", MoneyAsDecimal="1") as dm:
        cases = "\n".join("%s\t%s" % (value, target) for value, target, _ in PYODBC_CASTS)
        run = dm.pyodbc(PYODBC_CAST_SCRIPT, "DSN=" + DSN, cases)
        print(run.output)
        if run.returncode != 0:
            fail("pyodbc's casts", run, dm)
    got = [line[5:] for line in run.output.splitlines() if line.startswith("CAST ")]
    if len(got) != len(PYODBC_CASTS):
        fail("%d casts read back, not %d" % (len(got), len(PYODBC_CASTS)), run)
    for (value, target, wanted), line in zip(PYODBC_CASTS, got):
        want = eval(wanted, namespace)
        have = eval(line, namespace) if not line.startswith("error") else line
        if have != want or type(have) is not type(want):
            fail("cast(%s as %s) reads back %s, not %r" % (value, target, line, want), run)
    print("%d casts read back as expected" % len(got))


# pyodbc's floats, one of every binary exponent with a mantissa and sign of a fixed stream (and -0.0, the extremes),
# inserted into float8 and text by executemany (row by row, then fast_executemany's parameter arrays) and by execute,
# read back: every value's bits, from the float8 and from the text, are the ones sent.
PYODBC_ROUND_TRIP_SCRIPT = """
import sys, random, struct
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
stream = random.Random(98)
values = [-0.0, 5e-324, 2.2250738585072009e-308, 1.7976931348623157e308, -1.7976931348623157e308,
          8.8541878128e-12, 1.2345678901234567e-15, 9.87654321e-17, 2.5e-17, 0.026038914802294255]
for field in range(2047):
    bits = stream.getrandbits(1) << 63 | field << 52 | stream.getrandbits(52)
    values.append(struct.unpack("<d", struct.pack("<Q", bits))[0])
cur.execute("create temporary table zv_round_trip (k int, d float8, t text)")
rows = [(k, v, v) for k, v in enumerate(values)]
cur.executemany("insert into zv_round_trip values (?, ?, ?)", rows[:len(rows) // 2])
cur.fast_executemany = True
cur.executemany("insert into zv_round_trip values (?, ?, ?)", rows[len(rows) // 2:])
cur.fast_executemany = False
bits = lambda v: struct.pack("<d", v)
cur.execute("select k, d, t from zv_round_trip order by k")
read = cur.fetchall()
differ = [r[0] for r in read if bits(r[1]) != bits(values[r[0]]) or bits(float(r[2])) != bits(values[r[0]])]
single = [v for v in values[:200] if bits(cur.execute("select cast(? as float8)", v).fetchone()[0]) != bits(v)]
print("ROUND TRIP", len(read), "rows", len(differ), "differ", differ[:5], len(single), "single differ", single[:5])
"""


def run_pyodbc_script(library, messages, service, script, what):
    """Runs a pyodbc script against the test service's data source; prints its output, fails on a non-zero exit."""
    with fixture(library, messages, service) as dm:
        run = dm.pyodbc(script, "DSN=" + DSN)
        print(run.output)
        if run.returncode != 0:
            fail(what, run, dm)
    return run


def check_pyodbc_round_trip(library, messages, service):
    run = run_pyodbc_script(library, messages, service, PYODBC_ROUND_TRIP_SCRIPT, "pyodbc's round trip of floats")
    if "ROUND TRIP 2057 rows 0 differ [] 0 single differ []" not in run.output.splitlines():
        fail("pyodbc's floats read back as other values", run)


# pyodbc's floats bound as NUMERIC(18, 2) (setinputsizes): every amount k / 100 for k from -9,999 to 9,999 by
# fast_executemany's parameter array, a few by executemany row by row and by execute, into a numeric column without a
# scale, which keeps what was sent: each arrives as the number its repr() writes, without trailing zeros (-99.0 as
# -99; 8,502 of them once arrived one cent lower, later 0.125 as 0.13 and 0.7 as 0.70, at the bound scale); then text
# holding a zero byte refused by each (22021) and stored by none, and text whose zero bytes only end it stored by each
# as the text before them; then integers bound as VARCHAR and
# WVARCHAR (setinputsizes) whole or refused with 22001 when their digits do not fit the column size, by execute and a
# fast_executemany array, which stores nothing (12345 as VARCHAR(4) answered 22003).
PYODBC_AMOUNTS_SCRIPT = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("create temporary table zv_amounts (k int, n numeric, t text, w text)")
amounts = [(k, k / 100, repr(k / 100)) for k in range(-9999, 10000)]
cur.fast_executemany = True
cur.setinputsizes([None, (pyodbc.SQL_NUMERIC, 18, 2), None])
cur.executemany("insert into zv_amounts(k, n, w) values (?, ?, ?)", amounts)
cur.fast_executemany = False
cur.setinputsizes([None, (pyodbc.SQL_NUMERIC, 18, 2), None])
cur.executemany("insert into zv_amounts(k, n, w) values (?, ?, ?)", [(70, 0.7, "0.7"), (29, 0.29, "0.29"),
                                                                    (-9999, -99.99, "-99.99")])
cur.setinputsizes([None, (pyodbc.SQL_NUMERIC, 18, 2), None])
cur.execute("insert into zv_amounts(k, n, w) values (?, ?, ?)", 1999, 19.99, "19.99")
cur.setinputsizes([None, (pyodbc.SQL_DECIMAL, 18, 2)])
cur.execute("insert into zv_amounts(k, n) values (?, ?)", 12500, 0.125)
print("AMOUNTS", cur.execute("select count(*), count(*) filter (where n = cast(w as numeric) and "
                             "scale(n) = scale(trim_scale(cast(w as numeric)))) from zv_amounts where k <> 12500").fetchone(),
      cur.execute("select n::text from zv_amounts where k = 12500").fetchone()[0])
for fast in (False, True):
    cur.fast_executemany = fast
    try:
        cur.executemany("insert into zv_amounts(k, t) values (?, ?)", [(1, "a\\x00b"), (2, "b")])
        print("ZERO stored")
    except pyodbc.Error as e:
        print("ZERO", fast, e.args[0])
cur.fast_executemany = False
try:
    cur.execute("insert into zv_amounts(k, t) values (?, ?)", 3, "a\\x00b")
    print("ZERO stored")
except pyodbc.Error as e:
    print("ZERO execute", e.args[0])
print("TEXTS", cur.execute("select count(*) from zv_amounts where t is not null").fetchone()[0])
cur.execute("create temporary table zv_ends (k int, t text)")
for fast in (False, True):
    cur.fast_executemany = fast
    cur.executemany("insert into zv_ends(k, t) values (?, ?)", [(1, "abc\\x00"), (2, "de\\x00\\x00")])
cur.fast_executemany = False
cur.execute("insert into zv_ends(k, t) values (?, ?)", 3, "f\\x00")
print("ENDS", cur.execute("select string_agg(t, ',' order by k, t) from zv_ends").fetchone()[0])
for sql_type, size, value in ((pyodbc.SQL_VARCHAR, 5, 12345), (pyodbc.SQL_VARCHAR, 4, 12345),
                              (pyodbc.SQL_WVARCHAR, 3, -123)):
    cur.setinputsizes([(sql_type, size, 0)])
    try:
        print("INT", size, cur.execute("select ?::text", value).fetchone()[0])
    except pyodbc.Error as e:
        print("INT", size, e.args[0])
cur.fast_executemany = True
cur.setinputsizes([None, (pyodbc.SQL_VARCHAR, 3, 0)])
try:
    cur.executemany("insert into zv_amounts(k, t) values (?, ?)", [(4, 12), (5, 12345)])
    print("INTS stored")
except pyodbc.Error as e:
    print("INTS", e.args[0], cur.execute("select count(*) from zv_amounts where t is not null").fetchone()[0])
"""


def check_pyodbc_amounts(library, messages, service):
    run = run_pyodbc_script(library, messages, service, PYODBC_AMOUNTS_SCRIPT, "pyodbc's amounts")
    for wanted in ("AMOUNTS (20003, 20003) 0.125", "ZERO False 22021", "ZERO True 22021", "ZERO execute 22021",
                   "TEXTS 0", "ENDS abc,abc,de,de,f", "INT 5 12345", "INT 4 22001", "INT 3 22001", "INTS 22001 0"):
        if wanted not in run.output.splitlines():
            fail("pyodbc's amounts and zero bytes: no line " + wanted, run)


# pyodbc's floats into numeric(38,10), numeric(18,2) and numeric without a precision, 3,000 random ones of the decades
# each column holds and the values users lost: fast_executemany binds each as NUMERIC by SQLDescribeParam's 28 digits
# and 6 places, executemany as DOUBLE, and both store what the server makes of the float's repr() in that column
# (without a precision: the number, without trailing zeros; fast_executemany once stored 0.3333333333333333 as 0.3333330000 and 1e-10 as 0 in numeric(38,10), 0.0049999996
# as 0.01 in numeric(18,2), and refused 1e22 with 22003). What a column cannot hold the server refuses (22003) in
# every way.
PYODBC_FLOATS_SCRIPT = """
import sys, random
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
stream = random.Random(2027)
lost = [0.3333333333333333, 1e-10, 0.0049999996, 0.005, -0.005, 19.99, 0.026038914802294255, 0.1234567891, 1e-9,
        0.0, -0.0, 2.5e-11, 123456789.12345679]
columns = (("numeric(38,10)", -13, 27, [1e22, -1e22, 9.999999999999999e26], [1e28, -1.5e30]),
           ("numeric(18,2)", -4, 15, [1e15, 9999999999999998.0], [1e16, -2.5e17]),
           ("numeric", -300, 300, [1e22, 1e300, 5e-324, 1.7976931348623157e308], []))
for column, low, high, large, refused in columns:
    values = lost + large + [stream.choice((-1, 1)) * stream.random() * 10 ** stream.randint(low, high)
                             for _ in range(3000)]
    cur.execute("create temporary table zv_floats (k int, n %s, t text)" % column)
    for fast in (True, False):
        cur.fast_executemany = fast
        cur.executemany("insert into zv_floats values (?, ?, ?)", [(k, v, repr(v)) for k, v in enumerate(values)])
        same = ("n::text = cast(t as {0})::text or (n = cast(t as {0}) and "
                "scale(n) = scale(trim_scale(cast(t as {0}))))").format(column)
        rows, differ = cur.execute("select count(*), count(*) filter (where not (%s)) from zv_floats" % same).fetchone()
        first = cur.execute("select t, n::text from zv_floats where not (%s) order by k limit 3" % same).fetchall()
        print("FLOATS", column, "fast" if fast else "rows", rows, "rows", differ, "differ", [tuple(f) for f in first])
        cur.execute("delete from zv_floats")
    for v in refused:
        for way in ("fast", "rows", "execute"):
            cur.fast_executemany = "fast" == way
            try:
                if "execute" == way:
                    cur.execute("insert into zv_floats values (?, ?, ?)", 0, v, repr(v))
                else:
                    cur.executemany("insert into zv_floats values (?, ?, ?)", [(0, v, repr(v))])
                print("REFUSED", column, way, repr(v), "stored")
            except pyodbc.Error as e:
                print("REFUSED", column, way, repr(v), e.args[0])
    cur.fast_executemany = False
    cur.execute("drop table zv_floats")
"""


def check_pyodbc_floats(library, messages, service):
    run = run_pyodbc_script(library, messages, service, PYODBC_FLOATS_SCRIPT, "pyodbc's floats into numerics")
    lines = run.output.splitlines()
    wanted = []
    for column, values, refused in (("numeric(38,10)", 3016, ("1e+28", "-1.5e+30")),
                                    ("numeric(18,2)", 3015, ("1e+16", "-2.5e+17")),
                                    ("numeric", 3017, ())):
        wanted += ["FLOATS %s %s %d rows 0 differ []" % (column, way, values) for way in ("fast", "rows")]
        wanted += ["REFUSED %s %s %s 22003" % (column, way, v) for v in refused for way in ("fast", "rows", "execute")]
    for line in wanted:
        if line not in lines:
            fail("pyodbc's floats into numerics: no line " + line, run)


def case_pyodbc(library, messages, service, printing=False):
    with TypedTable(library, messages, service) as table:
        with fixture(library, messages, service, BoolsAsChar="0", MoneyAsDecimal="1") as dm:
            run = dm.pyodbc(PYODBC_TABLE, "DSN=" + DSN, table.name)
            print(run.output)
            if run.returncode != 0:
                fail("pyodbc over the typed table", run, dm)
    expected = typed_rows()
    got = [line for line in run.output.splitlines() if line.startswith("ROW ")]
    if len(got) != 12:
        fail("12 rows, not %d" % len(got), run)
    import datetime
    import decimal
    namespace = {"datetime": datetime, "Decimal": decimal.Decimal}
    for line in got:
        row = eval(line[4:], namespace)
        values = [v for _, v in row]
        wanted = expected[values[0]]
        for column, (value, want) in enumerate(zip(values, wanted)):
            if value != want or (want is not None and type(value) is not type(want)):
                fail("row %d column %d: %r (%s), not %r (%s)" % (values[0], column + 1, value, type(value).__name__,
                                                              want, type(want).__name__), run)
    where = [line for line in run.output.splitlines() if line.startswith("WHERE ")]
    if len(where) != len(PYODBC_WHERE) + len(PYODBC_WHERE_LINES) - 3:
        fail("%d parameter lines" % len(where), run)
    fixed = iter(PYODBC_WHERE_LINES)
    for line in where:
        clause = line[6:].rsplit(" ", 0)[0]
        for key in PYODBC_WHERE:
            if line.startswith("WHERE " + key + " "):
                ids = PYODBC_WHERE[key]
                if ids is None:
                    ids = next(fixed)[1]
                if line != "WHERE %s %s" % (key, ids):
                    fail("%s: %s" % (line, ids), run)
                break
        else:
            fail("unexpected line " + clause, run)
    if "WIDE 17 17 equal" not in run.output.splitlines():
        fail("the 17 texts with surrogate pairs read back unequal", run)
    print("the typed table, %d parameter lines and the texts with surrogate pairs as expected" % len(where))
    check_pyodbc_casts(library, messages, service)
    check_pyodbc_round_trip(library, messages, service)
    check_pyodbc_amounts(library, messages, service)
    check_pyodbc_floats(library, messages, service)


CASES = {"c_unixodbc": case_client, "c_iodbc": case_client, "pyodbc": case_pyodbc}

if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if a != "-p"]
    library, messages, service_dir, case = arguments[:4]
    extra = arguments[4:5]
    CASES[case](library, messages, read_service_env(service_dir), *extra, "-p" in sys.argv)
    print("ok")
