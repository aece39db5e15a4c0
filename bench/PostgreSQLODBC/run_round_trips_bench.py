#!/usr/bin/python3
"""Round trips per statement: the sends each shape of statement costs the client (its sendto calls to the service,
counted by strace), for each driver given, in every fetch mode, through the data-file client straight against the
driver, through unixODBC and through iODBC, and through pyodbc; then the wall time of 5,000 INSERTs of a text of their
own each through pyodbc. The service is the local test service's front (the plain listener, SSLmode=disable, so that
every send is one sendto), PostgreSQL 15 behind it.

  new text       one handle, SQLPrepare of an INSERT whose text changes every round (a parameter and a literal of
                 the round's own, as a loader or an ORM writes them), then SQLExecute
  new select     the same with a SELECT (executed as text, its rows read)
  repeated       one handle prepared once with a parameter, SQLExecute every round
  direct         SQLExecDirect of an INSERT without parameters, its text changing every round
  direct+param   SQLExecDirect of an INSERT with a bound parameter, its text changing every round
  freed handle   every round a new handle: SQLPrepare, SQLExecute, SQLFreeHandle; the next round's statement (any
                 statement: here the next prepare) carries what the free left to send
  array of 5     one handle, SQLPrepare of an UPDATE with a parameter array of 5 sets (its text changing every round),
                 then SQLExecute

Every figure is (sends at HIGH rounds - sends at LOW rounds) / (HIGH - LOW), which removes the connect, the set-up
and the disconnect; the counts are exact (no timing). pyodbc runs the shapes it has: it prepares every text with
parameters and executes a text without them directly; a cursor of its own per round stands for the freed handle.

    run_round_trips_bench.py [--driver [LABEL=]LIB ...] [--front PROGRAM] [--clients FOLDER] [--inserts N]
                             [--runs N] [--only counts|times]

Several --driver options compare builds in one run: taskset -c 0,1 build/bench/bench/round_trips_bench.py
--driver before=/work/before/build/release/libnorviazelvaneodbc_ov64-universal.so
--driver after=build/release/libnorviazelvaneodbc_ov64-universal.so (after scripts/build.sh release, for the
driver, the front and the data-file clients, and scripts/build.sh bench).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

SOURCE = "@PROJECT_SOURCE_DIR@"
sys.path.insert(0, os.path.join(SOURCE, "tests", "integration"))
from dmfixture import IODBC, PRODUCT_DRIVER, SYSTEM_PYTHON, UNIXODBC, DriverManagerFixture  # noqa: E402

RELEASE = os.path.join(SOURCE, "build", "release")
MESSAGES = os.path.join(SOURCE, "src", "DSI", "Messages")
LOW, HIGH = 10, 30
INSERTS = 5000
DSN = "ZelvaneRoundTrips"
MODES = (("default", ""), ("UseDeclareFetch=1;Fetch=7", "UseDeclareFetch=1;Fetch=7"),
         ("SingleRowMode=1", "SingleRowMode=1"), ("UseMultipleStatements=1", "UseMultipleStatements=1"))
TABLE = "rt_rows"
# The data-file client's lines of each shape (tests/integration/data/README.md); {rounds} is the round count.
SHAPES = (
    ("new text", "param 1 SLONG INTEGER 0 0 5\n"
                 "statementload {rounds} handle prepare insert into rt_rows values (?, 'v{{i}}')"),
    ("new select", "param 1 SLONG INTEGER 0 0 5\n"
                   "statementload {rounds} handle prepare select v from rt_rows where v = ? and w = 'v{{i}}'"),
    ("repeated", "param 1 SLONG INTEGER 0 0 5\n"
                 "statementload {rounds} executions prepare insert into rt_rows values (?, 'v')"),
    ("direct", "statementload {rounds} handle exec insert into rt_rows values ({{i}}, 'x')"),
    ("direct+param", "param 1 SLONG INTEGER 0 0 5\n"
                     "statementload {rounds} handle exec insert into rt_rows values (?, 'x{{i}}')"),
    ("freed handle", "statementload {rounds} handles prepare insert into rt_rows values ({{i}}, 'f')"),
    ("array of 5", "paramset 5\nparam 1 SLONG INTEGER 0 0 1 2 3 4 5\n"
                   "statementload {rounds} handle prepare update rt_rows set w = 'a{{i}}' where v = ?"),
)
# The same shapes through pyodbc, where it has them: the loop's body for round i on the cursor c.
PYODBC_SHAPES = (
    ("new text", "c.execute(\"insert into rt_rows values (?, 'v%d')\" % i, i)"),
    ("repeated", "c.execute(\"insert into rt_rows values (?, 'v')\", i)"),
    ("direct", "c.execute(\"insert into rt_rows values (%d, 'x')\" % i)"),
    ("freed handle", "k = conn.cursor(); k.execute(\"insert into rt_rows values (?, 'f%d')\" % i, i); k.close()"),
)
PYODBC_SCRIPT = """import pyodbc, sys, time
conn = pyodbc.connect(sys.argv[1], autocommit=True)
c = conn.cursor()
c.execute("create temp table rt_rows (v int, w text)")
rounds = int(sys.argv[2])
start = time.monotonic()
for i in range(rounds):
    {body}
span = time.monotonic() - start
c.execute("select count(*) from pg_prepared_statements where name ~ '^PGODBCStmt-[0-9]+$'")
held = c.fetchone()[0]
c.close()
conn.close()
print("span=%f held=%d" % (span, held))
"""


def read_env(directory):
    with open(os.path.join(directory, "service.env"), encoding="utf-8") as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


class Service:
    """The local test service, started for the run and stopped with it."""

    def __init__(self, front):
        self.dir = tempfile.mkdtemp(prefix="zelvane-bench-trips-")
        subprocess.run([SYSTEM_PYTHON, os.path.join(SOURCE, "scripts", "zelvane-service.py"), "start", "--dir",
                        self.dir, "--watch-pid", str(os.getpid()), "--lifetime", "7200", "--front", front],
                       stdout=subprocess.DEVNULL, check=True)
        self.env = read_env(self.dir)

    def stop(self):
        subprocess.run([SYSTEM_PYTHON, os.path.join(SOURCE, "scripts", "zelvane-service.py"), "stop", "--dir",
                        self.dir], stdout=subprocess.DEVNULL)

    def keys(self):
        env = self.env
        return {"Server": "localhost", "Port": env["ZELVANE_PORT"], "Database": env["ZELVANE_DATABASE"],
                "UID": env["ZELVANE_USER"], "PWD": env["ZELVANE_PASSWORD"], "SSLmode": "disable"}


class Driver:
    """One driver library with its driver-manager configuration (unixODBC and iODBC) and a data source."""

    def __init__(self, label, library, service):
        self.label = label
        self.library = os.path.abspath(library)
        self.dm = DriverManagerFixture(prefix="ovrin-trips-")
        self.dm.add_product_driver(self.library, MESSAGES)
        self.dm.add_dsn(DSN, PRODUCT_DRIVER, **service.keys())
        self.keys = service.keys()

    def connection(self, mode, driver=PRODUCT_DRIVER):
        """A connection string of the service with the mode's keys; a value in braces."""
        keys = dict(self.keys)
        for item in filter(None, mode.split(";")):
            name, value = item.split("=", 1)
            keys[name] = value
        return ";".join("%s={%s}" % item for item in [("Driver", driver)] + list(keys.items()))

    def sends(self, argv, manager, **env):
        """Runs the program under strace: its output and how many times it sent to the service."""
        trace = os.path.join(self.dm.work, "sends.trace")
        run = self.dm.run(["strace", "-f", "-qq", "-e", "trace=sendto", "-o", trace] + argv, manager, timeout=600,
                          **env)
        if run.returncode != 0:
            sys.exit("%s failed (%d):\n%s" % (argv[0], run.returncode, run.output[-4000:]))
        with open(trace, encoding="utf-8", errors="replace") as f:
            count = sum(1 for line in f if re.search(r"\bsendto\(", line))
        os.remove(trace)
        return run.output, count


def client_runs(args, driver, mode, shape_lines, rounds):
    """The data-file client of each manager (and straight) over the shape: {client: sends}."""
    text = "connect %s\nusestmt 1\nexec create temp table rt_rows (v int, w text)\n%s\n=~ rounds=%d errors=0\n" \
           "disconnect\n" % (mode, shape_lines.format(rounds=rounds), rounds)
    path = os.path.join(driver.dm.work, "shape.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    results = {}
    for name, program, manager, extra in (
            ("straight", "ovrin_odbc_client_driver", UNIXODBC, {"OVRIN_CLIENT_DRIVER_LIBRARY": driver.library}),
            ("unixODBC", "ovrin_odbc_client_unixodbc", UNIXODBC, {}),
            ("iODBC", "ovrin_odbc_client_iodbc", IODBC, {})):
        connection = "DSN=" + DSN if name != "straight" else driver.connection("", driver.library)
        _, count = driver.sends([os.path.join(args.clients, program), connection, path], manager, **extra)
        results[name] = count
    return results


def pyodbc_run(driver, mode, body, rounds, traced=True):
    script = PYODBC_SCRIPT.format(body=body)
    argv = [SYSTEM_PYTHON, "-c", script, driver.connection(mode), str(rounds)]
    if traced:
        output, count = driver.sends(argv, UNIXODBC)
    else:
        run = driver.dm.run(argv, UNIXODBC, timeout=600)
        if run.returncode != 0:
            sys.exit("pyodbc failed (%d):\n%s" % (run.returncode, run.output[-4000:]))
        output, count = run.output, None
    fields = dict(item.split("=", 1) for item in output.split() if "=" in item)
    return count, float(fields["span"]), int(fields["held"])


def per_round(low, high):
    value = (high - low) / (HIGH - LOW)
    return ("%g" % value) if value == int(value) else "%.2f" % value


def counts(args, drivers):
    print("sends per statement ((sends at %d rounds - sends at %d) / %d), SSLmode=disable:" % (HIGH, LOW, HIGH - LOW),
          flush=True)
    clients = ("straight", "unixODBC", "iODBC", "pyodbc")
    print("  %-26s %-13s %s" % ("mode", "shape", "  ".join("%-23s" % c for c in clients)))
    for mode_name, mode in MODES:
        for shape, shape_lines in SHAPES:
            cells = {c: [] for c in clients}
            for driver in drivers:
                low = client_runs(args, driver, mode, shape_lines, LOW)
                high = client_runs(args, driver, mode, shape_lines, HIGH)
                for c in clients[:3]:
                    cells[c].append("%s %s" % (driver.label, per_round(low[c], high[c])))
                body = dict(PYODBC_SHAPES).get(shape)
                if body:
                    low_p = pyodbc_run(driver, mode, body, LOW)[0]
                    high_p = pyodbc_run(driver, mode, body, HIGH)[0]
                    cells["pyodbc"].append("%s %s" % (driver.label, per_round(low_p, high_p)))
            print("  %-26s %-13s %s" % (mode_name, shape, "  ".join("%-23s" % " / ".join(cells[c]) or "-"
                                                                   for c in clients)), flush=True)


def times(args, drivers):
    print("%d INSERTs of a text of their own each (one cursor, autocommit) through pyodbc, SSLmode=disable, median of "
          "%d runs:" % (args.inserts, args.runs), flush=True)
    body = dict(PYODBC_SHAPES)["new text"]
    for mode_name, mode in MODES:
        spans = {driver.label: [] for driver in drivers}
        held = {}
        for _ in range(args.runs):
            for driver in drivers:
                _, span, held[driver.label] = pyodbc_run(driver, mode, body, args.inserts, traced=False)
                spans[driver.label].append(span)
        print("  %-26s %s" % (mode_name, "  ".join("%s %.2f s (%.0f us each, %d held)"
                                                  % (label, statistics.median(values),
                                                     statistics.median(values) / args.inserts * 1e6, held[label])
                                                  for label, values in spans.items())), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", action="append", help="[LABEL=]driver library; repeat to compare builds")
    parser.add_argument("--front", default=os.path.join(RELEASE, "tests", "service", "zelvane-front"))
    parser.add_argument("--clients", default=os.path.join(RELEASE, "tests", "integration"),
                        help="the folder of the data-file clients (ovrin_odbc_client_*)")
    parser.add_argument("--inserts", type=int, default=INSERTS)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", choices=("counts", "times"))
    args = parser.parse_args()
    service = Service(args.front)
    drivers = []
    try:
        for item in args.driver or [os.path.join(RELEASE, "libnorviazelvaneodbc_ov64-universal.so")]:
            label, _, path = item.rpartition("=")
            drivers.append(Driver(label or "driver", path, service))
        print("drivers: %s; cores %s" % (", ".join("%s=%s" % (d.label, d.library) for d in drivers),
                                         sorted(os.sched_getaffinity(0))), flush=True)
        if args.only != "times":
            counts(args, drivers)
        if args.only != "counts":
            times(args, drivers)
    finally:
        for driver in drivers:
            driver.dm.close()
        service.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
