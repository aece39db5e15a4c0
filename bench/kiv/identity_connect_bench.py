#!/usr/bin/python3
"""What a cloud-identity login costs, against the fakes of a named namespace of its own (tests/cloud/namespace.py) and
its test service: the static-keys row of tests/integration/data/zelvane/identity_matrix.txt through pyodbc, the first
connect of a process (a cache miss: the cloud SDK's start, DescribeClusters and GetClusterCredentials, the login) and
the connects after it in the same process (served from the credentials cache), in milliseconds; and ten isql runs of
the browser SAML row (the fake browser, the listener, the token service, the warehouse and the login: what a user
waits), in milliseconds each.

    identity_connect_bench.py <build dir> [connects]    (a release build with the driver, the test front and the
                                                          test CA; as root, since it makes the namespace)
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "integration"))

# Timed without the cloud SDK's log, which the matrix's rows write.
QUIET = "EnableKivSdkLogs=0"
# pyodbc: the connects of one process, each timed, the first one a cache miss.
CONNECTS = """
import sys, time
for number in range(int(sys.argv[2])):
    start = time.perf_counter()
    connection = pyodbc.connect(sys.argv[1])
    connected = time.perf_counter()
    connection.cursor().execute("select current_user").fetchone()
    connection.close()
    print("CONNECT %d %.3f" % (number, (connected - start) * 1000))
"""


def inside(build, connects):
    """Inside the namespace (run-offline --netns-dir): the two measurements."""
    import identity_matrix  # noqa: E402
    library = str(build / "libnorviazelvaneodbc_ov64-universal.so")
    rows = {row["name"]: row for row in identity_matrix.parse(identity_matrix.DATA_FILE.read_text())}
    matrix = identity_matrix.Matrix(library, str(ROOT / "src" / "DSI" / "Messages"))
    with identity_matrix.DriverManagerFixture(prefix="ovrin-bench-kelm-") as dm:
        dm.add_product_driver(library, str(ROOT / "src" / "DSI" / "Messages"))
        folder = Path(dm.work) / "row"
        folder.mkdir()
        row = rows["static keys"]
        values, env, _ = matrix.prepare(row, dm, folder)
        connection = matrix.connection_string(dm, row, values, QUIET)
        run = dm.pyodbc(CONNECTS, connection, connects, timeout=600, **env)
        times = [float(line.split()[2]) for line in run.output.splitlines() if line.startswith("CONNECT ")]
        if run.returncode != 0 or len(times) != connects:
            print(run.output)
            return 1
        print("static keys, pyodbc: first connect (cache miss) %.1f ms; the %d after it (cache hits): median %.1f ms, "
              "min %.1f ms, max %.1f ms" % (times[0], connects - 1, statistics.median(times[1:]), min(times[1:]),
                                           max(times[1:])))

        row = rows["browser SAML"]
        values, env, _ = matrix.prepare(row, dm, folder)
        connection = matrix.connection_string(dm, row, values, QUIET)
        runs = []
        for _ in range(10):
            start = time.perf_counter()
            run = dm.isql(connection, "select current_user", connection_string=True, timeout=180, **env)
            runs.append((time.perf_counter() - start) * 1000)
            if run.returncode != 0:
                print(run.output)
                return 1
        print("browser SAML, isql: 10 runs %s ms; median %.0f ms" % (" ".join("%.0f" % ms for ms in runs),
                                                                    statistics.median(runs)))
    return 0


def main():
    build = Path(sys.argv[1]).resolve()
    connects = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if os.environ.get("CLOUD_NAMESPACE_DIR"):
        return inside(build, connects)
    directory = Path(tempfile.mkdtemp(prefix="ovrin-bench-kelm-ns-"))
    namespace = [sys.executable, "-B", str(ROOT / "tests" / "cloud" / "namespace.py")]
    setup = subprocess.run(namespace + ["setup", "--dir", str(directory), "--testca", str(build / "cloud-testca"),
                                        "--front", str(build / "tests" / "service" / "zelvane-front")])
    try:
        if setup.returncode != 0:
            return setup.returncode
        json.loads((directory / "namespace.json").read_text())
        return subprocess.run([str(ROOT / "tests" / "cloud" / "run-offline"), "--netns-dir", str(directory),
                               sys.executable, "-B", __file__, str(build), str(connects)]).returncode
    finally:
        subprocess.run(namespace + ["cleanup", "--dir", str(directory)])


if __name__ == "__main__":
    sys.exit(main())
