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
  typed   character data, and C types of the column's kind, bound to the parameter of an integer, bigint, boolean,
          numeric, date, timestamp or text column in a comparison (SELECT, UPDATE) and an INSERT: every prepared
          statement runs with the right row, bound before SQLPrepare, after it, after it on a statement re-used with
          other bindings, and as an array of three sets (the INSERT batched into one statement); a direct execution
          declares the types by the SQL types' table (character types as text), so the server refuses text compared
          with or inserted into a typed column; in the default mode and through a server cursor
  long    varchar(1000), text and bytea, values of 255 to 1,000,000 characters or bytes, bound with column sizes 0,
          255, 4000 and 8190 as CHAR, WCHAR and BINARY buffers (hexadecimal CHAR for bytea) and at execution in 1, 2
          and 100 pieces, prepared and direct: each reads back whole (its length and MD5 on the server); what
          varchar(1000) cannot hold gets the server's own 22001
  clients wide text that is no UTF-16 (an odd byte count, lone and reversed surrogates) refused with 22018 bound
          and in pieces, through unixODBC and straight against the driver (ctypes); the same as a new user writes it,
          through PHP's PDO_ODBC (php/pdo_params.php) and pyodbc: a prepared
          INSERT of NULLs in every column, re-used with strings for the typed columns, a text of 5,001 characters
          and a bytea of 100,000 bytes; an integer column compared with a string parameter; pyodbc's str of about
          1 MiB of UTF-8 with surrogate pairs, whole on the server and read back whole; PDO_ODBC's strings sent at
          execution into integer, time, timestamp and interval columns and into a text column it typed as an integer,
          stored as written or refused by the server (php/pdo_pushed.php)
  orders_clients
          binary values after statements with more and fewer parameters through PDO_ODBC (php/pdo_orders.php: a
          bytea of 5 MB after a shorter statement) and pyodbc (every order of parameter counts with bytes holding 0x00,
          0x9B and 0xFF and 1 MiB, two cursors, executemany; fast_executemany of bytea values by the described size)
  c       the same through the data-file client (data/zelvane/parameters_clients.txt) of each driver manager given,
          then character data for the typed parameters bound, at execution and in arrays, prepared and direct, each
          delivery giving the bound buffer's answer (parameters_pushed.txt, logged at the error level; with the
          unixODBC client also straight against the driver, ovrin_odbc_client_driver); then, with rows
          read whole and through a server cursor, binary values after statements with more and fewer parameters
          (parameters_orders.txt) and values sent at execution in parameter arrays and after a cancel
          (parameters_at_execution.txt)

    driver_parameters.py <driver library> <message files folder> <service folder> c <data-file client>...
"""
import os
import sys
import uuid

from dmfixture import read_service_env, service_keys
from driver_clients import run_c
from driver_execute_more import DSN, check, is_direct, run_data_file
from driver_execute_more import pyodbc_fixture as fixture

HERE = os.path.dirname(os.path.abspath(__file__))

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
check = dbc.statement()
TEXTS = {"direct": None, "prepared select": "select cast(? as text) is null"}
TEXTS.update(("prepared insert " + name, "insert into %s (c_%s) values (?)" % (table, name.lower()))
             for name in SQL_TYPES)

# A statement of its own for each kind, prepared once; made anew after a failure (which may leave it busy).
def made(key):
    stmt = dbc.statement()
    if TEXTS[key]:
        stmt.check(stmt.prepare(TEXTS[key]), "SQLPrepare " + key)
    return stmt
statements = {key: made(key) for key in TEXTS}

def renew(key):
    statements[key].lib.SQLFreeHandle(SQL_HANDLE_STMT, statements[key].handle)
    statements[key] = made(key)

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
                    for how in ("direct", "prepared select", "prepared insert"):
                        key = how + " " + sql_name if how == "prepared insert" else how
                        stmt = statements[key]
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
                            renew(key)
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
                                inserted = int(rows[0][0])
                        else:
                            rows = stmt.rows()
                            stmt.close()
                            if rows != [["1"]]:
                                failures.append("%s, %s: %s" % (case, how, rows))
                        sent += 1
print("sent as NULL:", sent, "refused pairs:", refused)
for failure in failures[:40]:
    print("FAILED:", failure)
print("failures:", len(failures))
if not failures:
    print("ok")
"""


# Character data and other C types bound to the parameters of typed columns, one row per binding: the column, the C
# type, the SQL type, the column size, the value's bytes (struct module formats for the fixed C types) and what a
# direct execution gives by the OID table of SQL types (character types declared as text): None when it runs,
# else the SQLSTATE, for a comparison ("where col = ?") and for an INSERT. Row 1 of the table holds the value.
TYPED = """
import struct
TABLE_COLUMNS = {"i": "integer", "l": "bigint", "b": "boolean", "n": "numeric(10,2)", "d": "date",
                 "ts": "timestamp", "t": "text"}
ROW_1 = "3, 3000000000, true, 1.50, '2024-01-02', '2024-01-02 03:04:05', '3'"
ROW_2 = "4, 4, false, 2.50, '2024-02-03', '2024-02-03 00:00:00', 'four'"
W = lambda text: text.encode("utf-16-le")
BINDINGS = [
    # column, C type, SQL type, size, bytes, direct comparison, direct INSERT
    ("i", 1, 1, 1, b"3", "42883", "42804"),                      # CHAR / CHAR, as PDO and many C clients bind
    ("i", 1, 12, 10, b"3", "42883", "42804"),                    # CHAR / VARCHAR, as pyodbc binds a str
    ("i", -8, -9, 10, W("3"), "42883", "42804"),                 # WCHAR / WVARCHAR
    ("i", 1, 4, 10, b"3", None, None),                           # CHAR / INTEGER: converted by the driver
    ("i", -16, 4, 10, struct.pack("<i", 3), None, None),         # SLONG / INTEGER
    ("l", 1, 12, 20, b"3000000000", "42883", "42804"),           # CHAR / VARCHAR into bigint
    ("l", -25, -5, 20, struct.pack("<q", 3000000000), None, None),  # SBIGINT / BIGINT
    ("b", 1, 12, 5, b"true", "42883", "42804"),                  # CHAR / VARCHAR into boolean
    ("b", -7, -7, 1, b"\\x01", None, None),                    # BIT / BIT
    ("b", 1, -7, 1, b"1", None, None),                           # CHAR / BIT: converted by the driver
    ("n", 1, 12, 10, b"1.50", "42883", "42804"),                 # CHAR / VARCHAR into numeric
    ("n", 1, 2, 10, b"1.5", None, None),                         # CHAR / NUMERIC
    ("n", 8, 8, 15, struct.pack("<d", 1.5), None, None),         # DOUBLE / DOUBLE
    ("d", 1, 12, 10, b"2024-01-02", "42883", "42804"),           # CHAR / VARCHAR into date
    ("d", 91, 91, 10, struct.pack("<hHH", 2024, 1, 2), None, None),  # TYPE_DATE / TYPE_DATE
    ("ts", 1, 12, 19, b"2024-01-02 03:04:05", "42883", "42804"),  # CHAR / VARCHAR into timestamp
    ("ts", 93, 93, 19, struct.pack("<hHHHHHI", 2024, 1, 2, 3, 4, 5, 0), None, None),  # TYPE_TIMESTAMP
    ("t", 1, 12, 10, b"3", None, None),                          # CHAR / VARCHAR into text
    ("t", -8, -9, 10, W("3"), None, None),                       # WCHAR / WVARCHAR into text
    ("t", -16, 4, 10, struct.pack("<i", 3), "42883", None),      # SLONG / INTEGER against text
]
"""

TYPED_RUN = BINDING_TYPES + TYPED + """
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1] + sys.argv[3])
table = "zv_typed_" + sys.argv[2]
setup = dbc.statement()
columns = ", ".join("%s %s" % item for item in TABLE_COLUMNS.items())
setup.check(setup.exec_direct("create temporary table %s (k integer, %s); create temporary table %s_copy (k serial, "
                              "%s); insert into %s values (1, %s), (2, %s)" % (table, columns, table, columns, table,
                                                                             ROW_1, ROW_2)), "the tables")
setup.close()
STATEMENTS = [
    ("select", "select k from {t} where {c} = ?", [["1"]]),
    ("update", "update {t} set k = k where {c} = ?", 1),
    ("insert", "insert into {t}_copy ({c}) values (?)", 1),
]
failures, runs = [], 0

def outcome(stmt, rc):
    if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
        records = stmt.records()
        stmt.close()
        return records[0][0] if records else "rc %d" % rc
    result = stmt.rows() if stmt.num_cols() else stmt.row_count()
    stmt.close()
    return result

def bind(stmt, binding, sets=1):
    column, c_type, sql_type, size, value = binding[:5]
    if sets == 1:
        return stmt.check(stmt.bind(1, c_type, sql_type, size, value), "SQLBindParameter")
    # Parameter arrays, column-wise: the same value in every set.
    stmt.set_attr(22, sets)  # SQL_ATTR_PARAMSET_SIZE
    data = ctypes.create_string_buffer(value * sets, len(value) * sets + 4)
    lengths = (ctypes.c_ssize_t * sets)(*([len(value)] * sets))
    stmt._kept += [data, lengths]
    return stmt.check(stmt.lib.SQLBindParameter(stmt.handle, 1, 1, c_type, sql_type, size, 0, data, len(value),
                                                lengths), "SQLBindParameter")

def copies(column):
    check = dbc.statement()
    check.check(check.exec_direct("select count(*), count(*) filter (where c.%s = t.%s) from %s_copy c, %s t where "
                                  "t.k = 1" % (column, column, table, table)), "the copies")
    rows = check.rows()
    check.lib.SQLFreeHandle(SQL_HANDLE_STMT, check.handle)
    return rows[0]

for kind, template, expected in STATEMENTS:
    # The same prepared statement of each column, re-used for every binding bound after SQLPrepare.
    reused = {}
    for binding in BINDINGS:
        column = binding[0]
        sql = template.format(t=table, c=column)
        direct_expected = binding[6] if kind == "insert" else binding[5]
        for order in ("direct", "before", "after", "after, reused", "arrays, before", "arrays, after",
                      "arrays, direct"):
            if order.startswith("arrays") and kind != "insert":
                continue
            case = "%s %s C %d SQL %d, %s" % (kind, column, binding[1], binding[2], order)
            sets = 3 if order.startswith("arrays") else 1
            if order == "after, reused":
                if column not in reused:
                    reused[column] = dbc.statement()
                    reused[column].check(reused[column].prepare(sql), "SQLPrepare")
                stmt = reused[column]
                stmt.lib.SQLFreeStmt(stmt.handle, 3)
            else:
                stmt = dbc.statement()
            before = copies(column) if kind == "insert" else None
            if order in ("before", "arrays, before"):
                bind(stmt, binding, sets)
                stmt.check(stmt.prepare(sql), "SQLPrepare")
                rc = stmt.execute()
            elif order in ("after", "arrays, after"):
                stmt.check(stmt.prepare(sql), "SQLPrepare")
                bind(stmt, binding, sets)
                rc = stmt.execute()
            elif order == "after, reused":
                bind(stmt, binding)
                rc = stmt.execute()
            else:
                bind(stmt, binding, sets)
                rc = stmt.exec_direct(sql)
            got = outcome(stmt, rc)
            want = expected if kind != "insert" else sets
            if order.startswith("direct") or order == "arrays, direct":
                want = want if direct_expected is None else direct_expected
            if kind == "insert" and got == sets:
                after = copies(column)
                if [int(after[0]) - int(before[0]), int(after[1]) - int(before[1])] != [sets, sets]:
                    got = "copies %s -> %s" % (before, after)
            if stmt is not reused.get(column):
                stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
            runs += 1
            if got != want:
                failures.append("%s: %r, expected %r" % (case, got, want))
print("executions:", runs)
for failure in failures:
    print("FAILED:", failure)
print("failures:", len(failures))
if not failures:
    print("ok")
"""

# Long character and binary values into varchar(1000), text and bytea, each value sent whole whatever the column size
# bound: the server's own error for what varchar(1000) cannot hold. Characters are a pattern with a non-ASCII one in
# ten (more bytes than characters); bytes run through all 256 values.
LONG = """
import hashlib
SIZES = [255, 256, 1000, 8190, 8191, 65536, 1000000]
COLUMN_SIZES = [0, 255, 4000, 8190]
def text_of(n):
    return ("abcdefgh\u00e9-" * (n // 10 + 1))[:n]
def bytes_of(n):
    return bytes(range(256)) * (n // 256) + bytes(range(n % 256))
def split(value, count):
    step = -(-len(value) // count)
    return [value[i:i + step] for i in range(0, len(value), step)]
# name: (C type, how the value's bytes are made, how they are cut into pieces (None: bound whole))
TEXT_KINDS = {
    "CHAR buffer": (SQL_C_CHAR, lambda t: t.encode(), None),
    "WCHAR buffer": (SQL_C_WCHAR, lambda t: t.encode("utf-16-le"), None),
    "BINARY buffer": (SQL_C_BINARY, lambda t: t.encode(), None),
    "CHAR at execution, 1 piece": (SQL_C_CHAR, None, 1),
    "CHAR at execution, 2 pieces": (SQL_C_CHAR, None, 2),
    "BINARY at execution, 100 pieces": (SQL_C_BINARY, None, 100),
}
BYTE_KINDS = {
    "BINARY buffer": (SQL_C_BINARY, lambda b: b, None),
    "CHAR hexadecimal buffer": (SQL_C_CHAR, lambda b: b.hex().upper().encode(), None),
    "BINARY at execution, 1 piece": (SQL_C_BINARY, None, 1),
    "BINARY at execution, 2 pieces": (SQL_C_BINARY, None, 2),
    "BINARY at execution, 100 pieces": (SQL_C_BINARY, None, 100),
}
# column: (type, SQL type as described (WVARCHAR, WLONGVARCHAR, LONGVARBINARY), kinds, longest value it holds)
COLUMNS = {
    "v": ("varchar(1000)", -9, TEXT_KINDS, 1000),
    "t": ("text", -10, TEXT_KINDS, None),
    "y": ("bytea", -4, BYTE_KINDS, None),
}
"""

LONG_RUN = BINDING_TYPES + LONG + """
odbc = Odbc()
dbc = odbc.connect("DSN=" + sys.argv[1])
table = "zv_long_" + sys.argv[2]
setup = dbc.statement()
setup.check(setup.exec_direct("create temporary table %s (k integer, %s)" % (
    table, ", ".join("%s %s" % (name, column[0]) for name, column in COLUMNS.items()))), "the table")
key = ctypes.c_int32(0)
key_length = ctypes.c_ssize_t(4)
failures, runs = [], 0
for column, (column_type, sql_type, kinds, longest) in COLUMNS.items():
    insert = "insert into %s (k, %s) values (?, ?)" % (table, column)
    for size in SIZES:
        value = bytes_of(size) if column == "y" else text_of(size)
        raw = value if column == "y" else value.encode()
        digest = hashlib.md5(raw).hexdigest()
        for column_size in COLUMN_SIZES:
            for kind, (c_type, make, pieces) in kinds.items():
                for how in ("prepared", "direct"):
                    runs += 1
                    key.value = runs
                    case = "%s %s, %d %s, column size %d, %s, %s" % (
                        column, column_type, size, "bytes" if column == "y" else "characters", column_size, kind, how)
                    # A statement of each case's own, freed after it: a case that fails leaves the next ones alone.
                    stmt = dbc.statement()
                    if how == "prepared":
                        stmt.check(stmt.prepare(insert), "SQLPrepare")
                    stmt.check(stmt.lib.SQLBindParameter(stmt.handle, 1, 1, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                         ctypes.byref(key), 4, ctypes.byref(key_length)), "key")
                    if pieces is None:
                        stmt.check(stmt.bind(2, c_type, sql_type, column_size, make(value)), "SQLBindParameter")
                    else:
                        stmt.check(stmt.bind(2, c_type, sql_type, column_size, None, at_execution=True),
                                   "SQLBindParameter")
                    rc = stmt.exec_direct(insert) if how == "direct" else stmt.execute()
                    if pieces is not None:
                        cut = [p if column == "y" else p.encode() for p in split(value, pieces)]
                        rc = stmt.run_with_pieces(rc, {2: cut})
                    records = [] if rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO) else stmt.records()
                    stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
                    if longest is not None and size > longest:
                        # Refused by the server, whose message names the column's type.
                        if not records or records[0][0] != "22001" or \
                                "value too long for type character varying(1000)" not in records[0][2]:
                            failures.append("%s: %s, expected the server's 22001" % (case, records or "accepted"))
                        continue
                    if records:
                        failures.append("%s: %s" % (case, records))
                        continue
                    check = dbc.statement()
                    check.check(check.exec_direct("select %s(%s), md5(%s) from %s where k = %d" % (
                        "octet_length" if column == "y" else "char_length", column, column, table, runs)), "read")
                    got = check.rows()
                    check.lib.SQLFreeHandle(SQL_HANDLE_STMT, check.handle)
                    if got != [[str(size), digest]]:
                        failures.append("%s: read back %s, expected %s" % (case, got, [[str(size), digest]]))
    setup.check(setup.exec_direct("truncate " + table), "truncate")
print("executions:", runs)
for failure in failures[:40]:
    print("FAILED:", failure)
print("failures:", len(failures))
if not failures:
    print("ok")
"""

# The same as pyodbc sends it: None for every column, then str for the typed columns, a str of 5,001 characters and
# bytes of 100,000 (the INSERT prepared once and re-used), then a str compared with an integer column, then a str of
# about 1 MiB with characters outside the BMP sent and read back.
PYODBC_CLIENT = """
import hashlib, signal, sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("create temporary table t (k integer, i integer, b boolean, n numeric(10,2), d date, ts timestamp, "
            "t text, y bytea)")
insert = "insert into t values (?, ?, ?, ?, ?, ?, ?, ?)"
text, data = "\\u00e9" * 5001, bytes.fromhex("00FF7F80") * 25000
for row in ([1, None, None, None, None, None, None, None],
            [2, "42", "true", "12.50", "2024-01-02", "2024-01-02 03:04:05", text, data],
            [3, "7", "false", "0.25", "2024-02-03", "2024-02-03 00:00:00", "short", None]):
    cur.execute(insert, row)
    print("inserted", row[0], cur.rowcount)
cur.execute("select k, i, b, n, d, ts, char_length(t), md5(t), octet_length(y), md5(y) from t order by k")
rows = [list(r) for r in cur.fetchall()]
print("rows", [r[:7] + [r[7] and r[7][:8], r[8], r[9] and r[9][:8]] for r in rows])
assert [r[0] for r in rows] == [1, 2, 3] and rows[0][1:] == [None] * 9, rows
# A boolean reads as "1" or "0": BoolsAsChar describes it as character data.
assert [str(v) for v in rows[1][1:]] == ["42", "1", "12.50", "2024-01-02", "2024-01-02 03:04:05", "5001",
                                          hashlib.md5(text.encode()).hexdigest(), "100000",
                                          hashlib.md5(data).hexdigest()], rows[1]
assert [str(v) for v in rows[2][1:7]] == ["7", "0", "0.25", "2024-02-03", "2024-02-03 00:00:00", "5"], rows[2]
cur.execute("select t, y from t where k = 2")
read = cur.fetchone()
print("the long values read back:", read[0] == text, bytes(read[1]) == data)
assert read[0] == text and bytes(read[1]) == data
for value, want in (("42", [2]), ("7", [3])):
    cur.execute("select k from t where i = ?", value)
    got = [r[0] for r in cur.fetchall()]
    print("i = %r:" % value, got)
    assert got == want, got
# A str of about 1 MiB in UTF-8 with a surrogate pair every seventh character, sent as wide text: whole on the
# server, and whole when read back in pyodbc's pieces; the alarm ends the process (no handler: pyodbc loops in C) if
# a read makes no progress.
sys.stdout.flush()
signal.alarm(60)
unit = "\u00c4\u00d6\u00fc\u20ac\u6f22\u5b57\U0001F642"
big = unit * ((1 << 20) // len(unit.encode()))
cur.execute("select char_length(?::text), md5(?::text)", big, big)
server = list(cur.fetchone())
print("1 MiB on the server:", server[0], server[1] == hashlib.md5(big.encode()).hexdigest(), flush=True)
assert server == [len(big), hashlib.md5(big.encode()).hexdigest()], server[0]
back = cur.execute("select ?::text", big).fetchone()[0]
signal.alarm(0)
print("1 MiB read back:", len(back), back == big)
assert back == big
print("ok")
"""

# Binary values after statements with more and fewer parameters, as pyodbc sends them (bytes as SQL_C_BINARY, long
# ones at execution): 2 -> 1 -> 2 on one cursor, a statement of three parameters on one cursor and of one on a second,
# three rounds, 3 -> 1 -> 3 with 1 MiB, 1 -> 3 with bytes in each position, and executemany of rows after a statement
# of one parameter. Each value read back equals what was sent. Then fast_executemany, whose parameter arrays are sized
# by SQLDescribeParam: bytes of 0, 3 and 8,000 into bytea stored exactly, and one longer than the described size
# refused by pyodbc with an exception (a bytea parameter described with size 0 ended the process with SIGSEGV).
PYODBC_ORDERS = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur, other = c.cursor(), c.cursor()
cur.execute("create temporary table t (k integer, i integer)")
cur.execute("create temporary table t2 (n serial, t text, i integer, b bytea)")
short = bytes([0x1b, 0, 0x7b, 0x71, 0x9b, 0xff, 1, 2])
big = bytes([0x00, 0x9b, 0xff, 0x7f]) * 262144
sent = []

def insert(cursor, label, value, count=2):
    sent.append((label, value))
    if count == 2:
        cursor.execute("insert into t2 (t, b) values (?, ?)", label, value)
    else:
        cursor.execute("insert into t2 (t, i, b) values (?, ?, ?)", label, len(sent), value)

def one(cursor):
    assert [tuple(r) for r in cursor.execute("select ?::text", "x").fetchall()] == [("x",)]

for value, name in ((short, "8 bytes"), (big, "1 MiB")):
    cur.execute("insert into t (k, i) values (?, ?)", 1, 2)
    one(cur)
    insert(cur, "2-1-2, " + name, value)
for round in (1, 2, 3):
    insert(cur, "two cursors, round %d" % round, b"\\x00\\x41\\x00\\x42", 3)
    one(other)
for value, name in ((short, "8 bytes"), (big, "1 MiB")):
    insert(cur, "3-1-3 first, " + name, b"\\x00", 3)
    one(cur)
    insert(cur, "3-1-3, " + name, value, 3)
one(cur)
try:
    got = list(cur.execute("select encode(?, 'hex'), encode(?, 'hex'), md5(?::bytea)", short, b"\\x9b\\x00\\xff",
                           big).fetchone())
except pyodbc.Error as error:
    got = ["refused: " + error.args[0]]
print("1 -> 3, bytes in each position:", got)
one(cur)
rows = [("executemany, row %d" % k, k, value) for k, value in enumerate((short, b"\\x00", b"\\xff\\x9b", big))]
cur.executemany("insert into t2 (t, i, b) values (?, ?, ?)", rows)
sent.extend((label, value) for label, _, value in rows)
stored = [(r[0], bytes(r[1])) for r in cur.execute("select t, b from t2 order by n").fetchall()]
for (label, value), (stored_label, stored_value) in zip(sent, stored):
    print("%s: sent %d bytes, read back %d bytes%s" % (label, len(value), len(stored_value),
                                                      "" if stored_value == value else ", DIFFERENT"))
assert got == [short.hex(), "9b00ff", "58aafbd5803608ead2d2c1b2a85c8a5a"], got
assert stored == sent, [(l, len(v)) for l, v in stored]
cur.execute("create temporary table t3 (k integer, b bytea)")
arrays = [(0, b""), (1, b"abc"), (2, bytes(range(256)) * 31 + bytes(64)), (3, None)]
print("fast_executemany of bytea, %s bytes:" % [None if v is None else len(v) for _, v in arrays], flush=True)
cur.fast_executemany = True
cur.executemany("insert into t3 values (?, ?)", arrays)
stored = [(k, None if b is None else bytes(b)) for k, b in cur.execute("select k, b from t3 order by k").fetchall()]
print("stored exactly:", stored == arrays)
assert stored == arrays, [(k, b and len(b)) for k, b in stored]
try:
    cur.executemany("insert into t3 values (?, ?)", [(4, bytes(9000))])
    refused = None
except pyodbc.Error as error:
    refused = error.args[0]
cur.fast_executemany = False
print("9,000 bytes:", refused, flush=True)
assert refused and "9000" in refused, refused
assert cur.execute("select count(*) from t3").fetchone()[0] == 4
print("ok")
"""

def case_nulls(library, messages, service):
    with fixture(library, messages, service) as dm:
        run_c(dm, NULLS, DSN, uuid.uuid4().hex[:10], timeout=900)


# The fetch modes of a prepared SELECT: text with parameters, and through a server cursor.
TYPED_MODES = [("default", ""), ("cursor", ";UseDeclareFetch=1;Fetch=2")]


def case_typed(library, messages, service):
    with fixture(library, messages, service) as dm:
        for name, keys in TYPED_MODES:
            print("mode", name)
            run_c(dm, TYPED_RUN, DSN, uuid.uuid4().hex[:10], keys)


def case_long(library, messages, service):
    with fixture(library, messages, service) as dm:
        run_c(dm, LONG_RUN, DSN, uuid.uuid4().hex[:10], timeout=900)


# Wide text that is no UTF-16, in exact buffers: an odd byte count, a lone lead or trail surrogate, a reversed pair,
# as SQL_C_WCHAR into VARCHAR, WVARCHAR and INTEGER, bound and at execution in two pieces cut inside a code unit:
# each refused with 22018 (it was sent with U+FFFD in place of the bad unit); a pair cut between its halves reads
# whole. argv: the data source, then the driver library when the calls go straight to it.
WIDE_TEXT = r"""
odbc = Odbc(*sys.argv[2:])
dbc = odbc.connect("DSN=" + sys.argv[1])
SQL_VARCHAR, SQL_WVARCHAR = 12, -9
units = lambda text: text.encode("utf-16-le", "surrogatepass")
CASES = [
    ("an odd byte count", units("ab") + b"c", None),
    ("a lone lead surrogate", units("a\ud800b"), None),
    ("a lone trail surrogate", units("a\udc00b"), None),
    ("a reversed pair", units("\udc00\ud800"), None),
    ("a lead surrogate at the end", units("ab\ud83d"), None),
    ("a pair", units("a\U0001F600b"), "a\U0001F600b"),
]
for what, value, wanted in CASES:
    for sql_type, cast in ((SQL_VARCHAR, "text"), (SQL_WVARCHAR, "text"), (SQL_INTEGER, "int")):
        if cast == "int" and wanted is not None:
            continue
        for at_execution in (False, True):
            stmt = dbc.statement()
            stmt.check(stmt.prepare("select ?::" + cast), "SQLPrepare")
            stmt.check(stmt.bind(1, SQL_C_WCHAR, sql_type, 20, value, at_execution=at_execution), "SQLBindParameter")
            rc = stmt.execute()
            if at_execution:
                rc = stmt.run_with_pieces(rc, {1: [value[:3], value[3:]]})
            records = stmt.records()
            got = stmt.rows()[0][0] if rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO) else records[0][0]
            assert got == (wanted if wanted is not None else "22018"), (what, sql_type, at_execution, rc, got, records)
            stmt.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt.handle)
    print("wide text,", what + ":", wanted or "22018")
print("ok")
"""


def case_clients(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        run_c(dm, WIDE_TEXT, DSN)
    with fixture(library, messages, service) as dm:
        # Straight against the driver, which no driver manager tells its SQLWCHAR.
        dm.set_driver_settings(DriverManagerEncoding="UTF-16")
        run_c(dm, WIDE_TEXT, DSN, os.path.abspath(library))
    with fixture(library, messages, service) as dm:
        connection = dm.product_connection_string(service_keys(service))
        for script in ("pdo_params.php", "pdo_pushed.php"):
            run = dm.run(["php", os.path.join(HERE, "php", script), connection], timeout=300)
            print("PDO_ODBC, %s:" % script)
            print(run.output)
            check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the PHP script " + script, run)
        run = dm.pyodbc(PYODBC_CLIENT, "DSN=" + DSN, timeout=300)
        print("pyodbc:")
        print(run.output)
        check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the pyodbc script", run)


# The fetch modes the statement orders and the values sent at execution run in: rows read whole, and through a
# server cursor (the SELECTs with parameters are declared as cursors).
PIECES_MODES = [("default", "SingleRowMode=0"), ("cursor", "UseDeclareFetch=1;Fetch=2")]


def case_orders_clients(library, messages, service, clients):
    with fixture(library, messages, service) as dm:
        connection = dm.product_connection_string(service_keys(service))
        run = dm.run(["php", os.path.join(HERE, "php", "pdo_orders.php"), connection], timeout=300)
        print("PDO_ODBC:")
        print(run.output)
        check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the PHP script", run)
        run = dm.pyodbc(PYODBC_ORDERS, "DSN=" + DSN, timeout=300)
        print("pyodbc:")
        print(run.output)
        check(run.returncode == 0 and run.output.rstrip().endswith("ok"), "the pyodbc script", run)


def case_c(library, messages, service, clients):
    managed = [client for client in clients if not is_direct(client)]
    run_data_file(library, messages, service, managed, "parameters_clients.txt")
    run_data_file(library, messages, service, clients, "parameters_pushed.txt", log_level=2)
    for name, keys in PIECES_MODES:
        print("mode", name)
        run_data_file(library, messages, service, managed, "parameters_orders.txt", ZELVANE_MODE=keys,
                      ZELVANE_ORDERS_SCHEMA="zv_orders_" + uuid.uuid4().hex[:12])
        run_data_file(library, messages, service, managed, "parameters_at_execution.txt", ZELVANE_MODE=keys)


CASES = {"nulls": case_nulls, "typed": case_typed, "long": case_long}

if __name__ == "__main__":
    library, messages, service_dir, case = sys.argv[1:5]
    if case in ("clients", "orders_clients", "c"):
        {"clients": case_clients, "orders_clients": case_orders_clients, "c": case_c}[case](
            library, messages, read_service_env(service_dir), sys.argv[5:])
    else:
        CASES[case](library, messages, read_service_env(service_dir))
    print("ok")
