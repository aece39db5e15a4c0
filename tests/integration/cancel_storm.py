"""A storm of cancels for as long as asked, outside CI's time: two threads run statements in a loop on handles of their
own, of one connection and then of a connection each, plain selects and divisions by zero whose records each thread
reads, while a third thread calls SQLCancel on either handle every few microseconds (the data-file client's
`cancelstorm`). CI runs a short storm in threads_handles_cancel.txt; this runs it again and again in fresh client
processes and counts the runs that failed: a round that answered otherwise than its row, its division by zero or a
cancel (through a driver manager also its own HY010 or S1010 to the fetch after a cancel that came between the calls,
which iODBC answers now and then), a SQLCancel that answered otherwise than SQL_SUCCESS, a report of ThreadSanitizer,
or a process that died.

    cancel_storm.py [--build build/release] [--seconds 300] [--rounds 2000] [--interval 100]
                    [--through driver|unixodbc|iodbc] [--threading N] [--service DIR]

--through driver (the default) calls the driver library straight, with no driver manager; unixodbc and iodbc run the
same storm through a driver manager (unixODBC's Threading key of the driver's section with --threading; without it the
section has none). Straight against the driver, and through iODBC, every run must pass. Through unixODBC 2.3.11 the
process ends in the driver manager's own double free within seconds, at every Threading level: its SQLCancel frees the
statement's diagnostic records while that statement's own thread reads or frees them after a failed call (README,
"What the driver manager or the client decides"). With --build naming the ThreadSanitizer build (scripts/build.sh
tsan), that build's client and driver run, and TSAN_OPTIONS is passed on. --service names the folder of a running
test service (scripts/zelvane-service.py start --dir DIR); without it the script starts one of its own and stops it
at the end. The exit code is 1 when any run failed.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, DriverManagerFixture, read_service_env, service_keys  # noqa: E402

DSN = "ZelvaneStorm"
LIBRARY = "libnorviazelvaneodbc_ov64-universal.so"
CLIENTS = {"driver": "ovrin_odbc_client_driver", "unixodbc": "ovrin_odbc_client_unixodbc",
           "iodbc": "ovrin_odbc_client_iodbc"}
# One run: the storm on one connection and on a connection each, plain and failing (the client prints the counts).
STORMS = [("shared", ""), ("shared", "fail"), ("apart", ""), ("apart", "fail")]
STORM_FILE = "connect\n" + "".join("cancelstorm ${STORM_ROUNDS} %s ${STORM_INTERVAL} %s\n" % storm for storm in STORMS)
COUNTS = re.compile(r"= runs=(\d+) ok=(\d+) cancelled=(\d+) closed=(\d+) failed=(\d+) cancels=(\d+) errors=(\d+)$")


def start_service(build, folder):
    """A test service of the script's own in the folder; its parameters."""
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "zelvane-service.py"), "start", "--dir", folder,
                    "--lifetime", "86400", "--front", os.path.join(build, "tests", "service", "zelvane-front")],
                   check=True, stdout=subprocess.DEVNULL)
    return read_service_env(folder)


def stop_service(folder):
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "zelvane-service.py"), "stop", "--dir", folder],
                   check=False, stdout=subprocess.DEVNULL)


def storm_failures(run, direct):
    """What went wrong in a run of the client (printing what each command gave): [] when every storm printed its
    counts with no error, its plain rounds no failure and its failing rounds no row, and straight against the driver
    no cursor closed by a cancel that came after its execution (a driver manager's own answer)."""
    if run.returncode != 0:
        return ["the client ended with %d" % run.returncode]
    if "ThreadSanitizer" in run.output:
        return ["a report of ThreadSanitizer"]
    counts = [COUNTS.match(line) for line in run.output.splitlines() if line.startswith("= runs=")]
    if len(counts) != len(STORMS) or not all(counts):
        return ["%d of %d storms printed their counts" % (len([c for c in counts if c]), len(STORMS))]
    failures = []
    for (connections, fail), match in zip(STORMS, counts):
        ok, closed, failed, errors = (int(match.group(n)) for n in (2, 4, 5, 7))
        if errors or (failed if not fail else ok) or (closed and direct):
            failures.append("%s %s: %s" % (connections, fail or "plain", match.group(0)[2:]))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--rounds", type=int, default=2000, help="rounds per thread of each storm")
    parser.add_argument("--interval", type=int, default=100, help="microseconds between two cancels")
    parser.add_argument("--through", choices=sorted(CLIENTS), default="driver")
    parser.add_argument("--threading", help="unixODBC's Threading key of the driver's section")
    parser.add_argument("--service", help="the folder of a running test service")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    library = os.path.join(build, LIBRARY)
    client = os.path.join(build, "tests", "integration", CLIENTS[args.through])
    own_service = None if args.service else tempfile.mkdtemp(prefix="cancel-storm-service-")
    service = read_service_env(args.service) if args.service else start_service(build, own_service)
    runs = failed = 0
    try:
        dm = DriverManagerFixture(prefix="cancel-storm-")
        with dm:
            driver_keys = {"Threading": args.threading} if args.threading is not None else {}
            dm.add_product_driver(library, os.path.join(ROOT, "src", "DSI", "Messages"), **driver_keys)
            dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service))
            environment = {"STORM_ROUNDS": str(args.rounds), "STORM_INTERVAL": str(args.interval)}
            if args.through == "driver":
                # No driver manager tells the driver its SQLWCHAR: the direct client's is 2 bytes.
                dm.set_driver_settings(DriverManagerEncoding="UTF-16")
                environment["OVRIN_CLIENT_DRIVER_LIBRARY"] = library
            if "TSAN_OPTIONS" in os.environ:
                environment["TSAN_OPTIONS"] = os.environ["TSAN_OPTIONS"]
            data_file = os.path.join(dm.work, "storm.txt")
            with open(data_file, "w", encoding="utf-8") as f:
                f.write(STORM_FILE)
            manager = IODBC if args.through == "iodbc" else UNIXODBC
            deadline = time.time() + args.seconds
            while time.time() < deadline:
                started = time.time()
                run = dm.run([client, "-p", "DSN=" + DSN, data_file], manager,
                             timeout=max(600, args.rounds // 10), **environment)
                runs += 1
                failures = storm_failures(run, args.through == "driver")
                failed += 1 if failures else 0
                counts = [line[2:] for line in run.output.splitlines() if line.startswith("= runs=")]
                print("run %d: %s in %.1f s; %s" % (runs, "FAILED: " + "; ".join(failures) if failures else "passed",
                                                    time.time() - started, " | ".join(counts)), flush=True)
                if failures:
                    print(run.output[-4000:], flush=True)
    finally:
        if own_service:
            stop_service(own_service)
    print("%s, %d rounds per thread and storm, a cancel every %d us: %d runs, %d failed" %
          (args.through + (" Threading=" + args.threading if args.threading is not None else ""), args.rounds,
           args.interval, runs, failed))
    return 1 if failed or not runs else 0


if __name__ == "__main__":
    sys.exit(main())
