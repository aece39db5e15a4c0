"""A relay in front of the test service that a test can stop, to play a service that has stopped answering: stopped
whole (SIGSTOP), its sessions go quiet, and a connection made to it afterwards (a cancel request, a new login) is
accepted by the kernel and then read by nobody; or, reading both sides message by message (a session without TLS),
it holds one session at an exact point of the protocol, answers a query with a COPY response, or gives the server's
next errors or notices an SQLSTATE field of the test's own, each armed by a test through the relay's control port
before the statement runs. Started as a process of its own on 127.0.0.1 and
free ports; a test that stops it resumes and ends it when done.

    with ServiceRelay(service_port) as relay:   # relay.port; relay.pid for os.kill(relay.pid, signal.SIGSTOP)
        ...
    with ServiceRelay(plain_service_port, messages=True) as relay:
        hold(relay.control_port, "D", 2)        # the session holds everything after the server's next two data rows
        copy(relay.control_port, "in")          # the server's next row set comes as a COPY (out, in or both)
        sqlstate(relay.control_port, "E", [b"\x1b[2J"])   # the server's next ErrorResponse carries that SQLSTATE

    /usr/bin/python3 service_relay.py <service port> [messages]   (the process itself: prints its two ports, then
                                                                   relays)
"""
import os
import signal
import socket
import subprocess
import sys
import threading


class ServiceRelay:
    """The relay process: its port, control port and pid; leaving the block resumes it (should it be stopped) and
    ends it. With messages, every session must be without TLS: the server's side is read as protocol messages."""

    def __init__(self, target_port, messages=False):
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), str(target_port)]
                                        + (["messages"] if messages else []),
                                        stdout=subprocess.PIPE, text=True)
        self.pid = self.process.pid
        self.port, self.control_port = (int(each) for each in self.process.stdout.readline().split())

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGCONT)
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


def hold(control_port, message_type, count, prefix=""):
    """Arms the relay (started with messages): once the server has sent `count` more messages of the one-letter type
    (whose body starts with the prefix), passed on as usual, the session that passed the last of them passes nothing
    more from its server: for its client the service stops answering there. Returns once the relay is armed."""
    with socket.create_connection(("127.0.0.1", control_port)) as control:
        control.sendall(("hold %s %d %s\n" % (message_type, count, prefix)).encode())
        answer = control.makefile().readline().strip()
    if answer != "armed":
        raise RuntimeError("the relay answered %r" % answer)


def copy(control_port, kind):
    """Arms the relay (started with messages): the next row set a server sends (its RowDescription and data rows)
    reaches its client as a COPY of the kind: "out" (CopyOutResponse, the rows as CopyData, CopyDone, "COPY n"), "in"
    (CopyInResponse; the rest is held until the client's CopyFail, answered with the server's error 57014 "COPY from
    stdin failed: <reason>", or CopyDone, answered with "COPY 0") or "both" (CopyBothResponse, the rows as CopyData;
    the rest is held until the client's CopyDone, answered with CopyDone and the command's end). A Sync the client
    sends after ending the copy of an extended command is not passed on (the server answered that command's Sync
    already). Returns once the relay is armed."""
    with socket.create_connection(("127.0.0.1", control_port)) as control:
        control.sendall(("copy %s\n" % kind).encode())
        answer = control.makefile().readline().strip()
    if answer != "armed":
        raise RuntimeError("the relay answered %r" % answer)


def sqlstate(control_port, message_type, fields):
    """Arms the relay (started with messages): the server's next len(fields) messages of the type ("E" ErrorResponse,
    "N" NoticeResponse) reach their clients with the SQLSTATE field ('C') replaced by the fields (bytes without a NUL)
    in turn; a message without one gets one. Arming again adds to the fields still waiting. Returns once armed."""
    with socket.create_connection(("127.0.0.1", control_port)) as control:
        control.sendall(("sqlstate %s %s\n" % (message_type, " ".join(field.hex() for field in fields))).encode())
        answer = control.makefile().readline().strip()
    if answer != "armed":
        raise RuntimeError("the relay answered %r" % answer)


# The armed plans: the message type (a byte), how many more of them pass, the body's prefix; the kind of copy the
# next row set becomes; the SQLSTATE fields the next errors and notices get, by message type.
_plan = {"type": None, "count": 0, "prefix": b"", "copy": None, "sqlstates": {b"E": [], b"N": []}}
_plan_lock = threading.Lock()


def _last_of_plan(message):
    """Counts the server's message against the plan: True when it is the last one that passes."""
    with _plan_lock:
        if _plan["type"] is None or message[:1] != _plan["type"] or not message[5:].startswith(_plan["prefix"]):
            return False
        _plan["count"] -= 1
        if _plan["count"] > 0:
            return False
        _plan["type"] = None
        return True


def _with_planned_sqlstate(message):
    """An ErrorResponse or NoticeResponse with the next planned SQLSTATE field of its type; any other message as it
    came."""
    kind = message[:1]
    with _plan_lock:
        waiting = _plan["sqlstates"].get(kind)
        if not waiting:
            return message
        field = waiting.pop(0)
    fields = [each for each in message[5:].split(b"\0") if each]
    fields = [b"C" + field if each[:1] == b"C" else each for each in fields]
    if not any(each[:1] == b"C" for each in fields):
        fields.insert(0, b"C" + field)
    return _message(kind, b"".join(each + b"\0" for each in fields) + b"\0")


def _shut(*sockets):
    for each in sockets:
        try:
            each.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def _pump(source, target):
    """Copies bytes one way until either side closes; then both are shut."""
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    _shut(source, target)


def _message(kind, body=b""):
    return kind + (4 + len(body)).to_bytes(4, "big") + body


def _copy_data(row):
    """A DataRow's values as one line of COPY's text format (tab between values, \\N for NULL)."""
    count, at, values = int.from_bytes(row[5:7], "big"), 7, []
    for _ in range(count):
        length = int.from_bytes(row[at:at + 4], "big", signed=True)
        at += 4
        values.append(b"\\N" if length < 0 else row[at:at + length])
        at += max(length, 0)
    return _message(b"d", b"\t".join(values) + b"\n")


class _Session:
    """What the two directions of one session share while a COPY the relay made up is in progress."""

    def __init__(self, client):
        self.client = client
        self.lock = threading.Lock()
        self.copy = None         # the kind of the COPY in progress
        self.rows = 0            # the data rows it carried out
        self.held = []           # the server's messages kept back until the client ends the copy
        self.answer = None       # what the client's end of the copy is answered with, once it came
        self.extended = False    # the client's last command was an extended one (Parse, Bind, Execute)
        self.drop_sync = False   # the client's next Sync goes no further

    def from_server(self, message):
        """What of the server's message reaches the client now (under the lock)."""
        kind = message[:1]
        with _plan_lock:
            begin = self.copy is None and kind == b"T" and _plan["copy"] is not None
            if begin:
                self.copy, self.rows, self.held, self.answer = _plan["copy"], 0, [], None
                _plan["copy"] = None
        if begin:
            columns = int.from_bytes(message[5:7], "big")
            response = {"out": b"H", "in": b"G", "both": b"W"}[self.copy]
            return _message(response, b"\0" + columns.to_bytes(2, "big") + b"\0\0" * columns)
        if self.copy == "out":
            if kind == b"D":
                self.rows += 1
                return _copy_data(message)
            if kind == b"C":
                self.copy = None
                return _message(b"c") + _message(b"C", b"COPY %d\0" % self.rows)
            if kind == b"E":
                self.copy = None
            return message
        if self.copy is not None:
            if kind == b"D" and self.copy == "both":
                return _copy_data(message)
            if kind != b"D":
                self.held.append(message)
            if kind == b"Z" and self.answer is not None:
                return self.finish()
            return b""
        return message

    def from_client(self, message):
        """Whether the client's message goes on to the server; the end of a made-up COPY is answered here."""
        kind = message[:1]
        if kind == b"Q":
            self.extended = False
        elif kind in (b"P", b"B", b"E"):
            self.extended = True
        if kind == b"S" and self.drop_sync:
            self.drop_sync = False
            return False
        with self.lock:
            if self.copy in ("in", "both") and kind in (b"c", b"f", b"d"):
                if kind == b"d":
                    return False
                if kind == b"f":
                    reason = message[5:].rstrip(b"\0")
                    fields = b"SERROR\0C57014\0MCOPY from stdin failed: " + reason + b"\0\0"
                    self.answer = _message(b"E", fields)
                elif self.copy == "in":
                    self.answer = _message(b"C", b"COPY 0\0")
                else:
                    self.answer = _message(b"c") + _message(b"C", b"START_STREAMING\0")
                self.drop_sync = self.extended
                if any(held[:1] == b"Z" for held in self.held):
                    self.client.sendall(self.finish())
                return False
        return True

    def finish(self):
        """The answer to the client's end of the copy and the server's ReadyForQuery; the copy is over."""
        ready = [held for held in self.held if held[:1] == b"Z"]
        out = self.answer + b"".join(ready[-1:])
        self.copy, self.held, self.answer = None, [], None
        return out


def _messages(sock, pending=b""):
    """The protocol messages (type byte, 32-bit length) read from the socket, each whole; ends when it closes."""
    while True:
        while len(pending) >= 5:
            end = 1 + int.from_bytes(pending[1:5], "big")
            if end > len(pending):
                break
            yield pending[:end]
            pending = pending[end:]
        data = sock.recv(65536)
        if not data:
            return
        pending += data


def _pump_messages(server, session):
    """The server's side as protocol messages: passed on whole, counted against the hold plan (after its last one
    nothing more passes: the session holds until the relay ends), and turned into a COPY when one is armed."""
    try:
        for message in _messages(server):
            message = _with_planned_sqlstate(message)
            held = _last_of_plan(message)
            with session.lock:
                out = session.from_server(message)
                if out:
                    session.client.sendall(out)
            if held:
                threading.Event().wait()
    except OSError:
        pass
    _shut(server, session.client)


def _pump_client_messages(client, server, session):
    """The client's side: its untyped start-up packets (an SSL request first, perhaps) as they come, then protocol
    messages, which the session may keep from the server."""
    pending = b""
    try:
        while True:
            while len(pending) < 8:
                data = client.recv(65536)
                if not data:
                    raise OSError("closed")
                pending += data
            length = int.from_bytes(pending[:4], "big")
            while len(pending) < length:
                data = client.recv(65536)
                if not data:
                    raise OSError("closed")
                pending += data
            code = int.from_bytes(pending[4:8], "big")
            server.sendall(pending[:length])
            pending = pending[length:]
            if code not in (80877103, 80877104):  # an SSL or GSS encryption request: the start-up packet follows
                break
        for message in _messages(client, pending):
            if session.from_client(message):
                server.sendall(message)
    except OSError:
        pass
    _shut(client, server)


def _control(listener):
    """Each connection arms a plan with its line, "hold <type> <count> [<prefix>]", "copy <kind>" or "sqlstate <type>
    <hex field>...", and is answered "armed"."""
    while True:
        connection, _ = listener.accept()
        with connection:
            line = connection.makefile().readline()
            words = line.split(" ", 3)
            with _plan_lock:
                if words[0] == "copy":
                    _plan["copy"] = words[1].strip()
                elif words[0] == "sqlstate":
                    kind, *fields = line.split()[1:]
                    _plan["sqlstates"][kind.encode()].extend(bytes.fromhex(field) for field in fields)
                else:
                    _plan["type"] = words[1].encode()
                    _plan["count"] = int(words[2])
                    _plan["prefix"] = words[3].strip().encode() if len(words) > 3 else b""
            connection.sendall(b"armed\n")


def _relay(target_port, messages):
    listener, control = socket.socket(), socket.socket()
    for each in (listener, control):
        each.bind(("127.0.0.1", 0))
        each.listen(16)
    print(listener.getsockname()[1], control.getsockname()[1], flush=True)
    threading.Thread(target=_control, args=(control,), daemon=True).start()
    while True:
        client, _ = listener.accept()
        server = socket.create_connection(("127.0.0.1", target_port))
        if messages:
            session = _Session(client)
            threading.Thread(target=_pump_client_messages, args=(client, server, session), daemon=True).start()
            threading.Thread(target=_pump_messages, args=(server, session), daemon=True).start()
        else:
            threading.Thread(target=_pump, args=(client, server), daemon=True).start()
            threading.Thread(target=_pump, args=(server, client), daemon=True).start()


if __name__ == "__main__":
    _relay(int(sys.argv[1]), sys.argv[2:] == ["messages"])
