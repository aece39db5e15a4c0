"""One query of the demo types through every client in every fetch mode, each run in a fresh process of the
driver-manager fixture (dmfixture.py) against the local test service.

    driver_modes.py <driver library> <message files folder> <service folder> <case> [<data-file client>]

Cases: isql, iusql (unixODBC's programs, cells as text), iodbctest (iODBC's program, cells as text), pyodbc (the Python
values, BoolsAsChar=0; then numerics of up to 100 characters and their description), c (the data-file client of client/,
built for unixODBC or for iODBC's library, runs data/zelvane/modes.txt: bound row arrays column-wise and row-wise with
the row status array, SQLGetData in natural C types, as text and in pieces; then numeric_sizes.txt where the rows arrive
whole, numeric_sizes_stream.txt where they stream: numeric columns without a declared precision read into buffers of
their described size). Each case runs in the default mode, with SingleRowMode=1, with UseMultipleStatements=1 and with
UseDeclareFetch=1 and a Fetch of 2 rows (smaller than every row array, so rowsets cross the cursor's blocks); the rows
must be the ones written out below, computed apart from the driver.
"""
import datetime
import decimal
import os
import sys

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env, service_keys
from zelvane_client import DSN as CLIENT_DSN
from zelvane_client import manager_of, run_client

DSN = "Zelvane"
# Rows 1-6 carry a value in every column, row 7 only its id (the left join finds no g).
QUERY = ("select n as id, g * 3000000000::int8 as big, (g / 8.0)::numeric(18,4) as amount, "
         "('row ' || g)::varchar(32) as label, timestamp '2026-01-01' + g * interval '1 hour 0.5 second' as stamp, "
         "g * 0.25::float8 as ratio, g % 2 = 0 as flag, ('00000000-0000-0000-0000-' || lpad(g::text, 12, '0'))::uuid "
         "as ident, decode(lpad(to_hex(g * 17), 4, '0'), 'hex') as raw "
         "from generate_series(1, 7) n left join generate_series(1, 6) g on g = n order by n")
# The modes whose rows all arrive at the execution: a numeric column without a declared precision is sized by its
# values there (numeric_sizes.txt), for any value the service can send where rows stream (numeric_sizes_stream.txt).
ROWS_ARRIVE_WHOLE = ("default", "multiple-statements")
# name, the DSN's keys, the line of the driver's log that shows the mode reached the connection.
MODES = [
    ("default", {}, None),
    ("single-row", {"SingleRowMode": "1"}, "SingleRowMode: 1"),
    ("multiple-statements", {"UseMultipleStatements": "1"}, "UseMultipleStatements: 1"),
    ("declare-fetch-2", {"UseDeclareFetch": "1", "Fetch": "2"}, "UseDeclareFetch: 1"),
]


def value_row(g):
    """Row g (1-6) as Python values (pyodbc's types under BoolsAsChar=0)."""
    return (g, 3000000000 * g, decimal.Decimal(g * 1250).scaleb(-4), "row %d" % g,
            datetime.datetime(2026, 1, 1, g, 0, g // 2, 500000 * (g % 2)), g * 0.25, g % 2 == 0,
            "00000000-0000-0000-0000-%012d" % g, bytes([0, 17 * g]))


def text_row(g):
    """Row g as the cells a text client prints: the service's own texts, bool as 1/0 (BoolsAsChar), a uuid in upper
    case, bytea as upper-case hexadecimal digits; None for NULL."""
    values = value_row(g)
    stamp = "2026-01-01 %02d:00:%02d%s" % (g, g // 2, ".5" if g % 2 else "")
    ratio = ("%.2f" % values[5]).rstrip("0").rstrip(".")
    return ["%d" % g, "%d" % values[1], "%.4f" % values[2], values[3], stamp, ratio, "1" if values[6] else "0",
            values[7].upper(), values[8].hex().upper()]


EXPECTED_VALUES = [value_row(g) for g in range(1, 7)] + [(7,) + (None,) * 8]
EXPECTED_TEXT = [text_row(g) for g in range(1, 7)] + [["7"] + [None] * 8]


def fail(message, run=None, dm=None):
    print("FAILED:", message)
    if run is not None:
        print(run.output[-6000:])
    if dm is not None:
        print("driver log (end):", dm.driver_log()[-3000:])
    sys.exit(1)


def fixture(library, messages, service, keys, dsn=DSN):
    dm = DriverManagerFixture(prefix="zelvane-modes-")
    dm.add_product_driver(library, messages)
    dm.add_dsn(dsn, PRODUCT_DRIVER, **service_keys(service, **keys))
    # The connection's settings are logged at this level (check_mode_reached).
    dm.set_driver_settings(LogLevel=5)
    return dm


def check_mode_reached(dm, mode, marker):
    if marker is not None and marker not in dm.driver_log():
        fail("%s: the driver's log shows no %r" % (mode, marker), dm=dm)


def isql_rows(output):
    """isql -b -d| prints each row as its cells joined by "|", NULL as nothing."""
    return [[cell if cell != "" else None for cell in line.split("|")] for line in output.splitlines() if "|" in line]


def iodbctest_rows(output):
    """iodbctest pads its cells and separates them by "|", NULL as a run of "*"; the rows follow the "---+" line
    and end at the blank line before the count."""
    rows, inside = [], False
    for line in output.splitlines():
        if line.startswith("---"):
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            cells = [cell.rstrip() for cell in line.split("|")]
            rows.append([None if cell and set(cell) == {"*"} else cell for cell in cells])
    return rows


def compare_text(client, mode, rows, run):
    if rows != EXPECTED_TEXT:
        wrong = next((i for i, (a, b) in enumerate(zip(rows, EXPECTED_TEXT)) if a != b), min(len(rows), 7))
        fail("%s %s: row %d is %r, not %r (%d rows)" % (client, mode, wrong + 1, rows[wrong] if wrong < len(rows)
             else None, EXPECTED_TEXT[wrong] if wrong < 7 else None, len(rows)), run)


def case_text(client, library, messages, service):
    for mode, keys, marker in MODES:
        with fixture(library, messages, service, keys) as dm:
            if client == "iodbctest":
                run = dm.iodbctest(dm.product_connection_string(service_keys(service, **keys)), QUERY)
                if "result set 1 returned 7 rows." not in run.output:
                    fail("iodbctest %s: seven rows" % mode, run)
                rows = iodbctest_rows(run.output)
            else:
                run = dm.run([client, "-b", "-d|", DSN], stdin=QUERY + "\n")
                if run.returncode != 0 or "[ISQL]ERROR" in run.output:
                    fail("%s %s runs the query" % (client, mode), run)
                rows = isql_rows(run.output)
            compare_text(client, mode, rows, run)
            check_mode_reached(dm, mode, marker)
            print("%s %s: 7 rows as written" % (client, mode))


PYODBC_SCRIPT = """
import sys
c = pyodbc.connect(sys.argv[1])
cur = c.cursor()
cur.execute(sys.argv[2])
print("DESCRIPTION", [d[0] for d in cur.description])
print("ROWS", repr([tuple(row) for row in cur.fetchall()]))
cur.execute(sys.argv[2])
print("MANY", repr([[tuple(row) for row in cur.fetchmany(3)] for _ in range(3)]))
cur.execute(sys.argv[3])
print("NUMERIC", cur.description[0][3], cur.description[0][5], repr([str(row[0]) for row in cur.fetchall()]))
"""
# Numerics without a declared precision, pyodbc's Decimals: up to 100 characters each, the longest text Debian's pyodbc
# 4.0.34 parses (a longer numeric overflows a buffer of its own and aborts the process, whatever the driver). Where
# rows arrive whole the column is described from them (99 digits, 59 after the point); where they stream as
# NUMERIC(1000,500).
NUMERIC_TEXTS = ["7" * 40 + "." + "3" * 59, "-" + "12345" * 8 + "." + "6789" * 14, "1267650600228229401496703205376"]
NUMERIC_QUERY = ("select v from (values %s) t(k, v) order by k" %
                 ", ".join("(%d, '%s'::numeric)" % (k, text) for k, text in enumerate(NUMERIC_TEXTS)))


def case_pyodbc(library, messages, service):
    for mode, keys, marker in MODES:
        with fixture(library, messages, service, dict(keys, BoolsAsChar="0")) as dm:
            run = dm.pyodbc(PYODBC_SCRIPT, "DSN=" + DSN, QUERY, NUMERIC_QUERY)
            if run.returncode != 0:
                fail("pyodbc %s runs the query" % mode, run)
            lines = run.output.splitlines()
            names = "DESCRIPTION ['id', 'big', 'amount', 'label', 'stamp', 'ratio', 'flag', 'ident', 'raw']"
            if names not in lines:
                fail("pyodbc %s: the column names" % mode, run)
            # The literal of a Python list compares values and types at once (1 and True differ there).
            if "ROWS " + repr(EXPECTED_VALUES) not in lines:
                fail("pyodbc %s: fetchall gives\n%s\nnot\n%r" % (mode, lines, EXPECTED_VALUES), run)
            # fetchmany in threes: 3, 3, 1 (pyodbc's own row arrays).
            many = [EXPECTED_VALUES[0:3], EXPECTED_VALUES[3:6], EXPECTED_VALUES[6:7]]
            if "MANY " + repr(many) not in lines:
                fail("pyodbc %s: fetchmany(3) gives\n%s" % (mode, lines), run)
            size = (99, 59) if mode in ROWS_ARRIVE_WHOLE else (1000, 500)
            if "NUMERIC %d %d %r" % (size + (NUMERIC_TEXTS,)) not in lines:
                fail("pyodbc %s: the numerics, described %d, %d, read whole" % ((mode,) + size), run)
            check_mode_reached(dm, mode, marker)
            print("pyodbc %s: 7 rows as written, the numerics whole" % mode)


def case_c(library, messages, service, client):
    for mode, keys, marker in MODES:
        with fixture(library, messages, service, keys, dsn=CLIENT_DSN) as dm:
            print("==", os.path.basename(client), mode)
            run_client(dm, client, manager_of(client), "modes.txt", ZELVANE_MODES_QUERY=QUERY)
            sizes = "numeric_sizes.txt" if mode in ROWS_ARRIVE_WHOLE else "numeric_sizes_stream.txt"
            run_client(dm, client, manager_of(client), sizes)
            check_mode_reached(dm, mode, marker)


def main(library, messages, service_dir, case, client=None):
    service = read_service_env(service_dir)
    if case in ("isql", "iusql", "iodbctest"):
        case_text(case, library, messages, service)
    elif case == "pyodbc":
        case_pyodbc(library, messages, service)
    elif case == "c":
        case_c(library, messages, service, client)
    else:
        fail("unknown case " + case)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
