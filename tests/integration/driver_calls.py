"""Procedure calls through the product driver against the test service, each run in a fresh process of the
driver-manager fixture.

    driver_calls.py <driver library> <messages folder> <service folder> c <client>...
    driver_calls.py <driver library> <messages folder> <service folder> pyodbc

c: data/zelvane/calls.txt through each data-file client in turn (INOUT arguments of every kind, values converted into
the bound SQL types, text and numbers into DATE and interval parameters, arguments with commas inside E'' strings,
dollar quotes and nested calls, parameter arrays of calls: each set's outputs in its own elements), each in a schema
of its run's own; ovrin_odbc_client_driver calls the driver library itself, with no driver manager between.
pyodbc: as zelvane_logged (every statement in the server's log): {call p(?, ?)} with IN arguments, one a refcursor
that the server only accepts typed as its argument; the catalog lookup sent with the names as parameters; two
overloads refused; an empty argument refused; a mixed-case literal reaching the procedure as written; a user-type
argument; names with a quote or a backslash that run nothing else, under both settings of
standard_conforming_strings.
"""
import os
import sys
import time
import uuid

from dmfixture import PRODUCT_DRIVER
from zelvane_client import fail, fixture, manager_of, read_service_env, run_client, service_keys

DSN = "ZelvaneService"


def case_c(library, messages, env, clients):
    for client in clients:
        schema = "vud_calls_" + uuid.uuid4().hex[:12]
        with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
            try:
                run_client(dm, client, manager_of(client), "calls.txt", CALLS_SCHEMA=schema,
                           OVRIN_CLIENT_DRIVER_LIBRARY=library)
            finally:
                dm.pyodbc(DROP_SCHEMA, "DSN=" + DSN, schema)


DROP_SCHEMA = """
import sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
c.execute("drop schema if exists " + sys.argv[2] + " cascade")
"""

PYODBC_SETUP = r'''
import sys
schema = sys.argv[2]
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("create schema " + schema)
cur.execute("grant usage on schema " + schema + " to zelvane_logged")
cur.execute("set search_path = " + schema)
cur.execute("create table guard (v text)")
cur.execute("grant all on guard to zelvane_logged")
cur.execute("create procedure in_only(a refcursor, b varchar) language plpgsql as $$ begin "
            "insert into guard values (a::text || '/' || b); end $$")
cur.execute("create procedure twice(a int) language plpgsql as $$ begin null; end $$")
cur.execute("create procedure twice(a text) language plpgsql as $$ begin null; end $$")
cur.execute("create procedure echo_io(a text, inout b text) language plpgsql as $$ begin b := a || b; end $$")
cur.execute("create procedure \"MixedP\"(a refcursor) language plpgsql as $$ begin "
            "insert into guard values (a::text); end $$")
cur.execute("create type mood as enum ('ok', 'bad')")
cur.execute("create procedure mood_io(inout m mood) language plpgsql as $$ begin m := 'bad'; end $$")
'''

PYODBC_CALLS = r'''
import sys
schema = sys.argv[2]
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()

def state(statement, *args):
    try:
        cur.execute(statement, *args)
        return "OK " + repr(cur.fetchall() if cur.description else None)
    except pyodbc.Error as e:
        return e.args[0] + " " + str(e.args[1])

cur.execute("set search_path = " + schema)
print("IN_ONLY", state("{call in_only(?, ?)}", "cur1", "x"))
print("GUARD", cur.execute("select v from guard order by v").fetchall())
print("OVERLOADS", state("{call twice(?)}", 1))
print("EMPTY", state("{call in_only(?, , ?)}", "cur1", "x"))
print("LITERAL", state("{call echo_io('AbC', ?)}", "x"))
print("MIXED", state('{call "MixedP"(?)}', "cur2"))
print("USER_TYPE", state("{call mood_io(?)}", None))
for setting in ("on", "off"):
    cur.execute("set standard_conforming_strings = " + setting)
    for name in ('"x\'; drop table guard; --"', '"x\\\'; drop table guard; --"', '"\\"'):
        print("NAME", setting, name, state("{call " + name + "(?)}", "v").split(" ")[0])
cur.execute("set standard_conforming_strings = on")
print("GUARD_LEFT", cur.execute("select count(*) from pg_class where relname = 'guard' and "
                                "relnamespace = current_schema()::regnamespace").fetchval())
cur.execute("select 'end of " + schema + "'")
'''


def logged(env, offset, pid_marker):
    """The log lines since the offset of the session that logged the marker."""
    deadline = time.time() + 10
    while True:
        with open(env["ZELVANE_PG_LOG"], encoding="utf-8", errors="replace") as f:
            f.seek(offset)
            lines = f.read().splitlines()
        pids = {line.split("]")[0] for line in lines if pid_marker in line}
        mine = [line for line in lines if line.split("]")[0] in pids]
        if any("end of " + pid_marker in line for line in mine) or time.time() > deadline:
            return mine
        time.sleep(0.1)


def expect(condition, what, run=None):
    if not condition:
        fail(what, run)


def case_pyodbc(library, messages, env):
    schema = "vud_calls_" + uuid.uuid4().hex[:12]
    with fixture(library, messages, env, env["ZELVANE_USER"]) as owner:
        setup = owner.pyodbc(PYODBC_SETUP, "DSN=" + DSN, schema)
        print(setup.output)
        expect(setup.returncode == 0, "the procedures are made", setup)
    try:
        with fixture(library, messages, env, "zelvane_logged") as dm:
            offset = os.path.getsize(env["ZELVANE_PG_LOG"])
            run = dm.pyodbc(PYODBC_CALLS, "DSN=" + DSN, schema)
    finally:
        with fixture(library, messages, env, env["ZELVANE_USER"]) as owner:
            owner.pyodbc(DROP_SCHEMA, "DSN=" + DSN, schema)
    print(run.output)
    expect(run.returncode == 0, "the pyodbc script runs", run)
    if True:
        out = run.output
        expect("IN_ONLY OK None" in out, "{call in_only(?, ?)} runs with the refcursor typed", run)
        expect("GUARD [('cur1/x', )]" in out, "the IN values reached the procedure", run)
        expect("OVERLOADS HY000 [" in out and "There is more than one procedures of different argument types but "
               "share the same name." in out, "two overloads are refused", run)
        expect("EMPTY HY000 [" in out and "Default parameter is not yet supported in procedure calls." in out,
               "an empty argument is refused", run)
        expect("LITERAL OK [('AbCx', )]" in out, "the literal reaches the procedure as written", run)
        expect("MIXED OK None" in out, "a quoted mixed-case name is found as written", run)
        # A prepared call describes its parameters by their types: a user type the driver's table does not list is
        # character data, which the server converts, and the call runs (it once failed: "The type <oid> of parameter
        # 1 cannot be sent to the server").
        expect("USER_TYPE OK [('bad', )]" in out, "a user-type argument of a prepared call", run)
        for setting in ("on", "off"):
            expect(out.count("NAME " + setting + " ") == 3, "three names under " + setting, run)
        expect("GUARD_LEFT 1" in out, "names with a quote or a backslash run nothing else", run)
    lines = logged(env, offset, schema)
    lookups = [i for i, line in enumerate(lines) if "pg_proc_info" in line and "execute" in line]
    expect(lookups, "the lookups are in the server's log: %s" % "\n".join(lines[-40:]))
    # Every lookup is one parameterised statement whose names come as parameters, never inside its text.
    for i in lookups:
        expect("$1" in lines[i] and "$2" in lines[i] and "in_only" not in lines[i] and "drop" not in lines[i],
               "a lookup's text: %s" % lines[i])
    details = [line for line in lines if "parameters: $1 = " in line]
    expect(any("$2 = 'in_only'" in line for line in details), "the lookup of in_only: %s" % "\n".join(details))
    expect(any("$2 = 'MixedP'" in line for line in details), "the lookup of MixedP as written")
    expect(not any(line.rstrip().endswith("drop table guard") or "statement: drop table guard" in line
                   for line in lines), "no statement of a name ran")
    calls = [line for line in lines if "CALL in_only(($1), ($2))" in line]
    expect(calls, "the call is sent with both markers")
    print("lookups:", len(lookups))


if __name__ == "__main__":
    library, messages, service, case = sys.argv[1:5]
    env = read_service_env(service)
    if case == "c":
        case_c(library, messages, env, sys.argv[5:])
    else:
        case_pyodbc(library, messages, env)
    print("ok")
