"""Fault switches of the front, per user (configured) and per connection (armed through the control port)."""
import socket
import struct
import time
import uuid

import pgwire
import pytest


def raw(service, port=None):
    return pgwire.Conn(service["host"], port or service["port"])


def test_authentication_request_of_length_2001(service):
    with raw(service) as c:
        c.startup({"user": "fault_auth_length", "database": "zelvane"})
        head = c.recv_exact(5)
        assert head[:1] == b"R" and struct.unpack("!i", head[1:])[0] == 2001


@pytest.mark.parametrize("user, algorithm", [("fault_digest_alg1", 1), ("fault_digest_alg2", 2)])
def test_digest_algorithm(service, connect, user, algorithm):
    with pytest.raises(pgwire.ProtocolError, match=f"digest algorithm {algorithm}"):
        connect(user)
    # A client answering with SHA-256 anyway is not let in.
    with raw(service) as c:
        c.startup({"user": user, "database": "zelvane"})
        _, body = c.read_message()
        r = pgwire.Reader(body)
        assert (r.i32(), r.i32()) == (13, algorithm)
        salt = r.take(r.i32())
        nonce = r.take(r.i32())
        c.sock.sendall(pgwire.digest_answer(service["password"], salt, nonce))
        mtype, body = c.read_message()
        assert mtype == b"E" and pgwire.error_fields(body)["C"] == "28P01"


def test_error_during_the_ssl_exchange(service):
    with pgwire.Conn(service["host"], service["listeners"]["ssl_error"], tls=True) as c:
        assert c.ssl_answer == b"E"


def test_truncated_extended_row_description(connect):
    c = connect("fault_truncated_rowdesc", params={"client_protocol_version": "2"})
    c.send(b"Q", b"SELECT 1 AS a, 2 AS b\0")
    mtype, body = c.read_message()
    assert mtype == b"T"
    with pytest.raises(pgwire.ProtocolError, match="insufficient data"):
        pgwire.parse_row_description(body, extended=True)
    # Exactly the last column's flag word is missing.
    assert [col.name for col in pgwire.parse_row_description(body + b"\0\0", extended=True)] == ["a", "b"]


def test_protocol_version_change_mid_session(connect):
    c = connect("fault_version_change", params={"client_protocol_version": "2"})
    assert c.parameters["server_protocol_version"] == "2"
    first = c.query("SELECT relname FROM pg_class LIMIT 1")
    assert first.columns[0].schema == "pg_catalog"  # extended
    second = c.query("SELECT relname FROM pg_class LIMIT 1")
    assert c.parameters["server_protocol_version"] == "0"
    assert second.columns[0].schema is None and second.rows == first.rows  # standard form from now on


def test_57P03_at_start_up(connect):
    with pytest.raises(pgwire.ServerError) as e:
        connect("fault_57p03")
    assert e.value.sqlstate == "57P03"


def backend_gone(service, marker, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        left = service.psql_superuser(f"SELECT count(*) FROM pg_stat_activity WHERE application_name = '{marker}'")
        if left.strip() == "0":
            return True
        time.sleep(0.1)
    return False


def test_socket_closed_in_the_middle_of_a_result(service, connect):
    marker = "cut-" + uuid.uuid4().hex
    c = connect("fault_close_mid_result", params={"application_name": marker})
    c.send(b"Q", b"SELECT g, repeat('x', 50) FROM generate_series(1, 100000) g\0")
    assert c.read_message()[0] == b"T"
    assert c.read_message()[0] == b"D"  # one whole row ...
    with pytest.raises(ConnectionError):
        c.read_message()                # ... then half a row and the end of the stream
    assert 0 < len(c.buf) < 60
    assert backend_gone(service, marker)  # PostgreSQL's side is closed too


def test_oversized_command_complete(connect):
    c = connect("fault_oversized_cc")
    c.send(b"Q", b"SELECT 1\0")
    types = []
    while True:
        head = c.recv_exact(5)
        length = struct.unpack("!i", head[1:])[0]
        body = c.recv_exact(length - 4)
        types.append(head[:1])
        if head[:1] == b"C":
            assert length == 40000 and body.startswith(b"SELECT 1 ")
        if head[:1] == b"Z":
            break
    assert types == [b"T", b"D", b"C", b"Z"]


def test_faults_armed_for_the_next_connections(service, connect):
    service.control("arm zelvane_armed startup_57p03 1")
    service.control("arm zelvane_armed close_mid_result=3,version_change=1@0 1")
    # The first connection gets both armed entries (each for one connection) ...
    with pytest.raises(pgwire.ServerError) as e:
        connect("zelvane_armed")
    assert e.value.sqlstate == "57P03"
    # ... and the next one none.
    c = connect("zelvane_armed")
    assert len(c.query("SELECT generate_series(1, 10)").rows) == 10
    # Armed again: this connection is cut after 3 rows and sees the version change at once.
    service.control("arm zelvane_armed close_mid_result=3,version_change=1@0")
    c = connect("zelvane_armed")
    c.send(b"Q", b"SELECT generate_series(1, 10)\0")
    seen = []
    with pytest.raises(ConnectionError):
        while True:
            seen.append(c.read_message()[0])
    assert seen == [b"S", b"T", b"D", b"D", b"D"]
    records = [r for r in service.records("startup") if r["params"]["user"] == "zelvane_armed"]
    assert [r["faults"] for r in records[-3:]] == ["version_change=1@0,startup_57p03,close_mid_result=3", "",
                                                    "version_change=1@0,close_mid_result=3"]


def test_control_port_refuses_unknown_faults(service):
    with pytest.raises(RuntimeError, match="unknown fault"):
        service.control("arm zelvane_armed no_such_fault")


def proxy(service, mode, target_port=None, auth=True):
    s = socket.create_connection((service["host"], service["proxies"][mode]), timeout=5)
    request = f"CONNECT 127.0.0.1:{target_port or service['port']} HTTP/1.1\r\n"
    if auth:
        request += "Proxy-Authorization: Basic dXNlcjpwdw==\r\n"
    s.sendall((request + "\r\n").encode())
    return s


def test_proxy_200_in_one_write_then_a_tunnel(service):
    s = proxy(service, "ok")
    assert s.recv(4096) == b"HTTP/1.1 200 Connection established\r\n\r\n"
    with pgwire.Conn(None, None, sock=s) as c:
        assert c.login("zelvane", service["password"]).scalar("SELECT current_user") == "zelvane"
    assert any(r["mode"] == "ok" and "Proxy-Authorization: Basic dXNlcjpwdw==\r\n" in r["request"]
               for r in service.records("proxy"))


def test_proxy_tunnel_carries_tls_and_cancel(service):
    s = proxy(service, "ok", auth=False)
    assert s.recv(4096).startswith(b"HTTP/1.1 200")
    import ssl
    s.sendall(struct.pack("!ii", 8, pgwire.SSL_REQUEST))
    assert s.recv(1) == b"S"
    tls = ssl.create_default_context(cafile=service["ca_file"]).wrap_socket(s, server_hostname="localhost")
    with pgwire.Conn(None, None, sock=tls) as c:
        c.login("zelvane", service["password"])
        pid, key = c.backend_key
        t = proxy(service, "ok", auth=False)
        assert t.recv(4096).startswith(b"HTTP/1.1 200")
        c.send(b"Q", b"SELECT pg_sleep(30)\0")
        time.sleep(0.3)
        t.sendall(struct.pack("!iiii", 16, pgwire.CANCEL_REQUEST, pid, key))
        t.recv(1)
        t.close()
        with pytest.raises(pgwire.ServerError) as e:
            c.query("")  # collects the cancelled query's answer first
        assert e.value.sqlstate == "57014"


def test_proxy_200_split_over_two_writes(service):
    s = proxy(service, "split")
    assert s.recv(4096) == b"HTTP/1.1 200 Connection established\r\n"
    assert s.recv(4096) == b"\r\n"
    s.close()


@pytest.mark.parametrize("mode, reply", [
    ("407", b"HTTP/1.1 407 Proxy Authentication Required\r\n"),
    ("short", b"HTTP/1.1 20"),
])
def test_proxy_refusals(service, mode, reply):
    s = proxy(service, mode)
    got = b""
    while True:
        chunk = s.recv(4096)
        if not chunk:
            break
        got += chunk
    assert got.startswith(reply)
    if mode == "short":
        assert got == reply and len(got) == 11


def test_proxy_silence(service):
    s = proxy(service, "silent")
    s.settimeout(1.5)
    with pytest.raises(socket.timeout):
        s.recv(1)
    s.close()


def test_proxy_refuses_targets_off_the_loopback(service):
    s = socket.create_connection((service["host"], service["proxies"]["ok"]), timeout=5)
    s.sendall(b"CONNECT 192.0.2.1:5432 HTTP/1.1\r\n\r\n")
    assert s.recv(4096).startswith(b"HTTP/1.1 403")
