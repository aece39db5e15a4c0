"""A relay in front of the test service that a test can stop, to play a service that has stopped answering: stopped
whole (SIGSTOP), its sessions go quiet, and a connection made to it afterwards (a cancel request, a new login) is
accepted by the kernel and then read by nobody; or, reading the server's side message by message (a session without
TLS), it holds one session at an exact point of the protocol, which a test arms through the relay's control port
before the statement runs. Started as a process of its own on 127.0.0.1 and free ports; a test that stops it resumes
and ends it when done.

    with ServiceRelay(service_port) as relay:   # relay.port; relay.pid for os.kill(relay.pid, signal.SIGSTOP)
        ...
    with ServiceRelay(plain_service_port, messages=True) as relay:
        hold(relay.control_port, "D", 2)        # the session holds everything after the server's next two data rows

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


# The armed plan: the message type (a byte), how many more of them pass, the body's prefix.
_plan = {"type": None, "count": 0, "prefix": b""}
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


def _pump_messages(server, client):
    """The server's side as protocol messages (type byte, 32-bit length): passed on whole, counted against the plan;
    after the plan's last one nothing more passes (the session holds until the relay ends)."""
    pending = b""
    try:
        while True:
            data = server.recv(65536)
            if not data:
                break
            pending += data
            start, held = 0, False
            while len(pending) - start >= 5:
                end = start + 1 + int.from_bytes(pending[start + 1:start + 5], "big")
                if end > len(pending):
                    break
                held = _last_of_plan(pending[start:end])
                start = end
                if held:
                    break
            client.sendall(pending[:start])
            pending = pending[start:]
            if held:
                threading.Event().wait()
    except OSError:
        pass
    _shut(server, client)


def _control(listener):
    """Each connection arms the plan with its line "hold <type> <count> [<prefix>]" and is answered "armed"."""
    while True:
        connection, _ = listener.accept()
        with connection:
            words = connection.makefile().readline().split(" ", 3)
            with _plan_lock:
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
        threading.Thread(target=_pump, args=(client, server), daemon=True).start()
        threading.Thread(target=_pump_messages if messages else _pump, args=(server, client), daemon=True).start()


if __name__ == "__main__":
    _relay(int(sys.argv[1]), sys.argv[2:] == ["messages"])
