"""Credentials that the management and serverless role issues log in to the test service with its digest, and only
with the password issued (CTest cloud.fakes.credentials; starts a test service of its own)."""

import json
import os
import re
import sys
import time

import pytest

import sharedstate
from fakeclient import HERE, management, serverless

sys.path.insert(0, str(HERE.parents[1] / "service"))
import pgwire  # noqa: E402
import zelvane_service  # noqa: E402

STATIC = ("OVRINSTATICKEY0002", "static-secret-issued", None)


@pytest.fixture(scope="module")
def service():
    with zelvane_service.ServiceProcess(front=os.environ.get("ZELVANE_FRONT"), lifetime=300) as info:
        yield info


@pytest.fixture
def zelvane(service, fake, shared):
    sharedstate.add_key(shared, *STATIC[:2])
    role = fake("zelvane", shared=shared)
    role.control({"command": "role", "service": service["runtime_dir"]})
    return role


def issue(zelvane, **fields):
    status, _, body = zelvane.signed(*management("GetClusterCredentials", ClusterIdentifier="zelvane-test", **fields),
                                     STATIC, "zelvane")
    assert status == 200, body
    text = body.decode()
    user, password, expiration = (re.search(f"<{name}>([^<]*)</{name}>", text).group(1)
                                  for name in ("DbUser", "DbPassword", "Expiration"))
    return user, password.replace("&lt;", "<").replace("&amp;", "&"), expiration


def login(service, user, password):
    connection = pgwire.Conn(service["host"], service["port"], tls=True, ca_file=service["ca_file"])
    try:
        connection.login(user, password)
        return connection.scalar("SELECT current_user")
    finally:
        connection.close()


def test_issued_credentials_log_in_with_the_digest_and_only_with_their_password(service, zelvane, shared):
    user, password, expiration = issue(zelvane, DbUser="issued_bob", AutoCreate="true", DurationSeconds=1800,
                                       **{"DbGroups.member.1": "zelvane_issued_readers"})
    assert login(service, user, password) == "issued_bob"
    for wrong in (password + "x", service["password"]):
        with pytest.raises(pgwire.ServerError) as refused:
            login(service, user, wrong)
        assert refused.value.sqlstate == "28P01"
    member, until = service.psql_superuser(
        "SELECT pg_has_role('issued_bob', 'zelvane_issued_readers', 'member'), "
        "to_char(rolvaliduntil AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') "
        "FROM pg_roles WHERE rolname = 'issued_bob'").strip().split("|")
    assert (member, until) == ("t", expiration)
    assert sharedstate.read(shared, sharedstate.ISSUED)[-1]["dbPassword"] == password

    # Issued again, the user has the new password only; without AutoCreate no group is granted.
    _, second, _ = issue(zelvane, DbUser="issued_bob")
    assert login(service, "issued_bob", second) == "issued_bob"
    with pytest.raises(pgwire.ServerError):
        login(service, "issued_bob", password)
    issue(zelvane, DbUser="issued_carol", **{"DbGroups.member.1": "zelvane_issued_writers"})
    assert service.psql_superuser("SELECT count(*) FROM pg_roles WHERE rolname = 'zelvane_issued_writers'").strip() \
        == "0"

    # A name that must be quoted stays one name.
    quoted, quoted_password, _ = issue(zelvane, DbUser='q"uote;drop')
    assert login(service, quoted, quoted_password) == 'q"uote;drop'

    status, _, body = zelvane.signed(*serverless("GetCredentials", {"workgroupName": "zelvane-wg"}), STATIC,
                                     "zelvane-serverless")
    answer = json.loads(body)
    assert status == 200 and login(service, answer["dbUser"], answer["dbPassword"]) == f"kelm:{STATIC[0]}"
    assert answer["expiration"] > time.time()

    status, _, body = zelvane.signed(*management("DescribeClusters"), STATIC, "zelvane")
    assert f"<Address>localhost</Address><Port>{service['port']}</Port>".encode() in body
