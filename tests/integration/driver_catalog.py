"""The product driver's catalog functions through pyodbc and isql (unixODBC) against the local test service,
each client in a fresh process of the driver-manager fixture (dmfixture.py).

    driver_catalog.py <driver library> <message files folder> <service folder> <case>

Each case makes a schema of its own (tables parent and child with a two-column key, a view, a typed table, a
function and a procedure) and reads the catalog functions over it:
tables (catalogs, schemas "%", table types "%", tables by pattern and by a quoted type list, every argument NULL),
columns (schema NULL through svv_columns, the datashare user through svv_all_columns, the session's external schema:
local and native tables through svv_all_columns, the plain one through svv_external_columns; DATA_TYPE, COLUMN_SIZE
and BUFFER_LENGTH of each typed column),
keys (primaryKeys; foreignKeys by the primary table, the foreign table and both; rowIdColumns and rowVerColumns),
procedures (a function and procedures; statistics empty with its columns; the arguments of each mode), typeinfo (41
rows in order, 40 with BoolsAsChar=0), type_tables (a table of each type the type list names, in both BoolsAsChar
settings, holding a value sent as the row's DATA_TYPE; the rows that cannot be made say why), errors (an SQLColumns that the server refuses comes back with the server's
error as a diagnostic and the connection goes on), logged (as zelvane_logged: each catalog statement prepared once per
session and then only executed, as the server's statement log and pg_prepared_statements show), isql (its help and
help <table> as an ODBC 2 application, with TABLE_QUALIFIER and TABLE_OWNER).
"""
import json
import os
import sys
import time
import uuid

from dmfixture import DriverManagerFixture, PRODUCT_DRIVER, read_service_env, service_keys

DSN = "Zelvane"

# Runs the operations of argv[2] (a JSON list of [name, keyword arguments]) on one cursor of one connection and
# prints one JSON answer per operation: the columns and rows of a catalog call or a query, or the error's SQLSTATE.
# pyodbc lower-cases the column names of its catalog calls; they are compared in upper case (the driver's own names
# are checked in process, CatalogEngine.*).
RUNNER = """
import json, sys
ops = json.loads(sys.argv[2])
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
out = []
def plain(v):
    return v if v is None or isinstance(v, (int, str)) else str(v)
for name, kwargs in ops:
    try:
        if name == "exec":
            cur.execute(kwargs["sql"])
            out.append({"ok": True})
            continue
        if name == "query":
            cur.execute(kwargs["sql"])
        else:
            getattr(cur, name)(**kwargs)
        out.append({"columns": [d[0].upper() for d in cur.description],
                    "rows": [[plain(v) for v in r] for r in cur.fetchall()]})
    except pyodbc.Error as e:
        out.append({"error": e.args[0], "message": str(e.args[-1])})
print("ANSWERS " + json.dumps(out))
"""

TYPED = ("c_varchar10 varchar(10), c_varchar300 varchar(300), c_numeric numeric(10,2), c_bool bool, c_text text, "
         "c_date date, c_time time, c_timestamp timestamp, c_timestamptz timestamptz")
# COLUMN_NAME, DATA_TYPE, COLUMN_SIZE, BUFFER_LENGTH of the typed table, default settings, local sources.
TYPED_LOCAL = [["c_varchar10", -9, 10, 20], ["c_varchar300", -10, 300, 600], ["c_numeric", 2, 10, 12],
               ["c_bool", 12, 5, 5], ["c_text", -10, 8190, 16380], ["c_date", 91, 13, 6], ["c_time", 92, 15, 6],
               ["c_timestamp", 93, 29, 16], ["c_timestamptz", 93, 35, 16]]
# The same through the external-columns view: sizes read out of the external type texts, a buffer length for the
# character and boolean columns only.
TYPED_EXTERNAL = [["c_varchar10", -9, 10, 20], ["c_varchar300", -9, 300, 600], ["c_numeric", 2, 10, None],
                  ["c_bool", 12, 5, 5], ["c_text", -10, 255, None], ["c_date", 91, 13, None],
                  ["c_time", 92, 15, None], ["c_timestamp", 93, 29, None], ["c_timestamptz", 93, 35, None]]


def check(condition, message, extra=None):
    if not condition:
        print("FAILED:", message)
        if extra is not None:
            print(str(extra)[-6000:])
        sys.exit(1)


class Session:
    """The fixture, the schema of the case and a way to run operation lists through pyodbc."""

    def __init__(self, library, messages, service):
        self.library, self.messages, self.service = library, messages, service
        self.schema = "zv_pycat_" + uuid.uuid4().hex[:10]

    def run(self, ops, **keys):
        dm = DriverManagerFixture(prefix="zelvane-cat-")
        try:
            dm.add_product_driver(self.library, self.messages)
            dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(self.service, **keys))
            run = dm.pyodbc(RUNNER, "DSN=" + DSN, json.dumps(ops))
            check(run.returncode == 0, "pyodbc runs %s" % [op[0] for op in ops], run.output)
            line = [l for l in run.output.splitlines() if l.startswith("ANSWERS ")]
            check(len(line) == 1, "one answer line", run.output)
            return json.loads(line[0][len("ANSWERS "):])
        finally:
            dm.close()

    def setup(self):
        s = self.schema
        sql = ["CREATE SCHEMA " + s,
               "CREATE TABLE %s.parent (a int, b varchar(10), c numeric(10,2), PRIMARY KEY (a, b))" % s,
               "CREATE TABLE %s.child (id int PRIMARY KEY, pa int, pb varchar(10), FOREIGN KEY (pa, pb) "
               "REFERENCES %s.parent (a, b) ON DELETE CASCADE)" % (s, s),
               "CREATE VIEW %s.v AS SELECT 1 AS x" % s,
               "CREATE TABLE %s.typed (%s)" % (s, TYPED),
               "CREATE FUNCTION %s.f(x int) RETURNS int LANGUAGE sql AS 'SELECT x'" % s,
               "CREATE PROCEDURE %s.p(x int) LANGUAGE sql AS 'SELECT 1'" % s,
               "CREATE PROCEDURE %s.modes(IN a int, OUT b varchar, INOUT c numeric) LANGUAGE plpgsql AS "
               "$$ BEGIN b := 'x'; END $$" % s,
               "GRANT USAGE ON SCHEMA %s TO PUBLIC" % s]
        answers = self.run([["exec", {"sql": q}] for q in sql])
        check(all(a.get("ok") for a in answers), "the schema is made", answers)

    def teardown(self):
        self.run([["exec", {"sql": "DROP SCHEMA %s CASCADE" % self.schema}]])


def ok(answer, what):
    check("error" not in answer, "%s answered without error" % what, answer)
    return answer


def column(answer, name):
    check(name in answer["columns"], "column %s among %s" % (name, answer["columns"]))
    i = answer["columns"].index(name)
    return [row[i] for row in answer["rows"]]


def pick(answer, names):
    idx = [answer["columns"].index(n) for n in names]
    return [[row[i] for i in idx] for row in answer["rows"]]


TABLES_COLUMNS = ["TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"]


def case_tables(session):
    s = session.schema
    a = session.run([
        ["tables", {"catalog": "%", "schema": "", "table": ""}],
        ["tables", {"catalog": "", "schema": "%", "table": ""}],
        ["tables", {"catalog": "", "schema": "", "table": "", "tableType": "%"}],
        ["tables", {"schema": s, "table": "%"}],
        ["tables", {"schema": s, "table": "p%"}],
        ["tables", {"schema": s, "table": "%", "tableType": "'TABLE', 'VIEW'"}],
        ["tables", {"schema": s, "table": "%", "tableType": "VIEW"}],
        ["tables", {}],
    ])
    for i, what in enumerate(["catalogs", "schemas", "table types", "tables", "a pattern", "the type list",
                              "views", "every argument NULL"]):
        ok(a[i], what)
        check(a[i]["columns"] == TABLES_COLUMNS, what + ": the columns", a[i]["columns"])
    check(column(a[0], "TABLE_CAT") == [session.service["ZELVANE_DATABASE"]], "the one catalog", a[0])
    check(s in column(a[1], "TABLE_SCHEM"), "the schema listed", a[1])
    check(column(a[2], "TABLE_TYPE") == ["TABLE", "VIEW"], "the table types", a[2])
    everything = [["child", "TABLE"], ["parent", "TABLE"], ["typed", "TABLE"], ["v", "VIEW"]]
    check(pick(a[3], ["TABLE_NAME", "TABLE_TYPE"]) == everything, "the schema's tables", a[3])
    check(column(a[4], "TABLE_NAME") == ["parent"], "p%", a[4])
    check(pick(a[5], ["TABLE_NAME", "TABLE_TYPE"]) == everything, "'TABLE', 'VIEW'", a[5])
    check(pick(a[6], ["TABLE_NAME", "TABLE_TYPE"]) == [["v", "VIEW"]], "VIEW", a[6])
    mine = [r[2] for r in a[7]["rows"] if r[1] == s]
    check(sorted(mine) == ["child", "parent", "typed", "v"], "every schema holds this one's tables", a[7])
    print("tables: %d catalogs, %d schemas, %d rows with every argument NULL" %
          (len(a[0]["rows"]), len(a[1]["rows"]), len(a[7]["rows"])))


def typed_values(answer, names=("COLUMN_NAME", "DATA_TYPE", "COLUMN_SIZE", "BUFFER_LENGTH")):
    return pick(answer, list(names))


def case_columns(session):
    s = session.schema
    a = session.run([["columns", {"table": "typed"}]])
    ok(a[0], "schema NULL")
    mine = {"columns": a[0]["columns"], "rows": [r for r in a[0]["rows"] if r[1] == s]}
    check(typed_values(mine) == TYPED_LOCAL, "schema NULL: svv_columns", typed_values(mine))
    # The datashare user with every database's metadata: the all-columns view, the catalog sent.
    a = session.run([["columns", {"catalog": session.service["ZELVANE_DATABASE"], "schema": s, "table": "typed"}]],
                    UID="zelvane_datashare", DatabaseMetadataCurrentDbOnly="0")
    ok(a[0], "datashare")
    check(typed_values(a[0]) == TYPED_LOCAL, "datashare: svv_all_columns", typed_values(a[0]))
    # The session's external schema: local and native tables through svv_all_columns, the plain one through
    # svv_external_columns.
    switch = ["exec", {"sql": "SET zelvane_test.external = on"}]
    a = session.run([switch] + [["columns", {"schema": "zv_external", "table": t}]
                                for t in ("ext_local", "ext_native", "ext_plain")])
    for answer, table, expected in zip(a[1:], ("ext_local", "ext_native", "ext_plain"),
                                       (TYPED_LOCAL, TYPED_LOCAL, TYPED_EXTERNAL)):
        ok(answer, table)
        check(typed_values(answer) == expected, table, typed_values(answer))
    print("columns: svv_columns, svv_all_columns (datashare, local, native), svv_external_columns")


def case_keys(session):
    s = session.schema
    a = session.run([
        ["primaryKeys", {"table": "parent", "schema": s}],
        ["foreignKeys", {"table": "parent", "schema": s}],
        ["foreignKeys", {"foreignTable": "child", "foreignSchema": s}],
        ["foreignKeys", {"table": "parent", "schema": s, "foreignTable": "child", "foreignSchema": s}],
        ["rowIdColumns", {"table": "parent", "schema": s}],
        ["rowVerColumns", {"table": "parent", "schema": s}],
    ])
    check(pick(ok(a[0], "primaryKeys"), ["COLUMN_NAME", "KEY_SEQ", "PK_NAME"]) ==
          [["a", 1, "parent_pkey"], ["b", 2, "parent_pkey"]], "primaryKeys", a[0])
    expected = [["parent", "a", "child", "pa", 1, 3, 0, 7], ["parent", "b", "child", "pb", 2, 3, 0, 7]]
    names = ["PKTABLE_NAME", "PKCOLUMN_NAME", "FKTABLE_NAME", "FKCOLUMN_NAME", "KEY_SEQ", "UPDATE_RULE",
             "DELETE_RULE", "DEFERRABILITY"]
    for i, what in ((1, "the primary table only"), (2, "the foreign table only"), (3, "both tables")):
        check(pick(ok(a[i], what), names) == expected, "foreignKeys, " + what, a[i])
    for i, what in ((4, "rowIdColumns"), (5, "rowVerColumns")):
        check(sorted(column(ok(a[i], what), "COLUMN_NAME")) == ["a", "b"], what + ": the key columns", a[i])
    print("keys: primary, foreign in three forms, row id and row version")


def case_procedures(session):
    s = session.schema
    a = session.run([["procedures", {"schema": s}], ["statistics", {"table": "parent", "schema": s}],
                     ["procedureColumns", {"schema": s, "procedure": "modes"}]])
    check(pick(ok(a[0], "procedures"), ["PROCEDURE_NAME", "PROCEDURE_TYPE"]) == [["f", 2], ["modes", 1], ["p", 1]],
          "a function (2) and procedures (1)", a[0])
    # The IN, OUT and INOUT arguments (after the record that PostgreSQL makes such a procedure return).
    check(pick(ok(a[2], "procedureColumns"), ["COLUMN_NAME", "COLUMN_TYPE", "ORDINAL_POSITION"]) ==
          [["", 5, 0], ["a", 1, 1], ["b", 4, 2], ["c", 2, 3]], "the arguments of each mode", a[2])
    ok(a[1], "statistics")
    check(a[1]["rows"] == [], "statistics has no rows", a[1])
    check(a[1]["columns"] == ["TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "NON_UNIQUE", "INDEX_QUALIFIER",
                              "INDEX_NAME", "TYPE", "ORDINAL_POSITION", "COLUMN_NAME", "ASC_OR_DESC", "CARDINALITY",
                              "PAGES", "FILTER_CONDITION"], "the statistics columns", a[1]["columns"])
    print("procedures:", a[0]["rows"])


def case_typeinfo(session):
    a = session.run([["getTypeInfo", {}]])
    names = column(ok(a[0], "getTypeInfo"), "TYPE_NAME")
    check(len(names) == 41 and names[0] == "super" and names[-1] == "timestamptz", "41 types", names)
    data_types = column(a[0], "DATA_TYPE")
    check(data_types == sorted(data_types), "in DATA_TYPE order", data_types)
    # LOCAL_TYPE_NAME stored ("time with time zone") or derived from the type code (the others).
    local = {(row[0], row[1]): row[12] for row in a[0]["rows"]}
    for key, wanted in ((("decimal", 3), "numeric"), (("double precision", 8), "float8"), (("text", -10), "text"),
                        (("bigint", -5), "int8"), (("character varying", -9), "varchar"),
                        (("time with time zone", 92), "timetz")):
        check(local.get(key) == wanted, "LOCAL_TYPE_NAME of %s" % (key,), local)
    check(a[0]["columns"][12] == "LOCAL_TYPE_NAME", "the thirteenth column", a[0]["columns"])
    b = session.run([["getTypeInfo", {}]], BoolsAsChar="0")
    names_b = column(ok(b[0], "getTypeInfo BoolsAsChar=0"), "TYPE_NAME")
    check(len(names_b) == 40 and names_b[0] == "super" and names_b[-1] == "timestamptz", "40 types", names_b)
    print("typeinfo: %d and %d rows" % (len(names), len(names_b)))


# For each row of SQLGetTypeInfo(SQL_ALL_TYPES): CREATE TABLE <argv[2]>_<row> with a column of its TYPE_NAME
# (CREATE_PARAMS as "(10)" or "(5,2)"), INSERT of a value through a parameter bound as its DATA_TYPE, SELECT; the
# answers as one JSON line.
TYPE_TABLES = r"""
import datetime, decimal, json, sys
plan = json.loads(sys.argv[3])
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
values = {-10: "abc", -9: "abc", -8: "abc", 12: "abc", -7: True, -6: 12, -5: 123456789012, -4: b"\x01\x02\xff",
          2: decimal.Decimal("1.50"), 3: decimal.Decimal("1.50"), 4: 42, 5: 42, 6: 1.5, 7: 1.5, 8: 1.5,
          91: datetime.date(2001, 2, 3), 92: datetime.time(4, 5, 6), 93: datetime.datetime(2001, 2, 3, 4, 5, 6)}
out = []
for i, row in enumerate(cur.getTypeInfo().fetchall()):
    name, data_type, params = row[0], row[1], row[5]
    how = plan.get("%s %d" % (name, data_type), {})
    declared = name + ("" if how.get("no_params") else {"max. length": "(10)", "precision, scale": "(5,2)"}.get(params, ""))
    answer = {"name": name, "data_type": data_type, "declared": declared}
    table = "%s_%d" % (sys.argv[2], i)
    try:
        cur.execute("CREATE TABLE %s (c %s)" % (table, declared))
        sent_as = how.get("sent_as", data_type)
        value = how.get("value", values[sent_as])
        cur.setinputsizes([(sent_as, 10, 2 if sent_as in (2, 3) else 0)])
        cur.execute("INSERT INTO %s VALUES (?)" % table, value)
        cur.setinputsizes(None)
        back = cur.execute("SELECT c FROM %s" % table).fetchone()[0]
        answer["same"] = (back.rstrip() if isinstance(back, str) else back) == how.get("back", value)
        answer["back"] = repr(back)
    except pyodbc.Error as e:
        answer["error"] = e.args[0]
    out.append(answer)
print("TYPES " + json.dumps(out))
"""

# The rows whose column cannot be made, or not as written, on the test service, with the reason. "error": CREATE TABLE
# fails with that SQLSTATE; "no_params": created without its CREATE_PARAMS; "sent_as": the value's parameter type;
# "value" and "back": what is sent and read back instead of the type's own value.
TYPE_TABLE_EXCEPTIONS = {
    "text -10": {"no_params": True},  # PostgreSQL's text takes no length
    # A boolean takes no length ("max. length" is that of the character column BoolsAsChar makes of it); it reads
    # back as that column's "1".
    "bool 12": {"no_params": True, "value": "true", "back": "1"},
    "boolean 12": {"no_params": True, "value": "true", "back": "1"},
    "int2 -6": {"sent_as": 5},  # the driver sends no TINYINT parameter (VUDUnknownType); int2 takes it as SMALLINT
    "binary varying -4": {"error": "42601"},  # a type name of two words: PostgreSQL's grammar has no such type
    "timestamp with timezone 93": {"error": "42601"},  # the grammar knows "with time zone" only
    "timestamp without timezone 93": {"error": "42601"},  # likewise
}


def case_type_tables(session):
    s = session.schema
    plan = {key: {k: v for k, v in how.items() if k != "error"} for key, how in TYPE_TABLE_EXCEPTIONS.items()}
    for bools, count in (("1", 41), ("0", 40)):
        dm = DriverManagerFixture(prefix="zelvane-types-")
        try:
            dm.add_product_driver(session.library, session.messages)
            dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(session.service, BoolsAsChar=bools))
            run = dm.pyodbc(TYPE_TABLES, "DSN=" + DSN, "%s.types%s" % (s, bools), json.dumps(plan))
            check(run.returncode == 0, "the type tables run", run.output)
            line = [l for l in run.output.splitlines() if l.startswith("TYPES ")]
            check(len(line) == 1, "one answer line", run.output)
            rows = json.loads(line[0][len("TYPES "):])
        finally:
            dm.close()
        check(len(rows) == count, "BoolsAsChar=%s: %d rows" % (bools, count), rows)
        for row in rows:
            wanted = TYPE_TABLE_EXCEPTIONS.get("%s %d" % (row["name"], row["data_type"]), {}).get("error")
            if wanted:
                check(row.get("error") == wanted, "BoolsAsChar=%s: %s cannot be created" % (bools, row["name"]), row)
            else:
                check(row.get("same") is True, "BoolsAsChar=%s: %s holds what was sent" % (bools, row["declared"]),
                      row)
        print("type tables, BoolsAsChar=%s: %d rows, %d made" % (bools, len(rows), sum("same" in r for r in rows)))


def case_errors(session):
    s = session.schema
    # The test service's external-columns view fails on a source that is no relation name.
    a = session.run([["exec", {"sql": "SET zelvane_test.external = on"}],
                     ["exec", {"sql": "SET zelvane_test.external_source = 'no such name!'"}],
                     ["columns", {"schema": "zv_external", "table": "ext_source"}],
                     ["query", {"sql": "select 7"}],
                     ["primaryKeys", {"table": "parent", "schema": s}]])
    check(a[2].get("error") == "42602", "columns: the server's error", a[2])
    check(a[3].get("rows") == [[7]], "the connection goes on", a[3])
    check(column(ok(a[4], "primaryKeys after"), "COLUMN_NAME") == ["a", "b"], "catalog calls go on", a[4])
    print("errors:", a[2]["error"], a[2]["message"][:80])


def logged_lines(service, offset, marker):
    """The log lines since the offset of the session whose statement carried the marker."""
    deadline = time.time() + 10
    while True:
        with open(service["ZELVANE_PG_LOG"], encoding="utf-8", errors="replace") as f:
            f.seek(offset)
            lines = f.read().splitlines()
        pids = {line.split("]")[0] for line in lines if marker in line}
        if pids or time.time() > deadline:
            return [line for line in lines if line.split("]")[0] in pids]
        time.sleep(0.1)


def case_logged(session):
    s = session.schema
    marker = "catalog-" + uuid.uuid4().hex
    offset = os.path.getsize(session.service["ZELVANE_PG_LOG"])
    ops = [["query", {"sql": "select '%s'" % marker}],
           ["primaryKeys", {"table": "parent", "schema": s}],
           ["primaryKeys", {"table": "child", "schema": s}],
           ["tables", {"schema": s, "table": "%"}],
           ["tables", {"schema": s, "table": "p%"}],
           ["query", {"sql": "select name from pg_prepared_statements where name like 'PGODBCStmt-%' order by 1"}]]
    a = session.run(ops, UID="zelvane_logged")
    check(column(ok(a[1], "first"), "COLUMN_NAME") == ["a", "b"], "the first call's keys", a[1])
    check(column(ok(a[2], "second"), "COLUMN_NAME") == ["id"], "the second call's keys", a[2])
    check(len(a[4]["rows"]) == 1, "the second tables call's rows", a[4])
    prepared = column(ok(a[5], "prepared"), "NAME")
    check(prepared == ["PGODBCStmt-ExternalSchema", "PGODBCStmt-PrimaryKeysSchemaTable",
                       "PGODBCStmt-TablesSchemaTable"], "one prepared statement per name", prepared)
    lines = logged_lines(session.service, offset, marker)
    executes = [l.split("execute ", 1)[1].split(":", 1)[0] for l in lines if "execute PGODBCStmt-" in l]
    check(executes == ["PGODBCStmt-PrimaryKeysSchemaTable", "PGODBCStmt-PrimaryKeysSchemaTable",
                       "PGODBCStmt-ExternalSchema", "PGODBCStmt-TablesSchemaTable",
                       "PGODBCStmt-ExternalSchema", "PGODBCStmt-TablesSchemaTable"],
          "each call only executes its prepared statement", "\n".join(lines))
    simple = [l for l in lines if "statement: " in l and "pg_" in l.split("statement: ", 1)[1]
              and "pg_prepared_statements" not in l]
    check(simple == [], "no catalog text sent as a plain statement", simple)
    print("logged: prepared", prepared, "executed", executes)


def case_isql(session):
    """isql (an ODBC 2 application): "help" lists the tables with the ODBC 2 labels, "help <table>" the columns."""
    s = session.schema
    dm = DriverManagerFixture(prefix="zelvane-cat-")
    try:
        dm.add_product_driver(session.library, session.messages)
        dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(session.service))
        run = dm.run(["isql", "-b", "-c", "-d|", DSN], stdin="help\nhelp typed\n")
    finally:
        dm.close()
    check(run.returncode == 0 and "[ISQL]ERROR" not in run.output, "isql help", run.output)
    lines = run.output.splitlines()
    check(lines[0] == "TABLE_QUALIFIER|TABLE_OWNER|TABLE_NAME|TABLE_TYPE|REMARKS", "the tables' labels", run.output)
    mine = [line for line in lines if line.split("|")[1:2] == [s]]
    tables = [line.split("|")[2] for line in mine if len(line.split("|")) == 5]
    check(tables == ["child", "parent", "typed", "v"], "this schema's tables", run.output)
    header = [line for line in lines if line.startswith("TABLE_QUALIFIER|TABLE_OWNER|TABLE_NAME|COLUMN_NAME|")]
    check(len(header) == 1 and "|PRECISION|LENGTH|SCALE|RADIX|" in header[0], "the columns' ODBC 2 labels",
          run.output)
    columns = [line.split("|") for line in mine if len(line.split("|")) > 5]
    # The ODBC 2 date-time codes: 9, 10, 11 for 91, 92, 93.
    odbc2 = [[name, {91: 9, 92: 10, 93: 11}.get(code, code), size, length] for name, code, size, length in TYPED_LOCAL]
    check([[c[3], c[4], c[6], c[7]] for c in columns] == [[str(v) for v in row] for row in odbc2],
          "the typed table's columns: name, type, precision, length", run.output)
    print("isql:", tables, header[0])


CASES = {"tables": case_tables, "columns": case_columns, "keys": case_keys, "procedures": case_procedures,
         "typeinfo": case_typeinfo, "errors": case_errors, "logged": case_logged, "isql": case_isql,
         "type_tables": case_type_tables}


def main(library, messages, service_dir, case):
    session = Session(library, messages, read_service_env(service_dir))
    session.setup()
    try:
        CASES[case](session)
    finally:
        session.teardown()
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
