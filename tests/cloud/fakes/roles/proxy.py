"""A forward proxy: absolute-form requests are forwarded and CONNECT is tunnelled, every host name going to 127.0.0.1
(names under .test need no resolver). The verdict records the Proxy-Authorization header as received."""

import http.client
import urllib.parse

from fakebase import Answer, Role as BaseRole

HOP_BY_HOP = {"proxy-authorization", "proxy-connection", "connection", "keep-alive", "transfer-encoding", "te",
              "trailer", "upgrade"}


def verdict_of(request):
    authorization = request.header("Proxy-Authorization")
    return "auth=" + authorization if authorization is not None else "no-auth"


class Role(BaseRole):
    def handle(self, request):
        if request.method == "CONNECT":
            _, _, port = request.target.rpartition(":")
            return Answer(200, verdict=verdict_of(request), tunnel=("127.0.0.1", int(port)))
        if not request.target.startswith("http://"):
            return Answer(400, "not a proxy request", verdict="not-proxied")
        target = urllib.parse.urlsplit(request.target)
        upstream = http.client.HTTPConnection("127.0.0.1", target.port or 80, timeout=30)
        path = target.path or "/"
        if target.query:
            path += "?" + target.query
        headers = {name: value for name, value in request.headers if name.lower() not in HOP_BY_HOP}
        headers["Content-Length"] = str(len(request.body))
        try:
            upstream.request(request.method, path, body=request.body, headers=headers)
            response = upstream.getresponse()
            body = response.read()
        except OSError as error:
            return Answer(502, str(error), verdict=verdict_of(request))
        finally:
            upstream.close()
        answer_headers = [(name, value) for name, value in response.getheaders()
                          if name.lower() not in HOP_BY_HOP and name.lower() != "content-length"]
        return Answer(response.status, body, answer_headers, verdict=verdict_of(request))
