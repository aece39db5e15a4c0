"""The product driver through real driver managers against the local test service, each client in a fresh process of
the fixture (dmfixture.py).

    driver_managers.py <driver library> <message files folder> <service folder> <case>

The service folder holds the running service's service.env (the CTest fixture zelvane_service). Cases:
isql, iusql, iodbctest, pyodbc (the client connects with the digest login by DSN and DSN-less over TLS to
"localhost" in the default TLS mode and with SSLmode=disable; the service's start-up records show TLS exactly for
the default-mode sessions), tls (the default TLS mode against the listener whose certificate names other hosts),
keys (missing or empty keys, a wrong password, the identity login), jwt (the identity login with plug-in JWT: a token
minted by the service's own make_jwt logs in through the token request over verified TLS; under SSLmode prefer or
require the connect is refused before anything reaches the service), session (what the server sees of the session
opened through pyodbc: application_name under both settings of standard_conforming_strings, the read-only mode from
the key and from the access mode set before connecting; the isolation level and the read-only mode set after pyodbc's
connect, and two connections under SERIALIZABLE refused at the second commit), long_values (DSN-less strings with a value of 1 MB, or one
that fills the 16-bit length argument, before, between and after the other keys, through SQLDriverConnect and
SQLDriverConnectW of unixODBC and iODBC: every other key is applied). The driver logs at its most detailed level
(long_values: not at all); every other case ends by checking that the logs hold no password, proxy password or
token, nor the secrets of odbc.ini's section [ODBC].
"""
import json
import os
import re
import subprocess
import sys
import time

from dmfixture import DriverManagerFixture, PRODUCT_DRIVER, connection_string, read_service_env, service_keys

DSN = "Zelvane"
# The keys that stand for secrets in these tests: the connections send them, the logs must not show them.
PROXY_SECRET = "proxy-secret-8251"
TOKEN_SECRET = "token-secret-8252"
WRONG_PASSWORD = "wrong-password-8253"
# Secrets of the section [ODBC] of odbc.ini, which the driver reads (and logs) at every connect.
ODBC_SECTION_PASSWORD = "odbc-section-password-8254"
ODBC_SECTION_SECRET = "odbc-section-secret-8255"


def check(condition, message, run=None, dm=None):
    if not condition:
        print("FAILED:", message)
        if dm is not None:
            print("driver log (end):", dm.driver_log()[-4000:])
        if run is not None:
            print(run, "output (end):")
            print(run.output[-4000:])
        sys.exit(1)


class Service:
    """The running test service: its parameters, its start-up records and the databases of these tests."""

    def __init__(self, directory):
        self.env = read_service_env(directory)
        self.directory = directory

    def jwt_key(self):
        with open(os.path.join(self.directory, "service.json"), encoding="utf-8") as f:
            return json.load(f)["jwt_key"]

    def psql(self, sql, database="postgres"):
        """SQL as the superuser over the Unix socket; psql's unaligned output."""
        result = subprocess.run(["psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h",
                                 self.env["ZELVANE_PG_SOCKET_DIR"], "-p", self.env["ZELVANE_PG_PORT"], "-U", "postgres",
                                 "-d", database], input=sql, capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError("psql: " + result.stderr)
        return result.stdout

    def database(self, name, conforming="on"):
        """A database of these tests (created once) whose sessions start with standard_conforming_strings as given:
        its name in a start-up record or in pg_stat_activity tells its sessions from those of other tests."""
        if self.psql("SELECT count(*) FROM pg_database WHERE datname = '%s'" % name).strip() == "0":
            self.psql("CREATE DATABASE %s OWNER %s" % (name, self.env["ZELVANE_USER"]))
        self.psql("ALTER DATABASE %s SET standard_conforming_strings = %s" % (name, conforming))
        return name

    def record_offset(self):
        return os.path.getsize(self.env["ZELVANE_RECORD_FILE"])

    def startups_since(self, offset, database):
        """The start-up records of sessions with the database written since the offset."""
        with open(self.env["ZELVANE_RECORD_FILE"], encoding="utf-8") as f:
            f.seek(offset)
            records = [json.loads(line) for line in f if line.strip()]
        return [r for r in records if r["kind"] == "startup" and r["params"].get("database") == database]

    def secrets(self):
        return [self.env["ZELVANE_PASSWORD"], self.env["ZELVANE_TOKEN"], PROXY_SECRET, TOKEN_SECRET,
                ODBC_SECTION_PASSWORD, ODBC_SECTION_SECRET]


def fixture(library, messages, service, **dsn_keys):
    """The product driver and a DSN made from service.env (with the given keys changed), logging at level 6, with
    secrets in odbc.ini's section [ODBC], which the log must mask as it masks the DSN's."""
    dm = DriverManagerFixture()
    dm.add_product_driver(library, messages)
    dm.set_odbc_section(PWD=ODBC_SECTION_PASSWORD, SecretAccessKey=ODBC_SECTION_SECRET)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service.env, **dsn_keys))
    dm.set_driver_settings(LogLevel=6)
    return dm


def check_no_secrets(dm, service, *others):
    """The logs of every connection of the case: written, and without any secret (the service's and others)."""
    log = dm.driver_log()
    check("Connect" in log, "the driver logged the connections", dm=dm)
    for secret in service.secrets() + list(others):
        check(secret not in log, "a secret in the driver's log: " + secret, dm=dm)


def connected(client, run):
    """Whether the client's run connected (each client says so its own way)."""
    if client in ("isql", "iusql"):
        return run.returncode == 0 and "[ISQL]ERROR" not in run.output
    # iodbctest and the script show SQL_DRIVER_NAME: the driver library's file name.
    if client == "iodbctest":
        return ("(%s)" % LIBRARY_NAME) in run.output and "SQLSTATE=" not in run.output and \
            "Have a nice day." in run.output
    return run.returncode == 0 and ("CONNECTED Zelvane " + LIBRARY_NAME) in run.output


LIBRARY_NAME = "libnorviazelvaneodbc_ov64-universal.so"
PYODBC_CONNECT = """
import sys
c = pyodbc.connect(sys.argv[1])
print("CONNECTED", c.getinfo(pyodbc.SQL_DBMS_NAME), c.getinfo(pyodbc.SQL_DRIVER_NAME))
c.close()
"""


def connect(dm, client, target, dsn_less):
    """One connect of the client to a DSN name or with a DSN-less connection string; the run."""
    if client in ("isql", "iusql"):
        return dm.isql(target, connection_string=dsn_less, wide=client == "iusql")
    text = target if dsn_less else "DSN=" + target
    if client == "iodbctest":
        return dm.iodbctest(text)
    return dm.pyodbc(PYODBC_CONNECT, text)


def case_client(client, library, messages, service):
    """By DSN and DSN-less, in the default TLS mode and with SSLmode=disable: each connects, and the start-up records
    of its database show TLS for the default mode only."""
    database = service.database("ovrin_dm_" + client)
    with fixture(library, messages, service) as dm:
        # The DSN exactly as service.env gives it.
        run = connect(dm, client, DSN, False)
        check(connected(client, run), client + " connects to the service's DSN", run, dm)
        for mode in ("default", "disable"):
            keys = {"Database": database}
            if mode == "disable":
                keys["SSLmode"] = "disable"
            name = "%s_%s" % (DSN, mode)
            dm.add_dsn(name, PRODUCT_DRIVER, **service_keys(service.env, **keys))
            for target, dsn_less in ((name, False), (dm.product_connection_string(service_keys(service.env, **keys)),
                                                     True)):
                what = "%s, %s, TLS mode %s" % (client, "DSN-less" if dsn_less else "DSN", mode)
                offset = service.record_offset()
                run = connect(dm, client, target, dsn_less)
                check(connected(client, run), what + ": connects", run, dm)
                startups = service.startups_since(offset, database)
                check(len(startups) >= 1 and all(r["tls"] == (mode == "default") for r in startups),
                      what + ": the start-up records show TLS %s: %r" % ("on" if mode == "default" else "off",
                                                                         startups), run, dm)
        # The manager as the driver detected it: iodbctest carries iODBC linked in, which cannot be identified; the
        # driver then reads the DSNs through iODBC's installer library and uses iODBC's SQLWCHAR encoding.
        detected = ("Unknown", "UTF-32LE") if client == "iodbctest" else ("unixODBC", "UTF-16LE")
        log = dm.driver_log()
        check("Detected Driver Manager: " + detected[0] in log and
              "Driver Manager WCHAR Encoding: " + detected[1] in log, "the driver detected %r" % (detected,), dm=dm)
        check_no_secrets(dm, service)


def isql_keys(dm, service, **keys):
    """isql with a DSN-less connection string of the service's keys, some changed."""
    return dm.isql(dm.product_connection_string(service_keys(service.env, **keys)), connection_string=True)


def case_tls(library, messages, service):
    """No TLS mode given: a host name is verified against the certificate, an IP address only by its chain (with a
    log line); an explicit verify-ca accepts the host name's certificate chain; an explicit verify-full checks an IP
    address against the certificate's IP addresses."""
    database = service.database("ovrin_dm_tls")
    port = service.env["ZELVANE_PORT_TLS_WILDCARD"]
    with fixture(library, messages, service) as dm:
        offset = service.record_offset()
        run = isql_keys(dm, service, Port=port, Database=database)
        check(run.returncode != 0 and "[08S01]" in run.output and
              'does not match host name "localhost"' in run.output, "localhost is refused by host name", run, dm)
        check(service.startups_since(offset, database) == [], "no session without the host name's check", run, dm)
        line = "Server 127.0.0.1 is an IP address: verify-ca checks its certificate chain, not its host name."
        check(line not in dm.driver_log(), "no IP-address line for a host name", dm=dm)
        cases = [
            ("an IP address: the chain alone, with the log line", {"Server": "127.0.0.1"}),
            ("SSLmode=verify-ca with localhost", {"SSLmode": "verify-ca"}),
        ]
        for what, keys in cases:
            offset = service.record_offset()
            run = isql_keys(dm, service, Port=port, Database=database, **keys)
            check(connected("isql", run), what + ": connects", run, dm)
            startups = service.startups_since(offset, database)
            check(len(startups) >= 1 and all(r["tls"] for r in startups), what + ": over TLS", run, dm)
        check(dm.driver_log().count(line) == 1, "the IP address's log line, once", dm=dm)
        # SSLmode=verify-full with an IP address checks it against the certificate's IP addresses: the main
        # listener's certificate names 127.0.0.1, the wildcard and the common-name listeners' name none (a common
        # name never stands for an address); a refusal names the address and the certificate's names.
        main = service.env["ZELVANE_PORT"]
        cn_port = service.env["ZELVANE_PORT_TLS_CN"]
        refused = ('server certificate does not match host address "127.0.0.1": an address matches only the '
                   "certificate's IP addresses")
        cases = [
            ("verify-full by the address the certificate names", main, None),
            ("verify-full by an address the wildcard certificate does not name", port,
             "The certificate's names: \"*.zelvane.test\"."),
            ("verify-full by an address against a common name alone", cn_port,
             "The certificate's names: \"localhost\"."),
        ]
        for what, listener, names in cases:
            offset = service.record_offset()
            run = isql_keys(dm, service, Server="127.0.0.1", SSLmode="verify-full", Port=listener, Database=database)
            if names is None:
                check(connected("isql", run), what + ": connects", run, dm)
                check(len(service.startups_since(offset, database)) >= 1, what + ": a session", run, dm)
            else:
                check(run.returncode != 0 and "[08S01]" in run.output and refused in run.output and
                      names in run.output, what + ": refused, naming the address and the names", run, dm)
                check(service.startups_since(offset, database) == [], what + ": no session", run, dm)
        check(dm.driver_log().count(line) == 1, "no IP-address line under an explicit verify-full", dm=dm)
        check_no_secrets(dm, service)


def case_keys(library, messages, service):
    """Keys a connect cannot go without, the wrong password and the identity login, each failing with its text."""
    cases = [
        # (what, keys changed, texts the output must hold)
        ("UID missing", {"UID": None}, ["[28000]", "These credentials are missing: {[UID]}"]),
        ("UID empty", {"UID": ""}, ["[28000]", "These credentials are missing: {[UID]}"]),
        ("PWD missing", {"PWD": None}, ["[28000]", "These credentials are missing: {[PWD]}"]),
        ("PWD empty", {"PWD": ""}, ["[28000]", "These credentials are missing: {[PWD]}"]),
        ("Server missing", {"Server": None}, ["[08001]", "missing or were not accepted: {[Servername]}"]),
        ("Server empty", {"Server": ""}, ["[08001]", "missing or were not accepted: {[Servername]}"]),
        ("Database missing", {"Database": None}, ["[08001]", "missing or were not accepted: {[Database]}"]),
        ("Database empty", {"Database": ""}, ["[08001]", "missing or were not accepted: {[Database]}"]),
        ("wrong password", {"PWD": WRONG_PASSWORD},
         ["[28P01]", "Could not connect to the server: [SQLState 28P01] ", "password authentication failed"]),
        ("identity login without a verified server", {"Kelm": "1", "SSLmode": "require"},
         ["[08S01]", "(101019) The cloud-identity login (Kelm) requires SSLmode verify-ca or verify-full"]),
    ]
    with fixture(library, messages, service) as dm:
        for what, keys, texts in cases:
            run = isql_keys(dm, service, **keys)
            check(run.returncode != 0 and "[ISQL]ERROR: Could not SQLDriverConnect" in run.output,
                  what + ": refused", run, dm)
            for text in texts:
                check(text in run.output, "%s: the error names %r" % (what, text), run, dm)
        # The proxy credentials and a token are read and logged as settings (no ProxyHost: no proxy is used).
        run = isql_keys(dm, service, ProxyUid="proxy-user", ProxyPwd=PROXY_SECRET, web_identity_token=TOKEN_SECRET)
        check(connected("isql", run), "connects with proxy credentials but no proxy", run, dm)
        check("proxy-user" in dm.driver_log(), "the settings were logged", dm=dm)
        check_no_secrets(dm, service, WRONG_PASSWORD)


# Connects, then asks the server (as its superuser, through psql) for the session's pid and application name while
# the session is open. Arguments: the connection string, "readonly" or "", then psql's arguments. pyodbc's own
# readonly argument sets the access mode after connecting; attrs_before sets it before (SQL_ATTR_ACCESS_MODE 101,
# SQL_MODE_READ_ONLY 1).
PYODBC_SESSION = """
import json, subprocess, sys
c = pyodbc.connect(sys.argv[1], attrs_before={101: 1} if sys.argv[2] == "readonly" else {})
sql = "SELECT pid || '|' || application_name FROM pg_stat_activity WHERE datname = '%s'" % sys.argv[3]
rows = subprocess.run(["psql", "-X", "-A", "-t", "-c", sql] + sys.argv[4:], capture_output=True, text=True).stdout
c.close()
print("SESSIONS " + json.dumps([row.split("|", 1) for row in rows.splitlines() if row]))
"""


# The session's transactions through pyodbc, whose connect (autocommit off) calls SQLGetTypeInfo, which sends no
# statement and so begins no transaction: the isolation level and the read-only mode set right after it are the
# server's for the first transaction (the level was once refused with HY011 there, and the read-only switch went into
# the transaction that lone BEGIN opened, too late for it and undone by its rollback). Two connections under
# SERIALIZABLE in a write skew: the second commit is refused with 40001 (both once committed: the level never reached
# the server), and the retry's first statement is in a new transaction, which rollback() removes, leaving the session
# idle. Arguments: the connection string and a table name of the run's own. Prints SET for a refused attribute, then
# LEVEL, READONLY, WRITE, COMMIT (the SQLSTATE of each refusal), ROWS and STATE (the second session's after its
# rollback).
PYODBC_TRANSACTIONS = """
import sys
text, table = sys.argv[1], sys.argv[2]
first = pyodbc.connect(text)
for attribute, value in ((101, 1), (pyodbc.SQL_ATTR_TXN_ISOLATION, pyodbc.SQL_TXN_SERIALIZABLE)):
    try:
        first.set_attr(attribute, value)  # SQL_ATTR_ACCESS_MODE read-only, then the level
    except pyodbc.Error as e:
        print("SET", attribute, e.args[0])
level, read_only = first.execute(
    "select current_setting('transaction_isolation'), current_setting('transaction_read_only')").fetchone()
print("LEVEL", level)
print("READONLY", read_only)
try:
    first.execute("create temp table refused_write (i int)")
    print("WRITE accepted")
except pyodbc.Error as e:
    print("WRITE", e.args[0])
first.rollback()
first.set_attr(101, 0)
setup = pyodbc.connect(text, autocommit=True)
setup.execute("create table %s (k int)" % table)
second = pyodbc.connect(text)
second.set_attr(pyodbc.SQL_ATTR_TXN_ISOLATION, pyodbc.SQL_TXN_SERIALIZABLE)
pid = second.execute("select pg_backend_pid()").fetchone()[0]
second.rollback()
first.execute("select count(*) from %s where k = 1" % table).fetchall()
second.execute("select count(*) from %s where k = 2" % table).fetchall()
first.execute("insert into %s values (2)" % table)
second.execute("insert into %s values (1)" % table)
first.commit()
try:
    second.commit()
    print("COMMIT accepted")
except pyodbc.Error as e:
    print("COMMIT", e.args[0])
second.execute("insert into %s values (3)" % table)
second.rollback()
print("ROWS", [row[0] for row in setup.execute("select k from %s order by k" % table).fetchall()])
print("STATE", setup.execute("select state from pg_stat_activity where pid = ?", pid).fetchone()[0])
setup.execute("drop table %s" % table)
"""


# The application's own transactions in autocommit mode, ended by pyodbc's commit() and rollback() (SQLEndTran on the
# connection), a reset of the connection (SQL_ATTR_RESET_CONNECTION, 116) with a transaction open and the switch of
# autocommit off and on again with the application's BEGIN open, each seen from
# another session: the rows stored, the first session's state and transaction on the server. pyodbc keeps its own
# autocommit flag, so after the reset it still believes in manual commit while the driver, as a new connection, commits
# every statement. Then a session whose backend the other session ends inside its transaction (the application's BEGIN,
# open or failed, and manual commit), or that ends itself in a text after the text's BEGIN, in the default mode, under
# SingleRowMode and under UseDeclareFetch: commit() raises the session's 08S01 however often it is called, rollback()
# returns (the server rolled back what the session had not committed) and after it the switch of autocommit too, and
# nothing is stored (with the application's BEGIN, and with the text's, they once returned normally; then the rollback
# raised 08S01 too). A session lost while idle in its manual-commit transaction and found by rollback() itself: the
# rollback returns and so does the commit after it (that rollback once raised the server's farewell, 57P01). Under
# UseDeclareFetch a session lost while a cursor read its first row is no transaction of the
# application's: commit(), rollback() and the switch return, as they do when the session was lost while idle.
PYODBC_APPLICATION_TRANSACTIONS = """
import sys
text, table = sys.argv[1], sys.argv[2]
other = pyodbc.connect(text, autocommit=True)
other.execute("create table %s (k int)" % table)


def seen(k):
    return other.execute("select count(*) from %s where k = ?" % table, k).fetchone()[0]


def state(pid):
    return other.execute("select state from pg_stat_activity where pid = ?", pid).fetchone()[0]


def view(c):
    return list(c.execute("select current_setting('transaction_isolation'), current_setting('transaction_read_only'), "
                          "coalesce(txid_current_if_assigned()::text, 'none')").fetchone())


for k, end, begin in ((1, "commit", "begin"), (2, "rollback", "begin"),
                      (3, "commit", "start transaction isolation level repeatable read")):
    c = pyodbc.connect(text, autocommit=True)
    pid = c.execute("select pg_backend_pid()").fetchone()[0]
    c.execute(begin)
    c.execute("insert into %s values (?)" % table, k)
    before = state(pid)
    getattr(c, end)()
    print("END", k, end, before, state(pid), view(c), seen(k))
    c.close()
    print("AFTER CLOSE", k, seen(k))
c = pyodbc.connect(text, autocommit=True)
c.execute("begin")
try:
    c.execute("select 1/0")
except pyodbc.Error as e:
    print("FAILED", e.args[0])
c.rollback()
print("NEXT", c.execute("select 4").fetchone()[0])
c.close()
c = pyodbc.connect(text, autocommit=False)
pid = c.execute("select pg_backend_pid()").fetchone()[0]
c.rollback()
c.set_attr(pyodbc.SQL_ATTR_TXN_ISOLATION, pyodbc.SQL_TXN_SERIALIZABLE)
c.execute("insert into %s values (5)" % table)
c.set_attr(101, 1)  # SQL_ATTR_ACCESS_MODE read-only, held back for the next transaction
print("RESET BEFORE", state(pid), view(c))
c.set_attr(116, 1)  # SQL_ATTR_RESET_CONNECTION
print("RESET AFTER", state(pid), view(c), seen(5))
c.execute("insert into %s values (6)" % table)
print("RESET NEXT", state(pid), seen(6))
c.close()
print("RESET CLOSE", seen(5), seen(6))
c = pyodbc.connect(text, autocommit=True)
c.execute("begin")
c.execute("insert into %s values (7)" % table)
c.set_attr(116, 1)
print("RESET BEGIN", seen(7), view(c))
c.close()
c = pyodbc.connect(text, autocommit=True)
c.execute("begin")
c.execute("insert into %s values (8)" % table)
c.autocommit = False
c.autocommit = True  # the switch to autocommit commits the application's own transaction
print("SWITCHED", seen(8))
c.close()
LOST_SHAPES = (("begin", True, ["begin", "insert into %s values (9)"]),
               ("failed", True, ["begin", "insert into %s values (9)", "select 1/0"]),
               ("manual", False, ["insert into %s values (9)"]),
               ("text", True, ["begin; insert into %s values (9); select pg_terminate_backend(pg_backend_pid())"]))
for mode in ("", ";SingleRowMode=1", ";UseDeclareFetch=1;Fetch=7"):
    for name, autocommit, statements in LOST_SHAPES:
        c = pyodbc.connect(text + mode, autocommit=autocommit)
        pid = c.execute("select pg_backend_pid()").fetchone()[0]
        for sql in statements:
            try:
                c.execute(sql % table if "%s" in sql else sql)
            except pyodbc.Error:
                pass
        other.execute("select pg_terminate_backend(?, 5000)", pid).fetchall()
        try:
            c.execute("select 1")
            print("LOST", name, "next accepted")
        except pyodbc.Error as e:
            print("LOST", name, "next", e.args[0] in ("57P01", "08S01"))
        for end, call in (("commit", c.commit), ("commit", c.commit), ("rollback", c.rollback),
                          ("autocommit", lambda: setattr(c, "autocommit", not autocommit))):
            try:
                call()
                print("LOST", name, end, "accepted")
            except pyodbc.Error as e:
                print("LOST", name, end, e.args[0])
        print("LOST", name, "stored", seen(9))
        c.close()
    # Lost while idle in the manual-commit transaction and found by the cleanup's rollback() itself.
    c = pyodbc.connect(text + mode, autocommit=False)
    pid = c.execute("select pg_backend_pid()").fetchone()[0]
    c.execute("insert into %s values (10)" % table)
    other.execute("select pg_terminate_backend(?, 5000)", pid).fetchall()
    for end, call in (("rollback", c.rollback), ("commit", c.commit)):
        try:
            call()
            print("FOUND", end, "accepted")
        except pyodbc.Error as e:
            print("FOUND", end, e.args[0])
    print("FOUND stored", seen(10))
    c.close()
c = pyodbc.connect(text + ";UseDeclareFetch=1;Fetch=7", autocommit=True)
pid = c.execute("select pg_backend_pid()").fetchone()[0]
cursor = c.cursor()
cursor.execute("select g from generate_series(1, 100) g")
cursor.fetchone()
other.execute("select pg_terminate_backend(?, 5000)", pid).fetchall()
for end, call in (("commit", c.commit), ("rollback", c.rollback), ("autocommit", lambda: setattr(c, "autocommit", False)),
                  ("autocommit", lambda: setattr(c, "autocommit", True))):
    try:
        call()
        print("CURSOR", end, "accepted")
    except pyodbc.Error as e:
        print("CURSOR", end, e.args[0])
c.close()
other.execute("drop table %s" % table)
"""
PYODBC_APPLICATION_WANTED = [
    "END 1 commit idle in transaction idle ['read committed', 'off', 'none'] 1", "AFTER CLOSE 1 1",
    "END 2 rollback idle in transaction idle ['read committed', 'off', 'none'] 0", "AFTER CLOSE 2 0",
    "END 3 commit idle in transaction idle ['read committed', 'off', 'none'] 1", "AFTER CLOSE 3 1",
    "FAILED 22012", "NEXT 4",
    "RESET BEFORE idle in transaction ['serializable', 'off', '%XID%']",
    "RESET AFTER idle ['read committed', 'off', 'none'] 0", "RESET NEXT idle 1", "RESET CLOSE 0 1",
    "RESET BEGIN 0 ['read committed', 'off', 'none']", "SWITCHED 1",
] + ([
    "LOST %s %s" % (name, answer) for name in ("begin", "failed", "manual", "text")
    for answer in ("next True", "commit 08S01", "commit 08S01", "rollback accepted", "autocommit accepted", "stored 0")
] + ["FOUND rollback accepted", "FOUND commit accepted", "FOUND stored 0"]) * 3 + [
    "CURSOR %s accepted" % end for end in ("commit", "rollback", "autocommit", "autocommit")]


def case_jwt(library, messages, service):
    """Kelm=1;plugin_name=JWT;web_identity_token=<JWT>: no cloud call, the token answers the service's request 14."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "service"))
    import zelvane_service  # noqa: E402 (the service's own encoder, never a second one)
    user = service.env["ZELVANE_USER"]
    token = zelvane_service.make_jwt(service.jwt_key(), {"sub": user, "exp": int(time.time()) + 600})
    # A database of its own: its start-up records are this case's alone while other cases run.
    database = service.database("zelvane_jwt")
    jwt = {"Kelm": "1", "plugin_name": "JWT", "web_identity_token": token, "PWD": None, "Database": database}
    with fixture(library, messages, service) as dm:
        offset = service.record_offset()
        run = isql_keys(dm, service, **jwt)
        check(connected("isql", run), "JWT: connects", run, dm)
        startups = service.startups_since(offset, database)
        check(len(startups) == 1 and startups[0]["tls"] and startups[0]["params"].get("plugin_name") == "JWT" and
              startups[0]["params"].get("idp_type") == "AzureAD" and startups[0]["params"].get("user") == user,
              "JWT: one start-up over TLS asking for the token login: %r" % startups, run, dm)
        for mode in ("prefer", "require"):
            offset = service.record_offset()
            run = isql_keys(dm, service, SSLmode=mode, **jwt)
            check(run.returncode != 0 and "[08S01]" in run.output and
                  "requires SSLmode verify-ca or verify-full" in run.output and "the SSLmode is " + mode in run.output,
                  "JWT under SSLmode=%s: refused naming the modes" % mode, run, dm)
            check(service.startups_since(offset, database) == [], "JWT under %s: nothing reached the service" % mode,
                  run, dm)
        check_no_secrets(dm, service, token, token[:40])


def case_session(library, messages, service):
    """What the server sees of sessions opened through pyodbc: the application name as written (apostrophes and
    backslashes read back whole under both settings of standard_conforming_strings; the driver's version text without
    a name or for a name with ";"), and the read-only mode from ReadOnly=1 and from the access mode set before
    connecting, as the statements the server logged for the session; then the transactions after pyodbc's connect
    (PYODBC_TRANSACTIONS)."""
    user = "zelvane_logged"  # the server logs every statement of its sessions
    cases = [
        # (what, ApplicationName or None, read-only access mode before connecting, ReadOnly key, expected name;
        #  None: the driver's version text)
        ("no name: the version text", None, False, None, None),
        ("a plain name", "report tool", False, None, "report tool"),
        ("apostrophes", "O'Brien's app", False, None, "O'Brien's app"),
        ("backslashes", "C:\\tools\\app", False, None, "C:\\tools\\app"),
        ("a final backslash", "ends in \\", False, None, "ends in \\"),
        ("a name with ';': the version text", "a;b", False, None, None),
        ("ReadOnly=1", None, False, "1", None),
        ("read-only access mode set before connecting", None, True, None, None),
    ]
    with fixture(library, messages, service) as dm:
        version_text = None
        for conforming in ("on", "off"):
            database = service.database("ovrin_dm_session_" + conforming, conforming)
            for what, name, access_mode, read_only_key, expected in cases:
                what = "%s, standard_conforming_strings %s" % (what, conforming)
                keys = {"UID": user, "Database": database, "ApplicationName": name, "ReadOnly": read_only_key}
                text = connection_string("DSN=" + DSN, {k: v for k, v in keys.items() if v is not None})
                psql = ["-h", service.env["ZELVANE_PG_SOCKET_DIR"], "-p", service.env["ZELVANE_PG_PORT"], "-U",
                        "postgres", "-d", "postgres"]
                log_offset = os.path.getsize(service.env["ZELVANE_PG_LOG"])
                run = dm.pyodbc(PYODBC_SESSION, text, "readonly" if access_mode else "", database, *psql)
                lines = [line for line in run.output.splitlines() if line.startswith("SESSIONS ")]
                check(run.returncode == 0 and len(lines) == 1, what + ": connects", run, dm)
                sessions = json.loads(lines[0][len("SESSIONS "):])
                check(len(sessions) == 1, what + ": one session of the database: %r" % sessions, run, dm)
                pid, application_name = sessions[0]
                if expected is None:
                    version_text = version_text or application_name
                    check(application_name.startswith("Norvia Zelvane ODBC Driver ") and
                          application_name == version_text, what + ": the version text: " + application_name, run, dm)
                else:
                    check(application_name == expected, what + ": reads back %r" % application_name, run, dm)
                with open(service.env["ZELVANE_PG_LOG"], encoding="utf-8", errors="replace") as f:
                    f.seek(log_offset)
                    logged = [line for line in f if line.startswith("[%s] " % pid)]
                # The session's one read-only statement, as the front passes "SET readonly = ..." on.
                marker = "statement: SET default_transaction_read_only = "
                modes = [line.split(marker, 1)[1].strip() for line in logged if marker in line]
                wanted = ["on" if access_mode or read_only_key == "1" else "off"]
                check(modes == wanted, what + ": the server ran %r, not %r" % (modes, wanted), run, dm)
        run = dm.pyodbc(PYODBC_TRANSACTIONS, "DSN=" + DSN, "ovrin_dm_skew_%d" % os.getpid())
        print(run.output.strip().replace("\n", "; "))
        wanted = ["LEVEL serializable", "READONLY on", "WRITE 25006", "COMMIT 40001", "ROWS [2]", "STATE idle"]
        check(run.returncode == 0 and run.output.split("\n")[:len(wanted)] == wanted,
              "the transactions after pyodbc's connect: %s" % wanted, run, dm)
        run = dm.pyodbc(PYODBC_APPLICATION_TRANSACTIONS, "DSN=" + DSN, "ovrin_dm_own_%d" % os.getpid())
        print(run.output.strip().replace("\n", "; "))
        lines = [re.sub(r"'[0-9]+'\]$", "'%XID%']", line) for line in run.output.split("\n")]
        check(run.returncode == 0 and lines[:len(PYODBC_APPLICATION_WANTED)] == PYODBC_APPLICATION_WANTED,
              "the application's transactions through pyodbc: %s" % PYODBC_APPLICATION_WANTED, run, dm)
        check_no_secrets(dm, service)


# Connects with DSN-less strings holding one long value: before the other keys, between them and after them, through
# SQLDriverConnect and SQLDriverConnectW, with SQL_NTS (a value of 1 MB) and with the string's length (a value that
# leaves it just within the length argument's 32,767). Arguments: the driver manager's library, its SQLWCHAR width,
# then the keys as JSON [[key, value], ...] with the long value's key and size marked by "LONG <size>". Prints one
# JSON line per connect: [position, width, size, return code, the session's user, database and application name, or
# the diagnostic records].
LONG_VALUE_SCRIPT = """
import json, sys
sys.path.insert(0, sys.argv[1])
import odbc_ctypes as oc
odbc = oc.Odbc(sys.argv[2])
width, keys = int(sys.argv[3]), json.loads(sys.argv[4])
for i, (key, value) in enumerate(keys):
    if value.startswith("LONG "):
        long_at, long_key, size = i, key, int(value.split()[1])
others = [kv for kv in keys if kv[0] != long_key]
positions = {"first": 0, "middle": len(others) // 2, "last": len(others)}
for name, at in positions.items():
    for length in ("nts", "exact"):
        chosen = size if length == "nts" else 32767 - 40 - sum(len(k) + len(v) + 2 for k, v in others)
        pairs = others[:at] + [[long_key, "x" * chosen]] + others[at:]
        text = ";".join("%s=%s" % (k, v) for k, v in pairs)
        for wide in (False, True):
            if length == "exact" and long_key == "PWD":
                continue
            dbc = odbc.connection()
            count = len(text) if length == "exact" else oc.SQL_NTS
            rc = dbc.connect_wide(text, count, width) if wide else dbc.connect(text, count)
            found = dbc.records()
            if rc in (0, 1):
                stmt = dbc.statement()
                stmt.check(stmt.exec_direct(
                    "select current_user, current_database(), current_setting('application_name')"), "exec")
                found = stmt.rows()[0]
                dbc.close()
            print(json.dumps([name, "W" if wide else "A", length, len(text), rc, found]))
"""


def case_long_values(library, messages, service):
    """Every key of a long connection string is read: a value of 1 MB (SQL_NTS) or one that makes the string as long
    as the length argument allows, in each position, through both functions of both driver managers. A long value of a
    key the driver ignores (Description) leaves the others applied (the session's user, database and application name,
    the server, port, password and CA of the TLS login); a long password is refused by the server for the user the
    string names."""
    database = service.database("ovrin_dm_long")
    here = os.path.dirname(os.path.abspath(__file__))
    with fixture(library, messages, service) as dm:
        dm.set_driver_settings(LogLevel=0)  # a 1 MB value would be logged with the settings
        for manager, dm_library, width in (("unixodbc", "libodbc.so.2", 2), ("iodbc", "libiodbc.so.2", 4)):
            for long_key in ("Description", "PWD"):
                base = service_keys(service.env, Database=database, ApplicationName="long-" + manager)
                keys = [["Driver", library]] + [[k, v] for k, v in base.items()]
                keys.append([long_key, "LONG %d" % (1 << 20)])
                run = dm.python(LONG_VALUE_SCRIPT, here, dm_library, width, json.dumps(keys), manager=manager,
                                timeout=300)
                results = [json.loads(line) for line in run.output.splitlines() if line.startswith("[")]
                expected = 12 if long_key == "Description" else 6
                check(run.returncode == 0 and len(results) == expected,
                      "%s, long %s: %d connects" % (manager, long_key, expected), run)
                for position, function, length, size, rc, found in results:
                    what = "%s %s, long %s %s (%s, %d characters)" % (manager, function, long_key, position, length,
                                                                      size)
                    if long_key == "Description":
                        check(rc in (0, 1) and found == [service.env["ZELVANE_USER"], database, "long-" + manager],
                              what + ": every other key applied: %r %r" % (rc, found), run)
                    else:
                        check(rc == -1 and found and found[0][0] == "28P01" and
                              'password authentication failed for user "%s"' % service.env["ZELVANE_USER"]
                              in found[0][2], what + ": the server refuses the password: %r" % (found,), run)
                print("%s, long %s: %d connects as expected" % (manager, long_key, len(results)))


CASES = {
    "isql": lambda *a: case_client("isql", *a),
    "iusql": lambda *a: case_client("iusql", *a),
    "iodbctest": lambda *a: case_client("iodbctest", *a),
    "pyodbc": lambda *a: case_client("pyodbc", *a),
    "tls": case_tls,
    "keys": case_keys,
    "jwt": case_jwt,
    "session": case_session,
    "long_values": case_long_values,
}

if __name__ == "__main__":
    library, messages, service_dir, case = sys.argv[1:5]
    CASES[case](library, messages, Service(service_dir))
    print("ok")
