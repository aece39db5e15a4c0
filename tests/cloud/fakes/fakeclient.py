"""What the fakes' own tests use: a fake started as a child process, and requests signed by the signing reference
(whose vectors pin the project's signer) for the three services."""

import http.client
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
TESTCA = Path(os.environ.get("CLOUD_TESTCA_DIR", ""))
sys.path.insert(0, str(HERE.parent))
import sigkiv4_reference as reference  # noqa: E402

FORM = "application/x-www-form-urlencoded"
JSON_1_1 = "application/x-nrv-json-1.1"


class RunningFake:
    host = "127.0.0.1"
    ca_file = TESTCA / "ca.crt"

    def __init__(self, role, tls=False, certificate="server", lifetime=60, shared=None):
        self.directory = Path(tempfile.mkdtemp(prefix="fake-test."))
        self.port_file = self.directory / "port"
        self.log_file = self.directory / "requests.jsonl"
        command = [sys.executable, "-B", str(HERE / "fakebase.py"), "--role", role, "--port-file",
                   str(self.port_file), "--log", str(self.log_file), "--lifetime", str(lifetime)]
        if tls:
            command += ["--tls-cert", str(TESTCA / f"{certificate}.crt"), "--tls-key", str(TESTCA / f"{certificate}.key")]
        if shared:
            command += ["--shared", str(shared)]
        self.tls = tls
        self.process = subprocess.Popen(command)
        deadline = time.monotonic() + 30
        while not self.port_file.exists():
            assert self.process.poll() is None, "the fake ended before it listened"
            assert time.monotonic() < deadline, "the fake did not listen"
            time.sleep(0.02)
        self.port, self.control_port = map(int, self.port_file.read_text().split())

    @classmethod
    def attach(cls, host, port, control_port, tls, ca_file):
        """A fake that runs already (one of the named namespace's), reached by its host name."""
        fake = cls.__new__(cls)
        fake.host, fake.port, fake.control_port, fake.tls, fake.ca_file = host, port, control_port, tls, ca_file
        return fake

    def connection(self, timeout=10):
        if self.tls:
            context = ssl.create_default_context(cafile=str(self.ca_file))
            return http.client.HTTPSConnection(self.host, self.port, timeout=timeout, context=context)
        return http.client.HTTPConnection(self.host, self.port, timeout=timeout)

    def request(self, method, path, body=None, headers=None):
        connection = self.connection()
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def control(self, command, expect=200):
        connection = http.client.HTTPConnection("127.0.0.1", self.control_port, timeout=10)
        connection.request("POST", "/__control", body=json.dumps(command))
        response = connection.getresponse()
        body = response.read()
        assert response.status == expect, body
        return json.loads(body)

    def log(self):
        return [json.loads(line) for line in self.log_file.read_text().splitlines()]

    def stop(self):
        """Ends the fake and removes its folder (its port file and request log go with it)."""
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.directory, ignore_errors=True)

    def url(self, path="/"):
        return f"{'https' if self.tls else 'http'}://{self.host}:{self.port}{path}"

    def signed(self, body, headers, key, service, path="/", region="kv-central-1", time_ms=None, changes=None):
        """Sends a POST signed for the service with key = (access key id, secret, session token or None), as the
        project's signer signs it (now, or at time_ms); changes alter the signed request before it is sent: "body",
        "headers" (replacing those of the same name)."""
        access_key_id, secret, token = key
        case = reference.case("fake", mode="sign", method="POST", url=self.url(path), headers=list(headers.items()),
                              body=body, token=token, access_key_id=access_key_id, secret=secret, region=region,
                              service=service, time_ms=time_ms or int(time.time() * 1000))
        signed = reference.sdk_sign(case)
        changes = changes or {}
        sent = dict(signed["headers"])
        sent.update({name.lower(): value for name, value in changes.get("headers", {}).items()})
        return self.request("POST", path + signed["query"], changes.get("body", body).encode(), sent)


def form_call(action, version, **fields):
    """A query-protocol body: the action, the fields in order, the version."""
    pairs = [("Action", action)] + list(fields.items()) + [("Version", version)]
    return "&".join(f"{name}={reference.url_encode(str(value))}" for name, value in pairs)


def management(action, **fields):
    return form_call(action, "2012-12-01", **fields), {"Content-Type": FORM, "x-nrv-api-version": "2012-12-01"}


def serverless(operation, body):
    return json.dumps(body), {"Content-Type": JSON_1_1, "X-Nrv-Target": "ZelvaneServerless." + operation,
                              "x-nrv-api-version": "2021-04-21"}


def token_service(action, **fields):
    return form_call(action, "2011-06-15", **fields), {"Content-Type": FORM, "x-nrv-api-version": "2011-06-15"}
