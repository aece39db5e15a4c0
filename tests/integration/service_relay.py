"""A relay in front of the test service that a test can stop (SIGSTOP), to play a service that has stopped answering:
its sessions go quiet, and a connection made to it afterwards (a cancel request, a new login) is accepted by the
kernel and then read by nobody. Started as a process of its own on 127.0.0.1 and a free port; a test that stops it
resumes and ends it when done.

    with ServiceRelay(service_port) as relay:   # relay.port; relay.pid for os.kill(relay.pid, signal.SIGSTOP)
        ...

    /usr/bin/python3 service_relay.py <service port>   (the process itself: prints its port, then relays)
"""
import os
import signal
import socket
import subprocess
import sys
import threading


class ServiceRelay:
    """The relay process: its port and pid; leaving the block resumes it (should it be stopped) and ends it."""

    def __init__(self, target_port):
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), str(target_port)],
                                        stdout=subprocess.PIPE, text=True)
        self.pid = self.process.pid
        self.port = int(self.process.stdout.readline())

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGCONT)
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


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
    for each in (source, target):
        try:
            each.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def _relay(target_port):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        server = socket.create_connection(("127.0.0.1", target_port))
        for source, target in ((client, server), (server, client)):
            threading.Thread(target=_pump, args=(source, target), daemon=True).start()


if __name__ == "__main__":
    _relay(int(sys.argv[1]))
