"""The product driver's statements through real driver managers against the local test service, each client in a
fresh process of the fixture (dmfixture.py).

    driver_execute.py <driver library> <message files folder> <service folder> <case>

Cases: modes (one typed query through isql and iusql gives the same rows, every column as text, in each fetch mode:
the default, SingleRowMode=1, UseMultipleStatements=1, UseDeclareFetch=1 with Fetch 100 and with Fetch 7), pyodbc
(parameterised statements of changing text keep one prepared statement per open cursor on the server; the Python
types of the columns under BoolsAsChar=0 and MoneyAsDecimal=1, a second result of one text, a parameter, and a
catalog function answered on the same cursor),
cursor (UseDeclareFetch=1, Fetch=100: 250 rows read through a server cursor, as the statements the server logged
for the session of the user zelvane_logged show, in autocommit and inside the application's transaction).
"""
import os
import re
import sys
import time
import uuid

from dmfixture import DriverManagerFixture, PRODUCT_DRIVER, read_service_env, service_keys

DSN = "Zelvane"
# One row per value of generate_series: bool, the integers, numeric, double, date (infinite in row 2), timestamp,
# uuid, text, money.
TYPED_QUERY = ("select g, (g % 2 = 0) as b, g::int2 as s, (g * 1000000000000)::int8 as l, (g / 4.0)::numeric(10,2) "
               "as n, g * 1.5::float8 as d, case when g = 2 then 'infinity'::date else date '2026-01-01' + g end as dt, "
               "timestamp '2026-01-01 10:00:00.25' + g * interval '1 hour' as ts, "
               "('a0eebc99-9c0b-4ef8-bb6d-6bb9bd38' || lpad(g::text, 4, '0'))::uuid as u, repeat('x', g) as t, "
               "(g * 1.25)::money as m from generate_series(1, 25) g")
MODES = [
    ("default", {}),
    ("single-row", {"SingleRowMode": "1"}),
    ("multiple-statements", {"UseMultipleStatements": "1"}),
    ("cursor-100", {"UseDeclareFetch": "1", "Fetch": "100"}),
    ("cursor-7", {"UseDeclareFetch": "1", "Fetch": "7"}),
]


def check(condition, message, run=None):
    if not condition:
        print("FAILED:", message)
        if run is not None:
            print(run.output[-4000:])
        sys.exit(1)


def fixture(library, messages):
    dm = DriverManagerFixture(prefix="zelvane-exec-")
    dm.add_product_driver(library, messages)
    return dm


def case_modes(library, messages, service):
    """The same rows, cell by cell, in every fetch mode and through both isql programs."""
    outputs = {}
    for wide in (False, True):
        for name, keys in MODES:
            with fixture(library, messages) as dm:
                dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
                program = "iusql" if wide else "isql"
                run = dm.run([program, "-b", "-d|", DSN], stdin=TYPED_QUERY + "\n")
                check(run.returncode == 0 and "[ISQL]ERROR" not in run.output, "%s %s" % (program, name), run)
                rows = [line for line in run.output.splitlines() if "|" in line]
                check(len(rows) == 25, "%s %s: 25 rows, not %d" % (program, name, len(rows)), run)
                outputs[(program, name)] = rows
    first = outputs[("isql", "default")]
    for key, rows in outputs.items():
        check(rows == first, "%s %s differs from isql default:\n%s\n%s" % (key[0], key[1], rows[:3], first[:3]))
    cells = first[1].split("|")
    check(cells[1] == "1" and cells[6] == "9999-12-31", "bool as text and the infinite date: %s" % cells)
    print("25 rows alike in %d runs; row 2: %s" % (len(outputs), first[1]))


PYODBC_TYPES = """
import sys, decimal
c = pyodbc.connect(sys.argv[1])
cur = c.cursor()
cur.execute("select 1::int2, 2::int4, 3::int8, 12.50::numeric(10,2), 'x'::text, 'y'::varchar(5), true, "
            "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::uuid, decode('41425c00ff', 'hex'), 7.25::money")
row = cur.fetchone()
print("TYPES", [type(v).__name__ for v in row])
print("VALUES", repr(list(row)))
print("BYTES", row[8] == b"AB\\\\\\x00\\xff")
cur.execute("select 1; select 2")
first = cur.fetchall()
more = cur.nextset()
second = cur.fetchall()
print("SETS", first[0][0], more, second[0][0], cur.nextset())
cur.execute("select g from generate_series(1, 5) g where g > ?", 3)
print("PARAM", [r[0] for r in cur.fetchall()])
try:
    print("CATALOG answered", len(cur.getTypeInfo().fetchall()))
except pyodbc.Error as e:
    print("CATALOG", e.args[0])
# A str holding a NUL is sent with its whole length: refused, executed directly and prepared (it ran cut at the NUL,
# one column); a NUL that ends it is its end.
for sql, params in (("select 1 as a\\x00, 2 as b", ()), ("select ?::int as a\\x00, 2 as b", (1,))):
    try:
        cur.execute(sql, *params)
        print("NUL ran", len(cur.description))
    except pyodbc.Error as e:
        print("NUL", len(params), e.args[0], "position %d " % (sql.index("\\x00") + 1) in e.args[1])
print("NUL END", cur.execute("select 3 as c\\x00").fetchall()[0][0])
"""


# One cursor running parameterised INSERTs and UPDATEs whose text changes from one to the next (as an ORM or a loader
# writes them), then two cursors taking turns: the session holds at most one prepared statement per open cursor, and
# none once they are closed. Counted on the same connection by a cursor of its own, whose text without parameters
# prepares nothing.
PYODBC_PREPARED = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
rounds = int(sys.argv[2])
counter = c.cursor()
def prepared():
    counter.execute("select count(*) from pg_prepared_statements where name ~ '^PGODBCStmt-[0-9]+$'")
    return counter.fetchall()[0][0]
cur = c.cursor()
cur.execute("create temp table loaded (v int, k int)")
for i in range(rounds):
    cur.execute("insert into loaded values (?, %d)" % i, i)
for i in range(rounds):
    cur.execute("update loaded set k = ? where v = %d" % i, -i)
one = prepared()
other = c.cursor()
for i in range(rounds // 10):
    (cur if i % 2 else other).execute("update loaded set k = k + ? where v = %d" % i, 1)
two = prepared()
cur.close()
other.close()
print("PREPARED", one, two, prepared(), counter.execute("select count(*) from loaded").fetchall()[0][0])
"""


def case_pyodbc(library, messages, service):
    # Statements of changing text by the thousand in the default mode (by the hundred through a server cursor and in
    # single rows): one statement per open cursor.
    for keys, rounds in (({}, 500), ({"UseDeclareFetch": "1", "Fetch": "7"}, 50), ({"SingleRowMode": "1"}, 50)):
        with fixture(library, messages) as dm:
            dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
            run = dm.pyodbc(PYODBC_PREPARED, "DSN=" + DSN, str(rounds))
            print(keys, run.output)
            check(run.returncode == 0 and ("PREPARED 1 2 0 %d" % rounds) in run.output,
                  "%s: %d INSERTs and %d UPDATEs of changing text keep one statement per open cursor" %
                  (keys, rounds, rounds), run)
    with fixture(library, messages) as dm:
        keys = service_keys(service, BoolsAsChar="0", MoneyAsDecimal="1")
        dm.add_dsn(DSN, PRODUCT_DRIVER, **keys)
        run = dm.pyodbc(PYODBC_TYPES, "DSN=" + DSN)
        print(run.output)
        check(run.returncode == 0, "pyodbc", run)
        check("TYPES ['int', 'int', 'int', 'Decimal', 'str', 'str', 'bool', 'str', 'bytes', 'Decimal']" in run.output,
              "the Python types", run)
        check("SETS 1 True 2 False" in run.output, "two results of one text", run)
        check("BYTES True" in run.output, "bytea bytes", run)
        check("PARAM [4, 5]" in run.output, "a parameter in the WHERE clause", run)
        check("CATALOG answered 40" in run.output, "a catalog function answers (40 types under BoolsAsChar=0)", run)
        for line in ("NUL 0 HY000 True", "NUL 1 HY000 True", "NUL END 3"):
            check(line in run.output.splitlines(), "a statement text holding a NUL: " + line, run)


PYODBC_CURSOR = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=(sys.argv[3] == "autocommit"))
cur = c.cursor()
cur.execute("select g, '" + sys.argv[2] + "' from generate_series(1, 250) g")
print("ROWS", len(cur.fetchall()))
cur.close()
if sys.argv[3] != "autocommit":
    c.commit()
c.close()
"""


def logged_statements(service, offset, marker):
    """The statements the server logged since the offset for the session that ran the marker's declaration."""
    deadline = time.time() + 10
    while True:
        with open(service["ZELVANE_PG_LOG"], encoding="utf-8", errors="replace") as f:
            f.seek(offset)
            lines = f.read().splitlines()
        pids = {line.split("]")[0] for line in lines if marker in line and "declare" in line}
        statements = [line.split("statement: ", 1)[1] for line in lines
                      if "statement: " in line and line.split("]")[0] in pids]
        if pids and any(s.startswith("close ") for s in statements):
            return statements
        if time.time() > deadline:
            return statements
        time.sleep(0.1)


def case_cursor(library, messages, service):
    for mode in ("autocommit", "transaction"):
        with fixture(library, messages) as dm:
            dm.add_dsn(DSN, PRODUCT_DRIVER,
                       **service_keys(service, UID="zelvane_logged", UseDeclareFetch="1", Fetch="100"))
            marker = "cursor-" + uuid.uuid4().hex
            offset = os.path.getsize(service["ZELVANE_PG_LOG"])
            run = dm.pyodbc(PYODBC_CURSOR, "DSN=" + DSN, marker, mode)
            check(run.returncode == 0 and "ROWS 250" in run.output, mode + ": 250 rows", run)
            statements = logged_statements(service, offset, marker)
            declare = [s for s in statements if s.startswith("declare ")]
            check(len(declare) == 1, mode + ": one declaration in %r" % statements)
            name = re.match(r'declare ("(?:[^"]|"")*") cursor with hold for ', declare[0])
            check(name is not None, mode + ": the declaration's text: %r" % declare[0])
            quoted = name.group(1)
            cursor = [s for s in statements if quoted in s or s in ("begin;", "commit;")]
            expected = ([] if mode == "transaction" else ["begin;"]) + [declare[0], "fetch 100 in %s;" % quoted,
                "fetch 100 in %s" % quoted, "fetch 100 in %s" % quoted,
                "close %s;%s" % (quoted, "commit;" if mode == "autocommit" else "")]
            if mode == "transaction":
                cursor = [s for s in cursor if s != "commit;" and not s.startswith("BEGIN")]
            check(cursor[:len(expected)] == expected, "%s: the cursor's statements\n%r\n%r" % (mode, cursor, expected))
            print(mode, cursor)


CASES = {"modes": case_modes, "pyodbc": case_pyodbc, "cursor": case_cursor}


def main(library, messages, service_dir, case):
    CASES[case](library, messages, read_service_env(service_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
