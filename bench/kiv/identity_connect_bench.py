#!/usr/bin/python3
"""What a cloud-identity login costs, against the fakes of a named namespace of its own (tests/cloud/namespace.py) and
its test service: the static-keys row of tests/integration/data/zelvane/identity_matrix.txt through pyodbc, the first
connect of a process (a cache miss: the cloud SDK's start, DescribeClusters and GetClusterCredentials, the login) and
the connects after it in the same process (served from the credentials cache), in milliseconds; the first connect of
a fresh process with static keys and Region while the instance-metadata address accepts and never answers, once with
no region in the environment, once with KIV_DEFAULT_REGION set, beside a password login to the same service (the
median of FIRST_CONNECTS processes each); and ten isql runs of the browser SAML row (the fake browser, the listener,
the token service, the warehouse and the login: what a user waits), in milliseconds each.

    identity_connect_bench.py <build dir> [connects]    (a release build with the driver, the test front and the
                                                          test CA; as root, since it makes the namespace)
"""
import json
import os
import socket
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
FIRST_CONNECTS = 5  # fresh processes per kind of first connect
# pyodbc: one connect of a fresh process, timed.
FIRST_CONNECT = """
import sys, time
start = time.perf_counter()
connection = pyodbc.connect(sys.argv[1])
connected = time.perf_counter()
connection.close()
print("CONNECT %.3f" % ((connected - start) * 1000))
"""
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
    import dmfixture  # noqa: E402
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

        # The first connect of a fresh process: the metadata address accepts and never answers (a listen backlog
        # nobody reads), as outside the cloud where it drops packets.
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(64)
        metadata = "http://127.0.0.1:%d" % silent.getsockname()[1]
        row = rows["static keys"]
        values, env, _ = matrix.prepare(row, dm, folder)
        keys = matrix.connection_string(dm, row, values, QUIET)
        password = dm.product_connection_string(dmfixture.service_keys(matrix.service))
        kinds = (("static keys and Region, no region in the environment", keys,
                  dict(env, KIV_DEFAULT_REGION=None, KIV_HOSTIX_METADATA_SERVICE_ENDPOINT=metadata)),
                 ("static keys and Region, KIV_DEFAULT_REGION set", keys,
                  dict(env, KIV_HOSTIX_METADATA_SERVICE_ENDPOINT=metadata)),
                 ("a password login to the same service", password, {}))
        medians = []
        for name, connection, kind_env in kinds:
            times = []
            for _ in range(FIRST_CONNECTS):
                run = dm.pyodbc(FIRST_CONNECT, connection, timeout=600, **kind_env)
                lines = [line for line in run.output.splitlines() if line.startswith("CONNECT ")]
                if run.returncode != 0 or not lines:
                    print(run.output)
                    return 1
                times.append(float(lines[0].split()[1]))
            medians.append(statistics.median(times))
            print("first connect of a process, %s: median %.1f ms (%s)" % (name, medians[-1],
                                                                          " ".join("%.0f" % ms for ms in times)))
        silent.close()
        print("no region in the environment / KIV_DEFAULT_REGION set: %.2fx; / password login: %.2fx" %
              (medians[0] / medians[1], medians[0] / medians[2]))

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
