"""The stand-ins of the service's system views and functions (fixtures/20-system-views.sql): each answers every role,
tables a test creates show up at once, and the switch zelvane_test.external fills the external views for the session
that set it alone."""
import uuid

import pytest

EXTERNAL = "SET zelvane_test.external = on"

# Each object with a query that names the columns the catalog queries read; (query, rows with the switch off).
OBJECTS = [
    ("SELECT schemaname FROM svv_external_schemas", 0),
    ("SELECT zelvane_database_name, schemaname, tablename, location, input_format FROM svv_external_tables", 0),
    ("SELECT schemaname, tablename, columnname, external_type, is_nullable, columnnum FROM svv_external_columns", 0),
    ("SELECT table_catalog, table_schema, table_name, table_type, remarks FROM svv_tables", None),
    ("SELECT table_catalog, table_schema, table_name, column_name, data_type, character_maximum_length,"
     " numeric_precision, numeric_scale, is_nullable, column_default, ordinal_position, domain_name FROM svv_columns",
     None),
    ("SELECT database_name, schema_name, table_name, column_name, data_type, character_maximum_length,"
     " numeric_precision, numeric_scale, is_nullable, remarks, column_default, ordinal_position FROM svv_all_columns",
     None),
    ('SELECT database_name, schema_name, table_name, table_type, remarks, "TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME",'
     ' "TABLE_TYPE", "TABLE_QUALIFIER", "TABLE_OWNER" FROM PG_CATALOG.SVV_ALL_TABLES', None),
    ("SELECT database_name, schema_name FROM PG_CATALOG.SVV_ALL_SCHEMAS", None),
    ("SELECT database_name FROM PG_CATALOG.SVV_ZELVANE_DATABASES", 1),
    ("SELECT prooid, proname, pronamespace, prokind, proretset, prorettype, proargnames, proargtypes,"
     " proallargtypes, proargmodes, probin FROM pg_catalog.pg_proc_info", None),
    ("SELECT * FROM pg_get_late_binding_view_cols() lbv_cols(table_schema name, table_name name, column_name name,"
     " columntype text, columnnum int)", 0),
]


@pytest.mark.parametrize("user", ["zelvane", "zelvane_trust"])  # the database's owner and a role of its own
@pytest.mark.parametrize("query, rows", OBJECTS)
def test_each_object_answers_every_role(connect, user, query, rows):
    result = connect(user).query(query)
    if rows is not None:
        assert len(result.rows) == rows, query
    else:
        assert result.rows, query


def test_functions_of_the_service(connect):
    c = connect("zelvane")
    # Two backslashes in an ordinary literal: the database's dialect makes them one escaped backslash.
    assert c.query("SELECT len('abcd'), regexp_replace('varchar(20)', '\\\\(.*\\\\)'),"
                   " regexp_replace('_int4', '^_.+', 'ARRAY')").rows == [["4", "varchar", "ARRAY"]]
    assert c.scalar("SELECT probin IS NULL FROM pg_catalog.pg_proc_info WHERE proname = 'len'") == "t"
    # Both counts in one statement: other tests on the same server create functions meanwhile.
    joined, procs = c.query("SELECT (SELECT count(*) FROM pg_catalog.pg_proc_info i JOIN pg_proc p ON p.oid = i.prooid"
                            " WHERE i.proname = p.proname), (SELECT count(*) FROM pg_proc)").rows[0]
    assert joined == procs


def test_tables_a_test_creates_show_up(connect):
    c = connect("zelvane")
    name = "t_" + uuid.uuid4().hex[:12]
    c.query(f"CREATE TEMP TABLE {name} (k varchar(10), n numeric(10,2), b bool)")
    assert c.query(f"SELECT column_name, data_type, character_maximum_length, numeric_precision FROM svv_columns"
                   f" WHERE table_name = '{name}' ORDER BY ordinal_position").rows == [
        ["k", "character varying", "10", None], ["n", "numeric", None, "10"], ["b", "boolean", None, None]]
    assert c.scalar(f"SELECT count(*) FROM svv_all_columns WHERE table_name = '{name}'") == "3"
    assert c.scalar(f"SELECT table_type FROM svv_tables WHERE table_name = '{name}'") == "BASE TABLE"
    assert c.scalar(f"SELECT \"TABLE_TYPE\" FROM PG_CATALOG.SVV_ALL_TABLES WHERE table_name = '{name}'") == "TABLE"


def test_the_external_switch_belongs_to_its_session(connect):
    on, off = connect("zelvane"), connect("zelvane")
    on.query(EXTERNAL)
    assert on.query("SELECT schemaname FROM svv_external_schemas").rows == [["zv_external"]]
    assert off.scalar("SELECT count(*) FROM svv_external_schemas") == "0"
    assert off.scalar("SELECT count(*) FROM svv_tables WHERE table_type = 'EXTERNAL TABLE'") == "0"
    on.query("RESET zelvane_test.external")
    assert on.scalar("SELECT count(*) FROM svv_external_tables") == "0"


def test_the_external_schema_reaches_every_source_of_the_columns_query(connect):
    c = connect("zelvane_trust")
    c.query(EXTERNAL)
    # The first table of each filter decides the source: local, native format, or neither.
    assert c.query("SELECT tablename, location LIKE 'local:%', lower(input_format) = 'zelvaneformat'"
                   " FROM svv_external_tables ORDER BY tablename").rows == [
        ["ext_local", "t", "f"], ["ext_native", "f", "t"], ["ext_plain", "f", "f"]]
    assert c.query("SELECT table_type, count(*) FROM svv_tables WHERE table_schema = 'zv_external'"
                   " GROUP BY table_type").rows == [["EXTERNAL TABLE", "3"]]
    columns = c.query("SELECT columnname, external_type, is_nullable FROM svv_external_columns"
                      " WHERE tablename = 'ext_plain' ORDER BY columnnum").rows
    assert columns[:3] == [["c_varchar10", "varchar(10)", "true"], ["c_varchar300", "varchar(300)", "true"],
                           ["c_numeric", "numeric(10,2)", "false"]]
    assert len(columns) == 9
    assert c.query("SELECT data_type, character_maximum_length, numeric_precision, numeric_scale, is_nullable"
                   " FROM svv_all_columns WHERE table_name = 'ext_local' AND column_name IN ('c_varchar300',"
                   " 'c_numeric') ORDER BY ordinal_position").rows == [
        ["character varying", "300", None, None, "YES"], ["numeric", None, "10", "2", "NO"]]
