"""The main job's tour of the driver: registered privately with unixODBC (the driver-manager fixture: odbcinst.ini,
odbc.ini and the driver's ini file in a temporary folder) and connected by DSN to the running test service.

isql creates a demo table of the types a warehouse query reads most (integer, bigint, numeric(18,4), varchar(32),
timestamp, float8) plus bool, uuid and bytea, prints it in the default fetch mode and again through a server cursor
(UseDeclareFetch=1), and lists the tables and the demo table's columns (help); pyodbc prints the rows as Python values
(BoolsAsChar=0, so bool columns read as bool) and runs a query with int, Decimal, str and datetime parameters. Prints the
configuration (the password masked), each client's session and what the driver logged; exits non-zero when a step does
not give what it shows.

    main_connect.py <driver library> <message files folder> <service folder>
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


def table_rows(output):
    """The cells of isql's table rows (lines "| a | b |"), blanks around each cell removed."""
    return [[cell.strip() for cell in line.strip()[1:-1].split("|")]
            for line in output.splitlines() if line.startswith("|") and line.rstrip().endswith("|")]


def check_isql(run, what, failures):
    print("-- isql:", what)
    print(run.output)
    if run.returncode != 0 or "Connected!" not in run.output:
        failures.append("isql could not connect (%s)" % what)
        return []
    rows = table_rows(run.output)
    for cells in ROW_CELLS:
        if cells not in rows:
            failures.append("isql (%s) printed no row %s" % (what, cells))
    if "3 rows fetched" not in run.output:
        failures.append("isql (%s) fetched not three rows" % what)
    return rows


def check_help(tables, columns, failures):
    """isql's help (SQLTables: the demo table among the tables) and help <table> (SQLColumns: its nine columns)."""
    # TABLE_QUALIFIER, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, ... (isql's ODBC 2 names)
    if not any(len(cells) > 3 and cells[2] == TABLE and cells[3] == "TABLE" for cells in table_rows(tables.output)):
        failures.append("help lists no table %s" % TABLE)
    names = [cells[3] for cells in table_rows(columns.output) if len(cells) > 3 and cells[2] == TABLE]
    wanted = [column.split()[0] for column in COLUMNS]
    if names != wanted:
        failures.append("help %s lists the columns %s, not %s" % (TABLE, names, wanted))


def main(library, messages, service_dir):
    service = read_service_env(service_dir)
    failures = []
    with DriverManagerFixture(prefix="zelvane-main-") as dm:
        dm.add_product_driver(library, messages)
        dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service))
        dm.add_dsn(CURSOR_DSN, PRODUCT_DRIVER, **service_keys(service, UseDeclareFetch=1, Fetch=2))
        dm.set_driver_settings(LogLevel=5)
        for path in (dm.odbcinst_ini, dm.odbc_ini):
            with open(path, encoding="utf-8") as f:
                text = f.read().replace(service["ZELVANE_PASSWORD"], "*****")
            print("--", path)
            print(text)

        statements = SETUP + [SELECT, "quit"]
        check_isql(dm.run(["isql", "-v", DSN], stdin="\n".join(statements) + "\n"),
                   "the demo table in the default fetch mode", failures)
        help_runs = []
        for command in ("help", "help " + TABLE):
            help_runs.append(dm.run(["isql", "-v", DSN], stdin=command + "\nquit\n"))
            print("-- isql:", command)
            print(help_runs[-1].output)
        check_help(*help_runs, failures)
        check_isql(dm.run(["isql", "-v", CURSOR_DSN], stdin=SELECT + "\nquit\n"),
                   "through a server cursor in blocks of 2 (UseDeclareFetch=1, Fetch=2)", failures)

        print("-- pyodbc (%s), BoolsAsChar=0" % sys.executable)
        run = dm.pyodbc(PYODBC_SCRIPT.replace("import pyodbc\n", ""), "DSN=%s;BoolsAsChar=0" % DSN, SELECT, TABLE)
        print(run.output)
        lines = run.output.splitlines()
        for wanted in PYODBC_ROWS:
            if wanted not in lines:
                failures.append("pyodbc printed no line %s" % wanted)

        print("-- the driver's log")
        for line in dm.driver_log().splitlines():
            if any(marker in line for marker in LOG_MARKERS):
                print(line)
    for failure in failures:
        print("FAILED:", failure)
    print("the driver connected, read the demo table in both modes and took parameters" if not failures else
          "%d step(s) failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
