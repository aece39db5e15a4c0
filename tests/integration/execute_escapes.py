"""The escape clauses the escapes case of driver_execute_more.py runs through pyodbc, with what the service answers,
and the script that runs them."""

# The escape clauses of the connection's rewriter and what the service answers, one line each: (text, parameters,
# expected first column as text, or None where only acceptance is checked). TIMESTAMPADD and TIMESTAMPDIFF are left
# out: their rewritten forms call DATEADD and DATEDIFF, which PostgreSQL lacks.
ESCAPES = [
    ("select {fn CEILING(1.2)}", [], "2"),
    ("select {fn CHAR(65)}", [], "A"),
    ("select {fn CHARACTER_LENGTH('abc')}", [], "3"),
    ("select {fn ASCII('A')}", [], "65"),
    ("select {fn LENGTH('abc')}", [], "3"),
    ("select {fn LTRIM('  a')}", [], "a"),
    ("select {fn RTRIM('a  ')}", [], "a"),
    ("select {fn CONCAT('a', 'b')}", [], "ab"),
    ("select {fn CURRENT_TIME()}", [], None),                   # no argument: CURRENT_TIME
    ("select {fn CURRENT_TIME(2)}", [], None),                  # a precision: CURRENT_TIME(2)
    ("select {fn CURRENT_TIMESTAMP()}", [], None),
    ("select {fn CURRENT_TIMESTAMP(3)}", [], None),
    ("select {fn CURTIME()}", [], None),
    ("select {fn IFNULL(NULL, 5)}", [], "5"),
    ("select {fn LCASE('AbC')}", [], "abc"),
    ("select {fn UCASE('AbC')}", [], "ABC"),
    ("select {fn LEFT('abcdef', 2)}", [], "ab"),
    ("select {fn LOCATE('c', 'abcabc')}", [], "3"),             # two arguments
    ("select {fn LOCATE('c', 'abcabc', 1)}", [], "3"),          # a start of 1: the two-argument form
    ("select {fn LOCATE('c', 'abcabc', 4)}", [], "6"),          # a later start: the CASE form
    ("select {fn LOG10(100)}", [], "2.0"),
    ("select {fn LOG(1)}", [], "0.0"),
    ("select {fn POWER(2, 10)}", [], "1024.0"),
    ("select {fn RIGHT('abcdef', 2)}", [], "ef"),
    ("select {fn SUBSTRING('abcdef', 2, 3)}", [], "bcd"),
    ("select {fn TRUNCATE(1.27, 1)}", [], "1.2"),
    ("select {fn DATABASE()}", [], "@database"),
    ("select {fn USER()}", [], "@user"),
    ("select {fn RAND()}", [], None),
    ("select {fn RAND(0.5)}", [], None),                        # a seed: the SETSEED form
    ("select {fn SPACE(3)}", [], "   "),
    ("select {fn CURRENT_DATE()}", [], None),
    ("select {fn CURDATE()}", [], None),
    ("select {fn DAYNAME({d '2024-02-29'})}", [], "Thursday "),  # TO_CHAR's 'Day' pads to nine
    ("select {fn MONTHNAME({d '2024-02-29'})}", [], "February "),
    ("select {fn DAYOFMONTH({d '2024-02-29'})}", [], "29"),
    ("select {fn DAYOFWEEK({d '2024-02-29'})}", [], "5"),
    ("select {fn DAYOFYEAR({d '2024-02-29'})}", [], "60"),
    ("select {fn HOUR({ts '2024-02-29 10:20:30'})}", [], "10"),
    ("select {fn HOUR('10:20:30')}", [], "10"),                 # a quoted time: cast to TIME first
    ("select {fn MINUTE({t '10:20:30'})}", [], "20"),
    ("select {fn MINUTE('10:20:30')}", [], "20"),
    ("select {fn SECOND({ts '2024-02-29 10:20:30'})}", [], "30"),
    ("select {fn SECOND('10:20:30')}", [], "30"),
    ("select {fn MONTH({d '2024-02-29'})}", [], "2"),
    ("select {fn QUARTER({d '2024-02-29'})}", [], "1"),
    ("select {fn WEEK({d '2024-02-29'})}", [], "9"),
    ("select {fn YEAR({d '2024-02-29'})}", [], "2024"),
    ("select {fn INSERT('abcdef', 2, 3, 'XY')}", [], "aXYef"),
    ("select {fn CONVERT('12', SQL_INTEGER)}", [], "12"),
    ("select {fn CONVERT('12', SQL_BIGINT)}", [], "12"),
    ("select {fn CONVERT('1', SQL_SMALLINT)}", [], "1"),
    ("select {fn CONVERT(12, SQL_VARCHAR)}", [], "12"),
    ("select {fn CONVERT(12, SQL_LONGVARCHAR)}", [], "12"),     # TEXT
    ("select {fn CONVERT(12, SQL_WVARCHAR)}", [], "12"),        # VARCHAR
    ("select {fn CONVERT(12, SQL_WLONGVARCHAR)}", [], "12"),    # TEXT
    ("select {fn CONVERT(12, SQL_WCHAR)}", [], "12"),           # VARCHAR: no fixed length
    ("select {fn CONVERT('x', SQL_CHAR)}", [], "x"),
    ("select {fn CONVERT('1.25', SQL_NUMERIC)}", [], "1.25"),
    ("select {fn CONVERT('1.25', SQL_DECIMAL)}", [], "1.25"),
    ("select {fn CONVERT('1.5', SQL_DOUBLE)}", [], "1.5"),      # DOUBLE PRECISION
    ("select {fn CONVERT('1.5', SQL_REAL)}", [], "1.5"),
    ("select {fn CONVERT('1.5', SQL_FLOAT)}", [], "1.5"),
    ("select {fn CONVERT('1', SQL_BIT)}", [], "1"),
    ("select {fn CONVERT('\\x41', SQL_BINARY)}", [], "b'A'"),   # BYTEA
    ("select {fn CONVERT('\\x41', SQL_VARBINARY)}", [], "b'A'"),
    ("select {fn CONVERT('2024-02-29', SQL_TYPE_DATE)}", [], "2024-02-29"),
    ("select {fn CONVERT('10:20:30', SQL_TYPE_TIME)}", [], "10:20:30"),
    ("select {fn CONVERT('2024-02-29 10:20:30', SQL_TYPE_TIMESTAMP)}", [], "2024-02-29 10:20:30"),
    ("select {fn CONVERT('3 days', SQL_INTERVAL_DAY)}", [], "3 days"),  # INTERVAL DAY
    ("select {d '2024-02-29'}", [], "2024-02-29"),
    ("select {t '10:20:30'}", [], "10:20:30"),
    ("select {ts '2024-02-29 10:20:30.5'}", [], "2024-02-29 10:20:30.500000"),
    ("select {guid 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'}", [], "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11"),
    ("select {interval '3' DAY}", [], "3 days"),
    ("select {interval '1-2' YEAR TO MONTH}", [], "1 year 2 mons"),
    ("select {interval '3 10:20:30.5' DAY TO SECOND}", [], "3 days 10:20:30.5"),
    ("select {interval -'5' MINUTE}", [], "-00:05:00"),
    ("select count(*) from {oj (values (1), (2)) a(i) left outer join (values (1)) b(i) on a.i = b.i}", [], "2"),
    ("select 'x%' like 'x!%' {escape '!'}", [], "1"),           # LIKE ... {escape}
    ("select 'ab' like 'a_' escape '!'", [], "1"),              # LIKE ... ESCAPE as written
    ("select {fn UCASE(?)}", ["marker"], "MARKER"),             # a parameter marker
    ("{call execute_more_note(?)}", [4], "no rows"),            # CALL of a procedure
    ("{call execute_more_note(3)}", [], "no rows"),
    # A comment in a clause reads as a blank (in a clause's head it sent the clause with its braces: 42601).
    ("select {fn CONVERT(12, /* c */ SQL_VARCHAR)}", [], "12"),
    ("select {fn CONVERT('12', -- c\n SQL_INTEGER)}", [], "12"),
    ("select {d /* c */ '2024-02-29'}", [], "2024-02-29"),
    ("select {ts '2024-02-29 10:20:30' /* c */}", [], "2024-02-29 10:20:30"),
    ("select {t -- c\n '10:20:30'}", [], "10:20:30"),
    ("select {fn /* c */ UCASE('a')}", [], "A"),
    ("select 'x%' like 'x!%' {escape /* c */ '!'}", [], "1"),
    ("{ /* a */ call execute_more_note(?)}", [4], "no rows"),
    ("{call /* a */ execute_more_note(?)}", [5], "no rows"),
    ("{call execute_more_note /* a */ (6)}", [], "no rows"),
]
# A CONVERT to a character type named without a length keeps the whole value (the server's CHAR alone is
# character(1)): texts of 0, 1, 3 and 300 characters, non-ASCII among them, numbers and a bound text, to each type.
CONVERTED_VALUES = [("''", [], ""), ("'ä'", [], "ä"), ("'äbc'", [], "äbc"), ("'%s'" % ("€ab" * 100), [], "€ab" * 100),
                    ("12.5", [], "12.5"), ("-42", [], "-42"), ("?", ["P1"], "P1")]
ESCAPES += [("select {fn CONVERT(%s, %s)}" % (value, kind), params, expected)
            for kind in ("SQL_CHAR", "SQL_VARCHAR", "SQL_LONGVARCHAR", "SQL_WCHAR", "SQL_WVARCHAR", "SQL_WLONGVARCHAR")
            for value, params, expected in CONVERTED_VALUES]

ESCAPE_SCRIPT = """
import json, sys
c = pyodbc.connect(sys.argv[1], autocommit=True)
cur = c.cursor()
cur.execute("create or replace procedure execute_more_note(n int) language plpgsql as $$ begin raise notice 'n=%', n; end $$")
for text, params in json.loads(sys.argv[2]):
    try:
        cur.execute(text, *params)
        try:
            row = cur.fetchone()
            value = str(row[0]) if not isinstance(row[0], bytes) else repr(row[0])
        except pyodbc.ProgrammingError:
            value = "no rows"
        print(json.dumps([text, "ok", value]))
    except pyodbc.Error as e:
        print(json.dumps([text, "refused", str(e.args)]))
"""
