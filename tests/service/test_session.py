"""The session through the front: start-up parameters, server_protocol_version, the extended RowDescription,
SET readonly, cancel requests, the database's dialect, the statement log of zelvane_logged and the TLS 1.2
listener."""
import socket
import ssl
import struct
import threading
import time
import uuid

import pgwire
import pytest

VENDOR = {"client_protocol_version": "2", "driver_version": "1.2.3.4", "os_version": "Linux 6.1 x86_64",
          "plugin_name": "none", "idp_type": "", "provider_name": "Acme IdP"}


def test_start_up_parameters_are_recorded_and_readable_with_show(service, connect):
    params = {k: v for k, v in VENDOR.items() if v}
    params["application_name"] = "app-" + uuid.uuid4().hex
    c = connect("zelvane", params=params)
    for name, value in params.items():
        if name != "application_name":
            assert c.scalar(f"SHOW zelvane.{name}") == value
    assert c.scalar("SHOW application_name") == params["application_name"]
    [record] = [r for r in service.records("startup")
                if r["params"].get("application_name") == params["application_name"]]
    assert record["params"] == {"user": "zelvane", "database": "zelvane", **params}
    assert record["tls"] is False


def test_start_up_parameters_are_kept_in_order(service, connect):
    marker = "order-" + uuid.uuid4().hex
    connect("zelvane", params={"client_protocol_version": "1", "driver_version": "9", "application_name": marker})
    [record] = [r for r in service.records("startup") if r["params"].get("application_name") == marker]
    assert list(record["params"]) == ["user", "database", "client_protocol_version", "driver_version",
                                      "application_name"]


@pytest.mark.parametrize("user, sent, announced", [
    ("zelvane", None, "0"),      # no client_protocol_version: 0
    ("zelvane", "1", "1"),
    ("zelvane", "2", "2"),
    ("zelvane", "7", "2"),       # never above 2
    ("zelvane", "x", "0"),       # not a number
    ("zelvane_v0", "2", "0"),    # forced by configuration
])
def test_server_protocol_version(connect, user, sent, announced):
    params = {"client_protocol_version": sent} if sent else {}
    c = connect(user, params=params)
    assert c.parameters["server_protocol_version"] == announced
    assert "datashare_enabled" not in c.parameters


def test_datashare_enabled_when_configured(connect):
    assert connect("zelvane_datashare").parameters["datashare_enabled"] == "on"


@pytest.fixture(scope="module")
def table(service):
    name = "rowdesc_" + uuid.uuid4().hex[:8]
    service.psql_superuser(f"""
        CREATE TABLE public.{name} (
            id integer GENERATED ALWAYS AS IDENTITY,
            serial_col serial,
            seq_col bigint NOT NULL DEFAULT nextval('public.{name}_serial_col_seq'),
            required text NOT NULL,
            optional numeric(10, 2),
            plain_default integer DEFAULT 7);
        INSERT INTO public.{name} (required, optional) VALUES ('a', 1.5), ('b', NULL);
        GRANT ALL ON public.{name} TO PUBLIC;""")
    return name


NOT_NULL, AUTO_INCREMENT = 0x0001, 0x0010


def test_extended_row_description_names_and_flags(connect, table):
    c = connect("zelvane", params={"client_protocol_version": "2"})
    r = c.query(f"SELECT id, serial_col, seq_col AS renamed, required, optional, plain_default, 1 + 1 AS expr "
                f"FROM {table} ORDER BY id")
    got = [(col.name, col.schema, col.table, col.column, col.catalog, col.flags) for col in r.columns]
    assert got == [
        ("id", "public", table, "id", "zelvane", NOT_NULL | AUTO_INCREMENT),   # identity
        ("serial_col", "public", table, "serial_col", "zelvane", NOT_NULL | AUTO_INCREMENT),
        ("renamed", "public", table, "seq_col", "zelvane", NOT_NULL | AUTO_INCREMENT),  # nextval( default
        ("required", "public", table, "required", "zelvane", NOT_NULL),
        ("optional", "public", table, "optional", "zelvane", 0),
        ("plain_default", "public", table, "plain_default", "zelvane", 0),
        ("expr", "", "", "", "", 0),                                           # not a table column
    ]
    assert [row[3:] for row in r.rows] == [["a", "1.50", "7", "2"], ["b", None, "7", "2"]]
    assert r.tag == "SELECT 2"
    # The standard fields are PostgreSQL's own.
    assert r.columns[4].type_oid == 1700 and r.columns[4].modifier == (10 << 16 | 2) + 4


def test_row_description_is_standard_at_version_0(connect, table):
    c = connect("zelvane")  # announces 0
    r = c.query(f"SELECT id, required FROM {table}")
    assert [col.name for col in r.columns] == ["id", "required"] and r.columns[0].schema is None


def test_extended_row_description_for_describe_and_many_results(connect, table):
    # Every RowDescription is rewritten, also in a multi-statement query and after a large result.
    c = connect("zelvane", params={"client_protocol_version": "1"})
    big = c.query("SELECT g, repeat('x', 100) FROM generate_series(1, 20000) g")
    assert len(big.rows) == 20000 and big.rows[-1][0] == "20000"
    c.send(b"Q", f"SELECT required FROM {table} WHERE false; SELECT optional FROM {table} LIMIT 1\0".encode())
    descriptions = []
    while True:
        mtype, body = c.read_message()
        if mtype == b"T":
            descriptions.append(pgwire.parse_row_description(body, extended=True))
        if mtype == b"Z":
            break
    assert [(d[0].column, d[0].flags) for d in descriptions] == [("required", NOT_NULL), ("optional", 0)]


@pytest.mark.parametrize("statement, read_only", [
    ("SET readonly = true", "on"),
    ("set READONLY to false;", "off"),
    ("SET readonly=on", "on"),
])
def test_set_readonly_maps_to_default_transaction_read_only(connect, statement, read_only):
    c = connect("zelvane")
    assert c.query(statement).tag == "SET"
    assert c.scalar("SHOW default_transaction_read_only") == read_only


def test_set_readonly_through_the_extended_protocol(connect):
    c = connect("zelvane")
    c.send(b"P", b"\0SET readonly = true\0\0\0")
    c.send(b"B", b"\0\0\0\0\0\0\0\0")
    c.send(b"E", b"\0\0\0\0\0")
    c.send(b"S")
    types = []
    while not types or types[-1] != b"Z":
        mtype, body = c.read_message()
        types.append(mtype)
        assert mtype != b"E", pgwire.error_fields(body)
    assert types == [b"1", b"2", b"C", b"S", b"Z"]  # PostgreSQL reports the setting it changed
    assert c.scalar("SHOW default_transaction_read_only") == "on"


def test_readonly_session_refuses_writes(connect, table):
    c = connect("zelvane")
    c.query("SET readonly = true")
    with pytest.raises(pgwire.ServerError) as e:
        c.query(f"INSERT INTO {table} (required) VALUES ('c')")
    assert e.value.sqlstate == "25006"


def test_cancel_stops_pg_sleep(service, connect):
    c = connect("zelvane")
    pid, key = c.backend_key
    assert c.scalar("SELECT pg_backend_pid()") == str(pid)  # the key is PostgreSQL's own
    threading.Timer(0.5, pgwire.cancel, (service["host"], service["port"], pid, key)).start()
    started = time.monotonic()
    with pytest.raises(pgwire.ServerError) as e:
        c.query("SELECT pg_sleep(30)")
    assert e.value.sqlstate == "57014"
    assert time.monotonic() - started < 10
    assert c.scalar("SELECT 1") == "1"  # the session goes on
    assert any(r["pid"] == pid for r in service.records("cancel"))


def test_cancel_with_a_wrong_key_does_nothing(service, connect):
    c = connect("zelvane")
    pid, key = c.backend_key
    pgwire.cancel(service["host"], service["port"], pid, key ^ 1)
    assert c.query("SELECT pg_sleep(0.3)").tag == "SELECT 1"


def test_database_speaks_the_service_dialect(connect):
    c = connect("zelvane")
    assert c.scalar("SHOW standard_conforming_strings") == "off"
    assert c.scalar("SHOW escape_string_warning") == "off"
    assert c.scalar("SELECT 'a\\\\b'") == "a\\b"  # a doubled backslash in a literal is one backslash


def _log_lines_with(service, text, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        with open(service["pg"]["log"], errors="replace") as f:
            lines = [line for line in f if text in line]
        if lines or time.monotonic() > deadline:
            return lines
        time.sleep(0.1)


def test_logged_user_statements_carry_the_backend_pid(service, connect):
    c = connect("zelvane_logged")
    pid = c.scalar("SELECT pg_backend_pid()")
    marker = "logged-" + uuid.uuid4().hex
    assert c.scalar(f"SELECT '{marker}'") == marker
    lines = _log_lines_with(service, marker)
    assert lines and all(line.startswith(f"[{pid}] ") for line in lines), lines
    assert any("statement: SELECT" in line for line in lines), lines


def test_other_users_statements_are_not_logged(service, connect):
    marker = "unlogged-" + uuid.uuid4().hex
    assert connect("zelvane").scalar(f"SELECT '{marker}'") == marker
    assert connect("zelvane_logged").scalar("SELECT 1") == "1"  # flushes nothing of the other session
    assert _log_lines_with(service, marker, timeout=1) == []


def _tls_handshake(service, port, minimum):
    sock = socket.create_connection((service["host"], port), timeout=10)
    try:
        sock.sendall(struct.pack("!ii", 8, pgwire.SSL_REQUEST))
        assert sock.recv(1) == b"S"
        ctx = ssl.create_default_context(cafile=service["ca_file"])
        ctx.minimum_version = minimum
        with ctx.wrap_socket(sock, server_hostname="localhost") as tls:
            return tls.version()
    finally:
        sock.close()


@pytest.mark.parametrize("listener, minimum, expected", [
    ("tls12", ssl.TLSVersion.TLSv1_2, "TLSv1.2"),   # at most TLS 1.2 offered
    ("tls12", ssl.TLSVersion.TLSv1_3, None),        # a client asking for 1.3 is refused
    ("main", ssl.TLSVersion.TLSv1_3, "TLSv1.3"),    # the other listeners offer 1.3
])
def test_tls12_listener_offers_at_most_tls_1_2(service, listener, minimum, expected):
    port = service["listeners"][listener]
    if expected is None:
        with pytest.raises(ssl.SSLError):
            _tls_handshake(service, port, minimum)
    else:
        assert _tls_handshake(service, port, minimum) == expected
