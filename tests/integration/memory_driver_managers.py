"""The in-memory test driver through real driver managers, each client in a fresh process of the fixture.

    memory_driver_managers.py <driver library> <case>

Cases: isql (isql and iusql connect, with a DSN and with a connection string), pyodbc (connect, getinfo, commit and
rollback reaching the driver, disconnect), dlclose (connect, disconnect and connect again in one process with
DontDLClose 0 and 1), c_unixodbc and c_iodbc (the data-file client of client/ over the files of data/, through
libodbc and through iODBC's library opened with dlopen), valgrind (isql and iusql under memcheck: no error, no suppression), iodbctest (iODBC's client
with a DSN and with the library named in the connection string). Each checks in the driver's log the driver manager
and SQLWCHAR encoding detected: unixODBC with UTF-16LE; Debian's iodbctest links iODBC statically, so it is not
recognised and UTF-32LE is used.
"""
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
        if run is not None:
            print(run)
        if dm is not None:
            print(dm.driver_log()[-4000:])
        sys.exit(1)


def check_detection(dm):
    log = dm.driver_log()
    check("Detected Driver Manager: unixODBC" in log, "the log names unixODBC", dm=dm)
    check("Driver Manager WCHAR Encoding: UTF-16LE" in log, "the log shows UTF-16LE", dm=dm)


def case_isql(library):
    with fixture(library) as dm:
        runs = [
            dm.isql(DSN, "", user="u", password="p"),
            dm.isql("DSN=%s;UID=u;PWD=p" % DSN, "", connection_string=True),
            dm.iusql(DSN, "", user="u", password="p"),
        ]
        for run in runs:
            check(run.returncode == 0 and "ERROR" not in run.output, "the client connects and disconnects", run, dm)
        # A data source the driver refuses: the SQLSTATE and text reach the client.
        dm.add_dsn("Refused", "OvrinMemoryDriver", Database="nowhere")
        run = dm.isql("Refused", "", user="u", password="p")
        check(run.returncode != 0 and "[ISQL]ERROR" in run.output, "a refused connect is reported", run, dm)
        check_detection(dm)


PYODBC_SCRIPT = """
import sys
c = pyodbc.connect("DSN=%s;UID=u;PWD=p", autocommit=False)
print("name", c.getinfo(pyodbc.SQL_DRIVER_NAME))
print("dsn", c.getinfo(pyodbc.SQL_DATA_SOURCE_NAME))
print("user", c.getinfo(pyodbc.SQL_USER_NAME))
print("txn", c.getinfo(pyodbc.SQL_TXN_CAPABLE))
c.commit()
c.rollback()
c.autocommit = True
print("autocommit", c.autocommit)
c.close()
try:
    pyodbc.connect("DSN=%s;UID=u;PWD=p;Database=nowhere")
except pyodbc.Error as e:
    print("error", e.args[0])
""" % (DSN, DSN)


def case_pyodbc(library):
    with fixture(library) as dm:
        run = dm.pyodbc(PYODBC_SCRIPT)
        check(run.returncode == 0, "the script runs", run, dm)
        lines = dict(line.split(" ", 1) for line in run.output.splitlines() if " " in line)
        check(lines.get("name") == "MemoryDriver", "SQL_DRIVER_NAME", run)
        check(lines.get("dsn") == DSN, "SQL_DATA_SOURCE_NAME", run)
        check(lines.get("user") == "u", "SQL_USER_NAME", run)
        check(lines.get("txn") == "2", "SQL_TXN_CAPABLE is SQL_TC_ALL (2): " + run.output, run)
        check(lines.get("autocommit") == "True", "autocommit switched back on", run)
        check(len(lines.get("error", "")) == 5, "a refused connect gives its SQLSTATE", run)
        log = dm.driver_log()
        check("SQLDriverConnectW" in log and "SQLEndTran" in log, "the wide connect and the transaction ends ran", dm=dm)
        check_detection(dm)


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


def case_valgrind(library):
    with fixture(library) as dm:
        for client in ("isql", "iusql"):
            run = dm.run(["valgrind", "--error-exitcode=1", "--leak-check=no", client, "-b", "-v", DSN, "u", "p"],
                         timeout=300)
            check(run.returncode == 0 and "ERROR SUMMARY: 0 errors" in run.output, client + " under memcheck", run)
        check_detection(dm)


def case_iodbctest(library):
    with fixture(library) as dm:
        for target in ("DSN=%s;UID=u;PWD=p" % DSN, "DRIVER=%s;Database=main;UID=u;PWD=p" % library):
            run = dm.iodbctest(target)
            check(run.returncode == 0 and "(MemoryDriver)" in run.output, "iodbctest connects: " + target, run, dm)
        log = dm.driver_log()
        check("Driver Manager WCHAR Encoding: UTF-32LE" in log, "the log shows UTF-32LE", dm=dm)


DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def run_client(library, client, manager, expected_manager, expected_encoding):
    """The data-file client over every file of data/ (each in a session of its own), then the driver manager and
    encoding the driver detected."""
    files = sorted(os.path.join(DATA_DIR, name) for name in os.listdir(DATA_DIR) if name.endswith(".txt"))
    check(len(files) > 0, "data files in " + DATA_DIR)
    with fixture(library) as dm:
        run = dm.run([client, "DSN=%s;UID=u;PWD=p" % DSN] + files, manager, timeout=600)
        print(run.output)
        check(run.returncode == 0, "every data file runs as written", dm=dm)
        log = dm.driver_log()
        for line in ("Detected Driver Manager: " + expected_manager, "Driver Manager WCHAR Encoding: " + expected_encoding):
            check(line in log, "the log shows " + line, dm=dm)
            print(line)


def case_c_unixodbc(library, client):
    run_client(library, client, UNIXODBC, "unixODBC", "UTF-16LE")


def case_c_iodbc(library, client):
    run_client(library, client, IODBC, "iODBC", "UTF-32LE")


CASES = {"isql": case_isql, "pyodbc": case_pyodbc, "dlclose": case_dlclose, "valgrind": case_valgrind,
         "iodbctest": case_iodbctest, "c_unixodbc": case_c_unixodbc, "c_iodbc": case_c_iodbc}

if __name__ == "__main__":
    CASES[sys.argv[2]](sys.argv[1], *sys.argv[3:])
    print("ok")
