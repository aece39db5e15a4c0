"""What clients meet through unixODBC against the local test service: statements with tens of thousands of markers
and results of 1,600 columns, markers inside square brackets and dollar-quoted literals, row counts of a server cursor,
refused connection strings, statement attributes, the server's notices and PHP's PDO_ODBC (a service that is slow, stops
answering or answers oddly: driver_clients_timeouts.py; a connection several statements share:
driver_clients_shared.py). Each client runs in a fresh process of the driver-manager fixture (dmfixture.py); the C
client's calls are made from Python through ctypes (odbc_ctypes.py).

    driver_clients.py <driver library> <message files folder> <service folder> <case> [<data-file client>...]

Cases:
  markers    7,500, 32,767, 32,768 and 65,535 markers prepare, describe and execute with bound values, the statement
             and the connection usable after each; SQLNumParams counts the first two and answers HY000 naming the
             count for the others (it once wrapped); 65,536 are refused; a result of 1,600 columns reads; 32,767 and
             32,768 markers again straight against the driver library
  scanning   markers inside square brackets are markers; nothing inside a dollar-quoted literal is rewritten or
             counted (prepared and executed directly)
  row_counts SQLRowCount after SELECTs of 0, 1, 5 and 10,000 rows: the count without a server cursor, -1 (unknown)
             through one with blocks of 2 and of 100, before and after the rows are read; isql alike
  php        php/pdo_odbc.php with PDO_ODBC's default cursor setting (unixODBC's cursor library if needed) and with
             PDO::ODBC_SQL_USE_DRIVER: the same values, transaction, error and catalog in both
  notices    the server's notices (at the start-up, of a statement, 100,000 of one statement) as diagnostic records,
             nothing on the application's standard error, also with a log folder that cannot be written (which the
             connect's warning names, also in iusql); the record counting the notices past the 1,000 kept says what
             the connection's log did with them at level 0, 2 and 4 and in a log that stops taking lines (whose
             failed write the connect reports once); as root and as the user "nobody", a log folder that every user
             can write holding a link, a file of another user, a file others may read and a second name at the names
             of the logs (the driver's own log meets a link): none is written, nor what it points to, and the
             connect's warning says why; a private folder gets an owner-only log
  attributes  statement attributes whose unsupported values ODBC lets the driver replace: 01S02, the supported
             value read back, the statement usable; a scrollable or sensitive cursor: HYC00, likewise
  connection_strings  bad connection strings through SQLDriverConnect and SQLDriverConnectW: each fails with its
             SQLSTATE and a message naming the problem, none naming a source file; long values that fit work; a file
             DSN that is no regular file (/dev/zero, a FIFO nobody writes to) is refused at once, an ordinary one
             gives its keys; the driver's log of a good connect says nothing of an invalid TLS mode; a driver whose
             ini file is /dev/zero or such a FIFO fails to start at once
"""
import errno
import json
import os
import pwd
import shutil
import stat
import sys
import uuid

from dmfixture import PRODUCT_DRIVER, PRODUCT_INI_VARIABLE, SYSTEM_PYTHON, connection_string, run_case, service_keys
from driver_execute_more import DSN, check
from driver_execute_more import pyodbc_fixture as fixture
from odbc_ctypes import SQL_SUCCESS, SQL_SUCCESS_WITH_INFO

HERE = os.path.dirname(os.path.abspath(__file__))


def run_c(dm, script, *args, timeout=300, **env):
    """A script of ODBC calls (odbc_ctypes) in a fresh process (with further environment variables); its output must
    end in "ok"."""
    run = dm.python("import sys\nfrom odbc_ctypes import *\n" + script, *args, timeout=timeout, PYTHONPATH=HERE, **env)
    print(run.output)
    check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the client's calls", run)
    return run


MARKERS = """
odbc = Odbc(*sys.argv[3:])
dbc = odbc.connect("DSN=" + sys.argv[1])
stmt = dbc.statement()
for n in eval(sys.argv[2]):
    stmt.check(stmt.prepare("select sum(x), count(x) from (values " + ",".join(["(?::int)"] * n) + ") v(x)"),
               "SQLPrepare")
    if n <= 32767:
        assert stmt.num_params() == n, (n, stmt.num_params())
    else:
        # A count beyond SQLSMALLINT is an error naming it (it wrapped: 32,768 gave -32768, 65,535 gave -1).
        count = ctypes.c_ushort(7)
        rc = stmt.lib.SQLNumParams(stmt.handle, ctypes.byref(count))
        records = stmt.records()
        assert rc == SQL_ERROR and records[0][:2] == ("HY000", 1922) and str(n) in records[0][2], (n, rc, records)
        assert count.value == 7, (n, count.value)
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



# (what, the text or None for the service's own string, the length or None for SQL_NTS, the SQLSTATE, a text the
# message holds); each row runs through SQLDriverConnect and SQLDriverConnectW ("A" or "W" rows only one of them).
CONNECTION_STRINGS = r"""
import json
DRIVER, KEYS, FIFO, GOOD = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3], sys.argv[4]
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
    # A file DSN that is no regular file is refused at once, unread; an ordinary one gives its keys. unixODBC reads a
    # FILEDSN itself before the driver sees it (and waits on a FIFO there): FILEDSNPATH reaches the driver alone.
    ("AW", "a file DSN that never ends", cs(ConfigsFromFileDSN="Port", FILEDSN="/dev/zero"), None, "HY000",
     "The configuration file /dev/zero could not be read after line 0."),
    ("AW", "a file DSN that is a FIFO nobody writes to", cs(ConfigsFromFileDSN="Port", FILEDSNPATH=FIFO), None, "HY000",
     "The configuration file %s could not be read after line 0." % FIFO),
    ("AW", "an ordinary file DSN gives its port", cs(Port="1", ConfigsFromFileDSN="Port", FILEDSNPATH=GOOD), None, "",
     ""),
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


# A driver whose own ini file is no regular file does not start, at once, as with a file that does not parse.
INI_REFUSED = """
odbc = Odbc()
dbc = odbc.connection()
rc = dbc.connect(sys.argv[1])
records = dbc.records()
print(rc, records)
assert rc == SQL_ERROR and records[0][:2] == ("IM004", 0), (rc, records)
print("ok")
"""


def case_connection_strings(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        dm.set_driver_settings(LogLevel=6)
        fifo, good = os.path.join(dm.work, "fifo.dsn"), os.path.join(dm.work, "good.dsn")
        os.mkfifo(fifo)
        with open(good, "w", encoding="utf-8") as f:
            f.write("[ODBC]\nPort=%s\n" % service["ZELVANE_PORT"])
        run_c(dm, CONNECTION_STRINGS, "Driver=" + os.path.abspath(library), json.dumps(service_keys(service)), fifo,
              good, timeout=120)
        log = dm.driver_log()
        check("LogConnectionSettings" in log and "Invalid default SSL mode" not in log,
              "the driver's log of the connects holds no line about an invalid default TLS mode")
        for ini in ("/dev/zero", fifo):
            print("the driver's ini file:", ini)
            run_c(dm, INI_REFUSED, "Driver=" + os.path.abspath(library), timeout=60, **{PRODUCT_INI_VARIABLE: ini})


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
import json, resource, signal
if sys.argv[2:] == ["no room"]:  # every write that would grow a regular file fails (EFBIG), from the connect on
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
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


def notice_log_run(dm, keys, *extra):
    run = run_c(dm, NOTICE_LOGS, "DSN=%s;%s" % (DSN, keys), *extra)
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
    # them; at that level, which file has them all (and it does); with a log that stops taking lines (a process
    # whose file-size limit leaves the file no room), that they were not written, after the connect's one record of
    # the failed write and nothing more of it later.
    head = "[Ovrin][ODBC] (%d) 3 more notices of the server came in this call than the 1000 kept"
    with fixture(library, messages, service) as dm:
        full = os.path.join(dm.work, "full")
        os.mkdir(full)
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
            result = notice_log_run(dm, keys, *(["no room"] if keys.startswith("LogLevel=Info") else []))
            print(pins, result)
            last = result["many"][3]
            check(result["many"][:3] == [SQL_SUCCESS_WITH_INFO, 1001, ["01000", 0, "NOTICE:  n1000"]]
                  and last == ["01000", code, head % code + tail], "%s: the counting record %s" % (pins, last))
            check(result["after"] == [SQL_SUCCESS, []], "%s: the next statement %s" % (pins, result["after"]))
            if keys.startswith("LogLevel=Info"):
                wanted = [SQL_SUCCESS_WITH_INFO, [
                    ["01000", 1920, "[Ovrin][ODBC] (1920) A line could not be written to the log file %s: %s. The log "
                     "may miss lines from here on; the work goes on." % (log_in["full"], os.strerror(errno.EFBIG))]]]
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

    # Log files another user aimed: as root (CI's user) and as the ordinary user "nobody".
    with fixture(library, messages, service) as dm:
        os.chmod(dm.work, 0o755)
        nobody = pwd.getpwnam("nobody").pw_uid
        if os.geteuid() == 0:
            log_files_as(dm, library, messages, service, 0, nobody)
            log_files_as(dm, library, messages, service, nobody, 0)
        else:
            print("not root: the log files are tried as this user alone, with \"nobody\" as the other user")
            log_files_as(dm, library, messages, service, os.geteuid(), nobody)


# Connects one after another, each with its own log keys, running a statement whose literal a log at level 4
# records; the return code and 01000 texts of each connect, as JSON.
LOG_FILES = """
import json
odbc = Odbc()
result = []
for text in json.loads(sys.argv[1]):
    dbc = odbc.connection()
    rc = dbc.connect(text)
    records = dbc.records()
    stmt = dbc.statement()
    stmt.check(stmt.exec_direct("select 'zv-logged-literal'"), "select")
    assert stmt.rows() == [["zv-logged-literal"]]
    stmt.close()
    dbc.close()
    result.append([rc, [r[2] for r in records if r[0] == "01000"]])
print(json.dumps(result))
print("ok")
"""

CONNECTION_LOG = "ovrinnorviazelvaneodbcdriver_connection_%d.log"
LOG_REFUSED = ("[Ovrin][Norvia Zelvane] (110005) The connection's log file %s cannot be opened: %s. The connection "
               "goes on, and its log lines are lost while the file cannot be written.")
MODE_REFUSED = ("its mode %s lets other users read or write it, and a log file is readable and writable by its owner "
                "alone")


def file_state(path):
    """What a name shows: its kind and mode, its owner and, for a regular file, its text."""
    info = os.lstat(path)
    text = ""
    if stat.S_ISREG(info.st_mode):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    return (info.st_mode, info.st_uid, text)


def log_files_as(dm, library, messages, service, user, other):
    """The connections of one process that runs as user (a uid; for an ordinary user, a child dropped to it from
    root) log into a folder that every user can write, which the other user made, holding at the names of its
    connections' logs a link to the user's private file, a file of the other user anyone may write, the user's own
    file others may read, and a second name of the user's private file; the driver's own log ([Driver] LogPath, a
    folder alike) meets a link to another private file. The last connection logs into a private folder. Each planted
    file is refused with the connect's warning naming why; nothing planted, nor what it points to, changes or receives
    a line; the private folder gets its log, readable by its owner alone. A last connection's log folder is a link the
    other user put in place of a folder, pointing to a private folder of the user: refused alike, and the folder it
    points to stays empty."""
    root = os.path.join(dm.work, "as-%d" % user)
    os.mkdir(root)
    os.chmod(root, 0o755)
    # Only root makes a file of another user; an ordinary user running the test has its own file of mode 0666 there.
    owners = os.geteuid() == 0

    def own(path, owner):
        if owners:
            os.chown(path, owner, owner)

    def private(path, text="precious\n", mode=0o600, owner=user):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(path, mode)
        own(path, owner)

    shared, driver_wide = os.path.join(root, "shared"), os.path.join(root, "driver-wide")
    for folder in (shared, driver_wide):
        os.mkdir(folder)
        os.chmod(folder, 0o777)
        own(folder, other)
    private_folder = os.path.join(root, "private")
    os.mkdir(private_folder, 0o700)
    own(private_folder, user)
    # The folder a link of the other user leads to, in place of the log folder it replaced.
    linked_folder, own_folder = os.path.join(root, "linked"), os.path.join(root, "own")
    os.mkdir(own_folder, 0o700)
    own(own_folder, user)
    os.symlink(own_folder, linked_folder)
    if owners:
        os.lchown(linked_folder, other, other)
    victims = [os.path.join(root, name) for name in ("victim", "victim-linked", "victim-of-driver-log")]
    for victim in victims:
        private(victim)
    logs = [os.path.join(shared, CONNECTION_LOG % n) for n in range(4)]
    os.symlink(victims[0], logs[0])
    private(logs[1], "theirs\n", 0o666, other)
    private(logs[2], "mine, readable\n", 0o644)
    os.link(victims[1], logs[3])
    os.symlink(victims[2], os.path.join(driver_wide, "ovrinnorviazelvaneodbcdriver.log"))
    planted = victims + logs[1:3]
    before = {path: file_state(path) for path in planted}

    # A child running as an ordinary user may not reach the build tree: it gets its own copies.
    keys = dict(LogLevel=4, LogPath=shared)
    python_path = HERE
    if user != os.geteuid():
        copies = os.path.join(root, "driver")
        os.mkdir(copies)
        shutil.copy(library, copies)
        shutil.copy(os.path.join(HERE, "odbc_ctypes.py"), copies)
        shutil.copytree(messages, os.path.join(copies, "messages"))
        library = os.path.join(copies, os.path.basename(library))
        python_path = copies
        dm.set_driver_settings(ERRORMESSAGESPATH=os.path.join(copies, "messages"))
    dm.set_driver_settings(LogLevel=4, LogPath=driver_wide)
    texts = [connection_string("Driver=" + os.path.abspath(library), service_keys(service, **keys))] * 4
    texts.append(connection_string("Driver=" + os.path.abspath(library),
                                   service_keys(service, LogLevel=4, LogPath=private_folder)))
    texts.append(connection_string("Driver=" + os.path.abspath(library),
                                   service_keys(service, LogLevel=4, LogPath=linked_folder)))
    argv = [SYSTEM_PYTHON, "-c", "import sys\nfrom odbc_ctypes import *\n" + LOG_FILES, json.dumps(texts)]
    if user != os.geteuid():
        argv = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + argv
    run = dm.run(argv, PYTHONPATH=python_path, timeout=300)
    dm.set_driver_settings(LogLevel="0", LogPath=dm.log_dir, ERRORMESSAGESPATH=os.path.abspath(messages))
    print("as user %d:" % user, run.output)
    check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the connects as user %d" % user, run)
    result = json.loads(run.output.rstrip().splitlines()[-2])

    reasons = ["it is a symbolic link, and a log file is never written through one",
               "it belongs to user id %d, not to the process's user id %d" % (other, user) if owners
               else MODE_REFUSED % "0666",
               MODE_REFUSED % "0644",
               "it has 2 names (hard links), and a log file is written only under a name of its own"]
    wanted = [[SQL_SUCCESS_WITH_INFO, [LOG_REFUSED % (log, reason)]] for log, reason in zip(logs, reasons)]
    wanted.append([SQL_SUCCESS, []])
    wanted.append([SQL_SUCCESS_WITH_INFO, [LOG_REFUSED % (os.path.join(linked_folder, CONNECTION_LOG % 5),
                                                          "its folder is a symbolic link, and a log file is never "
                                                          "written through one")]])
    check(len(result) == len(wanted), "as user %d, a result per connect: %s" % (user, result))
    for got, want, pins in zip(result, wanted, ["a link", "a file of another user", "a file others may read",
                                                 "a second name", "a private folder", "a folder replaced by a link"]):
        check(got == want, "as user %d, %s: %s" % (user, pins, got))
    check(os.listdir(own_folder) == [], "as user %d, the folder the link leads to stays empty: %s" %
          (user, os.listdir(own_folder)))
    for path, state in before.items():
        check(file_state(path) == state, "as user %d, %s is as it was: %s" % (user, path, file_state(path)))
    log = file_state(os.path.join(private_folder, CONNECTION_LOG % 4))
    check(stat.S_IMODE(log[0]) == 0o600 and log[1] == user and "zv-logged-literal" in log[2],
          "as user %d, the private folder's log is the user's own, 0600, with the statement: %o %d" %
          (user, log[0], log[1]))


def case_attributes(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, ATTRIBUTES, DSN)


def case_markers(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, MARKERS, DSN, "(7500, 32767, 32768, 65535)")
        # Straight against the driver library, the counts around SQLNumParams's limit.
        run_c(dm, MARKERS, DSN, "(32767, 32768)", os.path.abspath(library))


CASES = {"markers": case_markers, "scanning": case_scanning, "row_counts": case_row_counts,
         "connection_strings": case_connection_strings, "php": case_php, "attributes": case_attributes,
         "notices": case_notices}

if __name__ == "__main__":
    sys.exit(run_case(CASES, sys.argv[1:]))
