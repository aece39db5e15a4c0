#!/usr/bin/python3
"""A stand-in for the user's browser in the process-level tests of the browser sign-ins: the BROWSER of such a test.

    fake_browser.py URL

It returns at once and carries on in the background, as a browser launcher does: it GETs the URL (https, trusting
the CA file of FAKE_BROWSER_CA), reads the first form of the page (its action and its input fields, entities
decoded), and posts it as a browser posts a form: HTTP/1.1 with Host, exactly Content-Type
application/x-www-form-urlencoded and Content-Length, the body on one line (the WHATWG form encoding: a blank as "+",
"+" as %2B, "=" as %3D, line breaks as CR LF, %0D%0A), no Expect, no chunks. Standard library only.

Environment: FAKE_BROWSER_CA (the CA file), FAKE_BROWSER_LOG (a file to which it appends one JSON line per step
with its time, the first a "start" with the pid of the process that browses, so that a runner can wait for it to
end; field names, hosts and statuses, never a field's value), FAKE_BROWSER_MODE (a comma-separated list):
    wrong-state   the form's "state" field is posted changed
    never-post    it reads the page and posts nothing
    get           it sends the form as a GET with the fields in the query
    silent-first  before the post it opens a connection to the form's host and port and leaves it silent for three
                  seconds
"""

import html.parser
import json
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse
import urllib.request

SAFE = frozenset(b"*-._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
SILENCE_SECONDS = 3


def log(event, **facts):
    path = os.environ.get("FAKE_BROWSER_LOG")
    if path:
        with open(path, "a", encoding="utf-8") as file:
            file.write(json.dumps(dict(event=event, time=time.time(), **facts)) + "\n")


def form_encode(fields):
    """The application/x-www-form-urlencoded serializer of the HTML standard, after its newline normalisation."""
    def encode(text):
        text = text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n")
        return "".join(chr(byte) if byte in SAFE else "+" if byte == 0x20 else "%%%02X" % byte
                       for byte in text.encode("utf-8"))
    return "&".join(encode(name) + "=" + encode(value) for name, value in fields)


class FirstForm(html.parser.HTMLParser):
    """The action, method and named inputs of the page's first form, as a browser would submit them."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.action, self.method, self.fields, self.state = None, "get", [], "before"

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "form" and self.state == "before":
            self.action, self.method, self.state = attributes.get("action", ""), attributes.get("method", "get"), "in"
        elif tag == "input" and self.state == "in":
            kind = (attributes.get("type") or "text").lower()
            if attributes.get("name") and kind not in ("submit", "button", "image", "reset", "checkbox", "radio"):
                self.fields.append((attributes["name"], attributes.get("value") or ""))

    def handle_endtag(self, tag):
        if tag == "form" and self.state == "in":
            self.state = "after"


def fetch(url):
    context = ssl.create_default_context(cafile=os.environ.get("FAKE_BROWSER_CA"))
    with urllib.request.urlopen(urllib.request.Request(url, headers={"User-Agent": "fake-browser"}), context=context,
                                timeout=30) as answer:
        return answer.status, answer.read().decode("utf-8", "replace")


def send(target, method, body):
    """One request on a connection of its own, written byte for byte; the answer's status line."""
    parts = urllib.parse.urlsplit(target)
    port = parts.port or 80
    path = (parts.path or "/") + ("?" + parts.query if parts.query else "")
    head = f"{method} {path} HTTP/1.1\r\nHost: {parts.hostname}:{port}\r\n"
    if method == "POST":
        head += f"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {len(body)}\r\n"
    with socket.create_connection((parts.hostname, port), timeout=60) as connection:
        connection.sendall((head + "\r\n").encode() + (body.encode() if method == "POST" else b""))
        answer = b""
        while b"\r\n" not in answer:
            block = connection.recv(4096)
            if not block:
                break
            answer += block
    return answer.split(b"\r\n", 1)[0].decode("latin-1")


def silent_connection(target, ready):
    parts = urllib.parse.urlsplit(target)
    try:
        with socket.create_connection((parts.hostname, parts.port or 80), timeout=10):
            ready.set()
            time.sleep(SILENCE_SECONDS)
    except OSError:
        ready.set()


def browse(url, modes):
    status, page = fetch(url)
    parts = urllib.parse.urlsplit(url)
    log("get", host=parts.hostname, path=parts.path, status=status)
    form = FirstForm()
    form.feed(page)
    target = urllib.parse.urljoin(url, form.action or url)
    log("form", action=urllib.parse.urlsplit(target)._replace(query="").geturl(), method=form.method.lower(),
        fields=[name for name, _ in form.fields])
    if "never-post" in modes:
        log("never-post")
        return
    fields = [(name, value + "-changed" if name == "state" and "wrong-state" in modes else value)
              for name, value in form.fields]
    if "silent-first" in modes:
        ready = threading.Event()
        threading.Thread(target=silent_connection, args=(target, ready), daemon=True).start()
        ready.wait(10)
        log("silent-connection")
    if "get" in modes:
        answer = send(target + ("&" if urllib.parse.urlsplit(target).query else "?") + form_encode(fields), "GET", "")
    else:
        answer = send(target, "POST", form_encode(fields))
    log("post" if "get" not in modes else "get-form", answer=answer)
    if "silent-first" in modes:
        time.sleep(SILENCE_SECONDS)  # the silent connection stays open for its whole time


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if os.fork() != 0:
        return 0  # the launcher's child returns at once; the grandchild browses
    os.setsid()
    log("start", pid=os.getpid())
    modes = set(filter(None, os.environ.get("FAKE_BROWSER_MODE", "").split(",")))
    try:
        browse(argv[1], modes)
    except Exception as problem:  # noqa: BLE001 -- a stand-in reports everything it met
        log("failed", error=type(problem).__name__ + ": " + str(problem))
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
