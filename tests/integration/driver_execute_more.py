"""More of the product driver's statements through real driver managers against the local test service: row limits,
notices, column attributes, the server cursor's statements and the rewritten escape clauses.

    driver_execute_more.py <driver library> <message files folder> <service folder> <case> <unixODBC client> <iODBC client>

The data files (data/zelvane/execute_*.txt) run through the data-file client of both driver managers (zelvane_client.py
gives the fixture); the other cases run pyodbc scripts. Cases:
  max_rows      execute_modes.txt once per fetch mode (SQL_ATTR_MAX_ROWS, multi-statement texts, closed cursors),
                each followed by execute_prepared.txt with 20 rounds per shape (statements prepared, executed and
                freed or prepared again: the server keeps only the live ones)
  transactions  cursors open at the end of a transaction: execute_transactions.txt once per fetch mode whose rows
                are the client's (kept at a commit and a rollback), execute_transactions_cursor.txt once per
                server-cursor mode (kept at a commit, closed at a rollback, ended by a failure), then
                execute_single_row_failures.txt (single-row streams ended by a failure), through both driver
                managers; then execute_transactions_held.txt once per fetch mode through them and straight against
                the driver (the client whose name ends in _driver): the application's own transactions ended by
                SQLEndTran on the connection and on the environment (also after their session was lost, and
                refused while a statement awaits data at execution), and
                SQL_ATTR_RESET_CONNECTION with a transaction open or with session defaults changed in SQL, as
                zelvane_logged, whose log must show the session's transaction commands
  two_cursors   a second statement while the first one's rows are read: run in the default mode and under
                UseMultipleStatements (whole results and copied rows leave the connection free), refused (HY014)
                under SingleRowMode; in every fetch mode, SQLMoreResults before any fetch past a row count while
                another thread's statement runs, or waits for the single rows after it; SQLDisconnect refused (HY010)
                while another thread's SQLPrepare runs
  notices       execute_notices.txt (RAISE NOTICE as 01000, ReadOnly=1 refusing a write) through the driver managers,
                then execute_commit_notices.txt in the default mode and under SingleRowMode=1, and
                execute_commit_notices_cursor.txt through a server cursor of 1 and of 7 rows per fetch (a COMMIT's
                notices while another statement's result is open), through every client given, the direct one too
  columns       execute_columns.txt (client_protocol_version=2 and zelvane_v0 column attributes)
  fpenv         execute_fpenv.txt (the caller's floating-point flags across connects, conversions and catalogs)
  cursor_blocks 200 rows read in blocks of 100 through a server cursor: the statements the server logged
  mends         execute_prepared.txt with 1,000 rounds per shape as zelvane_logged, straight against the driver too
                (the client whose name ends in _driver), whose log must show the statement of its last shape executed
                1,000 times under one name; execute_mends.txt (cursor names with quotes, a cancelled block fetch,
                row-locking selects read whole and their locks seen from a second connection, time zones with
                minutes, plain literals under both settings of standard_conforming_strings, statement texts and
                catalog names refused before anything is sent and the state they leave, comments in escape
                clauses), then execute_turkish.txt under a Turkish default locale (lower-case keys, catalog column
                names, narrow text in its UTF-8), through the driver managers, and execute_ansi_latin1.txt under a
                latin1 application encoding (through unixODBC and straight against the driver)
  escapes       every rewritten scalar function and clause kind run by the service
  failures      execute_failures.txt once per fetch mode and execute_failures_stream.txt in the modes that read rows
                while the statement runs: after each kind of failure the next statement runs, or says 08S01 once
                the backend is gone
  copy          execute_copy.txt once per fetch mode and execute_copy_texts.txt in the modes that hand a text's
                results out one by one, each run under a limit of address space (RSS under a bound); isql and pyodbc
                alike: every COPY fails with HYC00 within a bound, and the next statement runs
  threads       threads.txt once per fetch mode (a cursor of 100 rows per fetch standing for both cursor modes),
                then threads_enforce.txt: statements of one connection (and of four) from many threads, through
                unixODBC alone (iODBC serialises every call of a process) with its thread protection off;
                OVRIN_THREADS_ITERATIONS, OVRIN_THREADS_MORE_ITERATIONS and OVRIN_THREADS_MIXED_ITERATIONS set
                the iterations per thread (300 of the prepared and direct loops, 100 of the others, and 1,000 of the
                mixed load in the default mode, 100 in the other modes and 50 under EnforceSingleStatement)
  threads_transactions
                commits and rollbacks from other threads while the executing thread's cursor is open:
                threads_transactions.txt once per fetch mode whose rows are the client's, then
                threads_transactions_cursor.txt and threads_transactions_cursor_waiting.txt through a cursor of 100
                rows per fetch; then threads_second.txt (a second statement from another thread waits for the open
                cursor) in the modes that keep the connection for it; then threads_handles_ends.txt (statements
                freed while another thread's COMMIT waits on the server) with the rows whole, one by one and through
                a cursor of 2 rows per fetch; then threads_transactions_load.txt (cursors of
                four threads while a fifth ends the transaction every 0.5 ms; OVRIN_LOAD_READS reads per thread,
                250). Each straight against the driver library (the data-file client with no driver manager, named
                by its client argument ovrin_odbc_client_driver), and, but for the shapes whose answers unixODBC's
                own bookkeeping at SQLEndTran decides, through unixODBC with its thread protection off, as the
                threads case; the session (zelvane_logged, named by its application name) logs no server error.
                Then threads_diagnostics.txt (failed SQLEndTran and SQLSetConnectAttr calls, each followed by the
                connection's record, while three threads execute statements of the connection) straight against the
                driver, through unixODBC and, given its client, through iODBC; its session logs the divisions by
                zero of its SQLEndTran rounds alone. Then threads_handles.txt alike (statements allocated and freed
                beside another thread's SQLSetConnectAttr, and freed beside its rollbacks) and
                threads_handles_cancel.txt straight and through iODBC (a late cancel that keeps the call's records,
                a catalog function another thread cancels, a storm of cancels of two threads' statements on the
                connection and on a connection each; unixODBC frees its own records twice there);
                OVRIN_HANDLE_ROUNDS rounds of each, 50, and OVRIN_STORM_ROUNDS of the storm, 4 times as many; their
                sessions log only the cancelled statements (and the late cancel's division by zero)
"""
import json
import os
import re
import sys
import time
import uuid

from dmfixture import IODBC, PRODUCT_DRIVER, SYSTEM_PYTHON, UNIXODBC, DriverManagerFixture, run_case, service_keys
from driver_execute import logged_statements
from execute_escapes import ESCAPE_SCRIPT, ESCAPES
from zelvane_client import DATA_DIR
from zelvane_client import DSN as CLIENT_DSN
from zelvane_client import fixture as client_fixture
from zelvane_client import manager_of, run_client, sanitizer_environment, session_statements

DSN = "Zelvane"
# The rounds of each shape of execute_prepared.txt: in every fetch mode, and once (the mends case, through unixODBC)
# as many of the shapes a user met as the user ran when the statements piled up.
SHAPE_ROUNDS = 20
PREPARED_ROUNDS = 1000
# The connection keys of each fetch mode that execute_modes.txt runs in.
FETCH_MODES = [
    ("default", "SingleRowMode=0"),
    ("single-row", "SingleRowMode=1"),
    ("multiple-statements", "UseMultipleStatements=1"),
    ("cursor-100", "UseDeclareFetch=1;Fetch=100"),
    ("cursor-2", "UseDeclareFetch=1;Fetch=2"),
]


def check(condition, message, run=None):
    if not condition:
        print("FAILED:", message)
        if run is not None:
            print(run.output[-6000:])
        sys.exit(1)


def log_size(service):
    return os.path.getsize(service["ZELVANE_PG_LOG"])


def log_since(service, offset):
    with open(service["ZELVANE_PG_LOG"], encoding="utf-8", errors="replace") as f:
        f.seek(offset)
        return f.read()


def run_data_file(library, messages, service, clients, data_file, user=None, log_level=None, **env):
    """The data file through each client (both driver managers); the server log's text written meanwhile, per client.
    log_level: the driver's LogLevel in place of the fixture's most detailed one (for a file of thousands of
    executions, whose time would go into writing its log). The client straight against the driver (SQLWCHAR of 2
    bytes, with no driver manager for the driver to ask) names the encoding in the driver's DriverManagerEncoding."""
    logs = {}
    for client in clients:
        with client_fixture(library, messages, service, user or service["ZELVANE_USER"]) as dm:
            if log_level is not None:
                dm.set_driver_settings(LogLevel=log_level)
            if is_direct(client):
                # No driver manager tells the driver its SQLWCHAR: the direct client's is 2 bytes.
                dm.set_driver_settings(DriverManagerEncoding="UTF-16")
            offset = log_size(service)
            direct = {"OVRIN_CLIENT_DRIVER_LIBRARY": library} if is_direct(client) else {}
            run_client(dm, client, manager_of(client), data_file, **env, **direct)
            logs[client] = (offset, log_since(service, offset))
    return logs


def wait_for_log(service, offset, texts):
    """The server log's text since the offset once it holds every one of the texts (at most ten seconds)."""
    deadline = time.time() + 10
    while True:
        text = log_since(service, offset)
        if all(t in text for t in texts) or time.time() > deadline:
            return text
        time.sleep(0.1)


def pyodbc_fixture(library, messages, service, **keys):
    dm = DriverManagerFixture(prefix="zelvane-exec-more-")
    dm.add_product_driver(library, messages)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
    return dm


def case_max_rows(library, messages, service, clients):
    for name, keys in FETCH_MODES:
        print("mode", name)
        run_data_file(library, messages, service, clients, "execute_modes.txt", ZELVANE_MODE=keys)
        run_data_file(library, messages, service, clients, "execute_prepared.txt", ZELVANE_MODE=keys,
                      PREPARED_ROUNDS=str(SHAPE_ROUNDS), SHAPE_ROUNDS=str(SHAPE_ROUNDS))


# The fetch modes whose rows stay with the client at a rollback, and those of a server cursor, which a rollback closes.
CLIENT_ROW_MODES = [mode for mode in FETCH_MODES if "UseDeclareFetch" not in mode[1]]
CURSOR_MODES = [mode for mode in FETCH_MODES if "UseDeclareFetch" in mode[1]]


# The transaction commands the server logs for a session of execute_transactions_held.txt, in order: the application's
# own, the driver's ends of them, and the driver's BEGIN in manual-commit mode.
HELD_COMMANDS = ["begin", "COMMIT;", "start transaction isolation level repeatable read", "COMMIT;",
                 "begin", "ROLLBACK;", "start transaction", "ROLLBACK;",
                 "begin", "ROLLBACK;", "begin", "COMMIT;", "begin", "COMMIT;", "begin", "ROLLBACK;",
                 "BEGIN;", "begin", "COMMIT;", "begin", "COMMIT;", "begin", "COMMIT;",
                 "BEGIN;", "ROLLBACK;", "begin", "ROLLBACK;", "begin", "ROLLBACK;", "BEGIN;", "ROLLBACK;", "begin"]


def transaction_commands(statements):
    """The application's transaction commands and the driver's, not those of a server cursor's own transaction (its
    "begin;" and the "commit;" after its close)."""
    return [s for s in statements if s in ("BEGIN;", "COMMIT;", "ROLLBACK;") or s.split(" ", 1)[0] in ("begin", "start")]


def run_held(library, messages, service, clients):
    """execute_transactions_held.txt once per fetch mode through each client (the direct one too), as zelvane_logged
    under an application name of its own, then its session's transaction commands in the server's log."""
    for name, keys in FETCH_MODES:
        for client in clients:
            started = time.time()
            marker = "held-%d-%s" % (os.getpid(), uuid.uuid4().hex[:12])
            with client_fixture(library, messages, service, "zelvane_logged") as dm:
                offset = log_size(service)
                run_client(dm, client, manager_of(client), "execute_transactions_held.txt",
                           ZELVANE_MODE=keys + ";ApplicationName=" + marker, TXN_MARKER=marker,
                           OVRIN_CLIENT_DRIVER_LIBRARY=library)
            wait_for_log(service, offset, ["drop table txn_held_rows"])
            commands = transaction_commands(session_statements(service["ZELVANE_PG_LOG"], marker))
            via = "straight against the driver" if is_direct(client) else "through " + manager_of(client)
            check(commands == HELD_COMMANDS, "mode %s %s: the session's transaction commands %r, not %r" %
                  (name, via, commands, HELD_COMMANDS))
            print("mode %s: execute_transactions_held.txt %s in %.1f s" % (name, via, time.time() - started))


def case_transactions(library, messages, service, clients):
    managed = [client for client in clients if not is_direct(client)]
    for data_file, modes in (("execute_transactions.txt", CLIENT_ROW_MODES),
                             ("execute_transactions_cursor.txt", CURSOR_MODES)):
        for name, keys in modes:
            started = time.time()
            marker = "transactions-%d-%s" % (os.getpid(), uuid.uuid4().hex[:12])
            run_data_file(library, messages, service, managed, data_file,
                          ZELVANE_MODE=keys + ";ApplicationName=" + marker, TXN_MARKER=marker)
            print("mode %s: %s in %.1f s" % (name, data_file, time.time() - started))
    run_data_file(library, messages, service, managed, "execute_single_row_failures.txt")
    run_held(library, messages, service, clients)


TWO_CURSORS = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
first = c.cursor()
first.execute("select g from generate_series(1, 5) g; select 9")
print("FIRST", first.fetchone()[0])
second = c.cursor()
try:
    second.execute("select 42")
    print("SECOND", second.fetchall()[0][0])
except pyodbc.Error as e:
    print("SECOND", e.args[0])
print("REST", [r[0] for r in first.fetchall()], first.nextset(), first.fetchall()[0][0], first.nextset())
first.close()
second.execute("select 43")
print("AFTER", second.fetchall()[0][0])
"""


# SQLMoreResults before any fetch of "select 1; insert ...; select 2": the insert's count; while the second result set
# is still on the connection (single rows) another thread's statement waits for it, where every result was read at the
# execution it runs at once; then the second result set and its row, no third, and the other thread's statement reads
# its own row.
PENDING_RESULTS = """
import sys, threading
c = pyodbc.connect(sys.argv[1], autocommit=True)
c.cursor().execute("create temp table pending_counts (x int)")
first = c.cursor()
first.execute("select 1; insert into pending_counts values (1); select 2")
print("COUNT", first.nextset(), first.rowcount)
other = {}


def second():
    try:
        other["value"] = c.cursor().execute("select 3").fetchall()[0][0]
    except pyodbc.Error as e:
        other["value"] = e.args[0]


thread = threading.Thread(target=second)
thread.start()
thread.join(0.5)
waited = thread.is_alive()
print("SECOND", first.nextset(), first.fetchall()[0][0], first.nextset())
thread.join(30)
print("OTHER", other.get("value"), "waited" if waited else "ran")
"""


# SQLDisconnect while a function of one of the connection's statements runs on another thread: a SQLPrepare that waits
# for the connection, which a statement of this thread holds (its single rows still pending). The disconnect
# is refused with HY010 and ends nothing; once the holding statement is closed the prepare completes, and the
# disconnect then succeeds. (Deleting the preparing statement under it crashed the process.) argv: the connection
# string. Through odbc_ctypes, with the driver manager's own locks off.
DISCONNECT_RUNNING = r"""
import sys, threading, time
from odbc_ctypes import *
odbc = Odbc()
dbc = odbc.connect(sys.argv[1])
holder = dbc.statement()
holder.check(holder.exec_direct("select 1; select 2"), "the holding statement")
preparing = dbc.statement()
prepared = {}
thread = threading.Thread(target=lambda: prepared.update(rc=preparing.prepare("select ?::int + 1")))
thread.start()
thread.join(0.5)
print("PREPARING", thread.is_alive())
rc = dbc.lib.SQLDisconnect(dbc.handle)
records = dbc.records()
print("DISCONNECT", rc, records[0][0] if records else "")
holder.close()
thread.join(30)
print("PREPARED", prepared.get("rc"), thread.is_alive())
print("AFTER", dbc.lib.SQLDisconnect(dbc.handle))
"""


def case_two_cursors(library, messages, service, clients):
    del clients
    # (keys, what the second statement gets while the first one's rows are read)
    cases = [
        ({}, "SECOND 42"),                                  # the whole result in memory: the connection is free
        ({"SingleRowMode": "1"}, "SECOND HY014"),           # rows still on the connection: refused at once
        ({"UseMultipleStatements": "1"}, "SECOND 42"),      # every row copied: the connection is free
    ]
    for keys, expected in cases:
        with pyodbc_fixture(library, messages, service, **keys) as dm:
            run = dm.pyodbc(TWO_CURSORS, "DSN=" + DSN)
            print(keys, run.output.strip().replace("\n", "; "))
            check(run.returncode == 0 and "FIRST 1" in run.output, "%s: the first cursor" % keys, run)
            check(expected in run.output, "%s: %s" % (keys, expected), run)
            # The first cursor's rows and its second result are whole either way, and the connection is free after.
            check("REST [2, 3, 4, 5] True 9 False" in run.output and "AFTER 43" in run.output,
                  "%s: the rest of the first statement and the next one" % keys, run)
    # The driver manager's own locks off (Threading=0), so that the other thread's statement reaches the driver.
    for name, keys in FETCH_MODES:
        dm = DriverManagerFixture(prefix="zelvane-exec-more-")
        dm.add_product_driver(library, messages, Threading="0")
        dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **dict(k.split("=") for k in keys.split(";"))))
        with dm:
            run = dm.pyodbc(PENDING_RESULTS, "DSN=" + DSN, timeout=120)
            print(name, run.output.strip().replace("\n", "; "))
            # A text of several statements is read through no server cursor: its results are whole but for single rows.
            other = "OTHER 3 waited" if name == "single-row" else "OTHER 3 ran"
            check(run.returncode == 0 and "COUNT True 1" in run.output and "SECOND True 2 False" in run.output
                  and other in run.output, "%s: the results after a row count, then the other statement" % name, run)
    dm = DriverManagerFixture(prefix="zelvane-exec-more-")
    dm.add_product_driver(library, messages, Threading="0")
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, SingleRowMode="1"))
    with dm:
        run = dm.python(DISCONNECT_RUNNING, "DSN=" + DSN, timeout=120, PYTHONPATH=os.path.dirname(__file__))
        print(run.output.strip().replace("\n", "; "))
        check(run.returncode == 0 and "PREPARING True" in run.output and "DISCONNECT -1 HY010" in run.output
              and "PREPARED 0 False" in run.output and "AFTER 0" in run.output,
              "SQLDisconnect while another thread's SQLPrepare runs", run)


# The fetch modes of the COMMIT's notices beside an open result (execute_commit_notices.txt and its cursor form): the
# modes whose rows are the client's but UseMultipleStatements (whose results arrive whole, as the default's), and a
# server cursor of 1 and of 7 rows per fetch.
COMMIT_NOTICE_RUNS = (
    [("execute_commit_notices.txt", name, keys) for name, keys in CLIENT_ROW_MODES if name != "multiple-statements"] +
    [("execute_commit_notices_cursor.txt", name, keys)
     for name, keys in (("cursor-1", "UseDeclareFetch=1;Fetch=1"), ("cursor-7", "UseDeclareFetch=1;Fetch=7"))])


def case_notices(library, messages, service, clients):
    managed = [client for client in clients if not is_direct(client)]
    run_data_file(library, messages, service, managed, "execute_notices.txt")
    for data_file, name, keys in COMMIT_NOTICE_RUNS:
        started = time.time()
        run_data_file(library, messages, service, clients, data_file, ZELVANE_MODE=keys)
        print("mode %s: %s in %.1f s" % (name, data_file, time.time() - started))


def case_fpenv(library, messages, service, clients):
    run_data_file(library, messages, service, clients, "execute_fpenv.txt")


def case_columns(library, messages, service, clients):
    run_data_file(library, messages, service, clients, "execute_columns.txt")


CURSOR_ROWS = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=(sys.argv[3] == "autocommit"))
cur = c.cursor()
cur.execute("select g, '" + sys.argv[2] + "' from generate_series(1, 200) g")
print("ROWS", len(cur.fetchall()))
cur.close()
if sys.argv[3] != "autocommit":
    c.commit()
c.close()
"""


def case_cursor_blocks(library, messages, service, clients):
    """200 rows in blocks of 100: two full blocks and a third, empty fetch end the rows; the driver begins and commits
    a transaction of its own only in autocommit mode."""
    del clients
    for mode in ("autocommit", "transaction"):
        with pyodbc_fixture(library, messages, service, UID="zelvane_logged", UseDeclareFetch="1", Fetch="100") as dm:
            marker = "blocks-%s-%d" % (mode, os.getpid())
            offset = log_size(service)
            run = dm.pyodbc(CURSOR_ROWS, "DSN=" + DSN, marker, mode)
            check(run.returncode == 0 and "ROWS 200" in run.output, mode + ": 200 rows", run)
            statements = logged_statements(service, offset, marker)
            declare = [s for s in statements if s.startswith("declare ")]
            check(len(declare) == 1 and declare[0].startswith('declare "'), mode + ": one declaration %r" % statements)
            quoted = declare[0][len("declare "):declare[0].index(" cursor with hold for ")]
            cursor = [s for s in statements if quoted in s or s in ("begin;", "commit;")]
            own = mode == "autocommit"
            expected = (["begin;"] if own else []) + [declare[0], "fetch 100 in %s;" % quoted] + \
                ["fetch 100 in %s" % quoted] * 2 + ["close %s;%s" % (quoted, "commit;" if own else "")]
            # Inside the application's transaction the driver sends neither "begin;" nor "commit;".
            check(cursor == expected, "%s: the cursor's statements\n%r\n%r" % (mode, cursor, expected))
            print(mode, cursor)


def prepared_executions(log_text):
    """The names under which a session of execute_prepared.txt executed the INSERT that the file prepares once and
    executes in every round of its last shape, as the server logged them (each execution is logged before its
    answer, so the client's run has them all)."""
    executed = re.compile(r"\] LOG:  execute (\S+): insert into prepared_rows values \(\(\$1\), -1\)$")
    return [found.group(1) for found in map(executed.search, log_text.splitlines()) if found]


def case_mends(library, messages, service, clients):
    managed = [client for client in clients if not is_direct(client)]
    # Statements prepared and freed by the thousand on one connection (by the score through iODBC and straight
    # against the driver): the server keeps only the live ones, and the statement executed in every round of the last
    # shape was prepared once.
    for client in clients:
        rounds = PREPARED_ROUNDS if client in managed and manager_of(client) == UNIXODBC else SHAPE_ROUNDS
        started = time.time()
        prepared = run_data_file(library, messages, service, [client], "execute_prepared.txt", user="zelvane_logged",
                                 log_level=2, ZELVANE_MODE="SingleRowMode=0",
                                 PREPARED_ROUNDS=str(rounds), SHAPE_ROUNDS=str(SHAPE_ROUNDS))
        names = prepared_executions(prepared[client][1])
        check(len(names) == rounds and len(set(names)) == 1 and names[0].startswith("PGODBCStmt-"),
              "%s: %d executions of one prepared statement, not %d under %s" %
              (os.path.basename(client), rounds, len(names), sorted(set(names))[:5]))
        print("%s: %d executions of %s, execute_prepared.txt in %.1f s" %
              (os.path.basename(client), len(names), names[0], time.time() - started))
    logs = run_data_file(library, messages, service, clients, "execute_mends.txt", user="zelvane_logged")
    for client, (offset, _) in logs.items():
        # Each cursor name reached the server as one identifier, its double quotes doubled.
        wanted = ["statement: declare %s cursor with hold for select g" % name
                  for name in ('"exec""mend"', '"x"" cursor with hold for select 1; --"', '"exec_mend_cancel"')]
        wanted.append('statement: close "exec""mend";commit;')
        # The parameter array's three rows in one statement: the escaped quote kept "), (" inside the literal.
        wanted.append("insert into plain_literals values (($1), 'x\\'), (''y ?'),(($2), 'x\\'), (''y ?'),"
                      "(($3), 'x\\'), (''y ?')")
        text = wait_for_log(service, offset, wanted)
        for line in wanted:
            check(line in text, "%s: %r in the server's log" % (os.path.basename(client), line))
        # A statement text refused for its NUL reached no server (it once ran cut at the NUL).
        check("update text_nul" not in text, "%s: no UPDATE of text_nul in the server's log" % os.path.basename(client))
        # Nor did a refused text of text_state, or one that is not well formed: only the well-formed rows of text_bytes
        # were inserted (8 narrow, through the driver managers that pass narrow text on, and 16 wide).
        check("'refused" not in text, "%s: no refused text in the server's log" % os.path.basename(client))
        inserted = set(re.findall(r"insert into text_bytes values \((\d+),", text))
        check(inserted <= {"8", "16"} and "16" in inserted,
              "%s: the rows of text_bytes inserted are %s" % (os.path.basename(client), sorted(inserted)))
        # A clause with comments in its head ran as translated.
        check("select DATE '2024-01-02', TIMESTAMP '2024-01-02 03:04:05'" in text,
              "%s: the clauses with comments ran translated" % os.path.basename(client))
    # Under a Turkish default locale: keys in lower case, catalog column names upper-cased by US rules.
    run_data_file(library, messages, service, clients, "execute_turkish.txt", LC_ALL="tr_TR.UTF-8",
                  LANG="tr_TR.UTF-8")
    # Under a single-byte application encoding every byte is text (through the clients whose narrow text the driver
    # converts: iODBC converts it itself).
    run_data_file(library, messages, service, [client for client in clients if manager_of(client) != IODBC],
                  "execute_ansi_latin1.txt", OVRIN_APP_ANSI_ENCODING="latin1")


def case_escapes(library, messages, service, clients):
    del clients
    with pyodbc_fixture(library, messages, service) as dm:
        run = dm.pyodbc(ESCAPE_SCRIPT, "DSN=" + DSN, json.dumps([[text, params] for text, params, _ in ESCAPES]))
        check(run.returncode == 0, "the escape script", run)
        answers = {}
        for line in run.output.splitlines():
            if line.startswith("["):
                text, status, value = json.loads(line)
                answers[text] = (status, value)
        substitutes = {"@database": service["ZELVANE_DATABASE"], "@user": service["ZELVANE_USER"]}
        failures = []
        for text, _, expected in ESCAPES:
            status, value = answers.get(text, ("missing", ""))
            expected = substitutes.get(expected, expected)
            if status != "ok" or (expected is not None and value != expected):
                failures.append("%s: %s %r, expected %r" % (text, status, value, expected))
        check(not failures, "escape clauses:\n" + "\n".join(failures), run)
        print("%d escape clauses run by the service" % len(ESCAPES))


def case_failures(library, messages, service, clients):
    for name, keys in FETCH_MODES:
        print("mode", name)
        run_data_file(library, messages, service, clients, "execute_failures.txt", ZELVANE_MODE=keys)
        # Where rows arrive while the statement runs, and more than one block or row comes before the failed one.
        if name in ("single-row", "cursor-2"):
            run_data_file(library, messages, service, clients, "execute_failures_stream.txt", ZELVANE_MODE=keys)


# The limits of a COPY case's clients: the address space each may take (a drain that spins and grows fails there
# within seconds), the resident memory it may reach, and how long one run may last.
COPY_ADDRESS_SPACE = 1 << 30
COPY_PEAK_RESIDENT_KB = 256 * 1024
COPY_RUN_SECONDS = 60

# Runs a client under the address-space limit and a time bound, then prints its peak resident memory (argv: the limit,
# the seconds, the client's own argv): the client is killed at the bound, never left behind spinning.
BOUNDED = """
import resource, subprocess, sys
limit, seconds = int(sys.argv[1]), int(sys.argv[2])
try:
    code = subprocess.run(sys.argv[3:], timeout=seconds,
                          preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))).returncode
except subprocess.TimeoutExpired:
    print("BOUNDED: the client ran past %d s" % seconds, flush=True)
    code = 124
print("PEAK RESIDENT KB %d" % resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, flush=True)
sys.exit(code)
"""


def run_bounded(dm, manager, argv, stdin="", **env):
    """The client's run under the COPY case's limits; its peak resident memory is checked against the bound."""
    run = dm.run([SYSTEM_PYTHON, "-c", BOUNDED, str(COPY_ADDRESS_SPACE), str(COPY_RUN_SECONDS)] + argv, manager,
                 stdin=stdin, timeout=COPY_RUN_SECONDS + 30, **env)
    peak = [int(line.split()[-1]) for line in run.output.splitlines() if line.startswith("PEAK RESIDENT KB ")]
    check(peak and peak[0] < COPY_PEAK_RESIDENT_KB, "%s: peak resident memory %s KB, bound %d KB"
          % (os.path.basename(argv[0]), peak, COPY_PEAK_RESIDENT_KB), run)
    return run, peak[0]


# pyodbc's COPY statements under the same limits (argv: the DSN, the limit): each fails with HYC00 within BOUND
# seconds, the statement after it runs; a COPY in the middle of a text fails at nextset; the query time-out ends a COPY
# TO STDOUT that runs past it with HYT00.
PYODBC_COPY = """
import resource, sys, time
limit = int(sys.argv[2])
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
BOUND = 10.0
c = pyodbc.connect("DSN=" + sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("create temp table zv_copy (v int)")
for sql in ("copy (select g from generate_series(1, 1000000) g) to stdout", "copy zv_copy to stdout",
            "copy zv_copy from stdin"):
    started = time.monotonic()
    try:
        cur.execute(sql)
        print("NO ERROR", sql)
    except pyodbc.Error as e:
        print("ERROR", e.args[0], "101042" in e.args[1], time.monotonic() - started < BOUND)
    print("AFTER", cur.execute("select 42").fetchone()[0])
print("TEXT", cur.execute("select 1; copy zv_copy to stdout; select 2").fetchone()[0])
try:
    cur.nextset()
    print("NEXTSET NO ERROR")
except pyodbc.Error as e:
    print("NEXTSET", e.args[0])
print("AFTER", cur.execute("select 43").fetchone()[0])
c.timeout = 1  # for the cursors made from now on
cur = c.cursor()
started = time.monotonic()
try:
    cur.execute("copy (select pg_sleep(5)) to stdout")
    print("NO TIMEOUT")
except pyodbc.Error as e:
    print("TIMEOUT", e.args[0], time.monotonic() - started < BOUND)
c.timeout = 0
print("AFTER", c.cursor().execute("select 44").fetchone()[0])
print("PEAK RESIDENT KB %d" % resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""


def case_copy(library, messages, service, clients):
    for name, keys in FETCH_MODES:
        files = ["execute_copy.txt"] + (["execute_copy_texts.txt"] if name != "multiple-statements" else [])
        for client in clients:
            with client_fixture(library, messages, service, service["ZELVANE_USER"]) as dm:
                for data_file in files:
                    started = time.time()
                    run, peak = run_bounded(dm, manager_of(client),
                                            [client, "DSN=" + CLIENT_DSN, os.path.join(DATA_DIR, data_file)],
                                            ZELVANE_MODE=keys)
                    print(run.output)
                    check(run.returncode == 0, "%s in mode %s through %s" % (data_file, name, client), run)
                    print("mode %s: %s through %s in %.1f s, peak resident %d KB"
                          % (name, data_file, os.path.basename(client), time.time() - started, peak))
    # isql prepares and executes each line; it goes on after a failed one.
    with client_fixture(library, messages, service, service["ZELVANE_USER"]) as dm:
        run, peak = run_bounded(dm, UNIXODBC, ["isql", "-b", "-v", CLIENT_DSN],
                                stdin="copy (select g from generate_series(1, 1000000) g) to stdout\n"
                                      "create temp table zv_copy (v int)\ncopy zv_copy from stdin\nselect 45\n")
        print(run.output)
        failures = run.output.count("[S1C00][Ovrin][Norvia Zelvane] (101042) COPY through the driver is not supported")
        check(failures == 2 and "| 45" in run.output, "isql: two COPY failures, then select 45", run)
        print("isql: peak resident %d KB" % peak)
    with pyodbc_fixture(library, messages, service) as dm:
        run = dm.pyodbc(PYODBC_COPY, DSN, str(COPY_ADDRESS_SPACE), timeout=COPY_RUN_SECONDS)
        print(run.output)
        for line in ["ERROR HYC00 True True"] * 3 + ["AFTER 42", "TEXT 1", "NEXTSET HYC00", "AFTER 43",
                                                      "TIMEOUT HYT00 True", "AFTER 44"]:
            check(line in run.output, "pyodbc: " + line, run)
        check(run.output.count("ERROR HYC00 True True") == 3, "pyodbc: three COPY failures", run)
        peak = [int(line.split()[-1]) for line in run.output.splitlines() if line.startswith("PEAK RESIDENT KB ")]
        check(peak and peak[0] < COPY_PEAK_RESIDENT_KB, "pyodbc: peak resident memory %s KB" % peak, run)


def case_threads(library, messages, service, clients):
    clients = [client for client in clients if manager_of(client) == UNIXODBC and not is_direct(client)]
    check(clients, "the threads case needs the unixODBC client")
    iterations = os.environ.get("OVRIN_THREADS_ITERATIONS", "300")
    more = os.environ.get("OVRIN_THREADS_MORE_ITERATIONS", "100")
    mixed = os.environ.get("OVRIN_THREADS_MIXED_ITERATIONS")
    # A server cursor of two rows per fetch would make each 1,000-row SELECT 500 exchanges: one of 100 stands for it.
    runs = [(name, keys, "threads.txt", mixed or ("1000" if name == "default" else "100"))
            for name, keys in FETCH_MODES if name != "cursor-2"]
    runs.append(("EnforceSingleStatement", "", "threads_enforce.txt", mixed or "50"))
    dm = DriverManagerFixture(prefix="zelvane-threads-")
    with dm:
        # The driver manager's own locks off (Threading=0): the driver alone keeps the statements apart.
        dm.add_product_driver(library, messages, Threading="0")
        dm.add_dsn(CLIENT_DSN, PRODUCT_DRIVER, **service_keys(service))
        for name, keys, data_file, mixed_iterations in runs:
            started = time.time()
            run = dm.run([clients[0], "DSN=" + CLIENT_DSN, os.path.join(DATA_DIR, data_file)], UNIXODBC, timeout=900,
                         ZELVANE_MODE=keys, THREADS_ITERATIONS=iterations, THREADS_MORE_ITERATIONS=more,
                         THREADS_MIXED_ITERATIONS=mixed_iterations,
                         **sanitizer_environment())
            print(run.output)
            check(run.returncode == 0 and "ThreadSanitizer" not in run.output,
                  "%s in mode %s (%d and %s iterations)" % (data_file, name, int(iterations), mixed_iterations), run)
            print("mode %s: %s in %.1f s (%s, %s and %s iterations)" % (name, data_file, time.time() - started,
                                                                          iterations, more, mixed_iterations))


# The fetch modes that keep the connection for an open result, a cursor of 100 rows per fetch standing for the server
# cursor's (a second statement waits for it).
HOLDING_MODES = [mode for mode in FETCH_MODES if mode[0] in ("single-row", "cursor-100")]
# The frees beside another thread's end of the transaction (threads_handles_ends.txt): rows whole, one by one and
# through a server cursor of a few rows per fetch.
ENDS_MODES = [mode for mode in FETCH_MODES if mode[0] in ("default", "single-row", "cursor-2")]


# The cross-thread files of the threads_transactions case: (mode, keys, file, through unixODBC too). After the driver
# returned from SQLEndTran, unixODBC marks every statement of the connection closed per SQL_CB_CLOSE, also one whose
# execution another thread finished meanwhile, and then answers HY010 and 24000 for it itself: the shapes whose
# waiting statement runs when a rollback closes the cursor (threads_transactions_cursor_waiting.txt) and the load of
# ended transactions run straight against the driver alone.
CROSS_THREAD_RUNS = (
    [(name, keys, "threads_transactions.txt", True) for name, keys in CLIENT_ROW_MODES] +
    [(name, keys, data_file, data_file == "threads_transactions_cursor.txt")
     for name, keys in CURSOR_MODES if name == "cursor-100"
     for data_file in ("threads_transactions_cursor.txt", "threads_transactions_cursor_waiting.txt")] +
    [(name, keys, "threads_second.txt", True) for name, keys in HOLDING_MODES] +
    [(name, keys, "threads_handles_ends.txt", True) for name, keys in ENDS_MODES] +
    [("cursor-50", "UseDeclareFetch=1;Fetch=50", "threads_transactions_load.txt", False)])


# Failed connection calls while other threads execute (threads_diagnostics.txt): straight against the driver and through
# both driver managers, in the default mode; the server's errors of the session are the divisions by zero of its
# SQLEndTran rounds, this many.
DIAGNOSTICS_FILE, DIAGNOSTICS_DIVISIONS = "threads_diagnostics.txt", 200
# One connection's handles used by two threads (threads_handles.txt), alike, and a catalog function another thread
# cancels (threads_handles_cancel.txt) straight and through iODBC; the server's errors of a session are the catalog
# statements its cancels ended, any number of them.
HANDLES_FILE, CANCEL_FILE = "threads_handles.txt", "threads_handles_cancel.txt"
# The division by zero whose records a late cancel keeps (threads_handles_cancel.txt).
CANCEL_DIVISIONS = 1
CANCELLED_ERROR = "canceling statement due to user request"


def is_direct(client):
    """The data-file client that calls the driver library itself, with no driver manager between (the release and
    tsan builds' ovrin_odbc_client_driver, the clang sanitizer build's ovrin_odbc_client_sanitized_driver)."""
    return os.path.basename(client).endswith("_driver")


def session_errors(service, offset, marker):
    """The ERROR lines the server logged since the offset for the session whose application name is the marker (its
    user logs every statement, the one setting the name first); None when the session's lines were not found."""
    text = wait_for_log(service, offset, [marker])
    lines = text.splitlines()
    first = next((i for i, line in enumerate(lines) if "statement: " in line and marker in line), None)
    if first is None:
        return None
    pid = lines[first].split("]", 1)[0] + "]"
    return [line for line in lines[first:] if line.startswith(pid) and "ERROR:" in line]


def case_threads_transactions(library, messages, service, clients):
    direct = [client for client in clients if is_direct(client)]
    managed = [client for client in clients if not is_direct(client) and manager_of(client) == UNIXODBC]
    iodbc = [client for client in clients if not is_direct(client) and manager_of(client) == IODBC]
    check(direct and managed, "the threads_transactions case needs the direct client and the unixODBC client")
    reads = os.environ.get("OVRIN_LOAD_READS", "250")
    handle_rounds = os.environ.get("OVRIN_HANDLE_ROUNDS", "50")
    # The cancel storm's rounds per thread (threads_handles_cancel.txt): about two seconds straight.
    storm_rounds = os.environ.get("OVRIN_STORM_ROUNDS", str(4 * int(handle_rounds)))
    dm = DriverManagerFixture(prefix="zelvane-threads-transactions-")
    with dm:
        # The driver manager's own locks off (Threading=0): the driver alone keeps the threads' calls apart.
        dm.add_product_driver(library, messages, Threading="0")
        dm.add_dsn(CLIENT_DSN, PRODUCT_DRIVER, **service_keys(service, UID="zelvane_logged"))
        runs = [(name, keys, data_file, direct + (managed if through_manager else []))
                for name, keys, data_file, through_manager in CROSS_THREAD_RUNS]
        runs.append(("default", "", DIAGNOSTICS_FILE, direct + managed + iodbc))
        runs.append(("default", "", HANDLES_FILE, direct + managed + iodbc))
        runs.append(("default", "", CANCEL_FILE, direct + iodbc))
        for name, keys, data_file, run_clients in runs:
            for client in run_clients:
                started = time.time()
                marker = "threads-%d-%s" % (os.getpid(), uuid.uuid4().hex[:12])
                offset = log_size(service)
                run = dm.run([client, "DSN=" + CLIENT_DSN, os.path.join(DATA_DIR, data_file)], manager_of(client),
                             timeout=300, ZELVANE_MODE=keys + ";ApplicationName=" + marker, LOAD_READS=reads,
                             HANDLE_ROUNDS=handle_rounds, STORM_ROUNDS=storm_rounds,
                             OVRIN_CLIENT_DRIVER_LIBRARY=library, **sanitizer_environment())
                print(run.output)
                via = "straight against the driver" if is_direct(client) else "through " + manager_of(client)
                check(run.returncode == 0 and "ThreadSanitizer" not in run.output,
                      "%s in mode %s %s" % (data_file, name, via), run)
                errors = session_errors(service, offset, marker)
                divisions = {DIAGNOSTICS_FILE: DIAGNOSTICS_DIVISIONS, CANCEL_FILE: CANCEL_DIVISIONS}.get(data_file, 0)
                texts = [line.split("ERROR:", 1)[1].strip() for line in errors or []]
                if data_file in (HANDLES_FILE, CANCEL_FILE):
                    texts = [text for text in texts if text != CANCELLED_ERROR]
                check(errors is not None and texts == ["division by zero"] * divisions,
                      "%s in mode %s %s: the server's errors of the session %s" % (data_file, name, via, errors))
                print("mode %s: %s %s in %.1f s" % (name, data_file, via, time.time() - started))


CASES = {"max_rows": case_max_rows, "transactions": case_transactions, "two_cursors": case_two_cursors,
         "notices": case_notices, "columns": case_columns, "fpenv": case_fpenv, "cursor_blocks": case_cursor_blocks,
         "mends": case_mends, "escapes": case_escapes, "failures": case_failures, "copy": case_copy,
         "threads": case_threads, "threads_transactions": case_threads_transactions}


if __name__ == "__main__":
    sys.exit(run_case(CASES, sys.argv[1:]))
