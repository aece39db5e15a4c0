"""Memory checks of the product driver through real driver managers, against a test service of its own.

    driver_memory.py <driver library built with AddressSanitizer> <release build folder> [asan|valgrind]...

asan: a data-file client (client/, through unixODBC, through iODBC's library and, for the transactions ended from
other threads, straight against the driver library) runs the product's data files
(data/zelvane/: the connection area, the unicode login, the catalog functions, the interval parameters, the lengths
of non-ASCII text outputs, the fetch modes, the parameters as a C client binds them (binary values after statements of
other lengths, values sent at execution in arrays and after a cancel among them), cursors open across the end of a
transaction in every fetch mode, the failures of every kind, statements from many threads, transactions ended from other
threads and connection calls failing beside other threads' executions, open results beside other statements of the
connection) against a driver library built with AddressSanitizer
and UndefinedBehaviorSanitizer; any report ends the client and fails its file.
With OVRIN_SANITIZED_CLIENTS naming the tests/integration folder of the clang sanitizer build (scripts/build.sh
sanitize, what scripts/test.sh runs), the clients of that build run, instrumented themselves, against that build's
library. Without it, the release build's client runs against a library of scripts/build.sh asan (gcc: no fuzzer
coverage), with the sanitizer runtime preloaded into it (LD_PRELOAD of the libasan the library was linked with, and
the C++ runtime).
valgrind: unixODBC's isql under memcheck runs the main job's statements (the demo table created, filled and read,
help, the table read through a server cursor) against the release build's driver library, the release build's
data-file client under memcheck's leak check connects, runs a SELECT and disconnects by the library's path and by the
data source 100 times each, checked after 3 and after 100 (nothing may be lost, and no loss record may grow from the
first check to the second: nothing grows with the connections), and under memcheck runs data/zelvane/execute_transactions*.txt through
unixODBC (cursors open across a commit and a rollback: the default mode, single-row mode and a server cursor); any
error fails the run.
No suppression is needed: neither unixODBC, isql nor the system libraries report anything on this path.
With no check named, both run. The service is started for the run and stopped at its end.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import uuid

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env, service_keys
import main_connect
import zelvane_client

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MESSAGES = os.path.join(ROOT, "src", "DSI", "Messages")
LIBRARY_NAME = "libnorviazelvaneodbc_ov64-universal.so"
# The data files of the product and the runner of each, with the driver managers it runs through: zelvane_client.py's
# cases (the connection area, the unicode login, the catalog functions, the interval parameters, the text lengths),
# driver_modes.py's client case, driver_parameters.py's (NULLs, typed parameters and long values as a C client binds
# them), driver_execute_more.py's cursors across the end of a transaction, failures of every kind, statements from many
# threads and transactions ended from other threads (unixODBC's client alone, with the iterations below; the latter
# straight against the driver as well), and driver_clients_shared.py's open results beside other statements (with
# 20,000 rows in the large result). (The runners that prepare their tables through pyodbc cannot load the sanitizer
# build's library into Python.)
BOTH = ("unixodbc", "iodbc")
CLIENT_RUNS = [("zelvane_client.py", ["connection"], BOTH), ("zelvane_client.py", ["unicode"], BOTH),
               ("zelvane_client.py", ["catalog"], BOTH), ("zelvane_client.py", ["intervals"], BOTH),
               ("zelvane_client.py", ["lengths"], BOTH),
               ("driver_modes.py", ["c"], BOTH), ("driver_parameters.py", ["c"], BOTH),
               ("driver_execute_more.py", ["transactions"], BOTH), ("driver_execute_more.py", ["failures"], BOTH),
               ("driver_execute_more.py", ["threads"], ("unixodbc",)),
               ("driver_execute_more.py", ["threads_transactions"], ("unixodbc",)),
               ("driver_clients_shared.py", ["c"], BOTH)]
# The runs that take the client straight against the driver library too (after the driver manager's).
DIRECT_CLIENT_RUNS = {"threads_transactions"}
THREADS_ITERATIONS = {"OVRIN_THREADS_ITERATIONS": "20", "OVRIN_THREADS_MORE_ITERATIONS": "10",
                      "OVRIN_THREADS_MIXED_ITERATIONS": "10", "OVRIN_SHARED_ROWS": "20000", "OVRIN_LOAD_READS": "25",
                      "OVRIN_HANDLE_ROUNDS": "25"}
# The data files valgrind's memcheck runs through the data-file client, with the fetch mode's keys: the mode whose
# commit freed the rows an open cursor read, single-row mode's stream and a server cursor's block read ahead.
MEMCHECK_CLIENT_RUNS = [("execute_transactions.txt", "SingleRowMode=0"),
                        ("execute_transactions.txt", "SingleRowMode=1"),
                        ("execute_transactions_cursor.txt", "UseDeclareFetch=1;Fetch=100")]
# Rounds under memcheck's leak check, straight after one another in one client process: SQLDriverConnect with the
# library named in the connection string, SELECT 1, SQLDisconnect, then the same through SQLConnect of the data source.
# The client's leak check after the first count of rounds, and after the second the loss records that grew since: what
# the process holds while it runs, before the exit frees some of it. unixODBC frees the driver's last environment at
# every disconnect, and the driver's end once unloaded the installer library, whose cache (unixODBC has no entry to
# free it) was lost with it: about 1 kB per connection, definitely lost. Once the library stayed loaded, its cache
# grew instead by each key list asked of it (89 bytes in 5 blocks per connection by the path, 194 bytes in 10 blocks by
# the data source), and each start of the driver added an exit handler to the C library's list (32 bytes). unixODBC's
# cache also drops an entry that was not asked for a while, so fewer bytes after the second count than after the first
# are no fault; a grown record is, beyond LEAK_CHECK_SLACK bytes in all (memcheck's own rounding of a record's stack).
# Over the plain listener: a TLS handshake costs memcheck four times the rest of a round.
LEAK_CHECK_ROUNDS = (3, 100)
LEAK_CHECK_SLACK = 512
# No leak reports: the driver managers' own allocations and the driver's process-lifetime singletons outlive the
# client's last call (as for the other client runs under AddressSanitizer).
ASAN_OPTIONS = "detect_leaks=0:abort_on_error=1:detect_odr_violation=0"
UBSAN_OPTIONS = "print_stacktrace=1:halt_on_error=1"


def fail(message, output=""):
    print(output[-8000:])
    print("FAILED:", message)
    sys.exit(1)


def sanitizer_preload(library):
    """What the client preloads: the AddressSanitizer runtime the library was linked with, first, then the C++
    runtime. The client is a C program: without libstdc++ already loaded when the sanitizer starts, its interceptor of
    __cxa_throw finds no real function and the driver's first exception aborts the process."""
    listing = subprocess.run(["ldd", library], stdout=subprocess.PIPE, text=True, check=True).stdout
    paths = {}
    for line in listing.splitlines():
        for name in ("libasan.so", "libstdc++.so"):
            if name in line and "=>" in line:
                paths[name] = line.split("=>", 1)[1].split()[0]
    if "libasan.so" not in paths:
        fail("%s is not linked with libasan (build it with scripts/build.sh asan)" % library, listing)
    return " ".join(paths[name] for name in ("libasan.so", "libstdc++.so") if name in paths)


def check_asan(library, build, service_dir):
    env = dict(os.environ, ASAN_OPTIONS=ASAN_OPTIONS, UBSAN_OPTIONS=UBSAN_OPTIONS, **THREADS_ITERATIONS)
    sanitized = os.environ.get("OVRIN_SANITIZED_CLIENTS")
    if sanitized:
        # The library must be instrumented itself, its checks calling into the client's runtime.
        symbols = subprocess.run(["nm", "-D", "--undefined-only", library], stdout=subprocess.PIPE, text=True,
                                 check=True).stdout
        if "__asan_report_load8" not in symbols:
            fail("%s is not built with AddressSanitizer (build it with scripts/build.sh sanitize)" % library)
    else:
        env["OVRIN_CLIENT_PRELOAD"] = sanitizer_preload(library)
    def client_of(name):
        if sanitized:
            return os.path.join(os.path.abspath(sanitized), "ovrin_odbc_client_sanitized_" + name)
        return os.path.join(build, "tests", "integration", "ovrin_odbc_client_" + name)
    for manager in ("unixodbc", "iodbc"):
        client = client_of(manager)
        for script, case, managers in CLIENT_RUNS:
            if manager not in managers:
                continue
            argv = [sys.executable, os.path.join(HERE, script), library, MESSAGES, service_dir] + case + [client]
            if case[0] in DIRECT_CLIENT_RUNS:
                argv.append(client_of("driver"))
            started = time.time()
            run = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 errors="replace", timeout=900)
            what = "%s %s through %s" % (script, case[0], manager)
            if run.returncode != 0 or "ERROR: AddressSanitizer" in run.stdout or "runtime error:" in run.stdout:
                fail(what + " under AddressSanitizer", run.stdout)
            print("asan: %s: clean in %.1f s" % (what, time.time() - started))
            # The cases that time their modes (the threads and transactions loads) say so per mode.
            for line in run.stdout.splitlines():
                if line.startswith("mode ") and " in " in line:
                    print("asan:   " + line)


def check_valgrind(build, service_dir):
    service = read_service_env(service_dir)
    library = os.path.join(build, LIBRARY_NAME)
    table = main_connect.TABLE + "_memcheck"
    statements = [text.replace(main_connect.TABLE, table) for text in main_connect.SETUP + [main_connect.SELECT]]
    with DriverManagerFixture(prefix="zelvane-memcheck-") as dm:
        dm.add_product_driver(library, MESSAGES)
        dm.add_dsn("Zelvane", PRODUCT_DRIVER, **service_keys(service))
        dm.add_dsn("ZelvaneCursor", PRODUCT_DRIVER, **service_keys(service, UseDeclareFetch=1, Fetch=2))
        runs = [("Zelvane", statements + ["help", "help " + table]),
                ("ZelvaneCursor", [main_connect.SELECT.replace(main_connect.TABLE, table)])]
        for dsn, lines in runs:
            memcheck = ["valgrind", "--error-exitcode=99", "--leak-check=no", "--num-callers=30"]
            run = dm.run(memcheck + ["isql", "-b", "-v", dsn], stdin="\n".join(lines) + "\n", timeout=900)
            if run.returncode != 0 or "ERROR SUMMARY: 0 errors" not in run.output:
                fail("isql under memcheck (%s)" % dsn, run.output)
            if "3 rows fetched" not in run.output and "SQLRowCount returns 3" not in run.output:
                fail("isql under memcheck (%s) read no rows" % dsn, run.output)
            print("valgrind: isql %s, %d statements: 0 errors" % (dsn, len(lines)))
    client = os.path.join(build, "tests", "integration", "ovrin_odbc_client_unixodbc")
    check_connect_leaks(library, client, service)
    for data_file, mode in MEMCHECK_CLIENT_RUNS:
        with zelvane_client.fixture(library, MESSAGES, service, service["ZELVANE_USER"]) as dm:
            memcheck = ["valgrind", "--error-exitcode=99", "--leak-check=no", "--num-callers=30"]
            argv = memcheck + [client, "DSN=" + zelvane_client.DSN, os.path.join(zelvane_client.DATA_DIR, data_file)]
            # The session named for the file's own look at it from a second connection (${TXN_MARKER}).
            marker = "memcheck-%d-%s" % (os.getpid(), uuid.uuid4().hex[:12])
            run = dm.run(argv, timeout=900, ZELVANE_MODE=mode + ";ApplicationName=" + marker, TXN_MARKER=marker)
            if run.returncode != 0 or "ERROR SUMMARY: 0 errors" not in run.output or " 0 differ" not in run.output:
                fail("the data-file client under memcheck (%s, %s)" % (data_file, mode), run.output)
            print("valgrind: %s (%s) through the data-file client: 0 errors" % (data_file, mode))


def check_connect_leaks(library, client, service):
    """Rounds of connects of each kind under the leak check: nothing definitely or indirectly lost at any check, and no
    loss record grown from the first count of LEAK_CHECK_ROUNDS to the second (the driver managers' and the system's
    blocks, what the driver keeps for the process, the client's script), so nothing grows with the connections."""
    keys = service_keys(service, SSLmode="disable")
    first, last = LEAK_CHECK_ROUNDS
    with DriverManagerFixture(prefix="zelvane-memcheck-") as dm:
        dm.add_product_driver(library, MESSAGES)
        dm.add_dsn(zelvane_client.DSN, PRODUCT_DRIVER, **keys)
        steps = ["connect", "newstmt", "exec select 1", "disconnect",
                 "connectdsn %s NULL NULL" % zelvane_client.DSN, "newstmt", "exec select 1", "disconnect"]
        data_file = os.path.join(dm.work, "connects.txt")
        with open(data_file, "w", encoding="utf-8") as f:
            f.write("\n".join(steps * first + ["leakcheck"] + steps * (last - first) + ["leakcheck added"]) + "\n")
        # Every kind listed at the client's checks (the growth of reachable blocks is what counts); the summary alone
        # at the exit.
        memcheck = ["valgrind", "--error-exitcode=99", "--leak-check=summary", "--show-leak-kinds=all",
                    "--errors-for-leak-kinds=definite,indirect", "--num-callers=12"]
        run = dm.run(memcheck + [client, dm.product_connection_string(keys), data_file], timeout=900)
    # A summary of the second check gives each figure's change after it: "686,013 (-2,160) bytes".
    change = r"(?: \([+-][\d,]+\))?"
    reachable = ["%s bytes in %s blocks" % found for found in
                 re.findall(r"still reachable: ([\d,]+)%s bytes in ([\d,]+)%s blocks" % (change, change), run.output)]
    lost = re.findall(r"(?:definitely|indirectly) lost: ([\d,]+)%s bytes" % change, run.output)
    if run.returncode != 0 or " 0 differ" not in run.output or len(reachable) != 3 or len(lost) != 6:
        fail("rounds of connects of each kind under memcheck's leak check", run.output)
    if set(lost) != {"0"}:
        fail("rounds of connects of each kind under memcheck's leak check lose nothing (definitely and indirectly "
             "lost, after %d and %d rounds and at the exit: %s bytes)" % (first, last, ", ".join(lost)), run.output)
    print("valgrind: %d and %d connects by library and by data source: nothing lost, %s and %s still reachable"
          % (first, last, reachable[0], reachable[1]))
    # The second check lists the loss records that grew, each as "<bytes> (+<growth>) ... in loss record".
    grown = re.findall(r"^==\d+== [\d,]+ \(\+([\d,]+)\) .* in loss record ", run.output, re.M)
    growth = sum(int(bytes_.replace(",", "")) for bytes_ in grown)
    if growth > LEAK_CHECK_SLACK:
        fail("the loss records that grew from %d to %d rounds of connects hold %d bytes more (it grows with the "
             "connections)" % (first, last, growth), run.output.split("LEAK SUMMARY")[1])
    print("valgrind: the loss records grown from %d to %d connects of each kind: %d bytes" % (first, last, growth))


def main(library, build, *checks):
    checks = checks or ("asan", "valgrind")
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory(prefix="zelvane-memory-") as service_dir:
        start = [sys.executable, os.path.join(ROOT, "scripts", "zelvane-service.py"), "start", "--dir", service_dir,
                 "--watch-pid", str(os.getpid()), "--lifetime", "3600",
                 "--front", os.path.join(build, "tests", "service", "zelvane-front")]
        subprocess.run(start, stdout=subprocess.DEVNULL, check=True)
        try:
            if "asan" in checks:
                check_asan(os.path.abspath(library), build, service_dir)
            if "valgrind" in checks:
                check_valgrind(build, service_dir)
        finally:
            subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "zelvane-service.py"), "stop", "--dir",
                            service_dir], stdout=subprocess.DEVNULL)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
