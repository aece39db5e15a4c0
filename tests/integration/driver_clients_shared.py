"""What clients meet on a connection that several statements share, against the local test service: a statement's own
calls from another thread while its cursor is open, pyodbc's nested loop and second cursors, unixODBC's connection
pooling of a connection left with an open statement, PHP with a statement read in part, and the data-file client's
open results beside other statements. Each client runs in a fresh process of the driver-manager fixture
(dmfixture.py); the C calls are made from Python through ctypes (odbc_ctypes.py).

    driver_clients_shared.py <driver library> <message files folder> <service folder> <case> [<data-file client>...]

Cases:
  own_statement  SQLExecDirect, SQLExecute and SQLTables on a statement whose cursor is open, from another thread, in
             every fetch mode, straight against the driver library and through unixODBC and iODBC: 24000 within
             seconds (never a wait for the statement's own cursor), and the cursor reads on to its end
  pyodbc     in the modes whose results arrive whole at their execution (the default, UseMultipleStatements=1): a
             loop over one cursor updating each row through a second, a second cursor's execute in a thread while
             the first is open, catalog results read whole or in part and then a query on another cursor
  pooling    unixODBC's pooling (Pooling=Yes, CPTimeout) of a connection closed with its statement open: five calls of
             pyodbc's function and of the same in C (SQLDisconnect without freeing the statement) each get their rows,
             on the one pooled session, in the same modes
  php        PDO_ODBC (both cursor settings) with a statement read in part and then other queries, and odbc_tables twice
             with the first read to its end and left open, in the same modes
  c          data/zelvane/shared_connection.txt through each data-file client in the same modes (the large result's
             rows in OVRIN_SHARED_ROWS: 2,000,000 unless set)
"""
import os
import sys
import uuid

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, DriverManagerFixture, connection_string, run_case
from dmfixture import service_keys
from driver_execute_more import check
from zelvane_client import DATA_DIR, manager_of, sanitizer_environment

HERE = os.path.dirname(os.path.abspath(__file__))
DSN = "ZelvaneShared"
# The modes whose results have arrived whole when their execution returns, and those that read rows on later.
WHOLE_MODES = [("default", {}), ("multiple-statements", {"UseMultipleStatements": "1"})]
PENDING_MODES = [("single-row", {"SingleRowMode": "1"}), ("cursor-100", {"UseDeclareFetch": "1", "Fetch": "100"})]


def shared_fixture(library, messages, service, keys, **driver_keys):
    dm = DriverManagerFixture(prefix="zelvane-shared-")
    dm.add_product_driver(library, messages, **driver_keys)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
    return dm


def run_script(dm, script, *args, manager=UNIXODBC):
    """A script of ODBC calls (odbc_ctypes) in a fresh process; its output must end in "ok"."""
    run = dm.python("import sys\nfrom odbc_ctypes import *\n" + script, *args, manager=manager, timeout=120,
                    PYTHONPATH=HERE)
    print(run.output)
    check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the client's calls", run)
    return run


# argv: the ODBC library (the driver's own, or a driver manager's), the connection string. Each call runs on a thread
# of its own while this thread's cursor of the same statement is open (ten rows of 5,000 read): it must answer 24000
# within BOUND seconds, then the cursor reads on to its last row. A call still waiting then waits for ever: the
# process says so and ends.
OWN_STATEMENT = r"""
import os, threading
BOUND = 10.0
odbc = Odbc(sys.argv[1])
dbc = odbc.connect(sys.argv[2])
CALLS = [
    ("SQLExecDirect", lambda stmt: stmt.exec_direct("select 1")),
    ("SQLExecute", lambda stmt: stmt.execute()),
    ("SQLTables", lambda stmt: stmt.tables(None, "pg_catalog", "pg_class", None)),
]
for name, call in CALLS:
    stmt = dbc.statement()
    stmt.check(stmt.prepare("select g from generate_series(1, 5000) g"), "SQLPrepare")
    stmt.check(stmt.execute(), "SQLExecute")
    for row in range(1, 11):
        assert stmt.fetch() == SQL_SUCCESS and stmt.text(1) == str(row), (name, row)
    answer = {}
    def other():
        answer["rc"] = call(stmt)
        answer["states"] = [record[0] for record in stmt.records()]
    thread = threading.Thread(target=other, daemon=True)
    thread.start()
    thread.join(BOUND)
    if thread.is_alive():
        print("WAITED", name, "on another thread: it waits for its own statement's cursor")
        sys.stdout.flush()
        os._exit(1)
    print(name, "from another thread:", answer["rc"], answer["states"])
    assert answer["rc"] == SQL_ERROR and answer["states"][:1] == ["24000"], (name, answer)
    rows = 10
    while stmt.fetch() == SQL_SUCCESS:
        rows += 1
        assert stmt.text(1) == str(rows), (name, rows)
    assert rows == 5000, (name, rows)
    stmt.check(stmt.close(), "SQLFreeStmt")
    stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
print("ok")
"""


def case_own_statement(library, messages, service, clients):
    del clients
    for name, keys in WHOLE_MODES + PENDING_MODES:
        with shared_fixture(library, messages, service, keys) as dm:
            direct = connection_string("Driver=" + os.path.abspath(library), service_keys(service, **keys))
            for what, odbc_library, text, manager in (("the driver library", os.path.abspath(library), direct, UNIXODBC),
                                                      ("unixODBC", "libodbc.so.2", "DSN=" + DSN, UNIXODBC),
                                                      ("iODBC", "libiodbc.so.2", "DSN=" + DSN, IODBC)):
                print("mode %s, %s:" % (name, what))
                run_script(dm, OWN_STATEMENT, odbc_library, text, manager=manager)


# pyodbc (argv: the connection string, a table name of the run's own): the loop of one cursor updating each row
# through a second (50 rows); a second cursor's execute in a thread while the first cursor is open after 10 of 5,000
# rows, then the first cursor's rest; catalog results read whole, and read in part, before a query on another cursor
# (then the rest).
PYODBC_SHARED = """
import sys, threading
c = pyodbc.connect(sys.argv[1], autocommit=True)
rows, other = c.cursor(), c.cursor()
rows.execute("create temp table shared_loop (id int primary key, v int)")
rows.execute("insert into shared_loop select g, 0 from generate_series(1, 50) g")
updated = 0
for row in rows.execute("select id from shared_loop order by id"):
    other.execute("update shared_loop set v = ? where id = ?", row[0] * 2, row[0])
    updated += other.rowcount
print("NESTED", updated, other.execute("select sum(v) from shared_loop").fetchone()[0])
rows.execute("select g from generate_series(1, 5000) g")
first = [rows.fetchone()[0] for _ in range(10)]
second = {}


def execute_elsewhere():
    second["rows"] = [r[0] for r in c.cursor().execute("select g from generate_series(1, 3) g").fetchall()]


thread = threading.Thread(target=execute_elsewhere, daemon=True)
thread.start()
thread.join(30)
print("THREAD", second.get("rows"), "waited" if thread.is_alive() else "returned")
print("FIRST", first == list(range(1, 11)), [r[0] for r in rows.fetchall()] == list(range(11, 5001)))
other.execute("create table %s (v int)" % sys.argv[2])
tables = rows.tables(table=sys.argv[2]).fetchall()
print("TABLES", len(tables), other.execute("select 7").fetchone()[0])
other.execute("drop table %s" % sys.argv[2])
rows.columns(table="pg_class", schema="pg_catalog")
column = rows.fetchone().column_name
print("COLUMNS", column, other.execute("select 8").fetchone()[0], len(rows.fetchall()) > 10)
"""


def case_pyodbc(library, messages, service, clients):
    del clients
    for name, keys in WHOLE_MODES:
        with shared_fixture(library, messages, service, keys) as dm:
            run = dm.pyodbc(PYODBC_SHARED, "DSN=" + DSN, "zv_shared_" + uuid.uuid4().hex[:10], timeout=120)
            print(name, run.output.strip().replace("\n", "; "))
            for line in ("NESTED 50 2550", "THREAD [1, 2, 3] returned", "FIRST True True", "TABLES 1 7",
                         "COLUMNS oid 8 True"):
                check(run.returncode == 0 and line in run.output, "%s: %s" % (name, line), run)


# The function of a pooled application (argv: the connection string), called five times: connect, a query read in
# part (its statement left open), close. Each call prints the count and the session's backend.
POOLED_PYODBC = """
import sys
def count_classes():
    conn = pyodbc.connect(sys.argv[1], autocommit=True)
    cur = conn.cursor()
    cur.execute("select count(*), pg_backend_pid() from pg_class")
    row = cur.fetchone()
    conn.close()
    return row
for call in range(5):
    try:
        count, backend = count_classes()
        print("CALL", call, count > 0, "BACKEND", backend)
    except pyodbc.Error as e:
        print("CALL", call, e.args[0])
"""

# The same in C with pooling asked for before the environment (SQL_ATTR_CONNECTION_POOLING 201, SQL_CP_ONE_PER_HENV 1):
# a statement executed, one row fetched, SQLDisconnect without freeing the statement.
POOLED_C = r"""
import ctypes
manager = ctypes.CDLL("libodbc.so.2")
manager.SQLSetEnvAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
assert manager.SQLSetEnvAttr(None, 201, ctypes.c_void_p(1), 0) == SQL_SUCCESS
odbc = Odbc()
for call in range(5):
    dbc = odbc.connect(sys.argv[1])
    stmt = dbc.statement()
    rc = stmt.exec_direct("select pg_backend_pid()")
    if rc == SQL_SUCCESS and stmt.fetch() == SQL_SUCCESS:
        print("CALL", call, "BACKEND", stmt.text(1))
    else:
        print("CALL", call, rc, stmt.records()[:1])
    dbc.lib.SQLDisconnect(dbc.handle)
    dbc.lib.SQLFreeHandle(SQL_HANDLE_DBC, dbc.handle)
print("ok")
"""


def pooled_calls(run, client):
    """The backends of the five calls; each call must have its rows, all on one pooled session."""
    backends = [line.split()[-1] for line in run.output.splitlines() if line.startswith("CALL") and "BACKEND" in line]
    check(run.returncode == 0 and len(backends) == 5, "%s: five calls with their rows" % client, run)
    check(len(set(backends)) == 1, "%s: the five calls on one pooled session" % client, run)


def case_pooling(library, messages, service, clients):
    del clients
    for name, keys in WHOLE_MODES:
        with shared_fixture(library, messages, service, keys, CPTimeout="120") as dm:
            dm.set_manager_settings(Pooling="Yes")
            run = dm.pyodbc(POOLED_PYODBC, "DSN=" + DSN, timeout=120)
            print(name, "pyodbc:", run.output.strip().replace("\n", "; "))
            pooled_calls(run, "pyodbc")
            run = run_script(dm, POOLED_C, "DSN=" + DSN)
            pooled_calls(run, "C")


def case_php(library, messages, service, clients):
    del clients
    for name, keys in WHOLE_MODES:
        with shared_fixture(library, messages, service, keys) as dm:
            connection = dm.product_connection_string(service_keys(service, **keys))
            for cursor in ("default", "driver"):
                table = "zv_shared_" + uuid.uuid4().hex[:10]
                run = dm.run(["php", os.path.join(HERE, "php", "pdo_shared.php"), connection, cursor, table],
                             timeout=120)
                print("mode %s, PDO_ODBC's %s cursor setting:" % (name, cursor))
                print(run.output)
                check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the PHP script", run)


def case_c(library, messages, service, clients):
    rows = int(os.environ.get("OVRIN_SHARED_ROWS", "2000000"))
    for name, keys in WHOLE_MODES:
        mode = ";".join("%s=%s" % item for item in keys.items()) or "SingleRowMode=0"
        for client in clients:
            # The driver manager's own locks off (Threading=0): the driver alone keeps the threads' calls apart.
            with shared_fixture(library, messages, service, {}, Threading="0") as dm:
                run = dm.run([client, "DSN=" + DSN, os.path.join(DATA_DIR, "shared_connection.txt")],
                             manager_of(client), timeout=600, ZELVANE_MODE=mode, SHARED_ROWS=str(rows),
                             SHARED_HALF=str(rows // 2), SHARED_NEXT=str(rows // 2 + 1), **sanitizer_environment())
                print("mode %s, %s:" % (name, os.path.basename(client)))
                print(run.output)
                check(run.returncode == 0 and "ThreadSanitizer" not in run.output,
                      "shared_connection.txt in mode %s" % name, run)


CASES = {"own_statement": case_own_statement, "pyodbc": case_pyodbc, "pooling": case_pooling, "php": case_php,
         "c": case_c}


if __name__ == "__main__":
    sys.exit(run_case(CASES, sys.argv[1:]))
