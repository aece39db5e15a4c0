"""Inserting 100,000 rows (integer, bigint, varchar(32)) through the product driver as parameter arrays against set by
set, through pyodbc and unixODBC, against the test service's main listener (SSLmode=disable); medians of the runs.

    param_array_bench.py <driver library> <messages folder> <service folder> [runs]

The service folder is one that tests/service's launcher started (it holds service.env), for instance:
    python3 scripts/zelvane-service.py start --dir /tmp/zs --front build/release/tests/service/zelvane-front
Modes: arrays of 32,767 sets (the driver sends each as multi-row INSERTs of 10,922 rows), one array of 100,000 sets
(more than one array may batch: the driver sends each set on its own) and pyodbc's executemany without fast mode (one
SQLExecute per row). Prints each mode's median seconds and rows per second, and the ratios to the batched arrays.
"""
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "integration"))

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env, service_keys  # noqa: E402

ROWS = 100000
SCRIPT = """
import sys, time
rows = [(i, i * 1000003, "row-%08d" % i) for i in range(ROWS)]
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("CREATE TEMP TABLE bench_arrays (a integer, b bigint, c varchar(32))")

def run(mode):
    cur.execute("TRUNCATE bench_arrays")
    start = time.perf_counter()
    if mode == "arrays":
        cur.fast_executemany = True
        for first in range(0, len(rows), 32767):
            cur.executemany("INSERT INTO bench_arrays VALUES (?, ?, ?)", rows[first:first + 32767])
    elif mode == "one-array":
        cur.fast_executemany = True
        cur.executemany("INSERT INTO bench_arrays VALUES (?, ?, ?)", rows)
    else:
        cur.fast_executemany = False
        cur.executemany("INSERT INTO bench_arrays VALUES (?, ?, ?)", rows)
    seconds = time.perf_counter() - start
    cur.execute("SELECT count(*), sum(a) FROM bench_arrays")
    count, total = cur.fetchone()
    assert count == len(rows) and total == sum(r[0] for r in rows), (mode, count, total)
    return seconds

for _ in range(int(sys.argv[2])):
    for mode in ("arrays", "one-array", "per-row"):
        print("TIME", mode, run(mode), flush=True)
"""


def main(library, messages, service_dir, runs=3):
    env = read_service_env(service_dir)
    with DriverManagerFixture(prefix="zelvane-bench-") as dm:
        dm.add_product_driver(library, messages)
        dm.add_dsn("ZelvaneBench", PRODUCT_DRIVER, **service_keys(env, SSLmode="disable"))
        run = dm.pyodbc(SCRIPT.replace("ROWS", str(ROWS)), "DSN=ZelvaneBench", runs, timeout=3600)
        if run.returncode != 0:
            print(run.output)
            sys.exit(1)
    times = {}
    for line in run.output.splitlines():
        if line.startswith("TIME "):
            _, mode, seconds = line.split()
            times.setdefault(mode, []).append(float(seconds))
    medians = {mode: statistics.median(values) for mode, values in times.items()}
    print("%d rows x 3 columns, median of %d runs" % (ROWS, int(runs)))
    for mode, seconds in medians.items():
        print("  %-10s %8.3f s %10.0f rows/s  (runs: %s)" % (mode, seconds, ROWS / seconds,
                                                            ", ".join("%.3f" % t for t in times[mode])))
    for mode in ("one-array", "per-row"):
        print("  ratio %s / arrays: %.1f" % (mode, medians[mode] / medians["arrays"]))


if __name__ == "__main__":
    main(*sys.argv[1:5])
