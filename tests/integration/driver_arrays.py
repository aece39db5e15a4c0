"""Parameter arrays of the product driver against the test service, as the user zelvane_logged, whose statements the
server logs (ZELVANE_PG_LOG): how each execution reached the server, read from that log.

    driver_arrays.py <driver library> <messages folder> <service folder> <case> [<client>]

Cases: c (data/zelvane/arrays.txt through the data-file client given, built for unixODBC or iODBC: 3 markers x 25,000
sets, 2 x 40,000, an UPDATE with three sets, executions that are not batched, ';' and ',' in a literal and a comment,
a rejected batch, 10,000 rows of SLONG, DOUBLE and NUMERIC parameters, a refused row in the middle of INSERT, ON
CONFLICT and UPDATE arrays, values the driver's conversion refuses before their set is sent, bound and at execution;
afterwards the session's INSERTs in the log)
and pyodbc (executemany with fast_executemany of 25,000 rows of three columns: three multi-row INSERTs, every row
stored).
"""
import os
import sys
import time
import uuid

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env, service_keys
from zelvane_client import fail, manager_of, run_client

DSN = "ZelvaneService"
LOGGED_USER = "zelvane_logged"


def fixture(library, messages, env):
    dm = DriverManagerFixture(prefix="zelvane-arrays-")
    dm.add_product_driver(library, messages)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(env, UID=LOGGED_USER))
    return dm


def session_statements(log_path, offset, marker, last):
    """The statements (simple and extended) the server logged since the offset for the session whose statements
    name the marker, in order; waits until one starts with `last` (the log is written as the server runs)."""
    deadline = time.time() + 20
    while True:
        with open(log_path, encoding="utf-8", errors="replace") as f:
            f.seek(offset)
            lines = f.read().splitlines()
        pids = {line.split("]", 1)[0] for line in lines if marker in line and "LOG:" in line}
        statements = []
        for line in lines:
            if line.split("]", 1)[0] not in pids or "LOG:" not in line:
                continue
            for head in ("statement: ", "execute <unnamed>: "):
                if head in line:
                    statements.append(line.split(head, 1)[1])
        if any(s.startswith(last) for s in statements) or time.time() > deadline:
            return statements
        time.sleep(0.2)


def rows_per_insert(statements, table, markers_per_row):
    """For each logged INSERT into the table: the rows it carried (its markers divided by the markers of a row, or 1
    for a text without markers)."""
    prefix = "INSERT INTO " + table + " "
    return [max(1, s.count("$") // markers_per_row) for s in statements if s.startswith(prefix)]


def expect(what, found, wanted):
    if found != wanted:
        fail("%s: %r, not %r" % (what, found if len(repr(found)) < 400 else repr(found)[:400] + "...", wanted))
    print("ok:", what)


def case_c(library, messages, env, client):
    marker = "arrays-" + uuid.uuid4().hex[:12]
    offset = os.path.getsize(env["ZELVANE_PG_LOG"])
    with fixture(library, messages, env) as dm:
        run_client(dm, client, manager_of(client), "arrays.txt", ZELVANE_SESSION_MARKER=marker)
    statements = session_statements(env["ZELVANE_PG_LOG"], offset, marker, "SELECT count(*), sum(i)")
    expect("3 markers x 25,000 sets: rows of each INSERT", rows_per_insert(statements, "arrays_three", 3),
           [10922, 10922, 3156])
    first = next(s for s in statements if s.startswith("INSERT INTO arrays_three"))
    expect("the first of them numbers its markers to $32766", ("$32766)" in first, "$32767" in first), (True, False))
    expect("2 markers x 40,000 sets: one INSERT per set", rows_per_insert(statements, "arrays_two", 2), [1] * 40000)
    expect("an UPDATE with three sets: three executions",
           len([s for s in statements if s.startswith("UPDATE arrays_two")]), 3)
    other = [s for s in statements if s.startswith("INSERT INTO arrays_other")]
    # (The driver writes each marker in parentheses.)
    expect("statements that are not one INSERT of one row: once per set as written; without markers once", other,
           ["INSERT INTO arrays_other (a) VALUES (($1)), (($2))"] * 2 +
           ["INSERT INTO arrays_other (a, b) SELECT ($1), 'sel' || ($2)"] * 2 +
           ["INSERT INTO arrays_other DEFAULT VALUES", "INSERT INTO arrays_other VALUES (8, 'constant')",
            "INSERT INTO arrays_other VALUES (9, 'first'); INSERT INTO arrays_other VALUES (9, 'second')"])
    expect("';' and ',' in a literal and a comment: one INSERT of three rows",
           rows_per_insert(statements, "arrays_text", 1), [3])
    expect("the rejected batch: one INSERT of twenty rows", rows_per_insert(statements, "arrays_checked", 1), [20])
    expect("10,000 sets of three numbers, with the numeric scale 0 and then 4: one INSERT each",
           rows_per_insert(statements, "arrays_numbers", 3), [10000, 10000])


PYODBC_EXECUTEMANY = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("SET application_name = '" + sys.argv[2] + "'")
cur.execute("CREATE TEMP TABLE arrays_py (a integer, b integer, c varchar(20))")
rows = [(i, -i, "v%d" % i) for i in range(25000)]
cur.fast_executemany = True
cur.executemany("INSERT INTO arrays_py VALUES (?, ?, ?)", rows)
cur.execute("SELECT a, b, c FROM arrays_py ORDER BY a")
print("SAME", [tuple(r) for r in cur.fetchall()] == rows)
cur.execute("SELECT count(*) FROM arrays_py")
print("DONE", cur.fetchone()[0])
"""


def case_pyodbc(library, messages, env, client=None):
    marker = "arrays-py-" + uuid.uuid4().hex[:12]
    offset = os.path.getsize(env["ZELVANE_PG_LOG"])
    with fixture(library, messages, env) as dm:
        run = dm.pyodbc(PYODBC_EXECUTEMANY, "DSN=" + DSN, marker, timeout=300)
        print(run.output)
        if run.returncode != 0 or "SAME True" not in run.output:
            fail("executemany stores the rows as given", run, dm)
    statements = session_statements(env["ZELVANE_PG_LOG"], offset, marker, "SELECT count(*) FROM arrays_py")
    expect("executemany of 25,000 rows of three columns: rows of each INSERT",
           rows_per_insert(statements, "arrays_py", 3), [10922, 10922, 3156])


CASES = {"c": case_c, "pyodbc": case_pyodbc}

if __name__ == "__main__":
    library, messages, service, case = sys.argv[1:5]
    CASES[case](library, messages, read_service_env(service), *sys.argv[5:6])
    print("ok")
