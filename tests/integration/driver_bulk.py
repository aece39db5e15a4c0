"""Bound character columns of the service's types fetched in bulk through the product driver, each client in a fresh
process of the driver-manager fixture (dmfixture.py).

    driver_bulk.py <driver library> <messages folder> <service folder> <case> <client> [-p]

The table (BULK_TABLE: a column of each server type the driver gives as character data or as text-delivered numbers,
dates, times and GUIDs; 250 rows with NULLs, characters of four UTF-8 bytes and long texts) is made by the test under
a name of its own and dropped at its end.
Cases: c_unixodbc and c_iodbc run data/zelvane/bulk.txt and bulk_typed.txt (text columns bound as typed C buffers,
booleans as SQL BIT, bytea columns that refuse bulk fetch) and bulk_interval.txt (interval columns, described as
character data) under UseUnicode and TextAsLongVarchar 1 and 0 with the driver log at trace level: its differential
commands compare bound arrays (rowset 100, both layouts, with and without
length and indicator arrays, no data buffer, small buffers; results of fewer and of more than 4096 cells, so the
fetching thread and the workers both convert) with SQLGetData per cell, except where bulk-divergences.txt says they
differ; the log must show the bulk fetch. Then the first rows bound as SQL_C_CHAR must be psql -At's text of them
(booleans as 1 and 0, the driver's text of a boolean). ascii_unixodbc and ascii_iodbc run bulk_ascii.txt against a
SQL_ASCII database whose text holds a byte 0xFF: the session's change to client_encoding SQL_ASCII is refused, so the
server refuses the byte (22021); text bound as SQL_C_WCHAR converts on the workers, and the next statement runs;
DISCARD ALL and RESET ALL keep the client encoding UTF8. numbers_unixodbc and numbers_iodbc run bulk_numbers.txt
(int2, int4, int8, oid, numeric and money columns bound as every C type of their rows in rowsets of 1000) with
MoneyAsDecimal 0 and 1: through iODBC every C type, through unixODBC a sample of them (NUMBERS_UNIXODBC_SAMPLE: its
time there is its own conversion of the diagnostics SQLGetData posts), then every C type straight against the driver
with the client given after the unixODBC one (ovrin_odbc_client_driver).
float_datetime_unixodbc and float_datetime_iodbc run bulk_float_datetime.txt (float4, float8, date, time, timetz,
timestamp, timestamptz and uuid columns bound as every C type of their rows, timestamptz under two time zones, and the
fetch benchmark's six columns in their natural C types). With -p the client prints what the calls gave instead of
comparing. reads_unixodbc and reads_iodbc run bulk_reads.txt (a column of each type of the service, 1000 rows, read
by SQLGetData and bound row by row, in row-wise and in column-wise arrays, as C CHAR, WCHAR and BINARY into ample,
exact, one-short and one-byte buffers and into each column's own C type: every cell alike, diagnostics included).
"""
import os
import subprocess
import sys
import uuid

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, DriverManagerFixture, read_service_env, service_keys
from driver_typed import fail

HERE = os.path.dirname(os.path.abspath(__file__))
DATA_DIR = os.path.join(HERE, "data", "zelvane")
DIVERGENCES = os.path.join(os.path.dirname(HERE), "PostgreSQLODBC", "bulk", "bulk-divergences.txt")
DSN = "ZelvaneBulk"
KEY_SETS = [{"UseUnicode": u, "TextAsLongVarchar": t} for u in ("1", "0") for t in ("1", "0")]
ASCII_DATABASE = "zelvane_bulk_ascii"

# {table}: the test's own name. Every 7th row is NULL in every column but id; text holds characters of one to four
# UTF-8 bytes and, every 50th row, 300 of them.
BULK_TABLE = """
create table {table} (id int4 primary key, b bool, s int2, i int4, l int8, o oid, n numeric(18,3), r float4,
  d float8, m money, dt date, tm time(3), tt timetz, ts timestamp(6), tz timestamptz, u uuid, t text, v varchar(40),
  c char(5), nm name, j json, jb jsonb, ip inet, p point, rg int4range);
insert into {table} select g, g % 2 = 0, g - 125, g * 1000003 - 5, g * 100000000007, g * 7, g / 8.0 - 12,
  g * 0.5, g * 1.25e10, g * 1.25 - 100, date '2026-01-01' + g, time '10:00:00.125' + g * interval '1 minute',
  timetz '10:00:00+05:30' + g * interval '1 second', timestamp '2026-01-01 10:00:00.25' + g * interval '1 hour',
  timestamptz '2026-01-01 10:00:00+00' + g * interval '1 day',
  ('00000000-0000-0000-0000-' || lpad(to_hex(g), 12, '0'))::uuid,
  case when g % 50 = 0 then repeat('x\u00e9\u20ac\U0001F600', 75) else 'r' || g || ' \u00fc\u20ac\U0001F600' end,
  'v' || g, 'c' || (g % 10), 'n' || g, ('{{"g": ' || g || '}}')::json, ('{{"g": ' || g || '}}')::jsonb,
  ('10.0.' || (g % 256) || '.1')::inet, point(g, -g), int4range(g, g + 10)
  from generate_series(1, 250) g;
update {table} set b = null, s = null, i = null, l = null, o = null, n = null, r = null, d = null, m = null,
  dt = null, tm = null, tt = null, ts = null, tz = null, u = null, t = null, v = null, c = null, nm = null, j = null,
  jb = null, ip = null, p = null, rg = null where id % 7 = 0;
grant select on {table} to public;
"""

# {table}_text: text columns of each character type holding texts that the typed C buffers read (numbers, dates,
# timestamps, GUIDs, intervals), some out of range or unreadable, with NULLs (every 7th row), 1500 rows (more than
# 4096 cells in three columns); a boolean and a bytea column for the BIT row and the binary columns.
TEXT_TABLE = """
create table {table}_text (id int4 primary key, c char(10), v varchar(50), t text, b bool, y bytea);
insert into {table}_text select g, left(x, 10), x, x, g % 2 = 0, decode(lpad(to_hex(g * 7919), 8, '0'), 'hex')
  from (select g, (array['42', ' -3.7 ', '255', '256', '9999999999', 'abc', '', '1', '0', '0.5', '2026-02-28',
    '2026-02-28 10:11:12.123456', '2026-13-01', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 'not-a-guid',
    '3 04:05:06.5', '-1 00:00:01', '123 00:00:00', 'inf', '1e400'])[1 + g % 20] as x
    from generate_series(1, 1500) g) s;
update {table}_text set c = null, v = null, t = null, b = null, y = null where id % 7 = 0;
grant select on {table}_text to public;
"""

# {table}_interval: columns of the service's interval type (described as VARCHAR(89), so fetched in bulk through the
# character rows): any fields, day to second with fractions, year to month; both signs, NULLs (every 7th row), 1500
# rows.
INTERVAL_TABLE = """
create table {table}_interval (id int4 primary key, i interval, ds interval day to second(3), ym interval year to month);
insert into {table}_interval select g, (g - 750) * interval '1 day 02:03:04.5' + (g % 13) * interval '1 mon',
  (g % 50 - 25) * interval '1 hour 1.125 second', (g - 700) * interval '1 month'
  from generate_series(1, 1500) g;
update {table}_interval set i = null, ds = null, ym = null where id % 7 = 0;
grant select on {table}_interval to public;
"""

# {table}_num: the service's integer, oid, exact and money columns with their extremes in rows 1 to 5 (a 140-digit
# value and 'NaN' in the unconstrained numeric) and NULLs in every 7th row after them; 2000 rows.
NUMBERS_TABLE = """
create table {table}_num (id int4 primary key, s int2, i int4, l int8, o oid, n numeric(18,2), u numeric, m money);
insert into {table}_num select g,
  case g when 1 then -32768 when 2 then 32767 else g * 37 % 65536 - 32768 end,
  case g when 1 then -2147483648 when 2 then 2147483647 else g * 1000003 - 1000000000 end,
  case g when 1 then -9223372036854775808 when 2 then 9223372036854775807 else (g - 1000) * 9223372036854775 end,
  case g when 1 then 0 when 2 then 4294967295 else g::int8 * 2147483 end,
  case g when 1 then -9999999999999999.99 when 2 then 9999999999999999.99 else (g - 1000) * 12345.67 end,
  case g when 3 then 'NaN'::numeric when 4 then repeat('9', 140)::numeric when 5 then -0.5
    else (g - 1000) / 7.0 end,
  case g when 1 then '-92233720368547758.08'::money when 2 then '92233720368547758.07'::money
    else ((g - 1000) * 1.25)::numeric::money end
  from generate_series(1, 2000) g;
update {table}_num set s = null, i = null, l = null, o = null, n = null, u = null, m = null where id % 7 = 0;
grant select on {table}_num to public;
"""

# {table}_fdt: the service's floating-point, date-time and uuid columns with their special values in rows 1 to 8 (NaN,
# the infinities, subnormals, -0 and the extremes of float4 and float8; the date and timestamp infinities, BC values
# and years above 9999; a time and a timetz at the end of the day) and NULLs in every 7th row after them; 2000 rows.
FLOAT_DATETIME_TABLE = """
create table {table}_fdt (id int4 primary key, r float4, d float8, dt date, tm time(3), tt timetz, ts timestamp(3),
  tz timestamptz, u uuid);
insert into {table}_fdt select g,
  case g when 1 then 'NaN'::float4 when 2 then 'Infinity' when 3 then '-Infinity' when 4 then '1.4e-45'
    when 5 then '-0' when 6 then '3.4028235e38' when 7 then '1.17549435e-38' when 8 then '-1e-40'
    else g * 0.37 - 300 end,
  case g when 1 then 'NaN'::float8 when 2 then 'Infinity' when 3 then '-Infinity' when 4 then '4.9e-324'
    when 5 then '-0' when 6 then '1.7976931348623157e308' when 7 then '2.2250738585072014e-308'
    when 8 then '-1e-310' else (g - 1000) * 1.0000001e5 end,
  case g when 1 then 'infinity'::date when 2 then '-infinity' when 3 then '0044-03-15 BC' when 4 then '12345-06-07'
    when 5 then '0001-01-01' when 6 then '9999-12-31' when 7 then '2024-02-29' else date '2026-01-01' + g end,
  case g when 1 then '23:59:59.999'::time(3) when 2 then '00:00:00' when 3 then '24:00:00'
    else time '10:00:00.125' + g * interval '61.001 seconds' end,
  case g when 1 then '23:59:59.999-08'::timetz when 2 then '00:00:00+14' when 3 then '12:34:56.5+05:30'
    else timetz '10:00:00+05:30' + g * interval '1 second' end,
  case g when 1 then 'infinity'::timestamp(3) when 2 then '-infinity' when 3 then '0044-03-15 12:00:00 BC'
    when 4 then '12345-01-01 00:00:00' when 5 then '2024-02-29 23:59:59.999'
    else timestamp '2026-01-01 10:00:00.25' + g * interval '3601.001 seconds' end,
  case g when 1 then 'infinity'::timestamptz when 2 then '-infinity' when 3 then '0044-03-15 12:00:00+00 BC'
    when 4 then '12345-01-01 00:00:00+00' else timestamptz '2026-01-01 10:00:00.5+00' + g * interval '1 day 0.123 s'
    end,
  md5(g::text)::uuid
  from generate_series(1, 2000) g;
update {table}_fdt set r = null, d = null, dt = null, tm = null, tt = null, ts = null, tz = null, u = null
  where id % 7 = 0 and id > 8;
grant select on {table}_fdt to public;
"""

# {table}_mix: the fetch benchmark's six columns (integer, bigint, numeric(18,4), varchar(32), timestamp, float8) with
# NULLs in every 11th row; 2000 rows.
MIXED_TABLE = """
create table {table}_mix (id int4 primary key, i integer, b bigint, n numeric(18,4), v varchar(32), ts timestamp,
  f float8);
insert into {table}_mix select g, g * 7 - 5000, g::int8 * 1000000007, g * 12.3456 - 9999, left('row ' || g || ' ' || md5(g::text), 32),
  timestamp '2026-01-01 00:00:00' + g * interval '17 minutes 0.5 seconds', g / 7.0
  from generate_series(1, 2000) g;
update {table}_mix set i = null, b = null, n = null, v = null, ts = null, f = null where id % 11 = 0;
grant select on {table}_mix to public;
"""

# {table}_reads: a column of each type of the service, each column's texts of one length (so that a buffer of one
# length per column is exactly the text and its terminator, or one byte short, in every row), NULL in every 7th row;
# 1000 rows. The text column t ends in a character of four UTF-8 bytes (two UTF-16 units), e is the empty text; bytea
# refuses bulk fetch.
READS_TABLE = """
create table {table}_reads (id int4 primary key, s int2, i int4, l int8, n numeric(12,4), r float4, d float8, m money,
  b bool, c char(8), v varchar(16), t text, e text, y bytea, u uuid, dt date, tm time(3), tt timetz,
  ts timestamp(3), tz timestamptz, iv interval);
insert into {table}_reads select g, 1000 + g * 7 % 9000, 100000000 + g * 7919, 1000000000000000000 + g * 1000003::int8,
  10000000 + g / 8.0, 1000 + g + 0.25, 100000 + g + 0.125, (1000 + g + 0.25)::numeric::money, g % 2 = 0,
  'c' || lpad(g::text, 7, '0'), 'v\u00fc' || lpad(g::text, 6, '0'), 't\u20ac' || lpad(g::text, 4, '0') || '\U0001F600',
  '', decode(lpad(to_hex(g * 7919), 8, '0'), 'hex'), ('00000000-0000-0000-0000-' || lpad(to_hex(g), 12, '0'))::uuid,
  date '2026-01-01' + g, time '10:00:00.125' + g * interval '1 second',
  timetz '10:00:00.5+05:30' + g * interval '1 second', timestamp '2026-01-01 10:00:00.125' + g * interval '1 hour',
  timestamptz '2026-01-01 10:00:00.25+00' + g * interval '1 day', (g % 8 + 2) * interval '1 day' + interval '02:03:04.5'
  from generate_series(1, 1000) g;
update {table}_reads set s = null, i = null, l = null, n = null, r = null, d = null, m = null, b = null, c = null,
  v = null, t = null, e = null, y = null, u = null, dt = null, tm = null, tt = null, ts = null, tz = null, iv = null
  where id % 7 = 0;
grant select on {table}_reads to public;
"""

# The columns of the psql comparison, in the table's order but bool (the driver's text of a boolean is 1 or 0).
COMPARED = "s, i, l, o, n, r, d, m, dt, tm, tt, ts, tz, u, t, v, c, nm, j, jb, ip, p, rg"


def psql(service, sql, database=None):
    """SQL as the service's superuser over the Unix socket; psql's unaligned output, fields apart by a unit separator."""
    result = subprocess.run(["psql", "-X", "-q", "-A", "-t", "-F", "\x1f", "-v", "ON_ERROR_STOP=1", "-h",
                             service["ZELVANE_PG_SOCKET_DIR"], "-p", service["ZELVANE_PG_PORT"], "-U", "postgres", "-d",
                             database or service["ZELVANE_DATABASE"]], input=sql, capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        fail("psql: " + result.stderr)
    return result.stdout


def fixture(library, messages, service, database=None, log_level=6, **keys):
    dm = DriverManagerFixture(prefix="zelvane-bulk-")
    dm.add_product_driver(library, messages)
    if database:
        keys["Database"] = database
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, **keys))
    dm.set_driver_settings(LogLevel=log_level)
    return dm


def run_client(dm, client, data_file, table, printing, label, **extra_env):
    """The data file (a name in DATA_DIR, or a path) through the client: its driver manager's (a client ending in
    _driver calls the driver library the environment's OVRIN_CLIENT_DRIVER_LIBRARY names, through no manager)."""
    manager = IODBC if client.endswith("_iodbc") else UNIXODBC
    sanitizer = {key: os.environ[key] for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS") if key in os.environ}
    argv = [os.path.abspath(client)] + (["-p"] if printing else []) + ["DSN=" + DSN, os.path.join(DATA_DIR, data_file)]
    run = dm.run(argv, manager, timeout=600, ZELVANE_BULK_TABLE=table, OVRIN_BULK_DIVERGENCES=DIVERGENCES,
                 **sanitizer, **extra_env)
    if printing:
        print(run.output)
    elif run.returncode != 0:
        fail("%s (%s) differs from the file" % (data_file, label), run, dm)
    return run


def bound_rows(output):
    """The values of the rows of the first printed fetch of `-p` output: the text of each bound value ("NULL" for
    NULL), per row."""
    rows = []
    for line in output.splitlines():
        if line.startswith("= ") and '"/' in line or line.startswith("= NULL"):
            rows.append([cell.strip() for cell in line[2:].split(" | ")])
    return rows


def case_client(library, messages, service, client, printing):
    table = "bulk_" + uuid.uuid4().hex[:12]
    psql(service, BULK_TABLE.format(table=table))
    psql(service, TEXT_TABLE.format(table=table))
    psql(service, INTERVAL_TABLE.format(table=table))
    try:
        for keys in KEY_SETS[:1 if printing else None]:
            label = ", ".join("%s=%s" % item for item in keys.items())
            # Warnings only, as for the numbers; the arrays of each setting fetched in bulk: one command traced.
            if not printing:
                with fixture(library, messages, service, **keys) as dm:
                    traced_check(dm, client, table, "differential CHAR 512 column same select * from "
                                 "${ZELVANE_BULK_TABLE} order by id\n= rows=250 cells=6250 listed=0\n", label)
            with fixture(library, messages, service, log_level=3, **keys) as dm:
                run_client(dm, client, "bulk.txt", table, printing, label)
                print("bulk.txt as written,", label)
                run_client(dm, client, "bulk_typed.txt", table, printing, label)
                print("bulk_typed.txt as written,", label)
                run_client(dm, client, "bulk_interval.txt", table, printing, label)
                print("bulk_interval.txt as written,", label)
        with fixture(library, messages, service) as dm:
            run = run_client(dm, client, "bulk_values.txt", table, True, "values")
        wanted = [line.split("\x1f") for line in
                  psql(service, "select %s from %s where id <= 8 order by id" % (COMPARED, table)).splitlines()]
        got = bound_rows(run.output)
        if len(got) != len(wanted):
            fail("%d bound rows against psql's %d" % (len(got), len(wanted)), run)
        for number, (bound, text) in enumerate(zip(got, wanted), 1):
            for column, (value, expected) in enumerate(zip(bound, text), 1):
                quoted = expected.replace("\\", "\\\\").replace('"', '\\"')
                shown = "NULL" if expected == "" and value == "NULL" else '"%s"/%d' % (quoted, len(expected.encode()))
                if value != shown:
                    fail("row %d column %d: bound %s, psql -At %r" % (number, column, value, expected), run)
        print("bound SQL_C_CHAR values as psql -At gives them")
    finally:
        psql(service, "drop table if exists %s, %s_text, %s_interval" % (table, table, table))


def traced_check(dm, client, table, commands, label):
    """The commands on a new statement of a new connection, under the trace the fixture's log level gives: they run as
    written, and the driver log shows their arrays fetched in bulk."""
    check = os.path.join(dm.work, "bulk_traced_check.txt")
    with open(check, "w", encoding="utf-8") as f:
        f.write("connect\nnewstmt\n" + commands)
    sanitizer = {key: os.environ[key] for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS") if key in os.environ}
    run = dm.run([os.path.abspath(client), "DSN=" + DSN, check], IODBC if client.endswith("_iodbc") else UNIXODBC,
                 timeout=120, ZELVANE_BULK_TABLE=table, **sanitizer)
    if run.returncode != 0:
        fail("the traced check differs (%s)" % label, run, dm)
    if "BulkFetch" not in dm.driver_log():
        fail("the driver log shows no bulk fetch (%s)" % label, dm=dm)


# The C types of bulk_numbers.txt's differentials that run through unixODBC, each over the whole rowset: one or two
# of each conversion family (text in both widths and every buffer size, binary, numeric, bit, the 8-, 32- and 64-bit
# integers, double, a year-month and a day-time interval). unixODBC converts each diagnostic SQLGetData posts into
# its own records, and the file's cells post many (fractions cut, values out of range): every C type took 255 s there
# against 27 s straight against the driver, which runs them all, as iODBC does.
NUMBERS_UNIXODBC_SAMPLE = ("CHAR", "WCHAR", "BINARY", "NUMERIC", "BIT", "STINYINT", "SLONG", "SBIGINT", "DOUBLE",
                           "INTERVAL_MONTH", "INTERVAL_MINUTE_TO_SECOND")


def sampled(dm, data_file, c_types):
    """A copy of the data file in the fixture's folder with only the differentials of the C types given (by the first
    C type of each), each with its output lines; every other line as written."""
    kept, keep = [], True
    with open(os.path.join(DATA_DIR, data_file), encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("differential "):
                keep = line.split()[1].split(",")[0] in c_types
            elif not line.startswith("="):
                keep = True
            if keep:
                kept.append(line)
    path = os.path.join(dm.work, "sampled_" + data_file)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(kept) + "\n")
    return path


def case_numbers(library, messages, service, client, printing, direct=None):
    table = "bulk_" + uuid.uuid4().hex[:12]
    psql(service, NUMBERS_TABLE.format(table=table))
    through_unixodbc = not client.endswith("_iodbc")
    try:
        for money in ("0", "1"):
            # Warnings only, as for the reads: the trace of every call cost a quarter of the run.
            with fixture(library, messages, service, log_level=3, MoneyAsDecimal=money) as dm:
                data_file = "bulk_numbers.txt"
                if through_unixodbc and not printing:
                    data_file = sampled(dm, data_file, NUMBERS_UNIXODBC_SAMPLE)
                run_client(dm, client, data_file, table, printing, "MoneyAsDecimal=" + money)
                if data_file != "bulk_numbers.txt":
                    print("through unixODBC the differentials of %s" % ", ".join(NUMBERS_UNIXODBC_SAMPLE))
                if direct and not printing:
                    run_client(dm, direct, "bulk_numbers.txt", table, printing,
                               "MoneyAsDecimal=%s, straight against the driver" % money,
                               OVRIN_CLIENT_DRIVER_LIBRARY=os.path.abspath(library))
                    print("bulk_numbers.txt as written straight against the driver, MoneyAsDecimal=" + money)
            if not printing:
                # The arrays are fetched in bulk: one of the file's commands under the trace.
                with fixture(library, messages, service, MoneyAsDecimal=money) as dm:
                    traced_check(dm, client, table, "exec set lc_monetary = 'C'\ndifferential CHAR 160 column:1000 "
                                 "same select s, i, l, o, n, u, m from ${ZELVANE_BULK_TABLE}_num order by id\n"
                                 "= rows=2000 cells=14000 listed=0\n", "MoneyAsDecimal=" + money)
            print("bulk_numbers.txt as written, MoneyAsDecimal=" + money)
    finally:
        psql(service, "drop table if exists %s_num" % table)


def case_float_datetime(library, messages, service, client, printing):
    table = "bulk_" + uuid.uuid4().hex[:12]
    psql(service, FLOAT_DATETIME_TABLE.format(table=table))
    psql(service, MIXED_TABLE.format(table=table))
    try:
        with fixture(library, messages, service, log_level=3) as dm:
            run_client(dm, client, "bulk_float_datetime.txt", table, printing, "defaults")
        if not printing:
            with fixture(library, messages, service) as dm:
                traced_check(dm, client, table, "exec set TimeZone = 'UTC'\ndifferential CHAR 64 column:1000 same "
                             "select r, d, dt, tm, tt, ts, tz, u from ${ZELVANE_BULK_TABLE}_fdt order by id\n"
                             "= rows=2000 cells=16000 listed=0\n", "floating, date-time and uuid columns")
        print("bulk_float_datetime.txt as written")
    finally:
        psql(service, "drop table if exists %s_fdt, %s_mix" % (table, table))


def case_reads(library, messages, service, client, printing):
    table = "bulk_" + uuid.uuid4().hex[:12]
    psql(service, READS_TABLE.format(table=table))
    try:
        # Warnings only: the trace of every call would cost more than the reads (those of 1,000 rows a command).
        with fixture(library, messages, service, log_level=3) as dm:
            run_client(dm, client, "bulk_reads.txt", table, printing, "defaults")
        if not printing:
            # The arrays of the other types are fetched in bulk: one of the file's commands under the trace.
            with fixture(library, messages, service) as dm:
                traced_check(dm, client, table, "differential CHAR 64 row:100 apart select s, i, t, u, tz, iv from "
                             "${ZELVANE_BULK_TABLE}_reads where id <= 200 order by id\n"
                             "= rows=200 cells=1200 listed=0\n", "every type of the service")
        print("bulk_reads.txt as written")
    finally:
        psql(service, "drop table if exists %s_reads" % table)


def case_ascii(library, messages, service, client, printing, case):
    # One database per case: the cases of the two driver managers run at the same time against one service.
    database = ASCII_DATABASE + case[len("ascii"):]
    if psql(service, "select count(*) from pg_database where datname = '%s'" % database, "postgres").strip() == "0":
        psql(service, "create database %s owner %s encoding 'SQL_ASCII' lc_collate 'C' lc_ctype 'C' template template0"
             % (database, service["ZELVANE_USER"]), "postgres")
    with fixture(library, messages, service, database=database) as dm:
        run_client(dm, client, "bulk_ascii.txt", "", printing, "SQL_ASCII")
        if not printing and "BulkFetch" not in dm.driver_log():
            fail("the driver log shows no bulk fetch (SQL_ASCII)", dm=dm)
    print("bulk_ascii.txt as written")


def main():
    library, messages, service_dir, case, client = sys.argv[1:6]
    printing = "-p" in sys.argv[6:]
    others = [argument for argument in sys.argv[6:] if argument != "-p"]
    service = read_service_env(service_dir)
    if case.startswith("ascii"):
        case_ascii(library, messages, service, client, printing, case)
    elif case.startswith("numbers"):
        case_numbers(library, messages, service, client, printing, *others[:1])
    elif case.startswith("float_datetime"):
        case_float_datetime(library, messages, service, client, printing)
    elif case.startswith("reads"):
        case_reads(library, messages, service, client, printing)
    else:
        case_client(library, messages, service, client, printing)


if __name__ == "__main__":
    main()
