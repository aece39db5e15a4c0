"""The product driver through the data-file client against the test service, each run in a fresh process of the
driver-manager fixture.

    zelvane_client.py <driver library> <messages folder> <service folder> <case> <client>

Cases: connection (data/zelvane/connection.txt: information answers, the TLS description attribute, native SQL,
transactions and the access mode; afterwards the server's statement log must show the transaction commands and the
read-only switches of that session, whose user zelvane_logged has every statement logged) and unicode
(data/zelvane/connect_unicode.txt: zelvane_unicode's non-ASCII password through SQLDriverConnectW and SQLConnectW,
then the narrow functions) and catalog (data/zelvane/catalog.txt and catalog_odbc2.txt: the privileges functions,
SQL_ATTR_MAX_ROWS on catalog results, the type list and the labels of an ODBC 2 application; catalog_columns.txt:
SQLColumns against SQLDescribeCol in each form of the columns query). The client (client/, built for unixODBC or for iODBC's library) decides the driver
manager. The service is the one of the CTest fixture zelvane_service (its folder holds service.env); its values reach
the data files as environment variables of the client (${ZELVANE_UNICODE_PASSWORD}).
"""
import os
import sys
import uuid

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, DriverManagerFixture, read_service_env, service_keys

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "zelvane")
DSN = "ZelvaneService"


def fail(message, run=None, dm=None):
    print("FAILED:", message)
    if run is not None:
        print(run, "output:")
        print(run.output[-6000:])
    if dm is not None:
        print("driver log (end):", dm.driver_log()[-4000:])
    sys.exit(1)


def fixture(library, messages, env, user):
    """The product driver and a data source for the service's main listener over TLS to "localhost" (the default
    mode) with the test CA, logging at its most detailed level."""
    dm = DriverManagerFixture()
    dm.add_product_driver(library, messages)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(env, UID=user))
    dm.set_driver_settings(LogLevel=6)
    return dm


def check_log_holds_no(dm, secret):
    """The driver's log at its most detailed level shows the connection settings but not the secret."""
    log = dm.driver_log()
    if "LogConnectionSettings: PWD: *" not in log:
        fail("the driver's log shows no masked connection settings", dm=dm)
    if secret in log:
        fail("the driver's log holds the password")


def run_client(dm, client, manager, data_file, **extra_env):
    sanitizer = {key: os.environ[key] for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS") if key in os.environ}
    # A sanitizer runtime for the client alone (driver_memory.py), never for the Python process running it.
    if os.environ.get("OVRIN_CLIENT_PRELOAD"):
        sanitizer["LD_PRELOAD"] = os.environ["OVRIN_CLIENT_PRELOAD"]
    run = dm.run([client, "DSN=" + DSN, os.path.join(DATA_DIR, data_file)], manager, timeout=300, **sanitizer,
                 **extra_env)
    print(run.output)
    if run.returncode != 0:
        fail(data_file + " runs as written", dm=dm)
    return run


def manager_of(client):
    return IODBC if client.endswith("_iodbc") else UNIXODBC


def session_statements(log_path, marker):
    """The statements PostgreSQL logged for the session whose application name holds the marker, in order, from the
    one naming it on (an earlier session of the same process number is left out)."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    first = next((i for i, line in enumerate(lines) if "statement: " in line and marker in line), None)
    if first is None:
        fail("no session named %s in the server's log" % marker)
    pid = lines[first].split("]", 1)[0] + "]"
    return [line.split("statement: ", 1)[1] for line in lines[first:] if line.startswith(pid) and "statement: " in line]


def case_connection(library, messages, env, client):
    # The first session of the file logs every statement it runs (zelvane_logged) and carries the marker as its
    # application name, so the transaction commands are seen on the server.
    marker = "connection-" + uuid.uuid4().hex[:12]
    with fixture(library, messages, env, "zelvane_logged") as dm:
        run_client(dm, client, manager_of(client), "connection.txt", ZELVANE_SESSION_MARKER=marker)
        check_log_holds_no(dm, env["ZELVANE_PASSWORD"])
    statements = [text.strip().rstrip(";") for text in session_statements(env["ZELVANE_PG_LOG"], marker)]
    # Each execution in manual-commit mode begins a transaction (the failed statement runs in the third, which the
    # COMMIT after it ends); SQLEndTran and the switch back to autocommit end them; SQLEndTran with autocommit on sends
    # nothing.
    transaction_commands = [text for text in statements if text.upper() in ("BEGIN", "COMMIT", "ROLLBACK")]
    wanted = ["BEGIN", "COMMIT", "BEGIN", "ROLLBACK", "BEGIN", "COMMIT", "BEGIN", "COMMIT"]
    if transaction_commands != wanted:
        fail("the session's transaction commands are %s: %s" % (wanted, statements))
    # The front turns "SET readonly = <value>" into the session default: the connect's, then the two access modes.
    read_only = [text.upper() for text in statements if "READ_ONLY" in text.upper()]
    wanted = ["SET DEFAULT_TRANSACTION_READ_ONLY = " + value for value in ("OFF", "ON", "OFF")]
    if read_only != wanted:
        fail("the session's read-only switches are %s: %s" % (wanted, statements))
    print("statements of the session:", statements)


def case_unicode(library, messages, env, client):
    if not any(ord(c) > 127 for c in env.get("ZELVANE_UNICODE_PASSWORD", "")):
        fail("service.env has no non-ASCII ZELVANE_UNICODE_PASSWORD")
    with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
        run_client(dm, client, manager_of(client), "connect_unicode.txt",
                   ZELVANE_UNICODE_PASSWORD=env["ZELVANE_UNICODE_PASSWORD"])
        check_log_holds_no(dm, env["ZELVANE_UNICODE_PASSWORD"])


def case_catalog(library, messages, env, client):
    # Each file makes and drops a schema of its own (the unixODBC and iODBC runs go at the same time).
    with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
        for data_file in ("catalog.txt", "catalog_odbc2.txt", "catalog_columns.txt"):
            run_client(dm, client, manager_of(client), data_file, CATALOG_SCHEMA="zv_ccat_" + uuid.uuid4().hex[:8])


CASES = {"connection": case_connection, "unicode": case_unicode, "catalog": case_catalog}

if __name__ == "__main__":
    library, messages, service, case, client = sys.argv[1:6]
    CASES[case](library, messages, read_service_env(service), client)
    print("ok")
