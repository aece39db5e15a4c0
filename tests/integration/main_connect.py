"""The main job's tour of the driver: registered privately with unixODBC (the driver-manager fixture: odbcinst.ini,
odbc.ini and the driver's ini file in a temporary folder) and connected by DSN to the running test service.

isql creates a demo table of the types a warehouse query reads most (integer, bigint, numeric(18,4), varchar(32),
timestamp, float8) plus bool, uuid and bytea, prints it in the default fetch mode and again through a server cursor
(UseDeclareFetch=1), and lists the tables and the demo table's columns (help); pyodbc prints the rows as Python values
(BoolsAsChar=0, so bool columns read as bool) and runs a query with int, Decimal, str and datetime parameters. Prints a
line per step and the rows; the details (the configuration with the password masked, each client's session and what
the driver logged) go to the log file when one is given (scripts/main.sh), else they are printed too. Exits non-zero
when a step does not give what it shows.

    main_connect.py <driver library> <message files folder> <service folder> [<log file>]
"""
import sys

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env, service_keys

DSN = "Zelvane"
# The same service read through a server cursor in blocks of two rows.
CURSOR_DSN = "ZelvaneCursor"
TABLE = "zelvane_demo"
COLUMNS = ("id integer", "big bigint", "amount numeric(18,4)", "label varchar(32)", "stamp timestamp",
           "ratio float8", "flag bool", "ident uuid", "raw bytea")
ROWS = ("(1, 9000000000, 1234.5678, 'first', '2026-01-02 03:04:05.25', 0.5, true, "
        "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', decode('0a0b0c', 'hex'))",
        "(2, -42, -0.0001, 'second row', '1999-12-31 23:59:59', -1.25e10, false, "
        "'00000000-0000-0000-0000-000000000002', decode('', 'hex'))",
        "(3, null, null, null, null, null, null, null, null)")
# isql prepares each line as one statement.
SETUP = ["DROP TABLE IF EXISTS %s" % TABLE,
         "CREATE TABLE %s (%s)" % (TABLE, ", ".join(COLUMNS)),
         "INSERT INTO %s VALUES %s" % (TABLE, ", ".join(ROWS))]
SELECT = "SELECT * FROM %s ORDER BY id" % TABLE
# What isql prints of the rows (the cells of rows 1 and 2; a uuid as upper-case text, bytea as hexadecimal text),
# whatever the fetch mode.
ROW_CELLS = (["1", "9000000000", "1234.5678", "first", "2026-01-02 03:04:05.25", "0.5", "1",
              "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", "0A0B0C"],
             ["2", "-42", "-0.0001", "second row", "1999-12-31 23:59:59", "-12500000000", "0",
              "00000000-0000-0000-0000-000000000002", ""])

PYODBC_SCRIPT = """
import sys, datetime, decimal
import pyodbc
c = pyodbc.connect(sys.argv[1])
cur = c.cursor()
cur.execute(sys.argv[2])
for row in cur.fetchall():
    print("ROW", repr(tuple(row)))
cur.execute("SELECT id, amount, label, stamp FROM %s WHERE id >= ? AND amount > ? AND label <> ? AND stamp < ?"
            % sys.argv[3], 1, decimal.Decimal("-1.5"), "third", datetime.datetime(2030, 1, 1, 12, 30))
print("PARAMETERS", repr([tuple(row) for row in cur.fetchall()]))
"""
PYODBC_ROWS = (
    "ROW (1, 9000000000, Decimal('1234.5678'), 'first', datetime.datetime(2026, 1, 2, 3, 4, 5, 250000), 0.5, True, "
    "'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11', b'\\n\\x0b\\x0c')",
    "ROW (2, -42, Decimal('-0.0001'), 'second row', datetime.datetime(1999, 12, 31, 23, 59, 59), -12500000000.0, "
    "False, '00000000-0000-0000-0000-000000000002', b'')",
    "ROW (3, None, None, None, None, None, None, None, None)",
    "PARAMETERS [(1, Decimal('1234.5678'), 'first', datetime.datetime(2026, 1, 2, 3, 4, 5, 250000)), "
    "(2, Decimal('-0.0001'), 'second row', datetime.datetime(1999, 12, 31, 23, 59, 59))]")
# The driver's log lines worth showing: the settings it connected with, the server and the session's TLS.
LOG_MARKERS = ("LogConnectionSettings: ", "Server PostgreSQL Type", "server_protocol_version", "Query executed")


class Report:
    """Step lines and rows go to standard output; details to the log file, or to standard output without one."""

    def __init__(self, log_path):
        self.log = open(log_path, "a", encoding="utf-8") if log_path else sys.stdout
        self.failures = []

    def detail(self, *texts):
        print(*texts, file=self.log, flush=True)

    def line(self, text):
        print(text, flush=True)
        if self.log is not sys.stdout:
            self.detail(text)

    def step(self, what, failures, rows=()):
        """One step's line, ok or FAILED with the reasons, then its rows indented."""
        self.line("%s ... %s" % (what, "FAILED: " + "; ".join(failures) if failures else "ok"))
        for row in rows:
            self.line("    " + row)
        self.failures += failures


def table_rows(output):
    """The cells of isql's table rows (lines "| a | b |"), blanks around each cell removed."""
    return [[cell.strip() for cell in line.strip()[1:-1].split("|")]
            for line in output.splitlines() if line.startswith("|") and line.rstrip().endswith("|")]


def aligned(rows):
    """Rows of cells as lines with the columns aligned and no trailing blanks."""
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    return [" | ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip() for row in rows]


def check_isql(run, what, report, show_rows):
    report.detail("-- isql:", what)
    report.detail(run.output)
    failures = []
    shown = []
    if run.returncode != 0 or "Connected!" not in run.output:
        failures.append("isql could not connect")
    else:
        rows = [cells for cells in table_rows(run.output) if len(cells) == len(COLUMNS)]
        failures += ["no row %s" % cells for cells in ROW_CELLS if cells not in rows]
        if "3 rows fetched" not in run.output:
            failures.append("not three rows fetched")
        if show_rows and rows:
            shown = aligned(rows)
    report.step("isql: " + what, failures, shown)


def check_help(tables, columns, report):
    """isql's help (SQLTables: the demo table among the tables) and help <table> (SQLColumns: its nine columns)."""
    failures = []
    # TABLE_QUALIFIER, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, ... (isql's ODBC 2 names)
    if not any(len(cells) > 3 and cells[2] == TABLE and cells[3] == "TABLE" for cells in table_rows(tables.output)):
        failures.append("help lists no table %s" % TABLE)
    names = [cells[3] for cells in table_rows(columns.output) if len(cells) > 3 and cells[2] == TABLE]
    wanted = [column.split()[0] for column in COLUMNS]
    if names != wanted:
        failures.append("help %s lists the columns %s, not %s" % (TABLE, names, wanted))
    report.step("isql: help lists the table and help %s its %d columns" % (TABLE, len(COLUMNS)), failures)


def main(library, messages, service_dir, log_path=None):
    service = read_service_env(service_dir)
    report = Report(log_path)
    with DriverManagerFixture(prefix="zelvane-main-") as dm:
        dm.add_product_driver(library, messages)
        dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service))
        dm.add_dsn(CURSOR_DSN, PRODUCT_DRIVER, **service_keys(service, UseDeclareFetch=1, Fetch=2))
        dm.set_driver_settings(LogLevel=5)
        for path in (dm.odbcinst_ini, dm.odbc_ini):
            with open(path, encoding="utf-8") as f:
                text = f.read().replace(service["ZELVANE_PASSWORD"], "*****")
            report.detail("--", path)
            report.detail(text)
        report.step("registration: the driver %s, data sources %s and %s (a private odbcinst.ini and odbc.ini)"
                    % (PRODUCT_DRIVER, DSN, CURSOR_DSN), [])

        statements = SETUP + [SELECT, "quit"]
        check_isql(dm.run(["isql", "-v", DSN], stdin="\n".join(statements) + "\n"),
                   "the demo table %s created and read in the default fetch mode" % TABLE, report, True)
        check_isql(dm.run(["isql", "-v", CURSOR_DSN], stdin=SELECT + "\nquit\n"),
                   "the same rows through a server cursor in blocks of 2 (UseDeclareFetch=1, Fetch=2)", report, False)
        help_runs = []
        for command in ("help", "help " + TABLE):
            help_runs.append(dm.run(["isql", "-v", DSN], stdin=command + "\nquit\n"))
            report.detail("-- isql:", command)
            report.detail(help_runs[-1].output)
        check_help(*help_runs, report)

        report.detail("-- pyodbc (%s), BoolsAsChar=0" % sys.executable)
        run = dm.pyodbc(PYODBC_SCRIPT.replace("import pyodbc\n", ""), "DSN=%s;BoolsAsChar=0" % DSN, SELECT, TABLE)
        report.detail(run.output)
        lines = run.output.splitlines()
        rows = [line[len("ROW "):] for line in lines if line.startswith("ROW ")]
        report.step("pyodbc: the rows as Python values (BoolsAsChar=0)",
                    ["no line %s" % wanted for wanted in PYODBC_ROWS[:-1] if wanted not in lines], rows)
        report.step("pyodbc: a query with int, Decimal, str and datetime parameters gives rows 1 and 2",
                    [] if PYODBC_ROWS[-1] in lines else ["no line %s" % PYODBC_ROWS[-1]])

        report.detail("-- the driver's log")
        for line in dm.driver_log().splitlines():
            if any(marker in line for marker in LOG_MARKERS):
                report.detail(line)
    (report.detail if log_path else report.line)(
        "the driver connected, read the demo table in both modes and took parameters" if not report.failures else
        "%d step(s) failed" % len(report.failures))
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
