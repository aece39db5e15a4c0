"""What clients meet through unixODBC against the local test service: statements with tens of thousands of markers
and results of 1,600 columns, markers inside square brackets and dollar-quoted literals, query time-outs, row counts
of a server cursor, refused connection strings and PHP's PDO_ODBC. Each client runs in a fresh process of the
driver-manager fixture (dmfixture.py); the C client's calls are made from Python through ctypes (odbc_ctypes.py).

    driver_clients.py <driver library> <message files folder> <service folder> <case> [<data-file client>...]

Cases:
  markers    7,500, 30,000 and 65,535 markers prepare, describe and execute with bound values, the statement and the
             connection usable after each; 65,536 are refused; a result of 1,600 columns reads
  scanning   markers inside square brackets are markers; nothing inside a dollar-quoted literal is rewritten or
             counted (prepared and executed directly)
  row_counts SQLRowCount after SELECTs of 0, 1, 5 and 10,000 rows: the count without a server cursor, -1 (unknown)
             through one with blocks of 2 and of 100, before and after the rows are read; isql alike
  query_timeout  SQL_ATTR_QUERY_TIMEOUT of a statement and of its connection cancels a statement that runs past it
             (prepared, direct, a server cursor's later block, a later row of single-row mode, the later statement of
             a text, pyodbc's timeout) with HYT00 well within the bound, and the statement and the connection go on;
             0 sets no limit, and one of 2**40 seconds ends nothing early
  frozen_service  the service stops answering during a statement with a time-out of 1 second: a relay in front of
             it stopped during a prepared statement, a server cursor's block and pyodbc's statement, and held at an
             exact point during a SQLFetch of single-row mode and one that ends a server cursor's block: HYT00 within
             10 s, then 08S01 on the connection; no thread or socket left behind; a new connection works
  copy_responses  a relay in front of the service answers a SELECT with a COPY response of each kind (out, in,
             both), directly and prepared, in four fetch modes: HYC00 well before the query time-out, the next statement
             runs, the process stays under an address-space limit
  login_timeout  ConnectionTimeout 3 and 5 against a listener that never answers: the login fails once that time
             has passed, within 4.5 and 6.5 s
  php        php/pdo_odbc.php with PDO_ODBC's default cursor setting (unixODBC's cursor library if needed) and with
             PDO::ODBC_SQL_USE_DRIVER: the same values, transaction, error and catalog in both
  notices    the server's notices (at the start-up, of a statement, 100,000 of one statement) as diagnostic records,
             nothing on the application's standard error, also with a log folder that cannot be written (which the
             connect's warning names, also in iusql); the record counting the notices past the 1,000 kept says what
             the connection's log did with them at level 0, 2 and 4 and in a log that stops taking lines (whose
             failed write the connect reports once)
  attributes  statement attributes whose unsupported values ODBC lets the driver replace: 01S02, the supported
             value read back, the statement usable; a scrollable or sensitive cursor: HYC00, likewise
  connection_strings  bad connection strings through SQLDriverConnect and SQLDriverConnectW: each fails with its
             SQLSTATE and a message naming the problem, none naming a source file; long values that fit work; the
             driver's log of a good connect says nothing of an invalid TLS mode
"""
import errno
import json
import os
import sys
import uuid

from dmfixture import PRODUCT_DRIVER, read_service_env, service_keys
from driver_execute_more import DSN, check
from driver_execute_more import pyodbc_fixture as fixture
from odbc_ctypes import SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
from service_relay import ServiceRelay

HERE = os.path.dirname(os.path.abspath(__file__))


def run_c(dm, script, *args, timeout=300):
    """A script of ODBC calls (odbc_ctypes) in a fresh process; its output must end in "ok"."""
    run = dm.python("import sys\nfrom odbc_ctypes import *\n" + script, *args, timeout=timeout, PYTHONPATH=HERE)
    print(run.output)
    check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the client's calls", run)
    return run


MARKERS = """
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1])
stmt = dbc.statement()
for n in (7500, 30000, 65535):
    stmt.check(stmt.prepare("select sum(x), count(x) from (values " + ",".join(["(?::int)"] * n) + ") v(x)"),
               "SQLPrepare")
    assert stmt.num_params() == n, (n, stmt.num_params())
    for number in (1, n // 2, n):
        assert stmt.describe_param(number)[0] == SQL_INTEGER, (n, number, stmt.describe_param(number))
    stmt.bind_integers(list(range(1, n)) + [None])
    stmt.check(stmt.execute(), "SQLExecute")
    rows = stmt.rows()
    assert rows == [[str(n * (n - 1) // 2), str(n - 1)]], (n, rows)
    stmt.check(stmt.close(), "SQLFreeStmt")
    stmt.check(stmt.lib.SQLFreeStmt(stmt.handle, 3), "SQLFreeStmt(SQL_RESET_PARAMS)")
    stmt.check(stmt.exec_direct("select 42"), "select 42 after %d markers" % n)
    assert stmt.rows() == [["42"]]
    stmt.check(stmt.close(), "SQLFreeStmt")
    print("markers", n, "read", rows[0])
rc = stmt.prepare("select 1 where 1 in (" + ",".join(["?"] * 65536) + ")")
assert rc == SQL_ERROR and stmt.records()[0][:2] == ("HY000", 101013), stmt.records()
stmt.check(stmt.exec_direct("select 42"), "select 42 after the refused statement")
assert stmt.rows() == [["42"]]
stmt.check(stmt.close(), "SQLFreeStmt")
print("65536 markers refused, then select 42")
stmt.check(stmt.exec_direct("select " + ", ".join("%d as c%d" % (i, i) for i in range(1, 1601))), "1600 columns")
assert stmt.num_cols() == 1600
rows = stmt.rows()
assert rows == [[str(i) for i in range(1, 1601)]], rows[0][:5]
print("1600 columns read")
print("ok")
"""


# (statement, bound integers, the row it reads): brackets hold markers, dollar quotes hold text only.
SCANNING = """
CASES = [
    ("select ARRAY[?::int, ?::int]", [1, 2], ["{1,2}"]),
    ("select (ARRAY[10, 20, 30])[?]", [2], ["20"]),
    ("select (ARRAY[[1, 2], [3, 4]])[?][?]", [2, 1], ["3"]),
    ("select $$?$$ || ?::int", [7], ["?7"]),
    ("select $${fn ucase('y')} {d '2024-01-02'} ?$$", [], ["{fn ucase('y')} {d '2024-01-02'} ?"]),
    ("select $tag$ $$ ? $Tag$ {fn ucase('y')} $tag$, ?::int", [5], [" $$ ? $Tag$ {fn ucase('y')} ", "5"]),
    ("select {fn ucase('y')} || $q$?$q$ || ?::int", [3], ["Y?3"]),
]
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1])
for sql, values, row in CASES:
    for prepared in (True, False):
        stmt = dbc.statement()
        if prepared:
            stmt.check(stmt.prepare(sql), "SQLPrepare " + sql)
            assert stmt.num_params() == len(values), (sql, stmt.num_params())
        stmt.bind_integers(values)
        stmt.check(stmt.execute() if prepared else stmt.exec_direct(sql), sql)
        got = stmt.rows()
        assert got == [row], (sql, prepared, got)
        stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
    print("read", row, "from", sql)
print("ok")
"""


def case_scanning(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, SCANNING, DSN)


# SQLRowCount of a SELECT, before and after its rows are read: (connection keys, the count of n rows or None for -1).
ROW_COUNT_MODES = [
    ("", lambda n: n),
    (";UseDeclareFetch=1;Fetch=2", lambda n: None),
    (";UseDeclareFetch=1;Fetch=100", lambda n: None),
]
ROW_COUNTS = """
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[2])
expected = eval(sys.argv[3])
for n in (0, 1, 5, 10000):
    stmt = dbc.statement()
    stmt.check(stmt.exec_direct("select g from generate_series(1, %d) g" % n), "select")
    before = stmt.row_count()
    rows = stmt.rows()
    after = stmt.row_count()
    want = expected[str(n)]
    assert len(rows) == n and rows[-1:] == ([[str(n)]] if n else []), (n, len(rows))
    assert before == after == (-1 if want is None else want), (n, before, after, want)
    stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
    print(n, "rows: SQLRowCount", before, "before the rows,", after, "after")
print("ok")
"""


def case_row_counts(library, messages, service, clients):
    for keys, count in ROW_COUNT_MODES:
        expected = {str(n): count(n) for n in (0, 1, 5, 10000)}
        with fixture(library, messages, service) as dm:
            print("keys:", keys or "(none)")
            run_c(dm, ROW_COUNTS, DSN, keys, repr(expected))
            run = dm.isql(dm.product_connection_string(service_keys(service)) + keys,
                          "select g from generate_series(1, 5) g", connection_string=True)
            shown = "SQLRowCount returns %d" % (5 if count(5) is not None else -1)
            check(shown in run.output and "5 rows fetched" in run.output, "isql shows " + shown, run)


# Every time-out is 1 second against statements of 5 seconds: each must fail with HYT00 in less than BOUND seconds.
QUERY_TIMEOUT = r"""
import time
BOUND = 4.0
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[2])


def times_out(stmt, what, call):
    started = time.monotonic()
    rc = call()
    took = time.monotonic() - started
    records = stmt.records()
    assert rc == SQL_ERROR and records and records[0][0] == "HYT00", (what, rc, records)
    assert took < BOUND, (what, took)
    print(what + ": HYT00 within the bound:", records[0][2])


def runs(stmt, sql, row):
    stmt.check(stmt.exec_direct(sql), sql)
    assert stmt.rows() == [row], sql
    stmt.check(stmt.close(), "SQLFreeStmt")


stmt = dbc.statement()
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
assert stmt.get_attr(SQL_ATTR_QUERY_TIMEOUT) == 1
times_out(stmt, "direct", lambda: stmt.exec_direct("select pg_sleep(5)"))
stmt.close()
runs(stmt, "select 42", ["42"])
stmt.check(stmt.prepare("select pg_sleep(5)"), "SQLPrepare")
times_out(stmt, "prepared", stmt.execute)
stmt.close()
runs(stmt, "select 43", ["43"])
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 0)
assert stmt.get_attr(SQL_ATTR_QUERY_TIMEOUT) == 0
runs(stmt, "select pg_sleep(2), 7", ["", "7"])
print("no limit: pg_sleep(2) ran to its end")
# A limit of some 35,000 years, as applications set for "never": no clock overflows into a limit already passed.
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 2 ** 40)
runs(stmt, "select pg_sleep(2), 8", ["", "8"])
print("a limit of 2**40 seconds: pg_sleep(2) ran to its end")

# Set on the connection: the statement allocated before and one allocated after.
before = dbc.statement()
dbc.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
after = dbc.statement()
for name, each in (("allocated before", before), ("allocated after", after)):
    assert each.get_attr(SQL_ATTR_QUERY_TIMEOUT) == 1, name
    times_out(each, "set on the connection, " + name, lambda: each.exec_direct("select pg_sleep(5)"))
    each.close()
    runs(each, "select 44", ["44"])
print("ok")
"""

# The later block of a server cursor (Fetch=2): rows 1 and 2 come with the execution, the block of rows 3 and 4 runs
# past the time-out.
CURSOR_TIMEOUT = r"""
import time
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[2])
stmt = dbc.statement()
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
stmt.check(stmt.exec_direct("select g, case when g = 4 then pg_sleep(5) end from generate_series(1, 6) g"), "select")
assert stmt.fetch() == SQL_SUCCESS and stmt.fetch() == SQL_SUCCESS
started = time.monotonic()
rc = stmt.fetch()
took = time.monotonic() - started
assert rc == SQL_ERROR and stmt.records()[0][0] == "HYT00" and took < 4.0, (rc, stmt.records(), took)
print("the third row's block: HYT00 within the bound")
stmt.close()
stmt.check(stmt.exec_direct("select 45"), "after")
assert stmt.rows() == [["45"]]
print("ok")
"""

# A single-row stream (SingleRowMode=1) whose fourth row comes only after a pause past the time-out: the rows before it
# are read, and the fetch that waits for it (the fourth, or the third when the server's send buffer still held the end
# of the third row) fails with HYT00 well within the bound; the statement and the connection go on. Each row is larger
# than the server's send buffer, so the rows before the pause leave the server before it.
STREAM_TIMEOUT = r"""
import time
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[2])
stmt = dbc.statement()
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
stmt.check(stmt.exec_direct("select g, repeat('x', 20000), case when g = 4 then pg_sleep(5) end "
                            "from generate_series(1, 6) g"), "select")
rows = 0
while True:
    started = time.monotonic()
    rc = stmt.fetch()
    took = time.monotonic() - started
    if rc != SQL_SUCCESS:
        break
    rows += 1
    assert stmt.text(1) == str(rows), rows
assert rc == SQL_ERROR and stmt.records()[0][0] == "HYT00" and took < 4.0 and rows >= 2, (rc, stmt.records(), took, rows)
print("the fetch after %d rows: HYT00 within the bound" % rows)
stmt.close()
stmt.check(stmt.exec_direct("select 47"), "after")
assert stmt.rows() == [["47"]]
print("ok")
"""

# The second statement of a text runs past the time-out: the execution returns within the bound with the first
# statement's row (the server sends it with its answer to the cancel), and the time-out met by the second statement
# reaches the application as HYT00 when SQLMoreResults gets there, not as a cancel of its own (57014); the statement and
# the connection go on.
LATER_TIMEOUT = r"""
import time
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[2])
stmt = dbc.statement()
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
started = time.monotonic()
stmt.check(stmt.exec_direct("select 1; select pg_sleep(5)"), "select")
took = time.monotonic() - started
assert took < 4.0, took
assert stmt.fetch() == SQL_SUCCESS and stmt.text(1) == "1"
assert stmt.fetch() == SQL_NO_DATA
rc = stmt.more_results()
assert rc == SQL_ERROR and stmt.records()[0][0] == "HYT00", (rc, stmt.records())
print("the second statement's result: HYT00")
stmt.close()
stmt.check(stmt.exec_direct("select 48"), "after")
assert stmt.rows() == [["48"]]
print("ok")
"""

PYODBC_TIMEOUT = """
import sys, time
c = pyodbc.connect("DSN=" + sys.argv[1], autocommit=True)
c.timeout = 1
cur = c.cursor()
started = time.monotonic()
try:
    cur.execute("select pg_sleep(5)")
    print("NO TIMEOUT")
except pyodbc.Error as e:
    print("ERROR", e.args[0], round(time.monotonic() - started, 1) < 4.0)
c.timeout = 0
print("AFTER", cur.execute("select 46").fetchone()[0])
"""


def case_query_timeout(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, QUERY_TIMEOUT, DSN, "")
        run_c(dm, CURSOR_TIMEOUT, DSN, ";UseDeclareFetch=1;Fetch=2")
        run_c(dm, STREAM_TIMEOUT, DSN, ";SingleRowMode=1")
        for keys in ("", ";SingleRowMode=1"):
            run_c(dm, LATER_TIMEOUT, DSN, keys)
        run = dm.pyodbc(PYODBC_TIMEOUT, DSN)
        print(run.output)
        check("ERROR HYT00 True" in run.output and "AFTER 46" in run.output, "pyodbc's timeout", run)


# The service stops answering while a statement with a time-out of 1 second waits: the call returns HYT00 (101028: the
# connection was closed) within BOUND seconds although neither the statement nor its cancel request is ever answered;
# the connection reports itself dead and every later call on it says 08S01; closing it leaves as many threads and
# descriptors as before it was made (a first connection starts what the process keeps); a new connection works. argv:
# the connection string through the relay, the relay's process id and control port, the kind, the service's own
# connection string. Kinds: prepared (the relay stopped, then a prepared statement executed), cursor (the relay stopped
# while a server cursor's rows, two to a block, are fetched on), and two where the relay holds the session at an exact
# point armed before the statement runs, so that a SQLFetch meets it: single-row (SingleRowMode: the third SQLFetch
# waits for the third row) and cursor-block (two rows to a block: the second block and its completion pass, the end of
# its fetch does not, which the third SQLFetch reads before it asks for the next block).
# Stops the process and returns once every thread of it has stopped: SIGSTOP reaches a busy process's threads a
# little later than kill returns, and a relay thread still running would pass one more exchange on.
STOP = """
def stop_process(pid):
    os.kill(pid, signal.SIGSTOP)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        states = []
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
                states.append(f.read().rsplit(")", 1)[1].split()[0])
        if all(state in ("T", "t") for state in states):
            return
        time.sleep(0.01)
    raise AssertionError("the process did not stop")
"""
FROZEN_C = r"""
import os, signal, threading, time
from service_relay import hold
""" + STOP + r"""
BOUND = 10.0
GIVE_UP = 30.0  # a call still waiting then never returns: the process says so and ends
HOLDS = {"single-row": ("D", 2), "cursor-block": ("C", 2, "FETCH")}


def resources():
    return len(os.listdir("/proc/self/task")), len(os.listdir("/proc/self/fd"))


odbc = Odbc()
relayed, pid, control, kind, direct = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
first = odbc.connect(direct)
warm = first.statement()
warm.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
warm.check(warm.exec_direct("select 1"), "select 1")
first.close()
before = resources()
dbc = odbc.connect(relayed)
stmt = dbc.statement()
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)
if kind in HOLDS:
    hold(control, *HOLDS[kind])
if kind == "prepared":
    stmt.check(stmt.prepare("select ?::int + 1"), "SQLPrepare")
    stmt.bind_integers([41])
    call = stmt.execute
elif kind == "cursor":
    stmt.check(stmt.exec_direct("select g from generate_series(1, 1000) g"), "select")
    assert stmt.fetch() == SQL_SUCCESS and stmt.fetch() == SQL_SUCCESS

    def call():
        # A block the relay passed on before it stopped may still be read; the next one is not.
        rc = SQL_SUCCESS
        while rc == SQL_SUCCESS:
            rc = stmt.fetch()
        return rc
else:
    stmt.check(stmt.exec_direct("select g from generate_series(1, 1000) g"), "select")
    assert stmt.fetch() == SQL_SUCCESS and stmt.text(1) == "1", kind
    assert stmt.fetch() == SQL_SUCCESS and stmt.text(1) == "2", kind
    call = stmt.fetch
if kind not in HOLDS:
    stop_process(pid)
watchdog = threading.Timer(GIVE_UP, lambda: (print(kind + ": the call still waits after %d s" % GIVE_UP, flush=True),
                                             os._exit(3)))
watchdog.start()
started = time.monotonic()
rc = call()
took = time.monotonic() - started
watchdog.cancel()
watchdog.join()
records = stmt.records()
assert rc == SQL_ERROR and records and records[0][:2] == ("HYT00", 101028), (kind, rc, records)
assert took < BOUND, (kind, took)
print(kind + ": HYT00 within the bound:", records[0][2])
assert dbc.get_attr(SQL_ATTR_CONNECTION_DEAD) == 1, kind
# A new statement first, while the timed-out one is still open: the execution gave the connection back.
for each, close in ((dbc.statement(), False), (stmt, True)):
    if close:
        each.close()
    rc = each.exec_direct("select 2")
    assert rc == SQL_ERROR and each.records()[0][0] == "08S01", (kind, rc, each.records())
print(kind + ": then 08S01 on a new statement and on the closed one")
dbc.close()
# A thread joined at the close can still be listed for a moment while the kernel ends it: a thread or descriptor
# left behind stays, one that is ending goes within the wait.
deadline = time.monotonic() + 5
while resources() != before and time.monotonic() < deadline:
    time.sleep(0.05)
assert resources() == before, (kind, before, resources())
again = odbc.connect(direct).statement()
again.check(again.exec_direct("select 6"), "select 6")
assert again.rows() == [["6"]], kind
print(kind + ": no thread or descriptor left; a new connection works")
print("ok")
"""

# pyodbc's timeout against the stopped relay (argv: its DSN, the relay's process id, the service's own DSN): HYT00
# within the bound, then 08S01; closing the dead connection leaves as many threads and descriptors as before it was
# made (the first connection starts what the process keeps); a new connection to the service works.
FROZEN_PYODBC = """
import os, signal, sys, time
""" + STOP + """
def resources():
    return len(os.listdir("/proc/self/task")), len(os.listdir("/proc/self/fd"))
first = pyodbc.connect("DSN=" + sys.argv[3], autocommit=True)
first.timeout = 1
first.cursor().execute("select 1").fetchone()
first.close()
before = resources()
c = pyodbc.connect("DSN=" + sys.argv[1], autocommit=True)
print("BEFORE", c.cursor().execute("select 3").fetchone()[0])
stop_process(int(sys.argv[2]))
c.timeout = 1
started = time.monotonic()
try:
    c.cursor().execute("select 4")
    print("NO TIMEOUT")
except pyodbc.Error as e:
    print("TIMEOUT", e.args[0], "(101028)" in e.args[1], time.monotonic() - started < 10.0)
try:
    c.cursor().execute("select 5")
    print("NO ERROR AFTER")
except pyodbc.Error as e:
    print("AFTER", e.args[0])
c.close()
print("RESOURCES", resources() == before, before, resources())
print("NEW", pyodbc.connect("DSN=" + sys.argv[3], autocommit=True).cursor().execute("select 6").fetchone()[0])
"""


def case_frozen_service(library, messages, service, clients):
    # (kind, keys, whether the relay holds its session at a point of the protocol: a session without TLS)
    kinds = [("prepared", "", False), ("cursor", ";UseDeclareFetch=1;Fetch=2", False),
             ("single-row", ";SingleRowMode=1", True), ("cursor-block", ";UseDeclareFetch=1;Fetch=2", True)]
    with fixture(library, messages, service) as dm:
        for kind, keys, held in kinds:
            port = service["ZELVANE_PORT_SSL_OFF"] if held else service["ZELVANE_PORT"]
            with ServiceRelay(port, messages=held) as relay:
                relayed = "DSN=%s;Port=%d%s%s" % (DSN, relay.port, ";SSLMode=disable" if held else "", keys)
                run_c(dm, FROZEN_C, relayed, str(relay.pid), str(relay.control_port), kind, "DSN=" + DSN, timeout=60)
        with ServiceRelay(service["ZELVANE_PORT"]) as relay:
            dm.add_dsn("ZelvaneRelay", PRODUCT_DRIVER, **service_keys(service, Port=relay.port))
            run = dm.pyodbc(FROZEN_PYODBC, "ZelvaneRelay", str(relay.pid), DSN, timeout=60)
        print(run.output)
        for line in ("BEFORE 3", "TIMEOUT HYT00 True True", "AFTER 08S01", "RESOURCES True", "NEW 6"):
            check(line in run.output, "pyodbc against the stopped service: " + line, run)


# A service that answers a SELECT with a COPY response of each kind (the relay's made-up copies, a session without
# TLS): the statement fails with HYC00 (101042) well before its query time-out of TIMEOUT seconds would have passed,
# directly and prepared, in each fetch mode; the next statement runs on the same statement (a server cursor's is
# closed with the failure), the process never grows past its address-space limit. argv: the connection string through
# the relay, the relay's control port, the limit.
COPY_RESPONSES = r"""
import os, resource, threading, time
from service_relay import copy
limit = int(sys.argv[3])
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
TIMEOUT = 5
GIVE_UP = 30.0  # a call still running then never returns: the process says so and ends
odbc = Odbc()
dbc = odbc.connect(sys.argv[1])
control = int(sys.argv[2])
SELECT = "select g, 'row ' || g from generate_series(1, 5000) g"
for kind in ("out", "in", "both"):
    for prepared in (False, True):
        what = "%s, %s" % (kind, "prepared" if prepared else "direct")
        stmt = dbc.statement()
        stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, TIMEOUT)
        if prepared:
            stmt.check(stmt.prepare(SELECT), "SQLPrepare")
        copy(control, kind)  # armed after the prepare: its describe's row description stays as it is
        watchdog = threading.Timer(GIVE_UP, lambda: (print(what + ": still running after %d s" % GIVE_UP, flush=True),
                                                     os._exit(3)))
        watchdog.start()
        started = time.monotonic()
        rc = stmt.execute() if prepared else stmt.exec_direct(SELECT)
        took = time.monotonic() - started
        watchdog.cancel()
        records = stmt.records()
        assert rc == SQL_ERROR and records and records[0][:2] == ("HYC00", 101042), (what, rc, records)
        assert took < TIMEOUT, (what, took)
        print(what + ": HYC00 in %.2f s:" % took, records[0][2])
        # The same statement: through a server cursor its next SELECT declares a cursor of the same name.
        stmt.close()
        stmt.check(stmt.exec_direct("select 7"), "select 7 after " + what)
        assert stmt.rows() == [["7"]], what
        stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
print("ok")
"""


# A listener that the kernel accepts connections for and nobody reads: the login fails with "timeout expired" once
# its time-out has passed, the given time once (argv: the DSN). pyodbc is no client for this: after any failure of
# SQLDriverConnectW it calls SQLDriverConnect again, so it waits twice as long.
LOGIN_TIMEOUT = r"""
import socket, time
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
odbc = Odbc()
for seconds, bound in ((3, 4.5), (5, 6.5)):
    dbc = odbc.connection()
    started = time.monotonic()
    rc = dbc.connect("DSN=%s;Port=%d;ConnectionTimeout=%d" % (sys.argv[1], listener.getsockname()[1], seconds))
    took = time.monotonic() - started
    records = dbc.records()
    assert rc == SQL_ERROR and records and "timeout expired" in records[0][2], (seconds, rc, records)
    assert took < bound, (seconds, took)
    print("ConnectionTimeout=%d: %s within %.1f s" % (seconds, records[0][0], bound))
print("ok")
"""


def case_copy_responses(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        for keys in ("", ";SingleRowMode=1", ";UseMultipleStatements=1", ";UseDeclareFetch=1;Fetch=2"):
            with ServiceRelay(service["ZELVANE_PORT_SSL_OFF"], messages=True) as relay:
                relayed = "DSN=%s;Port=%d;SSLMode=disable%s" % (DSN, relay.port, keys)
                print("keys:", keys or "(none)")
                run_c(dm, COPY_RESPONSES, relayed, str(relay.control_port), str(1 << 30), timeout=60)


def case_login_timeout(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, LOGIN_TIMEOUT, DSN, timeout=60)


# (what, the text or None for the service's own string, the length or None for SQL_NTS, the SQLSTATE, a text the
# message holds); each row runs through SQLDriverConnect and SQLDriverConnectW ("A" or "W" rows only one of them).
CONNECTION_STRINGS = r"""
import json
DRIVER, KEYS = sys.argv[1], json.loads(sys.argv[2])
MB = "x" * 1000000


def cs(**changed):
    keys = dict(KEYS, **changed)
    return ";".join([DRIVER] + ["%s=%s" % item for item in keys.items()])


NUL = cs(Database="zel\x00vane")
BAD_UTF8 = cs(Database="@@").encode().replace(b"@@", b"\xff\xfe")
HIGH = cs(UID="\ud800")
LOW = cs(PWD="a\udc00A")
CASES = [
    ("AW", "a value of 1 MB of a key the driver ignores works", cs(Description=MB), None, "", ""),
    ("AW", "a password of 1 MB reaches the server", cs(PWD=MB), None, "28P01", "password authentication failed"),
    ("AW", "a user name of 1 MB cannot travel", cs(UID=MB), None, "08001",
     "The value of UID is 1000000 bytes long: the start-up message it goes into would be longer than the 10000 bytes"),
    ("AW", "a database of 20,000 characters cannot travel", cs(Database="d" * 20000), None, "08001",
     "The value of Database is 20000 bytes long"),
    ("AW", "a user name of 8,000 characters travels", cs(UID="u" * 8000), None, "28000", "u" * 50),
    ("AW", "an unknown TLS mode", cs(SSLmode="bogus"), None, "08001",
     'The SSLmode "bogus" names no TLS mode: the modes are disable, allow, prefer, require, verify-ca and verify-full.'),
    ("AW", "a mistyped TLS mode", cs(SSLmode="verify-ful"), None, "08001", 'The SSLmode "verify-ful" names no'),
    ("AW", "an empty TLS mode", cs(SSLmode=""), None, "08001", 'The SSLmode "" names no TLS mode'),
    ("AW", "an unbalanced brace", cs(PWD="{abc"), None, "HY000", "Invalid connection string."),
    ("AW", "a NUL inside a length-given string", NUL, len(NUL), "HY000",
     "holds a NUL character at position %d" % (NUL.index("\x00") + 1)),
    ("A", "invalid UTF-8", BAD_UTF8, None, "HY000", "is not valid UTF-8 from byte %d on" % (BAD_UTF8.index(b"\xff") + 1)),
    ("W", "a lone high surrogate", HIGH, None, "HY000",
     "unpaired UTF-16 surrogate at position %d" % (HIGH.index("\ud800") + 1)),
    ("W", "a lone low surrogate", LOW, None, "HY000",
     "unpaired UTF-16 surrogate at position %d" % (LOW.index("\udc00") + 1)),
]
odbc = Odbc()
for sides, what, text, length, state, holds in CASES:
    for side in sides:
        dbc = odbc.connection()
        nts = SQL_NTS if length is None else length
        rc = dbc.connect(text, nts) if side == "A" else dbc.connect_wide(text, nts)
        records = dbc.records()
        if not state:
            assert rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO), (what, side, rc, records)
            dbc.lib.SQLDisconnect(dbc.handle)
        else:
            assert rc == SQL_ERROR and records and records[0][0] == state, (what, side, rc, records[:1])
            assert holds in records[0][2], (what, side, records[0][2][:300])
        for record in records:
            assert ".cpp" not in record[2] and "Assertion" not in record[2], (what, side, record[2][:300])
        print(side, what + ":", state or "connected", (records[0][2][:110] if records else ""))
        dbc.lib.SQLFreeHandle(SQL_HANDLE_DBC, dbc.handle)
print("ok")
"""


def case_connection_strings(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        dm.set_driver_settings(LogLevel=6)
        run_c(dm, CONNECTION_STRINGS, "Driver=" + os.path.abspath(library), json.dumps(service_keys(service)))
        log = dm.driver_log()
        check("LogConnectionSettings" in log and "Invalid default SSL mode" not in log,
              "the driver's log of the connects holds no line about an invalid default TLS mode")


def case_php(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        connection = dm.product_connection_string(service_keys(service))
        for mode in ("default", "driver"):
            table = "zv_php_" + uuid.uuid4().hex[:10]
            run = dm.run(["php", os.path.join(HERE, "php", "pdo_odbc.php"), connection, mode, table], timeout=300)
            print("PDO_ODBC, %s cursor setting:" % mode)
            print(run.output)
            check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the PHP script, " + mode, run)
            check("cursor library loaded: no" in run.output, "unixODBC's cursor library stays out, " + mode, run)


# (attribute, value asked for, value read back): an unsupported value that ODBC lets the driver replace gives
# SQL_SUCCESS_WITH_INFO with 01S02, the supported value stays, and the statement runs as before. ODBC lets no driver
# replace a scrollable or a sensitive cursor: those fail with HYC00, the value stays as well.
ATTRIBUTES = """
SQL_ATTR_CURSOR_SENSITIVITY, SQL_ATTR_CURSOR_SCROLLABLE, SQL_ATTR_CURSOR_TYPE, SQL_ATTR_CONCURRENCY = -2, -1, 6, 7
SQL_ATTR_KEYSET_SIZE, SQL_ATTR_SIMULATE_CURSOR, SQL_ATTR_MAX_LENGTH = 8, 10, 3
CASES = [
    (SQL_ATTR_CONCURRENCY, 2, 1),          # SQL_CONCUR_LOCK: read-only stays
    (SQL_ATTR_CONCURRENCY, 3, 1),          # SQL_CONCUR_ROWVER
    (SQL_ATTR_CONCURRENCY, 4, 1),          # SQL_CONCUR_VALUES
    (SQL_ATTR_CURSOR_TYPE, 2, 0),          # SQL_CURSOR_DYNAMIC: forward-only stays
    (SQL_ATTR_CURSOR_TYPE, 3, 0),          # SQL_CURSOR_STATIC
    (SQL_ATTR_KEYSET_SIZE, 100, 0),        # no keyset-driven cursors
    (SQL_ATTR_SIMULATE_CURSOR, 2, 0),      # SQL_SC_UNIQUE: no positioned updates to simulate
    (SQL_ATTR_MAX_LENGTH, 1 << 40, 4294967295),  # beyond the 32-bit limit: the limit
]
REFUSED = [
    (SQL_ATTR_CURSOR_SCROLLABLE, 1, 0),    # SQL_SCROLLABLE: non-scrollable stays
    (SQL_ATTR_CURSOR_SENSITIVITY, 2, 0),   # SQL_SENSITIVE: unspecified stays
]
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1])
for attribute, value, kept in CASES + REFUSED:
    stmt = dbc.statement()
    rc = stmt.lib.SQLSetStmtAttr(stmt.handle, attribute, value, 0)
    records = stmt.records()
    wanted = (SQL_ERROR, "HYC00") if (attribute, value, kept) in REFUSED else (SQL_SUCCESS_WITH_INFO, "01S02")
    assert (rc, [r[0] for r in records]) == (wanted[0], [wanted[1]]), (attribute, value, rc, records)
    assert stmt.get_attr(attribute) == kept, (attribute, value, stmt.get_attr(attribute))
    stmt.check(stmt.exec_direct("select 'usable'"), "select after attribute %d" % attribute)
    assert stmt.rows() == [["usable"]]
    print("attribute", attribute, "=", value, "->", wanted[1] + ", reads", kept)
    stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
print("ok")
"""


# The server's notices and the driver's own troubles reach the application as diagnostic records, never as text on
# its standard error (the script sends its file descriptor 2 to a file and reads it at the end): notices of the
# start-up (an application name of 1 MB, which the server cuts with a notice), a log folder that cannot be written
# (one 01000 record of the connect naming the log file and the system's error), NOTICE, WARNING and INFO of a
# statement, each as a 01000 record with the server's text without its line break; and 100,000 notices of one
# statement as the first 1,000 and one record counting the rest, which says that none of them reached the log.
NOTICES = """
import os, tempfile
err = tempfile.TemporaryFile()
saved = os.dup(2)
os.dup2(err.fileno(), 2)
odbc = Odbc()
dbc = odbc.connection()
rc = dbc.connect(sys.argv[1] + ";ApplicationName=" + "a" * (1 << 20))
connect_records = dbc.records()
stmt = dbc.statement()
rc_raise = stmt.exec_direct("DO $$ BEGIN RAISE NOTICE 'one %', 1; RAISE WARNING 'two'; RAISE INFO 'three'; END $$")
raised = stmt.records()
stmt.close()
rc_many = stmt.exec_direct("DO $$ BEGIN FOR i IN 1..100000 LOOP RAISE NOTICE 'n%', i; END LOOP; END $$")
many = stmt.records()
stmt.close()
rc_after = stmt.exec_direct("select 1")
after = stmt.records()
dbc.close()
os.dup2(saved, 2)
err.seek(0)
written = err.read()
print("standard error:", repr(written[:300]))
print("connect", rc, [(r[0], r[2][:120]) for r in connect_records[:3]])
# The log's warning (before the login) and the start-up's notice, beside the out-string's truncation (the buffer is
# smaller than the 1 MB string).
notices = [r for r in connect_records if r[0] == "01000"]
log_file = sys.argv[2]
assert rc == SQL_SUCCESS_WITH_INFO and len(notices) == 2, connect_records
assert notices[1][2].startswith('NOTICE:  identifier "aaaa'), notices
assert notices[0][1:] == (110005, "[Ovrin][Norvia Zelvane] (110005) The connection's log file %s cannot be opened: "
                          "%s. The connection goes on, and its log lines are lost while the file cannot be written."
                          % (log_file, sys.argv[3])), notices
print("raise", rc_raise, raised)
assert rc_raise == SQL_SUCCESS_WITH_INFO, rc_raise
assert [(r[0], r[2]) for r in raised] == [("01000", "NOTICE:  one 1"), ("01000", "WARNING:  two"),
                                          ("01000", "INFO:  three")], raised
print("many", rc_many, len(many), many[0], many[999], many[-1])
assert rc_many == SQL_SUCCESS_WITH_INFO and len(many) == 1001, len(many)
assert [r[2] for r in many[:1000]] == ["NOTICE:  n%d" % i for i in range(1, 1001)], many[:3]
assert many[1000] == ("01000", 1918, "[Ovrin][ODBC] (1918) 99000 more notices of the server came in this call than "
                      "the 1000 kept; 99000 of them were not written to the connection's log %s." % log_file), \
    many[1000]
assert rc_after == SQL_SUCCESS and after == [], after
print("standard error:", repr(written[:300]))
assert written == b"", written[:300]
print("ok")
"""


# 1,003 notices of one statement under each kind of connection log; the records of the connect, of that statement
# and of the statement after it, as JSON.
NOTICE_LOGS = """
import json
odbc = Odbc()
dbc = odbc.connection()
rc = dbc.connect(sys.argv[1])
connect_records = dbc.records()
stmt = dbc.statement()
rc_many = stmt.exec_direct("DO $$ BEGIN FOR i IN 1..1003 LOOP RAISE NOTICE 'n%', i; END LOOP; END $$")
many = stmt.records()
stmt.close()
rc_after = stmt.exec_direct("select 1")
after = stmt.records()
dbc.close()
print(json.dumps({"connect": [rc, connect_records], "many": [rc_many, len(many), many[999], many[-1]],
                  "after": [rc_after, after]}))
print("ok")
"""


def notice_log_run(dm, keys):
    run = run_c(dm, NOTICE_LOGS, "DSN=%s;%s" % (DSN, keys))
    return json.loads(run.output.rstrip().splitlines()[-2])


def case_notices(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        blocked = os.path.join(dm.work, "not-a-folder")
        with open(blocked, "w") as f:
            f.write("a file where the log folder should be")
        dm.set_driver_settings(LogLevel=4, LogPath=os.path.join(blocked, "logs"))
        run_c(dm, NOTICES, "DSN=" + DSN, os.path.join(blocked, "logs", "ovrinnorviazelvaneodbcdriver_connection_0.log"),
              os.strerror(errno.ENOTDIR))

    # The record counting the notices past the 1,000 kept says what the connection's log did with them: with the
    # default level (0) and at a level below the notices' (4), that they were not logged and which LogLevel logs
    # them; at that level, which file has them all (and it does); with a log that stops taking lines (a full device
    # in the log file's place), that they were not written, after the connect's one record of the failed write and
    # nothing more of it later.
    head = "[Ovrin][ODBC] (%d) 3 more notices of the server came in this call than the 1000 kept"
    with fixture(library, messages, service) as dm:
        full = os.path.join(dm.work, "full")
        os.mkdir(full)
        for number in range(4):  # the process's first connection is 0
            os.symlink("/dev/full", os.path.join(full, "ovrinnorviazelvaneodbcdriver_connection_%d.log" % number))
        log_in = {folder: os.path.join(dm.work, folder, "ovrinnorviazelvaneodbcdriver_connection_0.log")
                  for folder in ("error", "info", "full")}
        not_logged = (", and they were not logged: the connection's LogLevel is %s; LogLevel 4 (Info) or higher "
                      "writes every notice into the connection's log.")
        runs = [
            ("the default level", "", 1917, not_logged % "0 (Off)"),
            ("a level below the notices'", "LogLevel=2;LogPath=" + os.path.join(dm.work, "error"), 1917,
             not_logged % "2 (Error)"),
            ("the notices' level", "LogLevel=4;LogPath=" + os.path.join(dm.work, "info"), 1916,
             "; the connection's log %s has every notice." % log_in["info"]),
            ("a log that stops taking lines", "LogLevel=Info;LogPath=" + full, 1918,
             "; 3 of them were not written to the connection's log %s." % log_in["full"]),
        ]
        for pins, keys, code, tail in runs:
            result = notice_log_run(dm, keys)
            print(pins, result)
            last = result["many"][3]
            check(result["many"][:3] == [SQL_SUCCESS_WITH_INFO, 1001, ["01000", 0, "NOTICE:  n1000"]]
                  and last == ["01000", code, head % code + tail], "%s: the counting record %s" % (pins, last))
            check(result["after"] == [SQL_SUCCESS, []], "%s: the next statement %s" % (pins, result["after"]))
            if keys.startswith("LogLevel=Info"):
                wanted = [SQL_SUCCESS_WITH_INFO, [
                    ["01000", 1920, "[Ovrin][ODBC] (1920) A line could not be written to the log file %s: %s. The log "
                     "may miss lines from here on; the work goes on." % (log_in["full"], os.strerror(errno.ENOSPC))]]]
            else:
                wanted = [SQL_SUCCESS, []]
            check(result["connect"] == wanted, "%s: the connect %s" % (pins, result["connect"]))

        def notices_in(path):
            with open(path, encoding="utf-8") as f:
                return [line.split("::PostNotice: Notice: ", 1)[1].rstrip("\n") for line in f
                        if "::PostNotice: Notice: " in line]
        check(notices_in(log_in["info"]) == ["NOTICE:  n%d" % i for i in range(1, 1004)],
              "the log at level 4 has every notice: %s" % notices_in(log_in["info"])[-3:])
        check(notices_in(log_in["error"]) == [], "the log at level 2 has no notice")

    # unixODBC's iusql prints the connect's warning of a log folder that cannot be written (isql prints no warning
    # of a connect).
    with fixture(library, messages, service) as dm:
        blocked = os.path.join(dm.work, "not-a-folder")
        with open(blocked, "w") as f:
            f.write("a file where the log folder should be")
        dm.add_dsn("Blocked", PRODUCT_DRIVER,
                   **service_keys(service, LogLevel=4, LogPath=os.path.join(blocked, "logs")))
        run = dm.iusql("Blocked", "select 1")
        print(run.output)
        check(run.returncode == 0 and "(110005) The connection's log file %s cannot be opened: %s." % (
            os.path.join(blocked, "logs", "ovrinnorviazelvaneodbcdriver_connection_0.log"), os.strerror(errno.ENOTDIR))
              in run.output, "iusql prints the connect's warning", run)


def case_attributes(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, ATTRIBUTES, DSN)


def case_markers(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, MARKERS, DSN)


CASES = {"markers": case_markers, "scanning": case_scanning, "row_counts": case_row_counts,
         "connection_strings": case_connection_strings, "query_timeout": case_query_timeout, "php": case_php,
         "attributes": case_attributes, "notices": case_notices, "frozen_service": case_frozen_service,
         "copy_responses": case_copy_responses, "login_timeout": case_login_timeout}

if __name__ == "__main__":
    library, messages, service_dir, case = sys.argv[1:5]
    CASES[case](library, messages, read_service_env(service_dir), sys.argv[5:])
    print("ok")
