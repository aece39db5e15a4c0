"""Inside the named namespace of the fixture cloud_namespace (CTest cloud.namespace.names, run with run-offline
--netns-dir --secret-check): the product's host names resolve to their loopback addresses and nothing else resolves,
the token service answers on port 443 of its hosts with the test CA's certificate, and the warehouse fake and the test
service work together: DescribeClusters names the service's TLS port and an issued user logs in there."""

import json
import os
import re
import socket
import ssl
import sys
import time
import urllib.request
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "fakes"))
sys.path.insert(0, str(HERE.parent / "service"))
import pgwire  # noqa: E402
import sharedstate  # noqa: E402
import zelvane_service  # noqa: E402
from fakeclient import RunningFake, management  # noqa: E402

STATIC = ("OVRINSTATICKEY0004", "static-secret-namespace", None)


@pytest.fixture(scope="module")
def namespace():
    return json.loads((Path(os.environ["CLOUD_NAMESPACE_DIR"]) / "namespace.json").read_text())


def test_every_mapped_name_resolves_to_its_address_and_no_other_name_resolves(namespace):
    assert namespace["hosts"]["localhost"] == "127.0.0.1"
    for host, address in namespace["hosts"].items():
        assert {info[4][0] for info in socket.getaddrinfo(host, 443, socket.AF_INET)} == {address}, host
    started = time.monotonic()
    for unknown in ("vrel.kv-central-9.kiv.test", "example.com"):
        with pytest.raises(socket.gaierror):
            socket.getaddrinfo(unknown, 443)
    assert time.monotonic() - started < 1  # failed at once: nothing was asked of a name server


def test_the_token_service_answers_on_port_443_of_each_of_its_hosts(namespace):
    vrel = namespace["fakes"]["vrel"]
    assert vrel["hosts"] and vrel["port"] == 443
    context = ssl.create_default_context(cafile=namespace["caFile"])
    body = b"Action=AssumeRole&RoleQox=r&RoleSessionName=odbc-1234567890123&Version=2011-06-15"
    for host in vrel["hosts"]:
        request = urllib.request.Request(f"https://{host}/", data=body, method="POST",
                                         headers={"Content-Type": "application/x-www-form-urlencoded"})
        with pytest.raises(urllib.error.HTTPError) as refused:  # unsigned: the fake's own refusal
            urllib.request.urlopen(request, context=context, timeout=10)
        assert refused.value.code == 403 and b"MissingAuthenticationToken" in refused.value.read()
    served = [json.loads(line)["server"] for line in Path(vrel["log"]).read_text().splitlines()]
    assert {f"{namespace['hosts'][host]}:443" for host in vrel["hosts"]} <= set(served)


def test_the_warehouse_fake_issues_users_of_the_test_service(namespace):
    sharedstate.add_key(namespace["shared"], *STATIC[:2])
    zelvane = namespace["fakes"]["zelvane"]
    host = zelvane["hosts"][0] if zelvane["hosts"] else "localhost"
    fake = RunningFake.attach(host, zelvane["port"], zelvane["controlPort"], True, namespace["caFile"])
    service = zelvane_service.attach(Path(namespace["service"]).parent)
    status, _, body = fake.signed(*management("DescribeClusters", ClusterIdentifier="zelvane-test"), STATIC,
                                  "zelvane")
    assert status == 200 and f"<Address>localhost</Address><Port>{service['port']}</Port>".encode() in body
    status, _, body = fake.signed(*management("GetClusterCredentials", DbUser="namespace_user",
                                              ClusterIdentifier="zelvane-test"), STATIC, "zelvane")
    password = re.search(r"<DbPassword>([^<]*)</DbPassword>", body.decode()).group(1)
    password = password.replace("&lt;", "<").replace("&amp;", "&")
    # verify-full against the service's own certificate: the name is "localhost", the CA the service's.
    connection = pgwire.Conn("localhost", service["port"], tls=True, ca_file=service["ca_file"])
    try:
        assert connection.login("namespace_user", password).scalar("SELECT current_user") == "namespace_user"
    finally:
        connection.close()
