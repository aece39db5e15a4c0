"""What clients meet through unixODBC when the local test service is slow, stops answering or answers oddly: query
time-outs, a service frozen during a statement, COPY responses to a SELECT, login time-outs. Each client runs in a
fresh process of the driver-manager fixture (dmfixture.py); the C client's calls are made from Python through ctypes
(odbc_ctypes.py).

    driver_clients_timeouts.py <driver library> <message files folder> <service folder> <case> [<data-file client>...]

Cases:
  query_timeout  SQL_ATTR_QUERY_TIMEOUT of a statement and of its connection cancels a statement that runs past it
             (prepared, direct, a server cursor's later block, a later row of single-row mode, the later statement of
             a text, pyodbc's timeout) with HYT00 well within the bound, and the statement and the connection go on;
             0 sets no limit, and one of 2**40 seconds ends nothing early
  frozen_service  the service stops answering during a statement with a time-out of 1 second: a relay in front of
             it stopped during a prepared statement, a server cursor's block and pyodbc's statement, and held at an
             exact point during a SQLFetch of single-row mode and one that ends a server cursor's block: HYT00 within
             10 s, then 08S01 on the connection; no thread or socket left behind; a new connection works. And the
             frees of prepared statements' handles while the relay is stopped, in every fetch mode through unixODBC,
             iODBC and straight against the driver: each returns at once (it sent a Close and waited for its answer),
             and once the service answers again the next statement closes their server statements first
  copy_responses  a relay in front of the service answers a SELECT with a COPY response of each kind (out, in,
             both), directly and prepared, in four fetch modes: HYC00 well before the query time-out, the next statement
             runs, the process stays under an address-space limit
  login_timeout  ConnectionTimeout 3 and 5 against a listener that never answers: the login fails once that time
             has passed, within 4.5 and 6.5 s
"""
import sys

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, run_case, service_keys
from driver_clients import HERE, run_c
from driver_execute_more import DSN, check
from driver_execute_more import pyodbc_fixture as fixture
from service_relay import ServiceRelay

# What the time-out scripts begin with: a statement of a connection of its own (argv: the DSN and more keys) with a
# query time-out of 1 second. Every time-out is 1 second against statements of 5 seconds: each must fail with HYT00 in
# less than BOUND seconds. goes_on: after the time-out the statement closes and runs the next query.
TIMED_STATEMENT = r"""
import time
BOUND = 4.0
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[2])
stmt = dbc.statement()
stmt.set_attr(SQL_ATTR_QUERY_TIMEOUT, 1)


def goes_on(value):
    stmt.close()
    stmt.check(stmt.exec_direct("select " + value), "after")
    assert stmt.rows() == [[value]]
"""

QUERY_TIMEOUT = TIMED_STATEMENT + r"""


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
CURSOR_TIMEOUT = TIMED_STATEMENT + r"""
stmt.check(stmt.exec_direct("select g, case when g = 4 then pg_sleep(5) end from generate_series(1, 6) g"), "select")
assert stmt.fetch() == SQL_SUCCESS and stmt.fetch() == SQL_SUCCESS
started = time.monotonic()
rc = stmt.fetch()
took = time.monotonic() - started
assert rc == SQL_ERROR and stmt.records()[0][0] == "HYT00" and took < BOUND, (rc, stmt.records(), took)
print("the third row's block: HYT00 within the bound")
goes_on("45")
print("ok")
"""

# A single-row stream (SingleRowMode=1) whose fourth row comes only after a pause past the time-out: the rows before it
# are read, and the fetch that waits for it (the fourth, or the third when the server's send buffer still held the end
# of the third row) fails with HYT00 well within the bound; the statement and the connection go on. Each row is larger
# than the server's send buffer, so the rows before the pause leave the server before it.
STREAM_TIMEOUT = TIMED_STATEMENT + r"""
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
assert rc == SQL_ERROR and stmt.records()[0][0] == "HYT00" and took < BOUND and rows >= 2, \
    (rc, stmt.records(), took, rows)
print("the fetch after %d rows: HYT00 within the bound" % rows)
goes_on("47")
print("ok")
"""

# The second statement of a text runs past the time-out: the execution returns within the bound with the first
# statement's row (the server sends it with its answer to the cancel), and the time-out met by the second statement
# reaches the application as HYT00 when SQLMoreResults gets there, not as a cancel of its own (57014); the statement and
# the connection go on.
LATER_TIMEOUT = TIMED_STATEMENT + r"""
started = time.monotonic()
stmt.check(stmt.exec_direct("select 1; select pg_sleep(5)"), "select")
took = time.monotonic() - started
assert took < BOUND, took
assert stmt.fetch() == SQL_SUCCESS and stmt.text(1) == "1"
assert stmt.fetch() == SQL_NO_DATA
rc = stmt.more_results()
assert rc == SQL_ERROR and stmt.records()[0][0] == "HYT00", (rc, stmt.records())
print("the second statement's result: HYT00")
goes_on("48")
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


# The frees of a connection whose service stopped answering (argv: the connection string through the relay, the
# relay's process id, the driver manager's library or the driver's): SQLFreeHandle of a prepared INSERT executed once
# and SQLFreeStmt(SQL_DROP) of one only prepared (both keep a server statement) return SQL_SUCCESS with nothing sent;
# once the relay passes again, the next statement's message group carries both closes, and the session holds no
# statement of the driver's. Once per fetch mode, on a connection each.
FROZEN_FREE = r"""
import os, signal, threading, time
""" + STOP + r"""
GIVE_UP = 30.0  # a free still waiting then never returns: the process says so and ends
SQL_DROP = 1
PREPARED = "select count(*) from pg_prepared_statements where name ~ '^PGODBCStmt-[0-9]+$'"
relayed, pid = sys.argv[1], int(sys.argv[2])
odbc = Odbc(sys.argv[3])
for mode in ("", ";UseDeclareFetch=1;Fetch=7", ";SingleRowMode=1", ";UseMultipleStatements=1"):
    what = mode.lstrip(";") or "default"
    dbc = odbc.connect(relayed + mode)
    setup = dbc.statement()
    setup.check(setup.exec_direct("create temp table frozen_rows (v int)"), "create")
    executed = dbc.statement()
    executed.check(executed.prepare("insert into frozen_rows values (?)"), "SQLPrepare")
    executed.bind_integers([1])
    executed.check(executed.execute(), "SQLExecute")
    prepared = dbc.statement()
    prepared.check(prepared.prepare("insert into frozen_rows values (2)"), "SQLPrepare")
    setup.check(setup.exec_direct(PREPARED), "count")
    held = setup.rows()
    setup.lib.SQLFreeStmt(setup.handle, SQL_CLOSE)
    stop_process(pid)
    watchdog = threading.Timer(GIVE_UP, lambda: (print(what + ": a free still waits after %d s" % GIVE_UP, flush=True),
                                                 os._exit(3)))
    watchdog.start()
    freed = executed.lib.SQLFreeHandle(SQL_HANDLE_STMT, executed.handle)
    dropped = prepared.lib.SQLFreeStmt(prepared.handle, SQL_DROP)
    watchdog.cancel()
    watchdog.join()
    os.kill(pid, signal.SIGCONT)
    assert (freed, dropped) == (SQL_SUCCESS, SQL_SUCCESS), (what, freed, dropped)
    setup.check(setup.exec_direct(PREPARED), "count after")
    assert held == [["2"]] and setup.rows() == [["0"]], (what, held)
    print(what + ": both frees returned while the service was stopped; the next statement closed their statements")
    dbc.close()
print("ok")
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
        for manager, odbc_library in ((UNIXODBC, "libodbc.so.2"), (IODBC, "libiodbc.so.2"), (UNIXODBC, library)):
            with ServiceRelay(service["ZELVANE_PORT"]) as relay:
                run = dm.python("import sys\nfrom odbc_ctypes import *\n" + FROZEN_FREE,
                                "DSN=%s;Port=%d" % (DSN, relay.port), str(relay.pid), odbc_library, manager=manager,
                                timeout=120, PYTHONPATH=HERE)
                print(run.output)
                check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "frees against the stopped service "
                      "through " + odbc_library, run)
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


CASES = {"query_timeout": case_query_timeout, "frozen_service": case_frozen_service,
         "copy_responses": case_copy_responses, "login_timeout": case_login_timeout}

if __name__ == "__main__":
    sys.exit(run_case(CASES, sys.argv[1:]))
