"""Parameters as clients bind them, through unixODBC against the local test service: NULLs of every binding, character
data for typed parameters of prepared statements, and long character and binary values of every buffer kind. Each
client runs in a fresh process of the driver-manager fixture (dmfixture.py); the C client's calls are made from
Python through ctypes (odbc_ctypes.py).

    driver_parameters.py <driver library> <message files folder> <service folder> <case>

Cases:
  nulls   every C type x CHAR, VARCHAR, LONGVARCHAR, WVARCHAR, BINARY, LONGVARBINARY, INTEGER, NUMERIC, TIMESTAMP, with
          column size 0 and not, a null buffer pointer and not, bound (SQL_NULL_DATA) and at execution
          (SQLPutData(SQL_NULL_DATA)): SQLBindParameter refuses exactly the pairs the conversion table has not
          (07006); every other binding sends NULL, executed directly, as a prepared SELECT and as a prepared INSERT
          into a column of the SQL type's kind
"""
import sys
import uuid

from dmfixture import read_service_env
from driver_clients import run_c
from driver_execute_more import DSN
from driver_execute_more import pyodbc_fixture as fixture

# The C types (SQLBindParameter's ValueType) and the SQL types of the NULL table, with the column each SQL type is
# inserted into and the column size bound when it is not 0.
BINDING_TYPES = """
C_TYPES = {
    "CHAR": 1, "WCHAR": -8, "BINARY": -2, "BIT": -7, "STINYINT": -26, "UTINYINT": -28, "TINYINT": -6,
    "SSHORT": -15, "USHORT": -17, "SHORT": 5, "SLONG": -16, "ULONG": -18, "LONG": 4, "SBIGINT": -25,
    "UBIGINT": -27, "FLOAT": 7, "DOUBLE": 8, "NUMERIC": 2, "TYPE_DATE": 91, "TYPE_TIME": 92, "TYPE_TIMESTAMP": 93,
    "GUID": -11, "DEFAULT": 99,
    "INTERVAL_YEAR": 101, "INTERVAL_MONTH": 102, "INTERVAL_DAY": 103, "INTERVAL_HOUR": 104,
    "INTERVAL_MINUTE": 105, "INTERVAL_SECOND": 106, "INTERVAL_YEAR_TO_MONTH": 107, "INTERVAL_DAY_TO_HOUR": 108,
    "INTERVAL_DAY_TO_MINUTE": 109, "INTERVAL_DAY_TO_SECOND": 110, "INTERVAL_HOUR_TO_MINUTE": 111,
    "INTERVAL_HOUR_TO_SECOND": 112, "INTERVAL_MINUTE_TO_SECOND": 113,
}
# name: (code, column size when not 0, column type of the INSERT)
SQL_TYPES = {
    "CHAR": (1, 10, "char(10)"), "VARCHAR": (12, 40, "varchar(40)"), "LONGVARCHAR": (-1, 8190, "text"),
    "WVARCHAR": (-9, 255, "varchar(255)"), "BINARY": (-2, 16, "bytea"), "LONGVARBINARY": (-4, 8190, "bytea"),
    "INTEGER": (4, 10, "integer"), "NUMERIC": (2, 18, "numeric(18,3)"), "TIMESTAMP": (93, 26, "timestamp"),
}

# Which C types convert to which SQL types: the converter factory's C-to-SQL table (SQL_C_DEFAULT to all).
CHARACTER_SQL = {"CHAR", "VARCHAR", "LONGVARCHAR", "WVARCHAR"}
INTEGER_C = {"STINYINT", "UTINYINT", "TINYINT", "SSHORT", "USHORT", "SHORT", "SLONG", "ULONG", "LONG", "SBIGINT",
             "UBIGINT"}
def converts(c_name, sql_name):
    if c_name in ("CHAR", "WCHAR", "BINARY", "DEFAULT") or sql_name in CHARACTER_SQL:
        return True
    if c_name in INTEGER_C or c_name in ("BIT", "NUMERIC", "FLOAT", "DOUBLE"):
        return sql_name in ("INTEGER", "NUMERIC")
    if c_name in ("INTERVAL_YEAR", "INTERVAL_MONTH", "INTERVAL_DAY", "INTERVAL_HOUR", "INTERVAL_MINUTE",
                  "INTERVAL_SECOND"):
        return sql_name in ("INTEGER", "NUMERIC")
    if c_name in ("TYPE_DATE", "TYPE_TIME", "TYPE_TIMESTAMP"):
        return sql_name == "TIMESTAMP"
    return False
"""

NULLS = BINDING_TYPES + """
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1])
setup = dbc.statement()
table = "zv_nulls_" + sys.argv[2]
setup.check(setup.exec_direct("create temporary table %s (k serial, %s)" % (table, ", ".join(
    "c_%s %s" % (name.lower(), column) for name, (_, _, column) in SQL_TYPES.items()))), "create table")
direct = dbc.statement()
check = dbc.statement()
select = dbc.statement()
select.check(select.prepare("select cast(? as text) is null"), "SQLPrepare select")
inserts = {}
for name in SQL_TYPES:
    inserts[name] = dbc.statement()
    inserts[name].check(inserts[name].prepare("insert into %s (c_%s) values (?)" % (table, name.lower())),
                        "SQLPrepare insert " + name)

def execute(stmt, how, at_execution):
    rc = stmt.exec_direct("select cast(? as text) is null") if how == "direct" else stmt.execute()
    if at_execution:
        rc = stmt.run_with_pieces(rc, {1: [None], None: [None]})
    return rc

sent, refused, inserted, failures = 0, 0, 0, []
for c_name, c_code in C_TYPES.items():
    for sql_name, (sql_code, size, _) in SQL_TYPES.items():
        for column_size in (0, size):
            for buffer in (None, bytes(64)):
                for at_execution in (False, True):
                    case = "%s %s size %d %s buffer %s" % (c_name, sql_name, column_size,
                                                           "a" if buffer else "no",
                                                           "at execution" if at_execution else "bound")
                    for how, stmt in (("direct", direct), ("prepared select", select),
                                      ("prepared insert", inserts[sql_name])):
                        stmt.lib.SQLFreeStmt(stmt.handle, 3)  # SQL_RESET_PARAMS
                        if at_execution:
                            rc = stmt.bind(1, c_code, sql_code, column_size, None, at_execution=True,
                                           token=None if buffer is None else 1)
                        else:
                            rc = stmt.bind(1, c_code, sql_code, column_size, buffer,
                                           buffer_length=0 if buffer is None else len(buffer), indicator=SQL_NULL_DATA)
                        records = stmt.records()
                        if not converts(c_name, sql_name):
                            if rc != SQL_ERROR or [r[0] for r in records] != ["07006"]:
                                failures.append("%s, %s: the binding is not refused with 07006: %d %s" % (
                                    case, how, rc, records))
                            refused += 1
                            break
                        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
                            failures.append("%s, %s: SQLBindParameter %d %s" % (case, how, rc, records))
                            continue
                        rc = execute(stmt, how, at_execution)
                        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
                            failures.append("%s, %s: %d %s" % (case, how, rc, stmt.records()))
                            stmt.close()
                            continue
                        if how == "prepared insert":
                            stmt.close()
                            inserted += 1
                            check.check(check.exec_direct("select count(*), count(c_%s) from %s" % (
                                sql_name.lower(), table)), "the inserted rows")
                            rows = check.rows()
                            check.close()
                            if rows != [[str(inserted), "0"]]:
                                failures.append("%s, %s: rows and values: %s" % (case, how, rows))
                        else:
                            rows = stmt.rows()
                            stmt.close()
                            if rows != [["1"]]:
                                failures.append("%s, %s: %s" % (case, how, rows))
                        sent += 1
print("sent as NULL:", sent, "refused pairs:", refused)
for failure in failures:
    print("FAILED:", failure)
print("failures:", len(failures))
if not failures:
    print("ok")
"""


def case_nulls(library, messages, service):
    with fixture(library, messages, service) as dm:
        run_c(dm, NULLS, DSN, uuid.uuid4().hex[:10], timeout=900)


CASES = {"nulls": case_nulls}

if __name__ == "__main__":
    library, messages, service_dir, case = sys.argv[1:5]
    CASES[case](library, messages, read_service_env(service_dir))
    print("ok")
