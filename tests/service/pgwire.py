"""A small protocol client for testing the front: start-up, the service's log-ins, simple queries."""
import hashlib
import hmac
import os
import socket
import ssl
import struct
from base64 import b64decode, b64encode
from dataclasses import dataclass, field

SSL_REQUEST = 80877103
CANCEL_REQUEST = 80877102
PROTOCOL_3 = 196608


class ProtocolError(Exception):
    pass


class ServerError(Exception):
    """An ErrorResponse; fields by their one-letter codes ('C' SQLSTATE, 'M' message)."""

    def __init__(self, fields):
        super().__init__(f"{fields.get('C')}: {fields.get('M')}")
        self.fields = fields
        self.sqlstate = fields.get("C")


def error_fields(body):
    fields, pos = {}, 0
    while pos < len(body) and body[pos] != 0:
        end = body.index(b"\0", pos + 1)
        fields[chr(body[pos])] = body[pos + 1:end].decode()
        pos = end + 1
    return fields


@dataclass
class Column:
    name: str
    table_oid: int
    number: int
    type_oid: int
    type_length: int
    modifier: int
    format: int
    schema: str = None       # extended form only
    table: str = None
    column: str = None
    catalog: str = None
    flags: int = None


@dataclass
class Result:
    columns: list = field(default_factory=list)
    rows: list = field(default_factory=list)
    tag: str = None
    error: ServerError = None


class Reader:
    def __init__(self, body):
        self.b, self.pos = body, 0

    def take(self, n):
        if self.pos + n > len(self.b):
            raise ProtocolError("insufficient data")
        out = self.b[self.pos:self.pos + n]
        self.pos += n
        return out

    def i16(self):
        return struct.unpack("!h", self.take(2))[0]

    def u16(self):
        return struct.unpack("!H", self.take(2))[0]

    def i32(self):
        return struct.unpack("!i", self.take(4))[0]

    def str(self):
        end = self.b.find(b"\0", self.pos)
        if end < 0:
            raise ProtocolError("insufficient data")
        s = self.b[self.pos:end].decode()
        self.pos = end + 1
        return s


def parse_row_description(body, extended):
    r = Reader(body)
    cols = []
    for _ in range(r.u16()):
        c = Column(r.str(), r.i32() & 0xFFFFFFFF, r.i16(), r.i32() & 0xFFFFFFFF, r.i16(), r.i32(), r.i16())
        if extended:
            c.schema, c.table, c.column, c.catalog = r.str(), r.str(), r.str(), r.str()
            c.flags = r.u16()
        cols.append(c)
    if r.pos != len(body):
        raise ProtocolError("extraneous data in RowDescription")
    return cols


def digest_answer(password, salt, server_nonce, client_nonce=None):
    """The 'd' message answering request 13 (algorithm 0)."""
    client_nonce = client_nonce or os.urandom(16)
    d1 = hashlib.sha256(password.encode() + salt).digest()
    d2 = hashlib.sha256(d1 + server_nonce + client_nonce).digest()
    body = struct.pack("!i", 32) + d2 + struct.pack("!i", len(client_nonce)) + client_nonce
    return b"d" + struct.pack("!i", 4 + len(body)) + body


class Conn:
    def __init__(self, host, port, *, tls=False, ca_file=None, server_hostname="localhost", timeout=15, sock=None):
        self.sock = sock or socket.create_connection((host, port), timeout=timeout)
        self.buf = b""
        self.parameters = {}
        self.backend_key = None
        self.ssl_answer = None
        self.auth_requests = []
        if tls:
            self.sock.sendall(struct.pack("!ii", 8, SSL_REQUEST))
            self.ssl_answer = self.sock.recv(1)
            if self.ssl_answer == b"S":
                ctx = ssl.create_default_context(cafile=ca_file)
                if ca_file is None:
                    ctx.check_hostname = False
                    ctx.verify_mode = ssl.CERT_NONE
                self.sock = ctx.wrap_socket(self.sock, server_hostname=server_hostname)

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Bytes ------------------------------------------------------------------------------------------
    def recv_exact(self, n):
        while len(self.buf) < n:
            chunk = self.sock.recv(max(65536, n - len(self.buf)))
            if not chunk:
                raise ConnectionError("connection closed by the server")
            self.buf += chunk
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def read_message(self, max_length=1 << 30):
        head = self.recv_exact(5)
        mtype, length = head[:1], struct.unpack("!i", head[1:])[0]
        if length < 4 or length > max_length:
            raise ProtocolError(f"length {length} for message {mtype!r}")
        return mtype, self.recv_exact(length - 4)

    def send(self, mtype, body=b""):
        self.sock.sendall(mtype + struct.pack("!i", 4 + len(body)) + body)

    # Start-up and log-in ----------------------------------------------------------------------------
    def startup(self, params):
        body = struct.pack("!i", PROTOCOL_3)
        for k, v in params.items():
            body += k.encode() + b"\0" + v.encode() + b"\0"
        body += b"\0"
        self.sock.sendall(struct.pack("!i", 4 + len(body)) + body)

    def login(self, user, password=None, *, token=None, database="zelvane", params=None):
        """Start-up and authentication up to ReadyForQuery. Raises ServerError on an ErrorResponse."""
        self.startup({"user": user, "database": database, **(params or {})})
        scram = None
        while True:
            # An authentication request longer than 2000 bytes is refused, as a client must.
            mtype, body = self.read_message(max_length=30000)
            if mtype == b"E":
                raise ServerError(error_fields(body))
            if mtype == b"R":
                if len(body) + 4 > 2000:
                    raise ProtocolError(f"authentication request of length {len(body) + 4}")
                r = Reader(body)
                code = r.i32()
                self.auth_requests.append(code)
                if code == 0:
                    break
                elif code == 3:
                    self.send(b"p", password.encode() + b"\0")
                elif code == 5:
                    salt = r.take(4)
                    inner = hashlib.md5(password.encode() + user.encode()).hexdigest()
                    self.send(b"p", b"md5" + hashlib.md5(inner.encode() + salt).hexdigest().encode() + b"\0")
                elif code == 10:
                    scram = Scram(password)
                    first = scram.first()
                    self.send(b"p", b"SCRAM-SHA-256\0" + struct.pack("!i", len(first)) + first)
                elif code == 11:
                    self.send(b"p", scram.final(body[4:]))
                elif code == 12:
                    scram.verify(body[4:])
                elif code == 13:
                    algorithm = r.i32()
                    salt = r.take(r.i32())
                    nonce = r.take(r.i32())
                    self.digest_request = (algorithm, salt, nonce)
                    if algorithm != 0:
                        raise ProtocolError(f"digest algorithm {algorithm} not supported")
                    self.sock.sendall(digest_answer(password, salt, nonce))
                elif code == 14:
                    self.send(b"i", token.encode() + b"\0")
                else:
                    raise ProtocolError(f"authentication method {code} not supported")
            else:
                raise ProtocolError(f"expected an authentication request, got {mtype!r}")
        while True:
            mtype, body = self.read_message()
            if mtype == b"S":
                r = Reader(body)
                k = r.str()
                self.parameters[k] = r.str()
            elif mtype == b"K":
                self.backend_key = struct.unpack("!ii", body)
            elif mtype == b"E":
                raise ServerError(error_fields(body))
            elif mtype == b"Z":
                return self

    @property
    def extended(self):
        v = self.parameters.get("server_protocol_version", "0")
        digits = ""
        for ch in v:
            if not ch.isdigit():
                break
            digits += ch
        return int(digits or 0) >= 1

    # Queries ----------------------------------------------------------------------------------------
    def query(self, sql, raise_errors=True):
        """Simple query; the first result set (rows as lists of str/None), up to ReadyForQuery."""
        self.send(b"Q", sql.encode() + b"\0")
        result = Result()
        while True:
            mtype, body = self.read_message()
            if mtype == b"T":
                result.columns = parse_row_description(body, self.extended)
            elif mtype == b"D":
                r = Reader(body)
                row = []
                for _ in range(r.u16()):
                    n = r.i32()
                    row.append(None if n < 0 else r.take(n).decode())
                result.rows.append(row)
            elif mtype == b"C":
                if len(body) + 4 > 30000:
                    raise ProtocolError(f"CommandComplete of length {len(body) + 4}")
                result.tag = Reader(body).str()
            elif mtype == b"E":
                result.error = ServerError(error_fields(body))
            elif mtype == b"S":
                r = Reader(body)
                k = r.str()
                self.parameters[k] = r.str()
            elif mtype == b"Z":
                if result.error and raise_errors:
                    raise result.error
                return result

    def scalar(self, sql):
        return self.query(sql).rows[0][0]


class Scram:
    """Client side of SCRAM-SHA-256 without channel binding."""

    def __init__(self, password):
        self.password = password.encode()
        self.nonce = b64encode(os.urandom(18)).decode()
        self.bare = f"n=,r={self.nonce}"

    def first(self):
        return ("n,," + self.bare).encode()

    def final(self, server_first):
        attrs = dict(a.split("=", 1) for a in server_first.decode().split(","))
        assert attrs["r"].startswith(self.nonce)
        salted = hashlib.pbkdf2_hmac("sha256", self.password, b64decode(attrs["s"]), int(attrs["i"]))
        client_key = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
        without_proof = f"c=biws,r={attrs['r']}"
        self.auth = f"{self.bare},{server_first.decode()},{without_proof}".encode()
        sig = hmac.new(hashlib.sha256(client_key).digest(), self.auth, hashlib.sha256).digest()
        proof = bytes(a ^ b for a, b in zip(client_key, sig))
        self.server_key = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
        return f"{without_proof},p={b64encode(proof).decode()}".encode()

    def verify(self, server_final):
        expected = hmac.new(self.server_key, self.auth, hashlib.sha256).digest()
        if server_final.decode() != "v=" + b64encode(expected).decode():
            raise ProtocolError("wrong server signature")


def cancel(host, port, pid, key):
    with socket.create_connection((host, port), timeout=10) as s:
        s.sendall(struct.pack("!iiii", 16, CANCEL_REQUEST, pid, key))
        s.recv(1)
