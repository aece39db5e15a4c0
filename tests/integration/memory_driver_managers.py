"""The in-memory test driver through real driver managers, each client in a fresh process of the fixture.

    memory_driver_managers.py <driver library> <case>

Cases: isql (isql with a DSN and with a connection string: a fixture query, ROWCOUNT 0, an error with its SQLSTATE and
text, help and help <table>; a refused connect), iusql (the same through the wide functions; non-ASCII text arrives as
its code points), pyodbc (getinfo, transactions with autocommit off, descriptions, row counts, typed values, long
narrow and wide text, ECHO round trips, catalog results, an error, under unixODBC's trace), dm_encoding (the pyodbc
case with the driver's DriverManagerEncoding set), dlclose (connect, disconnect and connect again in one process with
DontDLClose 0 and 1), valgrind (isql and iusql under memcheck running statements and help: no error; suppressions only
for iusql's own, valgrind.supp), iodbctest (iODBC's client with a DSN and with the library named in the connection
string: rows, an error, quit), c_unixodbc and c_iodbc (the data-file client of client/ over the files of data/,
through libodbc and through iODBC's library opened with dlopen; memory_driver_managers.py <library> c_<manager>
<client>). Each checks in the driver's log the driver manager and SQLWCHAR encoding detected: unixODBC with UTF-16LE,
iODBC's library with UTF-32LE (c_hooks: data/hooks/hooks.txt through libodbc with the driver's semantics hooks
acting); Debian's iodbctest links iODBC statically, so it is not recognised and UTF-32LE is
used.
"""
import json
import os
import sys

from dmfixture import IODBC, UNIXODBC, DriverManagerFixture

DSN = "OvrinMemory"


def fixture(library, **driver_keys):
    dm = DriverManagerFixture()
    keys = {"Threading": "0"}
    keys.update(driver_keys)
    dm.add_driver("OvrinMemoryDriver", library, **keys)
    dm.add_dsn(DSN, "OvrinMemoryDriver", Database="main")
    dm.set_driver_settings(LogLevel=6)
    return dm


def check(condition, message, run=None, dm=None):
    if not condition:
        print("FAILED:", message)
        if dm is not None:
            print("driver log (end):", dm.driver_log()[-4000:])
        if run is not None:
            print(run, "output (end):")
            print(run.output[-4000:])
        sys.exit(1)


def trace_of(dm, client):
    """unixODBC's own trace of what the client calls."""
    path = os.path.join(dm.work, "manager.trace")
    dm.set_manager_settings(Trace="Yes", TraceFile=path)
    client()
    dm.set_manager_settings(Trace=None, TraceFile=None)
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def check_detection(dm):
    log = dm.driver_log()
    check("Detected Driver Manager: unixODBC" in log, "the log names unixODBC", dm=dm)
    check("Driver Manager WCHAR Encoding: UTF-16LE" in log, "the log shows UTF-16LE", dm=dm)


# Statements for isql, iusql and iodbctest: a fixture query, a row count of 0 (ODBC 2 clients: still a success), an
# error with its SQLSTATE and text.
CLIENT_STATEMENTS = "ROWS 3\nROWCOUNT 0\nERROR 22012 Division by zero"
ERROR_TEXT = "[MemoryStore][MemoryDriver] (9001) Error requested by the command: Division by zero"


def check_isql_statements(run, dm, state="[22012]"):
    """isql shows the SQLSTATE before the text; iusql the text alone."""
    out = run.output
    check(run.returncode == 0, "the client runs the statements", run, dm)
    check("| r3 " in out and "3 rows fetched" in out, "the fixture query's rows", run, dm)
    check("SQLRowCount returns 0" in out, "ROWCOUNT 0 succeeds with a row count of 0", run, dm)
    check(state + ERROR_TEXT in out, "the error's SQLSTATE and text", run, dm)


def case_isql(library):
    with fixture(library) as dm:
        runs = [
            dm.isql(DSN, CLIENT_STATEMENTS, user="u", password="p"),
            dm.isql("DSN=%s;UID=u;PWD=p" % DSN, CLIENT_STATEMENTS, connection_string=True),
        ]
        for run in runs:
            check_isql_statements(run, dm)
        # help: SQLTables; help <table>: SQLColumns of the test driver's catalog.
        run = dm.isql(DSN, "help\nhelp customers", user="u", password="p")
        check(run.returncode == 0 and "| revenue " in run.output and "6 rows fetched" in run.output,
              "help lists the catalog's tables", run, dm)
        check("| balance " in run.output and "| NUMERIC " in run.output and "5 rows fetched" in run.output,
              "help customers lists its columns", run, dm)
        # A data source the driver refuses: the SQLSTATE and text reach the client.
        dm.add_dsn("Refused", "OvrinMemoryDriver", Database="nowhere")
        run = dm.isql("Refused", "", user="u", password="p")
        check(run.returncode != 0 and "[ISQL]ERROR" in run.output, "a refused connect is reported", run, dm)
        check_detection(dm)


def case_iusql(library):
    with fixture(library) as dm:
        check_isql_statements(dm.iusql(DSN, CLIENT_STATEMENTS, user="u", password="p"), dm, state="")
        # Row 3 of TYPES: VARCHAR "Grüße" read as SQL_C_WCHAR. iusql narrows each UTF-16 unit to one byte, so the text
        # arrives intact as the code points U+00FC and U+00DF (Latin-1 bytes), not as UTF-8 read as UTF-16.
        run = dm.iusql(DSN, "FIXTURE TYPES", user="u", password="p")
        check(run.returncode == 0 and "3 rows fetched" in run.output, "the fixture's rows", run, dm)
        check("Gr\ufffd\ufffde" in run.output, "the non-ASCII text arrives as its code points", run, dm)
        log = dm.driver_log()
        for function in ("SQLDriverConnectW", "SQLPrepareW", "SQLColAttributeW"):
            check(function in log, "iusql calls " + function, dm=dm)
        check("Target Type = -8 SQL_WCHAR" in trace_of(dm, lambda: dm.iusql(DSN, "ROWS 1", user="u", password="p")),
              "iusql reads columns as SQL_C_WCHAR", dm=dm)
        run = dm.iusql(DSN, "help", user="u", password="p")
        check(run.returncode == 0 and "| revenue " in run.output, "help through SQLTablesW", run, dm)
        check("SQLTablesW" in dm.driver_log(), "iusql calls SQLTablesW", dm=dm)
        check_detection(dm)


PYODBC_SCRIPT = """
import datetime, decimal, json, sys
out = {}
c = pyodbc.connect("DSN=%s;UID=u;PWD=p", autocommit=False)
out["name"] = c.getinfo(pyodbc.SQL_DRIVER_NAME)
out["dsn"] = c.getinfo(pyodbc.SQL_DATA_SOURCE_NAME)
out["user"] = c.getinfo(pyodbc.SQL_USER_NAME)
out["txn"] = c.getinfo(pyodbc.SQL_TXN_CAPABLE)
cur = c.cursor()
# Autocommit off: the first statement opens a transaction, commit and rollback end it in the driver.
cur.execute("TRANSACTION")
out["transaction_open"] = list(cur.fetchone())
c.commit()
cur.execute("TRANSACTION")
out["after_commit"] = list(cur.fetchone())
c.rollback()
cur.execute("ROWS 5")
out["description"] = [[d[0], d[1].__name__, d[3], d[6]] for d in cur.description]
out["rows"] = [list(r) for r in cur.fetchall()]
cur.execute("ROWCOUNT 5")
out["rowcount"] = cur.rowcount
cur.execute("NOROWCOUNT")
out["norowcount"] = cur.rowcount
# Typed values: row 1 of the TYPES fixture (pyodbc has no type for intervals: kept as their bytes).
for interval_type in range(101, 114):
    c.add_output_converter(interval_type, lambda value: value)
cur.execute("FIXTURE TYPES")
row = cur.fetchone()
out["typed"] = [repr(row.INTEGER), repr(row.NUMERIC), repr(row.DOUBLE), repr(row.DATE), repr(row.TIMESTAMP)]
cur.close()
cur = c.cursor()
# Long values of the LONG fixture, row 1.
cur.execute("FIXTURE LONG")
long_row = cur.fetchall()[0]
out["long_narrow"] = long_row.NARROW == "0123456789" * 1000
out["long_wide"] = long_row.WIDE == "Gr\\u00fc\\u00dfe \\u65e5\\u672c \\U0001F600 " * 834
out["long_wide_utf8"] = long_row.WIDE_UTF8 == long_row.WIDE
out["long_blob"] = long_row.BLOB == bytes(i %% 256 for i in range(10000))
# 100,000 characters through ECHO ?: wide (non-ASCII, beyond the BMP) and narrow.
wide = ("Gr\\u00fc\\u00dfe \\u65e5\\u672c \\U0001F600 " * 10000)[:100000]
cur.execute("ECHO ?", wide)
got = cur.fetchall()
out["echo_wide"] = [len(got), got[0][0] == wide, len(got[0][0])]
narrow = "0123456789" * 10000
# The same text executed again with a narrow parameter: its columns follow the new parameter type.
cur.setinputsizes([(pyodbc.SQL_VARCHAR, 100000, 0)])
cur.execute("ECHO ?", narrow)
got = cur.fetchall()
out["echo_narrow"] = [got[0][0] == narrow, len(got[0][0])]
cur.execute("ECHO ?", "caf\\u00e9")
out["echo_short"] = cur.fetchone()[0]
out["tables"] = [r.table_name for r in cur.tables(catalog="main", schema="public")]
out["columns"] = [[r.column_name, r.type_name, r.column_size] for r in cur.columns(table="customers")]
out["type_info"] = len(cur.getTypeInfo().fetchall())
try:
    cur.execute("ERROR 22012 Division by zero")
except pyodbc.Error as e:
    out["error"] = [e.args[0], e.args[1]]
c.rollback()
c.autocommit = True
out["autocommit"] = c.autocommit
c.close()
try:
    pyodbc.connect("DSN=%s;UID=u;PWD=p;Database=nowhere")
except pyodbc.Error as e:
    out["refused"] = e.args[0]
print("RESULT " + json.dumps(out))
""" % (DSN, DSN)

# What the script must print (JSON), key by key: the test driver's README and fixtures give the values.
PYODBC_EXPECTED = {
    "name": "MemoryDriver", "dsn": DSN, "user": "u", "txn": 2,
    "transaction_open": ["OPEN", 1, 0, 0], "after_commit": ["OPEN", 2, 1, 0],
    "description": [["C1", "int", 10, False], ["C2", "str", 32, False]],
    "rows": [[1, "r1"], [2, "r2"], [3, "r3"], [4, "r4"], [5, "r5"]],
    "rowcount": 5, "norowcount": -1,
    "typed": ["123456", "Decimal('12345.6789')", "3.141592653589793", "datetime.date(2024, 2, 29)",
              "datetime.datetime(2024, 2, 29, 12, 34, 56, 123456)"],
    "long_narrow": True, "long_wide": True, "long_wide_utf8": True, "long_blob": True,
    "echo_wide": [1, True, 100000], "echo_narrow": [True, 100000], "echo_short": "caf\u00e9",
    "tables": ["customers", "orders", "t_1", "tx1", "Mixed Case"],
    "columns": [["id", "INTEGER", 10], ["name", "VARCHAR", 100], ["email", "WVARCHAR", 255],
                ["created", "TIMESTAMP", 23], ["balance", "NUMERIC", 12]],
    "error": ["22012", "[22012] [MemoryStore][MemoryDriver] (9001) Error requested by the command: Division by zero "
                       "(9001) (SQLExecDirectW)"],
    "autocommit": True, "refused": "08001",
}


def run_pyodbc(dm):
    """The script under unixODBC's trace: its decoded result and the trace."""
    runs = []
    trace = trace_of(dm, lambda: runs.append(dm.pyodbc(PYODBC_SCRIPT)))
    run = runs[0]
    lines = [line for line in run.output.splitlines() if line.startswith("RESULT ")]
    check(run.returncode == 0 and len(lines) == 1, "the script runs", run, dm)
    return json.loads(lines[0][len("RESULT "):]), trace


def check_pyodbc_result(result, dm):
    for key, expected in PYODBC_EXPECTED.items():
        check(result.get(key) == expected, "%s: wanted %r, got %r" % (key, expected, result.get(key)), dm=dm)
    check(result.get("type_info", 0) >= 20, "a type-information row per column type: %r" % result.get("type_info"))


def case_pyodbc(library):
    with fixture(library) as dm:
        result, trace = run_pyodbc(dm)
        check_pyodbc_result(result, dm)
        for function in ("SQLDriverConnectW", "SQLExecDirectW", "SQLDescribeColW", "SQLColumnsW", "SQLGetDiagRecW",
                         "SQLEndTran"):
            check("[%s.c]" % function in trace, "the trace shows " + function, dm=dm)
        # The cells of 100,000 characters are read as SQL_C_WCHAR in several pieces.
        pieces = trace.count("Target Type = -8 SQL_WCHAR")
        check(pieces >= 4, "several SQL_C_WCHAR SQLGetData calls (%d)" % pieces, dm=dm)
        check_detection(dm)


def case_dm_encoding(library):
    """The driver's "DriverManagerEncoding" setting given (UTF-16) instead of detected: the same results."""
    with fixture(library) as dm:
        dm.set_driver_settings(DriverManagerEncoding="UTF-16")
        result, _ = run_pyodbc(dm)
        check_pyodbc_result(result, dm)
        check("Driver Manager WCHAR Encoding: UTF-16LE" in dm.driver_log(), "the log shows UTF-16LE", dm=dm)


DLCLOSE_SCRIPT = """
for i in range(3):
    c = pyodbc.connect("DSN=%s;UID=u;PWD=p")
    assert c.getinfo(pyodbc.SQL_DRIVER_NAME) == "MemoryDriver"
    c.close()
    pyodbc.pooling = False
print("done")
""" % DSN


def case_dlclose(library):
    for keep in ("0", "1"):
        with fixture(library, DontDLClose=keep) as dm:
            run = dm.pyodbc("pyodbc.pooling = False\n" + DLCLOSE_SCRIPT)
            check(run.returncode == 0 and "done" in run.output, "connect again with DontDLClose=" + keep, run, dm)
            check_detection(dm)


# The driver managers' own memcheck errors, each with its reason.
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "valgrind.supp")


def case_valgrind(library):
    with fixture(library) as dm:
        for client in ("isql", "iusql"):
            # Connect, the statements (rows, a row count, an error), the catalog (help), disconnect.
            run = dm.run(["valgrind", "--error-exitcode=1", "--leak-check=no", "--suppressions=" + SUPPRESSIONS, client,
                          "-b", "-v", DSN, "u", "p"],
                         stdin=CLIENT_STATEMENTS + "\nhelp\n", timeout=300)
            check(run.returncode == 0 and "ERROR SUMMARY: 0 errors" in run.output, client + " under memcheck", run)
            check("3 rows fetched" in run.output and "6 rows fetched" in run.output, client + " ran the statements",
                  run)
        check_detection(dm)


def case_iodbctest(library):
    with fixture(library) as dm:
        for target in ("DSN=%s;UID=u;PWD=p" % DSN, "DRIVER=%s;Database=main;UID=u;PWD=p" % library):
            run = dm.iodbctest(target, "ROWS 3\nERROR 22012 Division by zero")
            check(run.returncode == 0 and "(MemoryDriver)" in run.output, "iodbctest connects: " + target, run, dm)
            check("|r3 " in run.output and "result set 1 returned 3 rows." in run.output, "the rows", run, dm)
            check(ERROR_TEXT + " (9001) SQLSTATE=22012" in run.output, "the error's text and SQLSTATE", run, dm)
            check("Have a nice day." in run.output, "quit ends the client", run, dm)
        log = dm.driver_log()
        check("Driver Manager WCHAR Encoding: UTF-32LE" in log, "the log shows UTF-32LE", dm=dm)


DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
# What bound arrays and SQLGetData give differently by design (the differential command of bulk_default_tables.txt).
DIVERGENCES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "PostgreSQLODBC", "bulk",
                           "bulk-divergences.txt")


def run_client(library, client, manager, expected_manager, expected_encoding, files=None, log_check=None, **settings):
    """The data-file client over every file of data/ or the given ones (each in a session of its own), with the
    driver's ini settings given, then the driver manager and encoding the driver detected, and log_check (when given)
    on the driver's log."""
    if files is None:
        files = sorted(os.path.join(DATA_DIR, name) for name in os.listdir(DATA_DIR) if name.endswith(".txt"))
    check(len(files) > 0, "data files in " + DATA_DIR)
    with fixture(library) as dm:
        dm.set_driver_settings(**settings)
        sanitizer = {key: os.environ[key] for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS") if key in os.environ}
        run = dm.run([client, "DSN=%s;UID=u;PWD=p" % DSN] + files, manager, timeout=600,
                     OVRIN_BULK_DIVERGENCES=DIVERGENCES, **sanitizer)
        print(run.output)
        check(run.returncode == 0, "every data file runs as written", dm=dm)
        log = dm.driver_log()
        for line in ("Detected Driver Manager: " + expected_manager,
                     "Driver Manager WCHAR Encoding: " + expected_encoding):
            check(line in log, "the log shows " + line, dm=dm)
            print(line)
        if log_check:
            log_check(log, dm)


def case_c_unixodbc(library, client):
    run_client(library, client, UNIXODBC, "unixODBC", "UTF-16LE")


def case_c_iodbc(library, client):
    run_client(library, client, IODBC, "iODBC", "UTF-32LE")


def case_c_hooks(library, client):
    """data/hooks/hooks.txt through unixODBC with the test driver's semantics hooks acting (the ini file's switch;
    getdata.txt shows the same calls without them)."""
    run_client(library, client, UNIXODBC, "unixODBC", "UTF-16LE", [os.path.join(DATA_DIR, "hooks", "hooks.txt")],
               SemanticsHooks=1)


def case_bulk_intervals(library, client):
    """data/bulk_default_intervals.txt alone through the client's driver manager, the driver log at info level: every
    bound interval column is fetched in bulk through the default tables (a refused bulk fetch logs the conversion it
    found no bulk converter for, and the rowset goes row by row)."""
    iodbc = client.endswith("_iodbc")

    def no_refused_bulk_fetch(log, dm):
        refused = [line for line in log.splitlines() if "ForwardOnlyCursor::FetchBulk" in line]
        check(not refused, "every bulk fetch took its converters: " + "; ".join(refused[:3]), dm=dm)
        print("no bulk fetch refused")

    run_client(library, client, IODBC if iodbc else UNIXODBC, "iODBC" if iodbc else "unixODBC",
               "UTF-32LE" if iodbc else "UTF-16LE", [os.path.join(DATA_DIR, "bulk_default_intervals.txt")],
               no_refused_bulk_fetch, LogLevel=4)


CASES = {"isql": case_isql, "iusql": case_iusql, "pyodbc": case_pyodbc, "dm_encoding": case_dm_encoding,
         "dlclose": case_dlclose, "valgrind": case_valgrind, "iodbctest": case_iodbctest, "c_unixodbc": case_c_unixodbc,
         "c_iodbc": case_c_iodbc, "c_hooks": case_c_hooks, "bulk_intervals": case_bulk_intervals}

if __name__ == "__main__":
    CASES[sys.argv[2]](sys.argv[1], *sys.argv[3:])
    print("ok")
