#!/usr/bin/python3
"""The base of every loopback fake of the cloud tests: one HTTP/1.1 server per process, serving one role.

The server binds 127.0.0.1 port 0 (plain or TLS), or each address and port given with --listen, and a plain control
port, writes "<port> <control port>" to the port file (the first listener's port), appends one JSON line per request
to the log, takes /__control commands on either port (a reset also empties the log; the scenario "*" switched off
ends every scenario and keeps it), keeps connections alive and counts them, de-chunks request bodies (a body that does
not arrive whole is logged as "incomplete-body" and not answered), and ends after a bounded time or when its parent is
gone.

Signature check: once a "keys" command has told it the secret of each access key id, or when it shares a run's state
directory (--shared, see sharedstate.py: every fake of the run then knows the same keys, and the temporary keys that
the token-service and metadata roles issue join them), it recomputes the signature of every request that carries an
authorization header (tests/cloud/sigkiv4_reference.py) and answers a mismatch with 403 and a SignatureDoesNotMatch
error document, before any script or role sees the request. A key issued with a session token also needs that token
in X-Nrv-Security-Token (else 403 InvalidClientTokenId); a role that names the service a request must be signed for
(Role.signing_service) refuses a credential scoped to another. The region of the scope is logged, never checked.

Log lines (one JSON object per request; other tools read them, so fields are only ever added): "time" (seconds since
the epoch, when the answer was logged), "method", "target"
(the request line's target), "path", "query" (name to list of values), "headers" (list of [name, value] in arrival
order), "body" (the bytes as code points below 256), "bodyLength", "trailers", "connection" (numbered from 1), "tls",
"server" ("address:port" of the listener), "signing" (null, or the credential scope of a signed request:
{"accessKeyId", "region", "service", "token": whether X-Nrv-Security-Token was sent}), "status", "verdict" (the
role's judgement) and "details" (null, or what the role read from the request, e.g. the form fields it recorded).

Standard library only; run with /usr/bin/python3:

    fakebase.py --role transport --port-file F --log L [--tls-cert C --tls-key K] [--lifetime S]
                [--listen ADDRESS:PORT]... [--shared DIR]

A role is the module roles/<name>.py with a class Role(server); see Role below for what it provides.
"""

import argparse
import collections
import http.server
import importlib
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

CONTROL_PATH = "/__control"
# The signing reference lives one folder up.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import sigkiv4_reference  # noqa: E402
import sharedstate  # noqa: E402

SIGNATURE_MISMATCH_DOCUMENT = (
    "<ErrorResponse><Error><Type>Sender</Type><Code>SignatureDoesNotMatch</Code>"
    "<Message>The request's signature is not the one its access key's secret gives.</Message></Error>"
    "<RequestId>fake-signature-check</RequestId></ErrorResponse>")
INVALID_TOKEN_DOCUMENT = (
    "<ErrorResponse><Error><Type>Sender</Type><Code>InvalidClientTokenId</Code>"
    "<Message>The security token included in the request is invalid.</Message></Error>"
    "<RequestId>fake-signature-check</RequestId></ErrorResponse>")


class Answer:
    """What a request gets: a status with headers and body, or one of the faults (close, delays, tunnel)."""

    def __init__(self, status=200, body=b"", headers=None, verdict="", close=False, delay=0.0, body_stall=0.0,
                 tunnel=None, content_length=None, details=None):
        self.status = status
        self.body = body.encode("utf-8") if isinstance(body, str) else body
        self.headers = list(headers.items()) if isinstance(headers, dict) else list(headers or [])
        self.verdict = verdict
        self.close = close                    # close the connection without answering
        self.delay = delay                    # seconds before anything is sent
        self.body_stall = body_stall          # seconds after the first body byte, before the rest
        self.tunnel = tunnel                  # (host, port): answer 200 and relay bytes both ways (CONNECT)
        self.content_length = content_length  # announced length when not len(body) (HEAD answers)
        self.details = details                # what the role read from the request, for the log

    @staticmethod
    def from_json(spec):
        """An answer of a control script: status, headers, body, close, delay, bodyStall."""
        return Answer(status=int(spec.get("status", 200)), body=spec.get("body", ""),
                      headers=spec.get("headers", {}), verdict=spec.get("verdict", "scripted"),
                      close=bool(spec.get("close", False)), delay=float(spec.get("delay", 0)),
                      body_stall=float(spec.get("bodyStall", 0)))


class Request:
    """One request as received, body de-chunked."""

    def __init__(self, handler, body, trailers):
        self.handler = handler
        self.method = handler.command
        self.target = handler.path
        split = urllib.parse.urlsplit(handler.path)
        absolute = handler.command == "CONNECT" or handler.path.startswith(("http://", "https://"))
        self.path = handler.path if absolute else split.path  # a proxy's request keeps its whole target
        self.query = urllib.parse.parse_qs(split.query, keep_blank_values=True) if not absolute else {}
        self.headers = [[name, value] for name, value in handler.headers.items()]
        self.body = body
        self.trailers = trailers
        self.connection = handler.connection_id
        self.tls = handler.server.tls
        self.server = "%s:%d" % handler.server.server_address[:2]
        self.signing = None  # the credential scope of a signed request, set by the signature check

    def header(self, name, default=None):
        """The first value of the header (any letter case)."""
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return default

    def arg(self, name, default=None):
        values = self.query.get(name)
        return values[0] if values else default


class Role:
    """The interface of a role: handle(request) gives an Answer (None: 404); scenario(name, on) switches a named
    scenario and says whether it knows the name; reset() ends every scenario; configure(command) takes the settings of
    a "role" control command."""

    def __init__(self, server):
        self.server = server
        self.scenarios = set()
        self.scenario_lock = threading.Lock()

    def handle(self, request):
        return None

    def known_scenarios(self):
        return set()

    def scenario(self, name, on):
        if name not in self.known_scenarios():
            return False
        with self.scenario_lock:
            (self.scenarios.add if on else self.scenarios.discard)(name)
        return True

    def take_once(self, name):
        """Whether the scenario is on; switches it off (a "-once" scenario answers one request)."""
        with self.scenario_lock:
            if name in self.scenarios:
                self.scenarios.discard(name)
                return True
        return False

    def reset(self):
        self.scenarios.clear()

    def configure(self, command):
        """Takes the role's own settings from a "role" control command; says whether it knows them."""
        return False

    def signing_service(self, request):
        """The service name a signed request must be scoped to, or None when any will do."""
        return None


class FakeHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True  # the body, written after the headers, leaves at once (no delayed-ACK wait)
    timeout = 60  # an idle kept-alive connection is closed after this long

    def setup(self):
        super().setup()
        self.connection_id = self.server.fake.next_connection_id()

    def log_message(self, format, *args):
        pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (ConnectionError, ssl.SSLError, socket.timeout):
            self.close_connection = True

    def __getattr__(self, name):
        # Every method, standard or not, reaches the one dispatcher.
        if name.startswith("do_"):
            return self.dispatch
        raise AttributeError(name)

    def read_body(self):
        """The body by Content-Length, or de-chunked by Transfer-Encoding: chunked (trailers kept apart), and whether
        it arrived whole (a short body, or chunks without the last one, mean the client gave up mid-way)."""
        trailers = []
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            body = bytearray()
            while True:
                size_line = self.rfile.readline(65537)
                if not size_line:
                    return bytes(body), trailers, False
                size = int(size_line.split(b";", 1)[0].strip() or b"0", 16)
                if size == 0:
                    while True:
                        line = self.rfile.readline(65537)
                        if line in (b"\r\n", b"\n"):
                            return bytes(body), trailers, True
                        if not line:
                            return bytes(body), trailers, False
                        trailers.append(line.decode("latin-1").rstrip("\r\n"))
                chunk = self.rfile.read(size)
                body += chunk
                if len(chunk) < size or self.rfile.readline(3) not in (b"\r\n", b"\n"):
                    return bytes(body), trailers, False
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        return body, trailers, len(body) == length

    def dispatch(self):
        body, trailers, complete = self.read_body()
        request = Request(self, body, trailers)
        fake = self.server.fake
        if not complete:
            fake.record(request, Answer(0, verdict="incomplete-body"))
            self.close_connection = True
            return
        if request.path == CONTROL_PATH:
            self.send_answer(fake.control(request))
            return
        if self.server.control_only:
            self.send_answer(Answer(404, "control port"))
            return
        answer = fake.check_signature(request)
        if answer is not None:
            fake.record(request, answer)
            self.send_answer(answer)
            return
        answer = fake.scripted(request)
        if answer is None:
            answer = fake.role.handle(request) or Answer(404, "no route", verdict="no-route")
        fake.record(request, answer)
        self.send_answer(answer)

    def send_answer(self, answer):
        if answer.delay:
            time.sleep(answer.delay)
        if answer.close:
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if answer.tunnel:
            self.relay(answer)
            return
        names = {name.lower() for name, _ in answer.headers}
        if "date" in names:  # an answer's own Date replaces the server's
            self.log_request(answer.status)
            self.send_response_only(answer.status)
            self.send_header("Server", self.version_string())
        else:
            self.send_response(answer.status)
        for name, value in answer.headers:
            self.send_header(name, value)
        if "content-length" not in names:
            length = answer.content_length if answer.content_length is not None else len(answer.body)
            self.send_header("Content-Length", str(length))
        self.end_headers()
        if self.command == "HEAD" or not answer.body:
            return
        if answer.body_stall:
            self.wfile.write(answer.body[:1])
            self.wfile.flush()
            time.sleep(answer.body_stall)
            try:
                self.wfile.write(answer.body[1:])
            except OSError:
                self.close_connection = True
            return
        self.wfile.write(answer.body)

    def relay(self, answer):
        """CONNECT: 200, then bytes both ways until one side closes."""
        try:
            upstream = socket.create_connection(answer.tunnel, timeout=10)
        except OSError:
            self.send_response(502)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200, "Connection established")
        self.end_headers()
        self.wfile.flush()
        self.close_connection = True
        sockets = [self.connection, upstream]
        try:
            while True:
                readable, _, _ = select.select(sockets, [], [], 30)
                if not readable:
                    break
                for source in readable:
                    data = source.recv(65536)
                    if not data:
                        return
                    (upstream if source is self.connection else self.connection).sendall(data)
        except OSError:
            pass
        finally:
            upstream.close()


class FakeHttpServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def __init__(self, fake, tls_context, control_only, address=("127.0.0.1", 0)):
        self.fake = fake
        self.tls_context = tls_context
        self.tls = tls_context is not None
        self.control_only = control_only
        super().__init__(address, FakeHandler)

    def get_request(self):
        sock, address = super().get_request()
        self.fake.accepted(self.tls)
        if self.tls_context is not None:
            # The handshake runs in the connection's own thread (see finish_request), not in the accept loop.
            sock = self.tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def finish_request(self, request, client_address):
        if self.tls:
            try:
                request.settimeout(10)
                request.do_handshake()
                request.settimeout(None)
            except (OSError, ssl.SSLError):
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


class Fake:
    """The state the listeners share: the role, the scripts, the counters and the log."""

    def __init__(self, role_name, log_path, shared_dir=None):
        self.lock = threading.Lock()
        self.log_file = open(log_path, "a", encoding="utf-8")
        self.connections = {False: 0, True: 0}
        self.connection_ids = 0
        self.requests = collections.Counter()
        self.scripts = collections.defaultdict(collections.deque)
        self.keys = {}  # access key id to {"secret", "token"}, from the "keys" command
        self.issued_keys = {}  # the same, issued by the role, when the run shares no state directory
        self.role_name = role_name
        self.shared_dir = shared_dir
        self.shared_keys = sharedstate.FileTable(shared_dir, sharedstate.KEYS) if shared_dir else None
        self.role = importlib.import_module("roles." + role_name).Role(self)

    def accepted(self, tls):
        with self.lock:
            self.connections[tls] += 1

    def next_connection_id(self):
        """Connections that got as far as HTTP (past the TLS handshake) are numbered from 1."""
        with self.lock:
            self.connection_ids += 1
            return self.connection_ids

    def scripted(self, request):
        """The next scripted answer for the method and path, or for the path alone."""
        with self.lock:
            for key in ((request.method, request.path), (None, request.path)):
                queue = self.scripts.get(key)
                if queue:
                    answer, remaining = queue[0]
                    if remaining <= 1:
                        queue.popleft()
                    else:
                        queue[0] = (answer, remaining - 1)
                    return answer
        return None

    def issue_key(self, access_key_id, secret, token, expiration=None):
        """Makes a temporary key the role issued known to the signature check (of every fake of the run, when it
        shares a state directory)."""
        if self.shared_dir:
            sharedstate.add_key(self.shared_dir, access_key_id, secret, token, self.role_name, expiration)
            return
        with self.lock:
            self.issued_keys[access_key_id] = {"secret": secret, "token": token}

    def key_table(self):
        """Every key the signature check knows, or None while it checks nothing (no "keys" command yet, no shared
        state): the shared file's keys, then those issued here, then the static ones, a later entry winning."""
        with self.lock:
            if not self.keys and self.shared_keys is None:
                return None
            table = dict(self.issued_keys)
            table.update(self.keys)
        if self.shared_keys is not None:
            shared = {entry["accessKeyId"]: {"secret": entry["secret"], "token": entry.get("token")}
                      for entry in self.shared_keys.current()}
            table = dict(shared, **table)
        return table

    def check_signature(self, request):
        """None when the request may go on: the fake checks no keys, the request is unsigned, or its signature, its
        service and its session token are right; else the 403 answer with the error document."""
        parsed = sigkiv4_reference.authorization_scope(request.headers)
        token = request.header(sigkiv4_reference.TOKEN_NAME)
        if parsed is not None:
            scope = parsed[1] + [""] * 4
            request.signing = {"accessKeyId": scope[0], "region": scope[2], "service": scope[3],
                               "token": token is not None}
        table = self.key_table()
        if table is None or request.header("Authorization") is None:
            return None
        problem = sigkiv4_reference.verify_signed_request(
            request.method, request.target, request.headers, request.body,
            {key: entry["secret"] for key, entry in table.items()})
        if problem is None:
            expected = self.role.signing_service(request)
            if expected is not None and request.signing["service"] != expected:
                problem = "credential scoped to service %s, not %s" % (request.signing["service"], expected)
        if problem is not None:
            return Answer(403, SIGNATURE_MISMATCH_DOCUMENT, {"Content-Type": "text/xml"},
                          verdict="signature-mismatch: " + problem)
        issued = table[request.signing["accessKeyId"]].get("token")
        if issued is not None and token != issued:
            return Answer(403, INVALID_TOKEN_DOCUMENT, {"Content-Type": "text/xml"},
                          verdict="token-mismatch: " + ("no session token" if token is None else "wrong session token"))
        return None

    def record(self, request, answer):
        entry = {
            "time": time.time(), "method": request.method, "target": request.target, "path": request.path,
            "query": {name: values for name, values in request.query.items()},
            "headers": request.headers, "body": request.body.decode("latin-1"), "bodyLength": len(request.body),
            "trailers": request.trailers, "connection": request.connection, "tls": request.tls,
            "server": request.server, "signing": request.signing,
            "status": answer.status, "verdict": answer.verdict, "details": answer.details,
        }
        with self.lock:
            self.requests[request.path] += 1
            self.log_file.write(json.dumps(entry) + "\n")
            self.log_file.flush()

    def control(self, request):
        try:
            command = json.loads(request.body or b"{}")
        except ValueError:
            return Answer(400, json.dumps({"ok": False, "error": "not JSON"}))
        name = command.get("command")
        result = {"ok": True}
        if name == "script":
            key = (command.get("method"), command["path"])
            with self.lock:
                for spec in command.get("answers", []):
                    self.scripts[key].append((Answer.from_json(spec), int(spec.get("repeat", 1))))
        elif name == "keys":
            # {"keys": {id: secret or {"secret": ..., "token": ...}}} replaces this fake's own table.
            keys = {key: value if isinstance(value, dict) else {"secret": value, "token": None}
                    for key, value in command.get("keys", {}).items()}
            with self.lock:
                self.keys = keys
        elif name == "scenario" and command.get("name") == "*" and not command.get("on", True):
            with self.role.scenario_lock:
                self.role.scenarios.clear()  # every scenario ends; the log stays
        elif name == "scenario":
            if not self.role.scenario(command["name"], bool(command.get("on", True))):
                return Answer(400, json.dumps({"ok": False, "error": "unknown scenario " + command["name"]}))
        elif name == "reset":
            with self.lock:
                self.scripts.clear()
                self.requests.clear()
                self.log_file.truncate(0)
            self.role.reset()
        elif name == "role":
            if not self.role.configure(command):
                return Answer(400, json.dumps({"ok": False, "error": "the role refused its settings"}))
        elif name == "stats":
            with self.lock:
                result.update(connections=self.connections[False] + self.connections[True],
                              tlsConnections=self.connections[True], requests=dict(self.requests))
        else:
            return Answer(400, json.dumps({"ok": False, "error": "unknown command"}))
        return Answer(200, json.dumps(result), {"Content-Type": "application/json"})


def watch(lifetime):
    """Ends the process after the lifetime, or as soon as the parent that started it is gone."""
    parent = os.getppid()
    deadline = time.monotonic() + lifetime
    while time.monotonic() < deadline and os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--role", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--listen", action="append", default=[], metavar="ADDRESS:PORT",
                        help="serve the role there (repeatable; default 127.0.0.1:0)")
    parser.add_argument("--shared", help="the run's shared state directory (sharedstate.py)")
    args = parser.parse_args(argv)

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    fake = Fake(args.role, args.log, args.shared)
    context = None
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
    addresses = [(text.rpartition(":")[0], int(text.rpartition(":")[2])) for text in args.listen]
    services = [FakeHttpServer(fake, context, False, address) for address in addresses or [("127.0.0.1", 0)]]
    control = FakeHttpServer(fake, None, control_only=True) if context or len(services) > 1 else services[0]
    for server in set(services) | {control}:
        threading.Thread(target=server.serve_forever, daemon=True).start()

    temporary = args.port_file + ".tmp"
    with open(temporary, "w", encoding="ascii") as port_file:
        port_file.write(f"{services[0].server_address[1]} {control.server_address[1]}\n")
    os.replace(temporary, args.port_file)
    watch(args.lifetime)


if __name__ == "__main__":
    main()
