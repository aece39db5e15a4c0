#!/usr/bin/python3
"""The paths a user meets first, each figure beside its reference and the ratio, in one run: the driver through
unixODBC and the test service's front (the plain listener with SSLmode=disable; the statements and the bound read
also over the default TLS), the references straight from the PostgreSQL behind the front with psql. Every figure is
the median of the runs (one process each, references and drivers interleaved): wall time, CPU time and peak RSS of
the client process, and its ratio to the reference's wall time.

  statements   5,000 x (allocate, SQLExecDirect "SELECT 1", fetch, SQLGetData, free) on one connection against
               psql -X -At -f of the same 5,000 statements; 5,000 x (SQLExecute of one prepared "SELECT ?::int" with
               a bound parameter, fetch, SQLGetData, SQLCloseCursor) against PREPARE and 5,000 EXECUTEs; through the
               plain listener also against psql through the same front (/front: targets 1.1 and 1.0);
  getdata      1M rows x 6 columns (integer, bigint, numeric(18,4), varchar(32), timestamp, float8) by SQLGetData per
               cell, as SQL_C_CHAR and in natural C types, against psql -At (target 1.3);
  bound        the same rows into bound columns, rowset 1000, row- and column-wise, against psql -At (1.0) and
               COPY (SELECT ...) TO STDOUT (1.5);
  inserts      200,000 rows of the six columns through parameter arrays of 1,000 against psql -f of the same rows as
               200 INSERTs of 1,000 rows (1.2), with COPY ... FROM STDIN as the floor; 20,000 SQLExecutes of one
               prepared INSERT in one transaction against PREPARE and 20,000 EXECUTEs (1.2);
  stream       10M rows into bound columns: the whole result, UseDeclareFetch=1 at the default Fetch (at most 1.5
               times the whole result's time and 64 MB) and SingleRowMode=1 (64 MB); the whole result's RSS for 1M.
  ddl          one CREATE TABLE after 20,000 statements prepared, executed and freed on one connection (an INSERT of a
               text of its own each, as a long-lived application or a pool runs them), against the same CREATE TABLE
               on a new connection (target 1.0: the server walks every statement the session still holds), with the
               statements the session held when it ran.

    run_everyday_bench.py [--driver [LABEL=]LIB ...] [--front PROGRAM] [--runs N] [--stream-runs N]
                          [--only SECTION ...]
    run_everyday_bench.py --count [--driver [LABEL=]LIB ...] [--front PROGRAM]

The count mode runs the programs under valgrind's callgrind through the plain listener (about half a minute) and
prints, per unit, the driver's instructions and allocation calls (malloc, calloc, realloc and operator new, counted
over every call the driver makes: the runtimes' and libraries' costs go to the layer that called them), split by layer
(src/ODBC; src/DSI and src/PostgreSQLODBC; src/libpq), the driver manager's apart, each beside its target:
  a new statement      (allocate, SQLExecDirect "SELECT 1", SQLFetch, SQLGetData, free): (count at 600 statements
                       - count at 100) / 500, which removes start-up and connect;
  a prepared execution (SQLExecute of the prepared "SELECT ?::int" with a bound integer parameter, SQLFetch,
                       SQLGetData, SQLCloseCursor): (count at 600 - count at 100) / 500;
  a SQLGetData call    over 50,000 rows x 6 columns (the six columns above, computed by the server), the natural C types
                       and SQL_C_CHAR: only the calls to SQLGetData are counted (callgrind's --toggle-collect on the
                       reader's function that makes them), divided by their number.

Several --driver options compare builds in the same run (each figure runs every driver in turn). Run it on two
cores: taskset -c 0,1 build/bench/bench/everyday_bench.py (after scripts/build.sh release and scripts/build.sh bench).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import odbc_read_bench as fetch  # noqa: E402  (the configured copy of run_odbc_bench.py)
import callgrind_split  # noqa: E402

EVERYDAY = "@CMAKE_CURRENT_BINARY_DIR@/bench_odbc_everyday"
STATEMENTS = 5000
INSERT_ROWS = 200_000
ARRAY_SIZE = 1000
SINGLE_ROWS = 20_000
INSERT_TABLE = "bench_insert"
RELAYED_USER = "zv_scram"  # a user of the test service whose login the front relays to PostgreSQL
SECTIONS = ("statements", "getdata", "bound", "inserts", "stream", "ddl")
DDL_PREPARES = 20_000
DDL_TABLE = "bench_ddl"
# The count mode: the counts of a unit are (count at COUNT_HIGH - count at COUNT_LOW) / (COUNT_HIGH - COUNT_LOW).
COUNT_LOW, COUNT_HIGH = 100, 600
GETDATA_ROWS = 50_000
GETDATA_QUERY = ("SELECT g::int, g * 1000003::bigint, (g / 7.0)::numeric(18,4), md5(g::text)::varchar(32), "
                 "timestamp '2020-01-01' + g * interval '1 second', g / 3.0::float8 FROM generate_series(1, %d) g"
                 % GETDATA_ROWS)
# The targets of the driver per unit: instructions and allocation calls (None: no target).
COUNT_UNITS = (
    ("statement", "a new statement (allocate, SQLExecDirect SELECT 1, fetch, SQLGetData, free)", 32_000, 30),
    ("prepared", "a prepared execution (SQLExecute SELECT ?::int, fetch, SQLGetData, SQLCloseCursor)", 16_000, None),
    ("getdata natural", "a SQLGetData call, %d rows x 6 columns in natural C types" % GETDATA_ROWS, 450, None),
    ("getdata char", "a SQLGetData call, %d rows x 6 columns as SQL_C_CHAR" % GETDATA_ROWS, 450, None),
)
LAYER_NAMES = {"ODBC": "src/ODBC", "engine": "src/DSI + src/PostgreSQLODBC", "libpq": "src/libpq"}


def everyday(env, conn, *args):
    """One run of the program: (wall, CPU, peak RSS) of its process and the span it timed itself."""
    wall, cpu, rss, out = fetch.run([EVERYDAY, conn] + [str(a) for a in args], env=env, output=subprocess.PIPE)
    fields = dict(item.split("=", 1) for item in out.decode().split())
    return (wall, cpu, rss), float(fields["span"])


def line(name, figures, base, extra=""):
    wall, cpu, rss = figures
    text = "  %-58s wall %7.3f s  CPU %7.3f s  RSS %7.1f MB" % (name, wall, cpu, rss / 1024)
    if base:
        text += "  " + "  ".join("%s %.2f" % (label, wall / other[0]) for label, other in base)
    print(text + extra, flush=True)


class Bench:
    def __init__(self, args, service, work):
        self.args = args
        self.service = service
        self.work = work
        self.drivers = []
        self.driver_paths = []
        for item in args.driver or [os.path.join(fetch.RELEASE, "libnorviazelvaneodbc_ov64-universal.so")]:
            label, _, path = item.rpartition("=")
            folder = os.path.join(work, "odbc-%d" % len(self.drivers))
            os.makedirs(folder)
            self.drivers.append((label or "driver", fetch.odbc_setup(folder, os.path.abspath(path))))
            self.driver_paths.append(os.path.abspath(path))

    def conn(self, tls=False, **keys):
        if not tls:
            keys.setdefault("SSLmode", "disable")
        return fetch.connection_string(self.service, **keys)

    def psql(self, *args, stdin=None):
        return fetch.run(self.service.psql("-v", "ON_ERROR_STOP=1", *args), env=self.service.psql_env(),
                         stdin=stdin)[:3]

    def psql_front(self, *args):
        """psql through the front's plain listener, as a user whose login the front relays (context, not the
        reference: what the extra hop costs any client)."""
        env = self.service.env
        argv = ["psql", "-X", "-q", "-h", "127.0.0.1", "-p", env["ZELVANE_PORT"], "-U", RELAYED_USER, "-d",
                env["ZELVANE_DATABASE"], "-v", "ON_ERROR_STOP=1"] + list(args)
        return fetch.run(argv, env=self.service.psql_env())[:3]

    def interleave(self, runs, reference, driver):
        """Medians of the reference and of each driver, run in turn: (reference, [(label, figures, span)]). driver(env)
        returns the figures and the span the program timed itself (None when it times nothing)."""
        refs, samples = [], {label: [] for label, _ in self.drivers}
        for _ in range(runs):
            if reference:
                refs.append(reference())
            for label, env in self.drivers:
                samples[label].append(driver(env))
        result = []
        for label, _ in self.drivers:
            spans = [span for _, span in samples[label] if span is not None]
            result.append((label, fetch.medians([figures for figures, _ in samples[label]]),
                           statistics.median(spans) if spans else None))
        return (fetch.medians(refs) if refs else None), result

    def report(self, title, reference_name, reference, drivers, bases=()):
        if reference:
            line(reference_name, reference, [])
        for label, figures, span in drivers:
            base = [("/" + name, figure) for name, figure in bases] or [("/ref", reference)]
            line("%s: %s" % (label, title), figures, base, "  (span %.3f s)" % span if span is not None else "")

    def statements(self):
        print("statements, %d per run, one connection:" % STATEMENTS, flush=True)
        plain = os.path.join(self.work, "select.sql")
        with open(plain, "w", encoding="utf-8") as f:
            f.write("SELECT 1;\n" * STATEMENTS)
        prepared = os.path.join(self.work, "prepared.sql")
        with open(prepared, "w", encoding="utf-8") as f:
            f.write("PREPARE p(int) AS SELECT $1::int;\n")
            f.writelines("EXECUTE p(%d);\n" % k for k in range(STATEMENTS))
        for name, sql, mode in (("SQLExecDirect SELECT 1", plain, "statements"),
                                ("SQLExecute SELECT ?::int", prepared, "prepared")):
            front = []
            for tls in (False, True):
                reference, drivers = self.interleave(
                    self.args.runs, lambda: self.psql("-At", "-f", sql),
                    lambda env: everyday(env, self.conn(tls), mode, STATEMENTS))
                if not tls:
                    front = fetch.medians([self.psql_front("-At", "-f", sql) for _ in range(self.args.runs)])
                    line("psql -At -f through the front", front, [("/ref", reference)])
                # Through the plain listener the targets are ratios to psql through the same front (/front).
                self.report("%s, %s" % (name, "default TLS" if tls else "SSLmode=disable"),
                            "psql -At -f (%s)" % os.path.basename(sql), reference, drivers,
                            () if tls else (("ref", reference), ("front", front)))

    def read_references(self):
        if not hasattr(self, "_read_refs"):
            psql = fetch.medians([self.psql("-At", "-c", fetch.QUERY) for _ in range(self.args.runs)])
            copy = fetch.medians([self.psql("-c", "COPY (%s) TO STDOUT" % fetch.QUERY) for _ in range(self.args.runs)])
            line("psql -At > /dev/null", psql, [])
            line("COPY (SELECT ...) TO STDOUT > /dev/null", copy, [])
            self._read_refs = (psql, copy)
        return self._read_refs

    def reads(self, how, cases):
        psql, copy = self.read_references()
        for types, tls, extra in cases:
            _, drivers = self.interleave(
                self.args.runs, None,
                lambda env: (fetch.reader(env, self.conn(tls), fetch.QUERY, how, types, 1, fetch.ROWS, extra), None))
            self.report("%s %s %s, %s" % (how, types, " ".join(extra) or "", "default TLS" if tls else
                                          "SSLmode=disable"), None, None, drivers, (("psql", psql), ("COPY", copy)))

    def getdata(self):
        print("SQLGetData per cell, %d rows x 6 columns:" % fetch.ROWS, flush=True)
        self.reads("getdata", (("char", False, ()), ("natural", False, ())))

    def bound(self):
        print("bound columns, rowset 1000, %d rows x 6 columns:" % fetch.ROWS, flush=True)
        self.reads("bound", (("char", False, ("1000", "column")), ("char", False, ("1000", "row")),
                             ("natural", False, ("1000", "column")), ("natural", False, ("1000", "row")),
                             ("char", True, ("1000", "column"))))

    def inserts(self):
        print("inserts of the six columns, one transaction each:", flush=True)
        self.psql("-c", "DROP TABLE IF EXISTS %s; CREATE TABLE %s(i integer, b bigint, n numeric(18,4), "
                  "v varchar(32), t timestamp, d float8); GRANT INSERT ON %s TO %s"
                  % (INSERT_TABLE, INSERT_TABLE, INSERT_TABLE, RELAYED_USER))
        files = {}
        for how, rows in (("insert", INSERT_ROWS), ("copy", INSERT_ROWS), ("prepare", SINGLE_ROWS)):
            files[how] = os.path.join(self.work, "rows-%s.sql" % how)
            with open(files[how], "wb") as f:
                subprocess.run([EVERYDAY, "rows-text", str(rows), how, INSERT_TABLE], stdout=f, check=True)

        def fresh(run, rows):
            def measured(*args):
                fetch.run(self.service.psql("-c", "TRUNCATE %s" % INSERT_TABLE), env=self.service.psql_env())
                figures = run(*args)
                count = subprocess.run(self.service.psql("-At", "-c", "SELECT count(*) FROM %s" % INSERT_TABLE),
                                       env=self.service.psql_env(), stdout=subprocess.PIPE, check=True).stdout
                if int(count) != rows:
                    sys.exit("the table holds %s rows, not %d" % (count.decode().strip(), rows))
                return figures
            return measured

        def copy_in():
            with open(files["copy"], "rb") as f:
                return self.psql("-c", "COPY %s FROM STDIN" % INSERT_TABLE, stdin=f)

        copy = fetch.medians([fresh(copy_in, INSERT_ROWS)() for _ in range(self.args.runs)])
        line("COPY ... FROM STDIN (the floor)", copy, [])
        reference, drivers = self.interleave(
            self.args.runs, fresh(lambda: self.psql("-f", files["insert"]), INSERT_ROWS),
            fresh(lambda env: everyday(env, self.conn(), "arrays", INSERT_ROWS, ARRAY_SIZE, INSERT_TABLE),
                  INSERT_ROWS))
        line("psql -f: 200 INSERTs of 1,000 rows", reference, [("/COPY", copy)])
        self.report("%d rows, parameter arrays of %d" % (INSERT_ROWS, ARRAY_SIZE), None, None, drivers,
                    (("psql", reference), ("COPY", copy)))
        reference, drivers = self.interleave(
            self.args.runs, fresh(lambda: self.psql("-f", files["prepare"]), SINGLE_ROWS),
            fresh(lambda env: everyday(env, self.conn(), "rows", SINGLE_ROWS, INSERT_TABLE), SINGLE_ROWS))
        front = fetch.medians([fresh(lambda: self.psql_front("-f", files["prepare"]), SINGLE_ROWS)()
                               for _ in range(self.args.runs)])
        line("psql -f through the front (context)", front, [("/ref", reference)])
        self.report("%d single-row SQLExecutes" % SINGLE_ROWS, "psql -f: PREPARE, %d EXECUTEs" % SINGLE_ROWS,
                    reference, drivers)
        self.psql("-c", "DROP TABLE %s" % INSERT_TABLE)

    def stream(self):
        runs = self.args.stream_runs
        print("streaming %d rows into bound columns (rowset 1000, SQL_C_CHAR), median of %d:" % (fetch.STREAM_ROWS,
                                                                                                 runs), flush=True)
        _, whole_1m = self.interleave(
            1, None, lambda env: (fetch.reader(env, self.conn(), fetch.QUERY, "bound", "char", 1, fetch.ROWS), None))
        for label, figures, _ in whole_1m:
            print("  %s: whole result of %d rows: peak RSS %.1f MB" % (label, fetch.ROWS, figures[2] / 1024))
        modes = (("whole result", {}), ("UseDeclareFetch=1 (default Fetch)", {"UseDeclareFetch": 1}),
                 ("SingleRowMode=1", {"SingleRowMode": 1}))
        figures = {}
        for name, keys in modes:
            _, figures[name] = self.interleave(
                runs, None, lambda env: (fetch.reader(env, self.conn(**keys), fetch.STREAM_QUERY, "bound", "char", 1,
                                                      fetch.STREAM_ROWS), None))
        for index, (label, _) in enumerate(self.drivers):
            whole = figures["whole result"][index][1]
            for name, _ in modes:
                mine = figures[name][index][1]
                limit = "" if name == "whole result" else "  RSS %s 64 MB" % ("within" if mine[2] <= 64 * 1024 else
                                                                              "OVER")
                line("%s: %d rows, %s" % (label, fetch.STREAM_ROWS, name), mine, [("/whole", whole)], limit)


    def ddl(self):
        print("CREATE TABLE after %d statements prepared, executed and freed on one connection, against one on a new "
              "connection (SSLmode=disable), median of %d:" % (DDL_PREPARES, self.args.runs), flush=True)
        fields = {}
        for _ in range(self.args.runs):
            for prepares in (0, DDL_PREPARES):
                for label, env in self.drivers:
                    _, _, _, out = fetch.run([EVERYDAY, self.conn(), "ddl", str(prepares), DDL_TABLE], env=env,
                                             output=subprocess.PIPE)
                    run = dict(item.split("=", 1) for item in out.decode().split())
                    fields.setdefault((label, prepares), []).append(run)
        for label, _ in self.drivers:
            def median(prepares, key):
                return statistics.median(float(run[key]) for run in fields[(label, prepares)])
            new = median(0, "span")
            for prepares in (0, DDL_PREPARES):
                span = median(prepares, "span")
                print("  %s: CREATE TABLE after %6d prepares: %9.4f s  /new %7.2f  (%d statements held; the prepares "
                      "%.1f s)" % (label, prepares, span, span / new if new else float("inf"),
                                   median(prepares, "left"), median(prepares, "prepares")), flush=True)


def callgrind(env, out, argv, extra=()):
    """Starts the program under callgrind, its profile into out; returns the process."""
    return subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + list(extra) + argv,
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def counts(bench, label, env, driver_path):
    """The count mode for one driver: every profile made at once, then split and printed per unit."""
    driver = os.path.basename(driver_path)
    runs = {}
    for mode in ("statements", "prepared"):
        for count in (COUNT_LOW, COUNT_HIGH):
            out = os.path.join(bench.work, "%s-%s-%d.out" % (label, mode, count))
            runs[(mode, count)] = (out, EVERYDAY, callgrind(env, out, [EVERYDAY, bench.conn(), mode, str(count)]))
    for types in ("natural", "char"):
        out = os.path.join(bench.work, "%s-getdata-%s.out" % (label, types))
        runs[("getdata", types)] = (out, fetch.READER, callgrind(env, out, [fetch.READER, bench.conn(), GETDATA_QUERY,
                                                                            "getdata", types],
                                                                 ("--toggle-collect=bench_get_data",)))
    splits = {}
    for key, (out, program, process) in runs.items():
        _, err = process.communicate()
        if process.returncode != 0:
            sys.exit("%s under callgrind failed (%d): %s" % (key, process.returncode,
                                                             err.decode(errors="replace")[-2000:]))
        splits[key] = callgrind_split.Profile(out).split(driver=driver, program=program)

    def per_unit(name):
        if name.startswith("getdata"):
            whole = splits[("getdata", name.split()[1])]
            return {owner: [v / (GETDATA_ROWS * 6) for v in values] for owner, values in whole.items()}
        mode = "statements" if name == "statement" else name
        low, high = splits[(mode, COUNT_LOW)], splits[(mode, COUNT_HIGH)]
        return {owner: [(h - l) / (COUNT_HIGH - COUNT_LOW) for h, l in zip(high[owner], low[owner])]
                for owner in high}

    def verdict(value, target):
        if target is None:
            return ""
        return " (target %s: %s)" % (format(target, ","), "met" if value <= target else "missed")

    for name, title, instruction_target, allocation_target in COUNT_UNITS:
        unit = per_unit(name)
        driver_counts = [sum(unit[layer][i] for layer in callgrind_split.LAYERS) for i in (0, 1)]
        print("  %s: %s" % (label, title), flush=True)
        print("    %-30s %9s instructions%-24s %7.1f allocation calls%s"
              % ("driver", format(round(driver_counts[0]), ","), verdict(driver_counts[0], instruction_target),
                 driver_counts[1], verdict(driver_counts[1], allocation_target)))
        for layer in callgrind_split.LAYERS:
            print("      %-28s %9s %36.1f" % (LAYER_NAMES[layer], format(round(unit[layer][0]), ","), unit[layer][1]))
        print("    %-30s %9s %36.1f" % ("driver manager", format(round(unit["manager"][0]), ","),
                                         unit["manager"][1]))
        if abs(unit["unattributed"][0]) >= 1:
            print("    %-30s %9s %36.1f" % ("unattributed", format(round(unit["unattributed"][0]), ","),
                                             unit["unattributed"][1]))


def count_mode(bench):
    print("count mode (callgrind; a statement and an execution: (count at %d - count at %d) / %d; SQLGetData: the "
          "calls' own counts over their number), SSLmode=disable:" % (COUNT_HIGH, COUNT_LOW, COUNT_HIGH - COUNT_LOW),
          flush=True)
    for (label, env), path in zip(bench.drivers, bench.driver_paths):
        counts(bench, label, env, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", action="append", help="[LABEL=]driver library; repeat to compare builds")
    parser.add_argument("--front", default=os.path.join(fetch.RELEASE, "tests", "service", "zelvane-front"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--stream-runs", type=int, default=5)
    parser.add_argument("--only", action="append", choices=SECTIONS)
    parser.add_argument("--count", action="store_true", help="the count mode (callgrind) instead of the time mode")
    args = parser.parse_args()
    service = fetch.Service(args.front)
    work = tempfile.mkdtemp(prefix="zelvane-bench-everyday-")
    try:
        bench = Bench(args, service, work)
        if args.count:
            count_mode(bench)
            return 0
        sections = args.only or SECTIONS
        if "getdata" in sections or "bound" in sections or "stream" in sections:
            fetch.make_table(service)
        print("median of %d runs, cores %s, drivers: %s" % (args.runs, sorted(os.sched_getaffinity(0)),
                                                            ", ".join(label for label, _ in bench.drivers)))
        for section in SECTIONS:
            if section in sections:
                getattr(bench, section)()
        return 0
    finally:
        service.stop()
        subprocess.run(["rm", "-rf", work, service.dir])


if __name__ == "__main__":
    sys.exit(main())
