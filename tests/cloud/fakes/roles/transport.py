"""The HTTP transport role: echo, status, redirect (any status, to any URL), cookie, slow, silent, HEAD, and the
kiv-chunked upload report."""

import base64
import hashlib
import json
import zlib

from fakebase import Answer, Role as BaseRole


def parse_kiv_chunked(data):
    """The frames of a kiv-chunked body: chunk sizes, whether the final chunk and the closing line came, the trailer
    lines, the body bytes, and whether nothing was left over or malformed."""
    frames, trailers, body = [], {}, bytearray()
    final = closed = False
    position = 0
    well_formed = True
    while position < len(data):
        end = data.find(b"\r\n", position)
        if end < 0:
            well_formed = False
            break
        line = data[position:end]
        position = end + 2
        if final:
            if line == b"":
                closed = True
                break
            name, _, value = line.decode("latin-1").partition(":")
            trailers[name] = value
            continue
        try:
            size = int(line, 16)
        except ValueError:
            well_formed = False
            break
        if size == 0:
            final = True
            continue
        frames.append(size)
        body += data[position:position + size]
        position += size
        if data[position:position + 2] != b"\r\n":
            well_formed = False
            break
        position += 2
    return {
        "frames": frames, "final": final, "closed": closed, "trailers": trailers,
        "complete": well_formed and final and closed and position == len(data),
        "bodyLength": len(body),
        "crc32": base64.b64encode(zlib.crc32(bytes(body)).to_bytes(4, "big")).decode(),
        "sha256": base64.b64encode(hashlib.sha256(bytes(body)).digest()).decode(),
    }


class Role(BaseRole):
    def handle(self, request):
        path = request.path
        if path == "/echo":
            echo = {"method": request.method, "path": path, "query": request.query, "headers": request.headers,
                    "body": request.body.decode("latin-1"), "trailers": request.trailers}
            return Answer(200, json.dumps(echo), {"Content-Type": "application/json"}, verdict="echo")
        if path.startswith("/status/"):
            status = int(path[len("/status/"):])
            return Answer(status, f"status {status}", {"Content-Type": "text/plain"}, verdict="status")
        if path == "/redirect":
            code = int(request.arg("code", "301"))
            headers = [("Location", request.arg("to", "/redirected")), ("X-Repeated", "from-redirect"),
                       ("Content-Type", "text/x-redirect")]
            return Answer(code, "moved", headers, verdict="redirect")
        if path == "/redirected":
            headers = [("X-Repeated", "final"), ("Content-Type", "application/x-final")]
            return Answer(200, "final", headers, verdict="redirected")
        if path == "/cookie":
            # Sets the cookie name=value (path /) with the status asked for.
            status = int(request.arg("status", "200"))
            cookie = f"{request.arg('name', 'session')}={request.arg('value', 'cookie-value')}; Path=/"
            return Answer(status, "cookie set", [("Set-Cookie", cookie), ("Content-Type", "text/plain")],
                          verdict="cookie")
        if path == "/silent":
            # The request is read and never answered: the connection closes after the given seconds.
            return Answer(close=True, delay=float(request.arg("for", "30")), verdict="silent")
        if path == "/slow":
            stall = float(request.arg("stall", "5"))
            return Answer(200, "s" * 16, {"Content-Type": "text/plain"}, verdict="slow", body_stall=stall)
        if path == "/head":
            return Answer(200, b"", {"Content-Type": "text/plain"}, verdict="head", content_length=1000)
        if path == "/upload":
            report = parse_kiv_chunked(request.body)
            return Answer(200, json.dumps(report), {"Content-Type": "application/json"}, verdict="upload")
        return None
