"""The product driver's start-up against servers of the test's own on loopback: how long a connect waits for a server
that does not answer, how often it connects, and a server that floods the start-up. The clients make their ODBC calls
from Python through ctypes (odbc_ctypes.py) in fresh processes of the driver-manager fixture (dmfixture.py), each
connect on a thread of its own, so that the cases of one process wait side by side.

    driver_startup.py <driver library> <message files folder> <service folder> <case>

Cases:
  timeouts   a listener that accepts and never answers, one per connect: ConnectionTimeout 2, 3 and 5, and the
             login time-out attribute of 2, 3 and 5 seconds, with Server=127.0.0.1 and Server=localhost, with TLS
             (SSLmode=require) and without (SSLmode=disable), through unixODBC (and some of them through iODBC): each
             fails with 08S01 "timeout expired" no earlier than the time-out and in under it plus 0.5 s, after
             exactly one connection to the listener, which the driver closes as it fails; pyodbc alike when it
             connects with ansi=True (by default it calls SQLDriverConnect again after SQLDriverConnectW failed,
             which makes a second connection and a second wait of its own)
  addresses  a name of two addresses (a hosts file of the test's own in a mount namespace of the client): ::1
             refuses and 127.0.0.1 is the test service, where the connect logs in; then both addresses accept and
             never answer, and each gets its own time-out of 2 seconds, one connection each
  flood      servers that answer the start-up packet with AuthenticationOk and then ParameterStatus messages: without
             end (never ReadyForQuery), with ConnectionTimeout 3 and the login time-out attribute of 3 seconds, the
             connect fails with 08S01 "timeout expired" within the time-out plus 1 s and the driver closes the
             connection; 100,000 of distinct names and then ReadyForQuery, the connect succeeds well within its
             ConnectionTimeout of 10 s
  session    servers that complete the start-up and then answer none, one or two of the session commands of the
             connect and read the next without ever answering (or answer it with notices without end, which may
             take the time-out plus 1 s): with ConnectionTimeout or the login time-out
             attribute, through unixODBC and pyodbc (ansi=True), each connect fails with 08S01 "timeout expired"
             no earlier than the time-out and in under it plus 0.5 s (also after a start-up of 1 s: the time-out
             counts from the connect), the driver closes the connection and the process keeps no socket and no
             thread of the driver; a following connect to the test service with ConnectionTimeout 2 then works,
             also for a query that runs past those 2 s
"""
import json
import os
import socket
import struct
import subprocess
import sys
import threading
import time

from dmfixture import IODBC, UNIXODBC, DriverManagerFixture, read_service_env, service_keys

HERE = os.path.dirname(os.path.abspath(__file__))
SQL_ATTR_LOGIN_TIMEOUT = 103


def check(condition, message, run=None):
    if not condition:
        print("FAILED:", message)
        if run is not None:
            print(run.name, "output (end):")
            print(run.output[-4000:])
        sys.exit(1)


def message(kind, body):
    return kind + struct.pack("!i", len(body) + 4) + body


def parameter_status(name, value):
    return message(b"S", name.encode() + b"\0" + value.encode() + b"\0")


AUTHENTICATION_OK = message(b"R", struct.pack("!i", 0))
READY = message(b"Z", b"I")


def read_exactly(conn, count):
    data = b""
    while len(data) < count:
        more = conn.recv(count - len(data))
        if not more:
            return None
        data += more
    return data


def read_startup(conn):
    """The start-up packet's body after an SSL request answered "N" (None when the client went away)."""
    while True:
        head = read_exactly(conn, 4)
        if head is None:
            return None
        body = read_exactly(conn, struct.unpack("!i", head)[0] - 4)
        if body is None or body != struct.pack("!i", 80877103):
            return body
        conn.sendall(b"N")


class Listener:
    """A listening socket whose connections a behaviour serves, each on a thread: the times at which each was
    accepted and at which the client closed it (monotonic clock, which the client processes share)."""

    def __init__(self, behaviour, family=socket.AF_INET, address="127.0.0.1", port=0):
        self.sock = socket.socket(family, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((address, port))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.behaviour = behaviour
        self.accepted, self.closed = [], []
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with self.lock:
                self.accepted.append(time.monotonic())
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    def _serve(self, conn):
        try:
            self.behaviour(conn)
            while conn.recv(65536):
                pass
        except OSError:
            pass
        with self.lock:
            self.closed.append(time.monotonic())
        conn.close()

    def stop(self):
        self.sock.close()


def hold(conn):
    """Accepts and never answers: reads what comes until the client closes."""


def flood_without_end(conn):
    """AuthenticationOk and then ParameterStatus over 1,000 names, 100 values each, faster than a client reads them,
    until the client closes."""
    if read_startup(conn) is None:
        return
    chunk = b"".join(parameter_status("flood_%d" % i, str(r)) for r in range(100) for i in range(1000))
    conn.sendall(AUTHENTICATION_OK)
    while True:
        conn.sendall(chunk)


MANY = 100000


def many_then_ready(conn):
    """AuthenticationOk, MANY ParameterStatus messages of distinct names, a name reported again, ReadyForQuery; then
    every query is answered with CommandComplete and ReadyForQuery until Terminate."""
    if read_startup(conn) is None:
        return
    reply = [AUTHENTICATION_OK, parameter_status("server_version", "15.3"), parameter_status("client_encoding", "UTF8")]
    reply += [parameter_status("p%d" % i, "v%d" % i) for i in range(MANY)]
    reply += [parameter_status("p0", "again"), message(b"K", struct.pack("!ii", 42, 7)), READY]
    conn.sendall(b"".join(reply))
    while True:
        head = read_exactly(conn, 5)
        if head is None or head[:1] == b"X":
            return
        read_exactly(conn, struct.unpack("!i", head[1:])[0] - 4)
        conn.sendall(message(b"C", b"SET\0") + READY)


class AnswerThenHold:
    """Completes the start-up `delay` seconds after the start-up packet (AuthenticationOk, two parameters,
    BackendKeyData, ReadyForQuery), answers the first `answers` queries with CommandComplete and ReadyForQuery, then
    reads the queries that follow and never answers them (with `flood`, answers the next one with notices without
    end); `queries` holds the texts of every query read."""

    def __init__(self, answers, delay=0, flood=False):
        self.answers, self.delay, self.flood = answers, delay, flood
        self.queries = []

    def __call__(self, conn):
        if read_startup(conn) is None:
            return
        time.sleep(self.delay)
        conn.sendall(b"".join([AUTHENTICATION_OK, parameter_status("server_version", "15.3"),
                               parameter_status("client_encoding", "UTF8"), message(b"K", struct.pack("!ii", 42, 7)),
                               READY]))
        while True:
            head = read_exactly(conn, 5)
            if head is None or head[:1] == b"X":
                return
            body = read_exactly(conn, struct.unpack("!i", head[1:])[0] - 4)
            if body is None:
                return
            self.queries.append(body.rstrip(b"\0").decode("utf-8", "replace"))
            if len(self.queries) <= self.answers:
                conn.sendall(message(b"C", b"SET\0") + READY)
            elif self.flood:
                chunk = message(b"N", b"SNOTICE\0C00000\0Mbusy\0\0") * 1000
                while True:
                    conn.sendall(chunk)


# What both clients share: a JSON line per event, and the socket descriptors and threads the process has.
CLIENT_FRAME = r"""
def emit(line):
    with printing:
        print(json.dumps(line), flush=True)

def sockets():
    count = 0
    for fd in os.listdir("/proc/self/fd"):
        try:
            count += os.readlink("/proc/self/fd/" + fd).startswith("socket:")
        except OSError:
            pass  # the listing's own descriptor, closed by now
    return count

def thread_count():
    # A joined thread may still be ending in the system for a moment: the count is given time to settle.
    end = time.monotonic() + 2
    while len(os.listdir("/proc/self/task")) > 1 and time.monotonic() < end:
        time.sleep(0.01)
    return len(os.listdir("/proc/self/task"))
"""

# Both clients' loop: the cases of a round side by side, each on a thread of its own, a round once the one
# before ended, and a line "after round N" after each.
CLIENT_ROUNDS = r"""
for number, cases in enumerate(rounds, 1):
    threads = [threading.Thread(target=connect, args=case) for case in cases]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    emit({"name": "after round %d" % number, "sockets": sockets(), "threads": thread_count()})
print("ok")
"""

# The client: connects the cases of argv[1] round by round (a JSON list of rounds, each a list of [name, connection
# string, login time-out or null]), each case of a round on a thread of its own and each round once the one before
# ended; a JSON line per case as it ends: name, return code, the first record, the monotonic times before and after
# SQLDriverConnect, and on success the first column of each query of argv[2] (a JSON list). After each round a line
# "after round N" with the socket descriptors and the threads the process then has.
CLIENT = r"""
import json, os, sys, threading, time
from odbc_ctypes import *
odbc = Odbc(sys.argv[3])
rounds, queries = json.loads(sys.argv[1]), json.loads(sys.argv[2])
printing = threading.Lock()

""" + CLIENT_FRAME + r"""
def connect(name, text, login_timeout):
    dbc = odbc.connection()
    if login_timeout is not None:
        dbc.set_attr(SQL_ATTR_LOGIN_TIMEOUT, login_timeout)
    started = time.monotonic()
    rc = dbc.connect(text)
    ended = time.monotonic()
    records = dbc.records()
    rows = []
    if rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
        for sql in queries:
            stmt = dbc.statement()
            stmt.check(stmt.exec_direct(sql), sql)
            rows.append(stmt.rows()[0][0])
            stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
        dbc.lib.SQLDisconnect(dbc.handle)
    dbc.lib.SQLFreeHandle(SQL_HANDLE_DBC, dbc.handle)
    emit({"name": name, "rc": rc, "record": records[0] if records else None, "started": started, "ended": ended,
          "rows": rows})

SQL_ATTR_LOGIN_TIMEOUT = 103
""" + CLIENT_ROUNDS


def results_of(run, what):
    print(run.output)
    check(run.returncode == 0 and run.output.rstrip().endswith("ok"), what, run)
    results = [json.loads(line) for line in run.output.splitlines() if line.startswith("{")]
    return {result["name"]: result for result in results}


def bounded(what, timeout, start):
    """start() within the client's own bound: a client still running after `timeout` seconds fails the test, with
    what it printed by then."""
    try:
        return start()
    except subprocess.TimeoutExpired as expired:
        output = expired.output.decode("utf-8", "replace") if expired.output else ""
        print(output)
        check(False, "%s still ran after %d s" % (what, timeout))


def run_client(dm, cases, queries=(), manager=UNIXODBC, hosts_file=None, timeout=120, then=()):
    """Runs CLIENT over the cases and then over those of `then` in a fresh process of the fixture (in a mount
    namespace of its own that sees hosts_file as /etc/hosts, when given); its results by case name."""
    library = "libodbc.so.2" if manager == UNIXODBC else "libiodbc.so.2"
    rounds = [cases] + ([list(then)] if then else [])
    argv = ["/usr/bin/python3", "-c", CLIENT, json.dumps(rounds), json.dumps(list(queries)), library]
    if hosts_file is not None:
        # The namespace's mounts are private: the host's /etc/hosts stays as it is.
        script = 'mount --bind "$0" /etc/hosts && exec "$@"'
        argv = ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, hosts_file] + argv
    run = bounded("the client", timeout, lambda: dm.run(argv, manager, timeout=timeout, PYTHONPATH=HERE))
    return results_of(run, "the client's connects")


# pyodbc's connect with ansi=True (SQLDriverConnect only) for the cases of argv[1] round by round (a JSON list of
# rounds, each a list of [name, connection string, pyodbc's timeout]), as CLIENT runs them; on success the first
# column of each query of argv[2] (a JSON list). The lines CLIENT prints.
PYODBC_CLIENT = r"""
import json, os, sys, threading, time
rounds, queries = json.loads(sys.argv[1]), json.loads(sys.argv[2])
printing = threading.Lock()

""" + CLIENT_FRAME + r"""
def connect(name, text, timeout):
    started = time.monotonic()
    try:
        connection = pyodbc.connect(text, ansi=True, timeout=timeout)
    except pyodbc.Error as e:
        emit({"name": name, "rc": -1, "record": [e.args[0], 0, e.args[1]], "started": started,
              "ended": time.monotonic(), "rows": []})
        return
    ended = time.monotonic()
    rows = [str(connection.execute(sql).fetchone()[0]) for sql in queries]
    connection.close()
    emit({"name": name, "rc": 0, "record": None, "started": started, "ended": ended, "rows": rows})

""" + CLIENT_ROUNDS


def run_pyodbc(dm, cases, queries=(), timeout=120, then=()):
    rounds = [cases] + ([list(then)] if then else [])
    run = bounded("pyodbc's client", timeout,
                  lambda: dm.pyodbc(PYODBC_CLIENT, json.dumps(rounds), json.dumps(list(queries)), timeout=timeout))
    return results_of(run, "pyodbc's connects")


def product(dm, library, messages):
    dm.add_product_driver(library, messages)
    return "Driver=" + os.path.abspath(library)


def expect_timeout(name, result, listeners, seconds, late):
    """A connect that failed for its time-out: 08S01 "timeout expired", no earlier than `seconds` and less than
    `late` after it, one connection accepted by each listener and closed by the driver as it failed."""
    took = result["ended"] - result["started"]
    record = result["record"] or ["", 0, ""]
    check(result["rc"] == -1 and record[0] == "08S01" and "timeout expired" in record[2],
          "%s: the time-out error (%s)" % (name, result))
    check(seconds - 0.05 <= took < seconds + late, "%s: failed after %.2f s" % (name, took))
    for listener in listeners:
        with listener.lock:
            accepted, closed = list(listener.accepted), list(listener.closed)
        check(len(accepted) == 1, "%s: %d connections accepted on port %d" % (name, len(accepted), listener.port))
        check(len(closed) == 1 and closed[0] < result["ended"] + 0.5,
              "%s: the connection closed at %s, the connect failed at %.2f" % (name, closed, result["ended"]))
    print("%s: %s after %.2f s, one connection each on %d listener(s)" % (name, record[0], took, len(listeners)))


def settle(listeners, count):
    """Waits (at most 2 s) until the listeners have seen `count` of their connections closed in all."""
    end = time.monotonic() + 2
    while time.monotonic() < end and sum(len(listener.closed) for listener in listeners) < count:
        time.sleep(0.02)


def case_timeouts(library, messages, service_dir):
    addresses = sorted({info[4][0] for info in socket.getaddrinfo("localhost", 5432, type=socket.SOCK_STREAM)})
    print("localhost resolves to", addresses)
    with DriverManagerFixture() as dm:
        driver = product(dm, library, messages)
        runs = []
        for manager, seconds_list in ((UNIXODBC, (2, 3, 5)), (IODBC, (2, 3))):
            cases, listeners = [], {}
            for seconds in seconds_list:
                for how in ("ConnectionTimeout", "login time-out attribute"):
                    for server in ("127.0.0.1", "localhost"):
                        for mode in ("disable", "require"):
                            name = "%s %s %d, Server=%s, SSLmode=%s" % (manager, how, seconds, server, mode)
                            listener = Listener(hold)
                            # Any other address of localhost refuses at once: its port is bound, nothing listens.
                            blockers = []
                            for address in addresses:
                                if address != "127.0.0.1":
                                    family = socket.AF_INET6 if ":" in address else socket.AF_INET
                                    blocker = socket.socket(family, socket.SOCK_STREAM)
                                    blocker.bind((address, listener.port))
                                    blockers.append(blocker)
                            keys = "Server=%s;Port=%d;Database=d;UID=u;PWD=p;SSLmode=%s" % (server, listener.port, mode)
                            if how.endswith("ConnectionTimeout"):
                                cases.append([name, "%s;%s;ConnectionTimeout=%d" % (driver, keys, seconds), None])
                            else:
                                cases.append([name, "%s;%s" % (driver, keys), seconds])
                            listeners[name] = (listener, seconds, blockers)
            runs.append((manager, cases, listeners))
        pyodbc_cases, pyodbc_listeners = [], {}
        for name, keys, timeout in (("pyodbc ConnectionTimeout 2, Server=127.0.0.1, SSLmode=require",
                                     "Server=127.0.0.1;SSLmode=require;ConnectionTimeout=2", 0),
                                    ("pyodbc timeout 3, Server=localhost, SSLmode=disable",
                                     "Server=localhost;SSLmode=disable", 3)):
            listener = Listener(hold)
            text = "%s;%s;Port=%d;Database=d;UID=u;PWD=p" % (driver, keys, listener.port)
            pyodbc_cases.append([name, text, timeout])
            pyodbc_listeners[name] = (listener, max(timeout, 2), [])
        runs.append(("pyodbc", pyodbc_cases, pyodbc_listeners))
        # Every client at once: every wait of the case runs side by side.
        outcome = {}

        def run(manager, cases):
            outcome[manager] = run_pyodbc(dm, cases) if manager == "pyodbc" else run_client(dm, cases, manager=manager)

        threads = [threading.Thread(target=run, args=(m, c)) for m, c, _ in runs]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for manager, cases, listeners in runs:
            check(manager in outcome, "the %s client ran" % manager)
            settle([entry[0] for entry in listeners.values()], len(cases))
            for name, (listener, seconds, blockers) in listeners.items():
                expect_timeout(name, outcome[manager][name], [listener], seconds, 0.5)
                listener.stop()
                for blocker in blockers:
                    blocker.close()


def case_addresses(library, messages, service_dir):
    service = read_service_env(service_dir)
    port = int(service["ZELVANE_PORT"])
    with DriverManagerFixture() as dm:
        driver = product(dm, library, messages)
        hosts = os.path.join(dm.work, "hosts")
        with open(hosts, "w", encoding="utf-8") as f:
            f.write("127.0.0.1 localhost\n::1 twoaddr.test\n127.0.0.1 twoaddr.test\n")
        # The name's order as the client's resolver gives it: ::1 first.
        run = dm.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                      'mount --bind "$0" /etc/hosts && exec /usr/bin/python3 -c "$1"', hosts,
                      "import socket; print([i[4][0] for i in socket.getaddrinfo('twoaddr.test', 1, "
                      "type=socket.SOCK_STREAM)])"])
        print("twoaddr.test resolves to", run.output.strip())
        check(run.returncode == 0 and run.output.strip() == "['::1', '127.0.0.1']", "the name's two addresses", run)

        # ::1 refuses (its port is bound, nothing listens); 127.0.0.1 is the test service.
        refusing = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
        refusing.bind(("::1", port))
        keys = service_keys(service, Server="twoaddr.test", SSLmode="verify-ca", ConnectionTimeout=10)
        text = driver + ";" + ";".join("%s=%s" % item for item in keys.items())
        result = run_client(dm, [["first refuses", text, None]], ["select 41 + 1"], hosts_file=hosts)["first refuses"]
        refusing.close()
        check(result["rc"] in (0, 1) and result["rows"] == ["42"],
              "the connect through the second address: %s" % result)
        print("first refuses: connected through the second address in %.2f s, the session reads %s"
              % (result["ended"] - result["started"], result["rows"]))

        # Both accept and never answer: one time-out of 2 seconds each, one after the other.
        first = Listener(hold, socket.AF_INET6, "::1")
        second = Listener(hold, socket.AF_INET, "127.0.0.1", first.port)
        text = "%s;Server=twoaddr.test;Port=%d;Database=d;UID=u;PWD=p;SSLmode=disable;ConnectionTimeout=2" % (
            driver, first.port)
        result = run_client(dm, [["both hold", text, None]], hosts_file=hosts)["both hold"]
        settle([first, second], 2)
        expect_timeout("both hold", result, [first, second], 4, 0.8)
        check(second.accepted[0] - first.accepted[0] >= 1.95, "the second address tried once the first timed out")
        record = result["record"][2]
        check(record.count("timeout expired") == 2 and "(::1)" in record and "(127.0.0.1)" in record,
              "each address's attempt in the message: " + record)
        first.stop()
        second.stop()


def case_flood(library, messages, service_dir):
    with DriverManagerFixture() as dm:
        driver = product(dm, library, messages)
        cases, listeners = [], {}
        for name, login_timeout in (("ConnectionTimeout 3", None), ("login time-out attribute 3", 3)):
            listener = Listener(flood_without_end)
            text = "%s;Server=127.0.0.1;Port=%d;Database=d;UID=u;PWD=p;SSLmode=prefer" % (driver, listener.port)
            cases.append([name, text + (";ConnectionTimeout=3" if login_timeout is None else ""), login_timeout])
            listeners[name] = listener
        many = Listener(many_then_ready)
        text = "%s;Server=127.0.0.1;Port=%d;Database=d;UID=u;PWD=p;SSLmode=disable;ConnectionTimeout=10" % (
            driver, many.port)
        cases.append(["many", text, None])
        results = run_client(dm, cases)
        settle(list(listeners.values()), len(listeners))
        for name, listener in listeners.items():
            expect_timeout(name, results[name], [listener], 3, 1.0)
            listener.stop()
        result = results["many"]
        took = result["ended"] - result["started"]
        check(result["rc"] in (0, 1), "the connect after %d parameters: %s" % (MANY, result))
        print("many: connected after %d parameters in %.2f s" % (MANY, took))
        many.stop()


def case_session(library, messages, service_dir):
    service = read_service_env(service_dir)
    with DriverManagerFixture() as dm:
        driver = product(dm, library, messages)
        # The client, a case: the session command the server stalls on, how the time-out is given, its seconds and
        # how long the start-up takes.
        table = (
            ("unixODBC", "set client_encoding", "ConnectionTimeout", 2, 0),         # silent right after ReadyForQuery
            ("unixODBC", "SET application_name", "login time-out attribute", 2, 0),  # answers the client encoding
            ("unixODBC", "SET readonly", "ConnectionTimeout", 3, 0),                 # answers the first two
            ("unixODBC", "set client_encoding", "ConnectionTimeout", 3, 1),          # the start-up's second counts
            ("unixODBC", "SET application_name", "notices without end, ConnectionTimeout", 2, 0),
            ("pyodbc", "set client_encoding", "ConnectionTimeout", 2, 0),
            ("pyodbc", "SET application_name", "pyodbc timeout", 3, 0),              # the login time-out attribute
        )
        commands = ["set client_encoding", "SET application_name", "SET readonly"]
        cases = {"unixODBC": [], "pyodbc": []}
        listeners = {}
        for client, stall, how, seconds, delay in table:
            name = "%s, stalls on %s, %s %d, start-up of %d s" % (client, stall, how, seconds, delay)
            server = AnswerThenHold(commands.index(stall), delay, how.startswith("notices"))
            listener = Listener(server)
            text = "%s;Server=127.0.0.1;Port=%d;Database=d;UID=u;PWD=p;SSLmode=prefer" % (driver, listener.port)
            if how.endswith("ConnectionTimeout"):
                cases[client].append([name, "%s;ConnectionTimeout=%d" % (text, seconds), 0 if client == "pyodbc"
                                      else None])
            else:
                cases[client].append([name, text, seconds])
            listeners[name] = (listener, server, stall, seconds)
        # Then the test service, with a time-out that a query of the session outlasts.
        keys = service_keys(service, ConnectionTimeout=2)
        service_text = driver + ";" + ";".join("%s=%s" % item for item in keys.items())
        queries = ["select 41 + 1", "select 'slept' from pg_sleep(2.5)"]
        outcome = {}

        def run(client):
            then = [[client + " then the test service", service_text, None if client == "unixODBC" else 0]]
            outcome[client] = (run_client(dm, cases[client], queries, timeout=40, then=then) if client == "unixODBC"
                               else run_pyodbc(dm, cases[client], queries, timeout=40, then=then))

        threads = [threading.Thread(target=run, args=(client,)) for client in cases]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for client in cases:
            check(client in outcome, "the %s client ran" % client)
        settle([entry[0] for entry in listeners.values()], len(listeners))
        for client, client_cases in cases.items():
            for name, _, _ in client_cases:
                listener, server, stall, seconds = listeners[name]
                expect_timeout(name, outcome[client][name], [listener], seconds, 1.0 if server.flood else 0.5)
                check(len(server.queries) == commands.index(stall) + 1 and server.queries[-1].startswith(stall),
                      "%s: the commands the server read: %s" % (name, server.queries))
                listener.stop()
            after = outcome[client]["after round 1"]
            check(after["sockets"] == 0 and after["threads"] == 1,
                  "%s: sockets and threads left after the failed connects: %s" % (client, after))
            print("%s: after the failed connects %d sockets, %d threads" % (client, after["sockets"], after["threads"]))
            result = outcome[client][client + " then the test service"]
            check(result["rc"] in (0, 1) and result["rows"] == ["42", "slept"],
                  "%s: the test service after the failed connects: %s" % (client, result))
            print("%s: then the test service in %.2f s: %s" % (client, result["ended"] - result["started"],
                                                               result["rows"]))


CASES = {"timeouts": case_timeouts, "addresses": case_addresses, "flood": case_flood, "session": case_session}

if __name__ == "__main__":
    library, messages, service_dir, case = sys.argv[1:5]
    CASES[case](library, messages, service_dir)
    print("ok")
