"""SQLCancel on a connection that several statements share, against the local test service: a cancel of a statement
that runs nothing on the connection leaves another statement's running query alone, and a statement's own cancel
still ends its own query. The other query waits on the server for an advisory lock that a second connection of the
test holds, so every cancel comes while it runs. Each client runs in a fresh process of the driver-manager fixture
(dmfixture.py).

    driver_clients_cancel.py <driver library> <message files folder> <service folder> <case> [<data-file client>...]

Cases:
  c       data/zelvane/cancel_others.txt through each data-file client once per fetch mode (statements never
          executed, ran and closed, waiting for data at execution, a piece refused; the statement's own cancel), and
          cancel_open_result.txt in the modes whose results arrive whole (a result read in part, under ODBC 3 and 2)
  pyodbc  idle cursors and a cursor with its result read in part cancelled while another cursor's query runs: the
          query returns its row; a cursor's own cancel from another thread ends its query, in every fetch mode
"""
import os
import sys

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, run_case, service_keys
from driver_clients_shared import PENDING_MODES, WHOLE_MODES
from driver_execute_more import check
from zelvane_client import DATA_DIR, manager_of, sanitizer_environment

DSN = "ZelvaneCancel"


def cancel_fixture(library, messages, service, keys, **driver_keys):
    dm = DriverManagerFixture(prefix="zelvane-cancel-")
    dm.add_product_driver(library, messages, **driver_keys)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
    return dm


def case_c(library, messages, service, clients):
    for name, keys in WHOLE_MODES + PENDING_MODES:
        mode = ";".join("%s=%s" % item for item in keys.items()) or "SingleRowMode=0"
        files = ["cancel_others.txt"] + (["cancel_open_result.txt"] if (name, keys) in WHOLE_MODES else [])
        for client in clients:
            # The driver manager's own locks off (Threading=0): the second thread's calls reach the driver while the
            # first one's query runs.
            with cancel_fixture(library, messages, service, {}, Threading="0") as dm:
                run = dm.run([client, "DSN=" + DSN] + [os.path.join(DATA_DIR, f) for f in files], manager_of(client),
                             timeout=240, ZELVANE_MODE=mode, **sanitizer_environment())
                print("mode %s, %s:" % (name, os.path.basename(client)))
                print(run.output)
                check(run.returncode == 0 and "ThreadSanitizer" not in run.output,
                      "%s in mode %s" % (" and ".join(files), name), run)


# argv: the connection string, "open" or "closed". Cursors of one connection: "running" runs the query that waits
# for the lock on a thread of its own while this thread cancels the idle cursor (never executed), the one whose result
# was read to its end, and with "open" one whose result was read in part; then the running cursor's own cancel.
PYODBC_CANCEL = """
import sys, threading, time
KEY = 930933
c = pyodbc.connect(sys.argv[1], autocommit=True)
holder = pyodbc.connect(sys.argv[1], autocommit=True)

def await_lock():
    for _ in range(3000):
        if holder.execute("select count(*) from pg_locks where locktype = 'advisory' and not granted and "
                          "classid = 0 and objid = %d" % KEY).fetchone()[0]:
            return True
        time.sleep(0.01)
    return False

def held(value):
    answer = []
    def run():
        try:
            answer.append(running.execute("select %d from pg_advisory_xact_lock(%d)" % (value, KEY)).fetchone()[0])
            running.nextset()  # a server cursor's transaction, which holds the lock, ends with it
        except pyodbc.Error as e:
            answer.append(e.args[0])
    holder.execute("select pg_advisory_lock(%d)" % KEY)
    thread = threading.Thread(target=run, daemon=True)
    thread.start()
    return thread, answer, await_lock()

def released(thread, answer):
    holder.execute("select pg_advisory_unlock(%d)" % KEY)
    thread.join(30)
    return answer if not thread.is_alive() else "waited"

running, idle, ran, opened = c.cursor(), c.cursor(), c.cursor(), c.cursor()
ran.execute("select 1").fetchall()
assert not ran.nextset()  # its execution ends in every mode
if sys.argv[2] == "open":
    opened.execute("select g from generate_series(1, 10) g")
    assert [opened.fetchone()[0] for _ in range(3)] == [1, 2, 3]
thread, answer, waited = held(7)
for cursor in (idle, ran, opened):
    cursor.cancel()
print("OTHERS", waited, released(thread, answer))
thread, answer, waited = held(8)
running.cancel()
print("OWN", waited, released(thread, answer))
print("AFTER", running.execute("select 9").fetchone()[0])
"""


def case_pyodbc(library, messages, service, clients):
    del clients
    for name, keys in WHOLE_MODES + PENDING_MODES:
        with cancel_fixture(library, messages, service, keys) as dm:
            # A result read in part keeps the connection in the modes that read rows on later: that shape only runs
            # where results arrive whole.
            run = dm.pyodbc(PYODBC_CANCEL, "DSN=" + DSN, "open" if (name, keys) in WHOLE_MODES else "closed",
                            timeout=120)
            print(name, run.output.strip().replace("\n", "; "))
            for line in ("OTHERS True [7]", "OWN True ['57014']", "AFTER 9"):
                check(run.returncode == 0 and line in run.output, "%s: %s" % (name, line), run)


CASES = {"c": case_c, "pyodbc": case_pyodbc}


if __name__ == "__main__":
    sys.exit(run_case(CASES, sys.argv[1:]))
