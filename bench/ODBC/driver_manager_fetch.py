#!/usr/bin/python3
"""Fetching 1,000,000 rows of 6 character columns from the in-memory test driver through unixODBC, with the
driver-manager fixture's private configuration: bound columns at rowset 1,000 and SQLFetch with SQLGetData per cell
(bench_odbc_driver_manager_fetch), and pyodbc's fetchall. Prints rows per second and nanoseconds per cell per run.

    driver_manager_fetch.py <build dir> [runs]     (after scripts/build.sh bench; run under taskset -c 2-7)
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "integration"))
from dmfixture import DriverManagerFixture  # noqa: E402

PYODBC_FETCHALL = """
import time
c = pyodbc.connect("DSN=OvrinMemory;UID=u;PWD=p")
cur = c.cursor()
for run in range(int(sys.argv[1])):
    start = time.perf_counter()
    cur.execute("ROWS 1000000 VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16)")
    rows = len(cur.fetchall())
    seconds = time.perf_counter() - start
    print("pyodbc fetchall run %d: rows=%d seconds=%.3f rows_per_second=%.0f ns_per_cell=%.1f"
          % (run + 1, rows, seconds, rows / seconds, seconds * 1e9 / (rows * 6)))
"""


def main():
    build = os.path.abspath(sys.argv[1])
    runs = sys.argv[2] if len(sys.argv) > 2 else "3"
    library = os.path.join(build, "tests", "MemoryDriver", "libovrinmemorydriver.so")
    program = os.path.join(build, "bench", "bench_odbc_driver_manager_fetch")
    with DriverManagerFixture(prefix="ovrin-bench-dm-") as dm:
        dm.add_driver("OvrinMemoryDriver", library, Threading="0")
        dm.add_dsn("OvrinMemory", "OvrinMemoryDriver", Database="main")
        for mode in ("bound", "getdata"):
            run = dm.run([program, mode, "DSN=OvrinMemory;UID=u;PWD=p", runs], timeout=1200)
            print(run.output, end="")
        run = dm.pyodbc("import sys\n" + PYODBC_FETCHALL, runs, timeout=1200)
        print(run.output, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main())
