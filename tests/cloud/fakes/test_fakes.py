"""The loopback fakes' own tests (CTest cloud.fakes, run through tests/cloud/run-offline)."""

import base64
import hashlib
import http.client
import json
import socket
import ssl
import sys
import time
import zlib

import pytest

from fakeclient import HERE, TESTCA


def test_log_keep_alive_and_connection_count(fake):
    transport = fake("transport")
    connection = transport.connection()
    for _ in range(2):
        connection.request("GET", "/echo?x=1", headers={"X-Empty": ""})
        response = connection.getresponse()
        assert response.status == 200
        echo = json.loads(response.read())
        assert ["X-Empty", ""] in echo["headers"]
    connection.close()
    log = transport.log()
    assert [entry["connection"] for entry in log] == [1, 1]  # one kept-alive connection
    assert log[0]["query"] == {"x": ["1"]} and log[0]["verdict"] == "echo" and log[0]["status"] == 200
    assert transport.control({"command": "stats"})["connections"] == 2  # the control connection too


def test_the_signature_check_takes_only_requests_signed_with_a_known_secret(fake):
    sys.path.insert(0, str(HERE.parent))
    import sigkiv4_reference as reference

    transport = fake("transport")
    case = reference.case("fake", mode="sign", method="POST", url=f"http://127.0.0.1:{transport.port}/echo?b=2&a=1",
                          headers=[["Content-Type", "application/x-www-form-urlencoded"]], body="Action=X",
                          token=reference.TOKEN)
    signed = reference.sdk_sign(case)
    path = "/echo" + signed["query"]
    tampered = dict(signed["headers"], **{"content-type": "text/plain"})
    assert transport.request("POST", path, b"Action=X", signed["headers"])[0] == 200  # the fake knows no keys yet

    transport.control({"command": "keys", "keys": {reference.ACCESS_KEY_ID: reference.SECRET}})
    assert transport.request("POST", path, b"Action=X", signed["headers"])[0] == 200
    assert transport.request("GET", "/echo")[0] == 200  # unsigned requests pass
    for headers, body in ((tampered, b"Action=X"), (signed["headers"], b"Action=Y")):
        status, _, document = transport.request("POST", path, body, headers)
        assert status == 403 and b"<Code>SignatureDoesNotMatch</Code>" in document
    transport.control({"command": "keys", "keys": {"ANOTHERKEYID": reference.SECRET}})
    assert transport.request("POST", path, b"Action=X", signed["headers"])[0] == 403
    verdicts = [entry["verdict"] for entry in transport.log()]
    assert verdicts[-3:] == ["signature-mismatch: signature does not match",
                             "signature-mismatch: payload hash does not match the body",
                             "signature-mismatch: unknown access key id"]


def test_scripts_answer_in_order_then_the_role(fake):
    transport = fake("transport")
    transport.control({"command": "script", "path": "/echo", "answers": [
        {"status": 500, "body": "first", "repeat": 2}, {"status": 503, "headers": {"Retry-After": "1"}}]})
    assert transport.request("GET", "/echo")[0] == 500
    assert transport.request("POST", "/echo", body=b"x")[0] == 500
    status, headers, _ = transport.request("GET", "/echo")
    assert status == 503 and headers["Retry-After"] == "1"
    assert transport.request("GET", "/echo")[0] == 200
    transport.control({"command": "script", "method": "PUT", "path": "/echo", "answers": [{"status": 409}]})
    assert transport.request("GET", "/echo")[0] == 200  # only a PUT takes that answer
    assert transport.request("PUT", "/echo", body=b"")[0] == 409
    assert transport.control({"command": "stats"})["requests"]["/echo"] == 6
    transport.control({"command": "nonsense"}, expect=400)
    transport.control({"command": "scenario", "name": "nonsense"}, expect=400)


def test_faults_close_and_delay(fake):
    transport = fake("transport")
    transport.control({"command": "script", "path": "/echo", "answers": [{"close": True}, {"delay": 0.5}]})
    with pytest.raises((http.client.RemoteDisconnected, ConnectionError)):
        transport.request("GET", "/echo")
    started = time.monotonic()
    assert transport.request("GET", "/echo")[0] == 200
    assert time.monotonic() - started >= 0.5


def test_chunked_request_bodies_are_dechunked(fake):
    transport = fake("transport")
    with socket.create_connection(("127.0.0.1", transport.port), timeout=10) as sock:
        sock.sendall(b"POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                     b"5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\nx-trailer: t\r\n\r\n")
        response = http.client.HTTPResponse(sock)
        response.begin()
        echo = json.loads(response.read())
    assert echo["body"] == "hello world" and echo["trailers"] == ["x-trailer: t"]


def test_bodies_that_do_not_arrive_whole_are_logged_and_not_answered(fake):
    transport = fake("transport")
    for head in (b"Content-Length: 10\r\n\r\nshort", b"Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"):
        with socket.create_connection(("127.0.0.1", transport.port), timeout=10) as sock:
            sock.sendall(b"PUT /upload HTTP/1.1\r\nHost: x\r\n" + head)
            sock.shutdown(socket.SHUT_WR)
            assert sock.recv(1024) == b""  # closed without an answer
    assert [entry["verdict"] for entry in transport.log()] == ["incomplete-body", "incomplete-body"]
    transport.control({"command": "reset"})
    assert transport.log() == []


def test_routes(fake):
    transport = fake("transport")
    assert transport.request("GET", "/status/418")[0] == 418
    status, headers, _ = transport.request("GET", "/redirect?code=307&to=/elsewhere")
    assert status == 307 and headers["Location"] == "/elsewhere" and headers["X-Repeated"] == "from-redirect"
    status, headers, body = transport.request("GET", "/redirected")
    assert headers["X-Repeated"] == "final" and headers["Content-Type"] == "application/x-final"
    status, headers, body = transport.request("HEAD", "/head")
    assert status == 200 and headers["Content-Length"] == "1000" and body == b""
    started = time.monotonic()
    assert transport.request("GET", "/slow?stall=1")[2] == b"s" * 16
    assert time.monotonic() - started >= 1
    assert transport.request("GET", "/nowhere")[0] == 404


def test_cookie_silent_and_cross_origin_redirect_routes(fake):
    transport = fake("transport")
    status, headers, _ = transport.request("GET", "/cookie?name=sid&value=abc&status=401")
    assert status == 401 and headers["Set-Cookie"] == "sid=abc; Path=/"
    status, headers, _ = transport.request("POST", "/redirect?code=308&to=http://127.0.0.1:1/echo", body=b"x")
    assert status == 308 and headers["Location"] == "http://127.0.0.1:1/echo"
    connection = transport.connection(timeout=0.5)
    connection.request("GET", "/silent?for=2")
    with pytest.raises(socket.timeout):
        connection.getresponse()
    connection.close()
    assert [entry["verdict"] for entry in transport.log()] == ["cookie", "redirect", "silent"]


def test_upload_reports_the_kiv_chunked_frames(fake):
    transport = fake("transport")
    data = bytes(range(256)) * 300
    first, second = data[:65536], data[65536:]
    encoded = (b"10000\r\n" + first + b"\r\n" + b"%X\r\n" % len(second) + second + b"\r\n0\r\n"
               + b"x-nrv-checksum-crc32:AAAA\r\n\r\n")
    report = json.loads(transport.request("PUT", "/upload", body=encoded)[2])
    assert report["frames"] == [65536, len(second)] and report["final"] and report["complete"]
    assert report["trailers"] == {"x-nrv-checksum-crc32": "AAAA"}
    assert report["crc32"] == base64.b64encode(zlib.crc32(data).to_bytes(4, "big")).decode()
    assert report["sha256"] == base64.b64encode(hashlib.sha256(data).digest()).decode()
    truncated = json.loads(transport.request("PUT", "/upload", body=b"A\r\n0123456789\r\n")[2])
    assert truncated["frames"] == [10] and not truncated["final"] and not truncated["complete"]


def test_tls_with_the_test_ca(fake):
    good = fake("transport", tls=True)
    assert good.request("GET", "/echo")[0] == 200
    assert good.log()[0]["tls"] is True
    wrong = fake("transport", tls=True, certificate="wronghost")
    with pytest.raises(ssl.SSLCertVerificationError):
        wrong.request("GET", "/echo")
    assert wrong.control({"command": "stats"})["tlsConnections"] == 1


def test_proxy_forwards_and_tunnels(fake):
    upstream = fake("transport")
    secure = fake("transport", tls=True)
    proxy = fake("proxy")
    connection = http.client.HTTPConnection("127.0.0.1", proxy.port, timeout=10)
    connection.request("GET", f"http://svc.kv-central-1.kiv.test:{upstream.port}/echo?a=b",
                       headers={"Proxy-Authorization": "Basic dTo=", "Host": "svc.kv-central-1.kiv.test"})
    response = connection.getresponse()
    echo = json.loads(response.read())
    assert response.status == 200 and echo["query"] == {"a": ["b"]}
    assert not any(name.lower() == "proxy-authorization" for name, _ in echo["headers"])
    assert proxy.log()[0]["verdict"] == "auth=Basic dTo="

    context = ssl.create_default_context(cafile=str(TESTCA / "ca.crt"))
    tunnel = http.client.HTTPSConnection("127.0.0.1", proxy.port, timeout=10, context=context)
    tunnel.set_tunnel("localhost", secure.port)
    tunnel.request("GET", "/echo")
    assert tunnel.getresponse().status == 200
    connect = proxy.log()[1]
    assert connect["method"] == "CONNECT" and connect["verdict"] == "no-auth"
    assert secure.log()[0]["path"] == "/echo"


def test_instance_metadata(fake):
    metadata = fake("metadata")
    assert metadata.request("PUT", "/latest/api/token")[0] == 400  # the lifetime header is required
    status, _, token = metadata.request("PUT", "/latest/api/token",
                                        headers={"x-kiv-hostix-metadata-token-ttl-seconds": "21600"})
    assert status == 200
    with_token = {"x-kiv-hostix-metadata-token": token.decode()}
    roles = metadata.request("GET", "/latest/meta-data/kelm/security-credentials", headers=with_token)[2]
    assert roles.decode().splitlines() == ["fake-role-one", "fake-role-two"]
    document = json.loads(metadata.request("GET", "/latest/meta-data/kelm/security-credentials/fake-role-one",
                                           headers=with_token)[2])
    assert document["Code"] == "Success" and document["AccessKeyId"] == "AKFAKEMETADATA0001"
    assert metadata.request("GET", "/latest/meta-data/placement/availability-zone")[2] == b"  xx-west-2c\n"
    assert [entry["verdict"] for entry in metadata.log()] == ["token-without-ttl", "token", "with-token",
                                                              "with-token", "plain"]
    assert metadata.request("GET", "/latest/meta-data/placement/availability-zone",
                            headers={"x-kiv-hostix-metadata-token": "forged"})[0] == 401

    cases = [
        ("token-403", "PUT", "/latest/api/token", 403, None),
        ("plain-401", "GET", "/latest/meta-data/kelm/security-credentials", 401, None),
        ("zone-spaces", "GET", "/latest/meta-data/placement/availability-zone", 200, b"   "),
        ("non-json", "GET", "/latest/meta-data/kelm/security-credentials/fake-role-one", 200, b"<not json>"),
        ("empty-credentials", "GET", "/latest/meta-data/kelm/security-credentials/fake-role-one", 200, b""),
    ]
    for scenario, method, path, status, body in cases:
        metadata.control({"command": "scenario", "name": scenario})
        got_status, _, got_body = metadata.request(method, path, headers={
            "x-kiv-hostix-metadata-token-ttl-seconds": "21600"} if method == "PUT" else {})
        assert got_status == status, scenario
        if body is not None:
            assert got_body == body, scenario
        metadata.control({"command": "reset"})
    for scenario, code in (("past-expiration", "Success"), ("internal-service-exception", "InternalServiceException")):
        metadata.control({"command": "scenario", "name": scenario})
        document = json.loads(metadata.request("GET", "/latest/meta-data/kelm/security-credentials/fake-role-two")[2])
        assert document["Code"] == code
        expired = time.strptime(document["Expiration"], "%Y-%m-%dT%H:%M:%SZ")
        assert (time.mktime(expired) < time.mktime(time.gmtime())) == (scenario == "past-expiration")
        metadata.control({"command": "reset"})


def test_the_fake_ends_after_its_lifetime(fake):
    short = fake("transport", lifetime=0.5)
    assert short.process.wait(timeout=10) == 0


def test_the_token_service_role(fake):
    vrel = fake("vrel")
    form = {"Content-Type": "application/x-www-form-urlencoded"}
    # Unsigned: AssumeRole is refused, the assertion and web-identity exchanges are answered.
    status, _, body = vrel.request("POST", "/", b"Action=AssumeRole&RoleQox=r&RoleSessionName=s&Version=2011-06-15",
                                   form)
    assert status == 403 and b"MissingAuthenticationToken" in body
    status, _, body = vrel.request("POST", "/", b"Action=AssumeRoleWithSAML&RoleQox=r&Version=2011-06-15", form)
    assert status == 200 and b"<AccessKeyId>FAKEASSUMED1</AccessKeyId>" in body and b"<Issuer>" in body
    status, _, body = vrel.request("POST", "/", b"Action=AssumeRoleWithWebIdentity&RoleQox=r&Version=2011-06-15",
                                   form)
    assert status == 200 and b"AssumeRoleWithWebIdentityResult" in body
    assert vrel.request("POST", "/", b"Action=AssumeRoleWithSAML&Version=2010-01-01", form)[0] == 400
    assert vrel.request("POST", "/", b"Action=Nothing&Version=2011-06-15", form)[0] == 400
    # A "-once" scenario answers one request; the counted one numbers its answers.
    vrel.control({"command": "scenario", "name": "503-once"})
    assert vrel.request("POST", "/", b"Action=AssumeRoleWithSAML&Version=2011-06-15", form)[0] == 503
    assert vrel.request("POST", "/", b"Action=AssumeRoleWithSAML&Version=2011-06-15", form)[0] == 200
    vrel.control({"command": "scenario", "name": "IDPCommunicationError"})
    for _ in range(2):
        assert vrel.request("POST", "/", b"Action=AssumeRoleWithSAML&Version=2011-06-15", form)[0] == 400
    verdicts = [entry["verdict"] for entry in vrel.log()]
    assert verdicts == ["unsigned", "AssumeRoleWithSAML", "AssumeRoleWithWebIdentity", "bad-version",
                        "unknown-action", "503-once", "AssumeRoleWithSAML", "IDPCommunicationError#1",
                        "IDPCommunicationError#2"]
    vrel.control({"command": "reset"})
    vrel.control({"command": "scenario", "name": "date-ahead-once"})
    status, headers, _ = vrel.request("POST", "/", b"Action=AssumeRoleWithSAML&Version=2011-06-15", form)
    assert status == 403 and "Date" in headers


def test_the_container_role(fake):
    contix = fake("contix")
    status, _, body = contix.request("GET", "/v2/credentials/anything")
    assert status == 200 and json.loads(body)["AccessKeyId"] == "FAKECONTIX1" and "Expiration" in json.loads(body)
    contix.control({"command": "role", "token": "tok\tx"})
    assert contix.request("GET", "/v2/c")[0] == 401
    assert contix.request("GET", "/v2/c", headers={"Authorization": "tok x"})[0] == 401
    assert contix.request("GET", "/v2/c", headers={"Authorization": "tok\tx"})[0] == 200
    contix.control({"command": "scenario", "name": "no-expiration"})
    status, _, body = contix.request("GET", "/v2/c", headers={"Authorization": "tok\tx"})
    assert status == 200 and "Expiration" not in json.loads(body)
    assert [entry["verdict"] for entry in contix.log()] == ["credentials", "no-token", "wrong-token", "credentials",
                                                            "no-expiration"]
    contix.control({"command": "role", "token": "x"}, expect=200)
    contix.control({"command": "role", "other": 1}, expect=400)


def test_the_single_sign_on_role(fake):
    sso = fake("sso", tls=True)
    bearer = {"x-nrv-sso_bearer_token": "access-1"}
    status, _, body = sso.request("GET", "/federation/credentials?account_id=1&role_name=R%2B1", headers=bearer)
    credentials = json.loads(body)["roleCredentials"]
    assert status == 200 and credentials["accessKeyId"] == "FAKESSO1" and credentials["expiration"] > 1e12
    assert sso.request("GET", "/federation/credentials")[0] == 401
    sso.control({"command": "scenario", "name": "429"})
    status, _, body = sso.request("GET", "/federation/credentials", headers=bearer)
    assert status == 429 and json.loads(body)["__type"] == "TooManyRequestsException"
    grant = json.dumps({"clientId": "c", "clientSecret": "s", "grantType": "refresh_token", "refreshToken": "r"})
    status, _, body = sso.request("POST", "/token", grant, {"Content-Type": "application/json"})
    assert status == 200 and json.loads(body)["refreshToken"] == "fake-sso-refresh-1"
    sso.control({"command": "scenario", "name": "invalid_grant"})
    assert sso.request("POST", "/token", grant)[0] == 400
    assert [entry["verdict"] for entry in sso.log()] == ["role-credentials", "no-bearer", "429", "token",
                                                         "invalid_grant"]
