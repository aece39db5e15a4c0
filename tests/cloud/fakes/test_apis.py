"""The fakes of the cloud APIs (CTest cloud.fakes): the signature check of the three services, the token service's
checks of its exchanges and its scenarios, and the management and serverless APIs on one endpoint."""

import base64
import json
import re
import sys
import time

import pytest

import sharedstate
from fakeclient import HERE, management, reference, serverless, token_service
from roles import vrel as vrel_role, zelvane as zelvane_role

sys.path.insert(0, str(HERE.parent))
import mint  # noqa: E402

STATIC = ("OVRINSTATICKEY0001", "static-secret-0123456789", None)
SESSION_NAME = "odbc-1234567890123"


@pytest.fixture
def apis(fake, shared):
    """A token service and a management and serverless endpoint sharing one run's state, which knows one static
    key."""
    sharedstate.add_key(shared, *STATIC[:2])
    return fake("vrel", shared=shared), fake("zelvane", shared=shared)


def issued_key(vrel):
    """Temporary credentials the token service issues (AssumeRole signed with the static key)."""
    status, _, body = vrel.signed(*token_service("AssumeRole", RoleQox="qox:r", RoleSessionName=SESSION_NAME),
                                  STATIC, "vrel")
    assert status == 200, body
    found = {name: re.search(f"<{name}>([^<]*)</{name}>", body.decode()).group(1)
             for name in ("AccessKeyId", "SecretAccessKey", "SessionToken")}
    return found["AccessKeyId"], found["SecretAccessKey"], found["SessionToken"]


def test_the_signature_check_accepts_the_three_services_and_refuses_tampered_requests(apis, shared):
    vrel, zelvane = apis
    temporary = issued_key(vrel)
    assert temporary[0] in {entry["accessKeyId"] for entry in sharedstate.read(shared, sharedstate.KEYS)}
    calls = {  # service: (fake, call, the verdict of its answer)
        "vrel": (vrel, token_service("AssumeRole", RoleQox="qox:r", RoleSessionName=SESSION_NAME), "AssumeRole"),
        "zelvane": (zelvane, management("DescribeClusters"), "DescribeClusters"),
        "zelvane-serverless": (zelvane, serverless("GetCredentials", {"workgroupName": "zelvane-wg"}),
                               "GetCredentials"),
    }
    for service, (target, call, verdict) in calls.items():
        for key in (STATIC, temporary):
            for region in ("kv-central-1", "region-not-set", "x-fips"):  # the scope's region is not enforced
                status, _, body = target.signed(*call, key, service, region=region)
                assert status == 200, (service, key[0], region, body)
                entry = target.log()[-1]
                assert entry["verdict"] == verdict
                assert entry["signing"] == {"accessKeyId": key[0], "region": region, "service": service,
                                            "token": key[2] is not None}

    body, headers = management("DescribeClusters")
    signing_time = reference.T0  # 20240131T123456Z
    later = "20240131T123457Z"
    cases = [  # what is changed, the key, the service signed for, changes after signing, the verdict
        ("a body byte", temporary, "zelvane", {"body": body.replace("Describe", "describe")},
         "signature-mismatch: payload hash does not match the body"),
        ("a signed header", temporary, "zelvane", {"headers": {"x-nrv-api-version": "2012-12-02"}},
         "signature-mismatch: signature does not match"),
        ("the date", temporary, "zelvane", {"headers": {"X-Nrv-Date": later}},
         "signature-mismatch: signature does not match"),
        ("the secret", (temporary[0], "not-the-secret", temporary[2]), "zelvane", {},
         "signature-mismatch: signature does not match"),
        ("the service", temporary, "vrel", {}, "signature-mismatch: credential scoped to service vrel, not zelvane"),
        ("an unknown key", ("OVRINUNKNOWNKEY", "x", None), "zelvane", {},
         "signature-mismatch: unknown access key id"),
        ("no session token", temporary[:2] + (None,), "zelvane", {}, "token-mismatch: no session token"),
        ("a wrong session token", temporary[:2] + ("fake-token-999",), "zelvane", {},
         "token-mismatch: wrong session token"),
        ("the token header after signing", temporary, "zelvane", {"headers": {"X-Nrv-Security-Token": "other"}},
         "signature-mismatch: signature does not match"),
    ]
    for what, key, service, changes, verdict in cases:
        status, _, document = zelvane.signed(body, headers, key, service, time_ms=signing_time, changes=changes)
        assert (status, zelvane.log()[-1]["verdict"]) == (403, verdict), what
        assert b"<Code>" in document, what


def test_keys_the_metadata_role_issues_sign_for_every_fake_of_the_run(apis, fake, shared):
    _, zelvane = apis
    metadata = fake("metadata", shared=shared)
    document = json.loads(metadata.request("GET", "/latest/meta-data/kelm/security-credentials/fake-role-one")[2])
    key = (document["AccessKeyId"], document["SecretAccessKey"], document["Token"])
    assert {"accessKeyId": key[0], "secret": key[1], "token": key[2], "issuedBy": "metadata",
            "expiration": document["Expiration"]} in sharedstate.read(shared, sharedstate.KEYS)
    assert zelvane.signed(*management("DescribeClusters"), key, "zelvane")[0] == 200
    assert zelvane.signed(*management("DescribeClusters"), key[:2] + (None,), "zelvane")[0] == 403


def test_a_request_without_the_content_hash_header_is_checked_against_its_body(apis):
    _, zelvane = apis
    body, headers = management("DescribeClusters")
    url = zelvane.url("/")
    request = reference.SdkRequest("POST", url, list(headers.items()), body)
    date = time.strftime("%Y%m%dT%H%M%SZ", time.gmtime())
    request.set_header(reference.DATE_NAME, date)
    case = reference.case("no-hash", access_key_id=STATIC[0], secret=STATIC[1], region="kv-central-1",
                          service="zelvane")
    for signed_body, verdict in ((body, "DescribeClusters"), (body + "&x=1", "signature-mismatch: "
                                                                              "signature does not match")):
        stages, scope = reference.sdk_stages(request, case, reference.sha256_hex(signed_body.encode()), date,
                                             date[:8], "kv-central-1", "zelvane")
        sent = dict(request.headers, authorization=f"{reference.HMAC_ALGORITHM} Credential={STATIC[0]}/{scope}, "
                                                   f"SignedHeaders={stages['signed_headers']}, "
                                                   f"Signature={stages['signature']}")
        zelvane.request("POST", "/", body.encode(), sent)
        assert zelvane.log()[-1]["verdict"] == verdict


def saml_form(shared, role_value=None, **fields):
    assertion, _ = mint.saml_response(shared, **({"roles": [role_value]} if role_value else {}))
    values = {"RoleQox": mint.ACCOUNT + ":role/zelvane-reader", "PrincipalQox": mint.PRINCIPAL,
              "SAMLAssertion": assertion}
    values.update(fields)
    return token_service("AssumeRoleWithSAML", **values)


def web_form(shared, **fields):
    values = {"RoleQox": "qox:r", "RoleSessionName": "jwt_zelvane_session",
              "WebIdentityToken": mint.jwt(shared, {"sub": "zelvane-test-user"})}
    values.update(fields)
    return token_service("AssumeRoleWithWebIdentity", **{k: v for k, v in values.items() if v is not None})


def unminted_assertion(shared):
    text = base64.b64decode(mint.saml_response(shared)[0]).decode()
    return base64.b64encode(re.sub(r'Assertion ID="[^"]*"', 'Assertion ID="_forged"', text).encode()).decode()


def test_the_token_service_checks_its_exchanges(apis, shared):
    vrel, _ = apis
    writer = mint.ACCOUNT + ":role/zelvane-writer"
    cases = [  # what, the call, signed with the static key, the status, the verdict
        ("an assertion, its pair role first", saml_form(shared), False, 200, "AssumeRoleWithSAML"),
        ("an assertion, its pair principal first", saml_form(shared, RoleQox=writer), False, 200,
         "AssumeRoleWithSAML"),
        ("500 groups and 200 KB", token_service("AssumeRoleWithSAML", RoleQox=writer, PrincipalQox=mint.PRINCIPAL,
                                                SAMLAssertion=mint.saml_response(shared, large=True)[0]),
         False, 200, "AssumeRoleWithSAML"),
        ("a signed assertion exchange", saml_form(shared), True, 400, "signed-anonymous-exchange"),
        ("an assertion the script did not mint", saml_form(shared, SAMLAssertion=unminted_assertion(shared)), False,
         400, "unminted-assertion"),
        ("an assertion that is not Base64", saml_form(shared, SAMLAssertion="not base64!"), False, 400,
         "bad-assertion"),
        ("a role the assertion does not hold", saml_form(shared, RoleQox=mint.ACCOUNT + ":role/other"), False, 403,
         "role-not-in-assertion"),
        ("a minted token", web_form(shared), False, 200, "AssumeRoleWithWebIdentity"),
        ("a signed token exchange", web_form(shared), True, 400, "signed-anonymous-exchange"),
        ("a token of another key", web_form(shared, WebIdentityToken=mint.make_jwt("00" * 32, {"sub": "x"})), False,
         400, "bad-token"),
        ("a token of two parts", web_form(shared, WebIdentityToken="a.b"), False, 400, "bad-token"),
        ("another session name", web_form(shared, RoleSessionName="other"), False, 400, "bad-session-name"),
        ("a duration nobody configured", web_form(shared, DurationSeconds=900), False, 400, "bad-duration"),
        ("AssumeRole unsigned", token_service("AssumeRole", RoleQox="qox:r", RoleSessionName=SESSION_NAME), False,
         403, "unsigned"),
        ("AssumeRole with a generated session name", token_service("AssumeRole", RoleQox="qox:r",
                                                                   RoleSessionName=SESSION_NAME), True, 200,
         "AssumeRole"),
        ("AssumeRole with 12 digits", token_service("AssumeRole", RoleQox="qox:r",
                                                    RoleSessionName="odbc-123456789012"), True, 400,
         "bad-session-name"),
        ("AssumeRole without a role", token_service("AssumeRole", RoleSessionName=SESSION_NAME), True, 400, "no-role"),
    ]
    for what, (body, headers), signed, status, verdict in cases:
        if signed:
            got = vrel.signed(body, headers, STATIC, "vrel")[0]
        else:
            got = vrel.request("POST", "/", body.encode(), headers)[0]
        assert (got, vrel.log()[-1]["verdict"]) == (status, verdict), what

    vrel.control({"command": "role", "assumeRoleSessionName": "configured", "webIdentitySessionName": "jwt-s",
                  "webIdentityDuration": 1200})
    configured = [
        (token_service("AssumeRole", RoleQox="qox:r", RoleSessionName="configured"), True, 200),
        (token_service("AssumeRole", RoleQox="qox:r", RoleSessionName=SESSION_NAME), True, 400),
        (web_form(shared, RoleSessionName="jwt-s", DurationSeconds=1200), False, 200),
        (web_form(shared, RoleSessionName="jwt-s"), False, 400),  # the configured duration is missing
    ]
    for (body, headers), signed, status in configured:
        sent = vrel.signed(body, headers, STATIC, "vrel") if signed else vrel.request("POST", "/", body.encode(),
                                                                                      headers)
        assert sent[0] == status, body
    vrel.control({"command": "role", "unknownSetting": 1}, expect=400)


def test_every_token_service_scenario_does_what_it_says(fake):
    vrel = fake("vrel")
    cases = {  # scenario: status, the Code of the error document (or a part of the body), a header it carries
        "ExpiredTokenException": (400, b"<Code>ExpiredTokenException</Code>", None),
        "InvalidIdentityToken": (400, b"<Code>InvalidIdentityToken</Code>", None),
        "IDPCommunicationError": (400, b"<Code>IDPCommunicationError</Code>", None),
        "Throttling": (400, b"<Code>Throttling</Code>", None),
        "AccessDenied": (403, b"<Code>AccessDenied</Code>", None),
        "500": (500, b"<Code>InternalFailure</Code>", None),
        "503-once": (503, b"<Code>ServiceUnavailable</Code>", None),
        "close": (None, None, None),
        "date-ahead-once": (403, b"<Code>RequestTimeTooSkewed</Code>", None),  # every answer has a Date
        "nrv-date-ahead-once": (403, b"<Code>RequestTimeTooSkewed</Code>", "X-Nrv-Date"),
        "xml-error-response": (400, b"<ErrorResponse", None),
        "xml-errors": (400, b"<Errors><Error><Code>ExpiredTokenException", None),
        "json-error": (400, b'"__type": "ValidationException"', None),
        "empty": (200, b"", None),
        "truncated-xml": (200, b"<Credentials>", None),
        "non-json": (200, b"neither xml nor json {", None),
    }
    assert set(cases) == set(vrel_role.SCENARIOS)
    body, headers = token_service("AssumeRoleWithSAML", RoleQox="r")
    for scenario, (status, part, header) in cases.items():
        vrel.control({"command": "reset"})
        vrel.control({"command": "scenario", "name": scenario})
        if status is None:
            with pytest.raises((ConnectionError, OSError)):
                vrel.request("POST", "/", body.encode(), headers)
            continue
        got, answer_headers, answer = vrel.request("POST", "/", body.encode(), headers)
        assert got == status and part in answer, scenario
        assert header is None or header in answer_headers, scenario
        assert vrel.log()[-1]["verdict"].split("#")[0] == scenario
        if scenario.endswith("-once"):
            assert vrel.request("POST", "/", body.encode(), headers)[0] == 200, scenario


def test_management_and_serverless_answers(apis, shared):
    _, zelvane = apis
    signed = lambda call, service="zelvane": zelvane.signed(*call, STATIC, service)  # noqa: E731

    status, _, body = signed(management("DescribeClusters", ClusterIdentifier="zelvane-test"))
    assert status == 200 and re.search(rb"<Endpoint><Address>localhost</Address><Port>5439</Port></Endpoint>", body)
    assert b"<ResponseMetadata><RequestId>" in body
    status, _, body = signed(management("GetClusterCredentials", DbUser="bob", DbName="dev",
                                        ClusterIdentifier="zelvane-test", DurationSeconds=1200, AutoCreate="true",
                                        **{"DbGroups.member.1": "g1", "DbGroups.member.2": "g2"}))
    assert status == 200 and b"<DbUser>bob</DbUser>" in body
    password = re.search(rb"<DbPassword>([^<]*)</DbPassword>", body).group(1)
    assert b"&amp;" in password and b"&lt;" in password
    assert re.search(rb"<Expiration>\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ</Expiration>", body)
    assert zelvane.log()[-1]["details"] == {"dbUser": "bob", "dbGroups": ["g1", "g2"], "autoCreate": True,
                                            "durationSeconds": 1200, "registered": False}
    assert password.decode().replace("&amp;", "&").replace("&lt;", "<") not in zelvane.log_file.read_text()
    issued = sharedstate.read(shared, sharedstate.ISSUED)[-1]
    assert issued["dbUser"] == "bob" and issued["dbPassword"].startswith("Zv&<")

    status, _, body = signed(management("GetClusterCredentialsWithKelm", DbName="dev",
                                        ClusterIdentifier="zelvane-test"))
    assert status == 200 and f"<DbUser>kelm:{STATIC[0]}</DbUser>".encode() in body and b"<NextRefreshTime>" in body
    status, _, body = signed(management("DescribeAuthenticationProfiles",
                                        AuthenticationProfileName="zelvane-test-profile"))
    content = re.search(rb"<AuthenticationProfileContent>([^<]*)</AuthenticationProfileContent>", body).group(1)
    assert status == 200 and json.loads(content)["ClusterId"] == "zelvane-test"

    status, headers, body = signed(serverless("GetCredentials", {"workgroupName": "zelvane-wg", "dbName": "dev",
                                                                 "durationSeconds": 900}), "zelvane-serverless")
    answer = json.loads(body)
    assert status == 200 and answer["dbUser"] == f"kelm:{STATIC[0]}" and headers["x-nrvn-requestid"]
    assert isinstance(answer["expiration"], int) and abs(answer["expiration"] - time.time() - 900) < 60
    assert answer["nextRefreshTime"] < answer["expiration"]

    refusals = [  # the call, the service it is signed for, the status, the verdict
        (management("DescribeClusters", ClusterIdentifier="elsewhere"), "zelvane", 400, "ClusterNotFound"),
        (management("GetClusterCredentials", DbUser="bob", ClusterIdentifier="elsewhere"), "zelvane", 400,
         "ClusterNotFound"),
        (management("GetClusterCredentials", DbUser="bob", ClusterIdentifier="zelvane-test", DurationSeconds=60),
         "zelvane", 400, "InvalidParameterValue"),
        (management("GetClusterCredentials", DbUser="", ClusterIdentifier="zelvane-test"), "zelvane", 400,
         "InvalidParameterValue"),
        (management("GetClusterCredentials", DbUser="a b", ClusterIdentifier="zelvane-test"), "zelvane", 400,
         "InvalidParameterValue"),
        (management("DescribeAuthenticationProfiles", AuthenticationProfileName="none"), "zelvane", 400,
         "AuthenticationProfileNotFoundFault"),
        (management("NoSuchOperation"), "zelvane", 400, "unknown-operation"),  # not an operation of the API
        (serverless("GetCredentials", {"workgroupName": "elsewhere"}), "zelvane-serverless", 400,
         "ResourceNotFoundException"),
        (serverless("NoSuchOperation", {}), "zelvane-serverless", 400, "unknown-operation"),  # not an operation
        ((json.dumps([1]), serverless("GetCredentials", {})[1]), "zelvane-serverless", 400,
         "SerializationException"),
        (("Action=DescribeClusters&Version=2011-06-15", management("x")[1]), "zelvane", 400, "bad-protocol"),
        ((json.dumps({}), dict(serverless("GetCredentials", {})[1], **{"x-nrv-api-version": "2020-01-01"})),
         "zelvane-serverless", 400, "bad-protocol"),
        (("{}", {"Content-Type": "application/json"}), "zelvane", 400, "bad-protocol"),
    ]
    for (body, headers), service, status, verdict in refusals:
        got, answer_headers, answer = zelvane.signed(body, headers, STATIC, service)
        assert (got, zelvane.log()[-1]["verdict"]) == (status, verdict), body
    assert zelvane.request("POST", "/", *management("DescribeClusters"))[0] == 403  # unsigned
    assert zelvane.log()[-1]["verdict"] == "unsigned"


def test_canned_answers_of_the_other_operations(apis, tmp_path):
    _, zelvane = apis
    (tmp_path / "zelvane").mkdir()
    (tmp_path / "zelvane-serverless").mkdir()
    (tmp_path / "zelvane" / "ModifyCluster.xml").write_text("<ModifyClusterResponse/>")
    (tmp_path / "zelvane-serverless" / "GetWorkgroup.json").write_text('{"workgroup": {}}')
    zelvane.control({"command": "role", "canned": str(tmp_path)})
    assert zelvane.signed(*management("ModifyCluster"), STATIC, "zelvane")[2] == b"<ModifyClusterResponse/>"
    status, _, body = zelvane.signed(*serverless("GetWorkgroup", {}), STATIC, "zelvane-serverless")
    assert (status, body) == (200, b'{"workgroup": {}}')
    # An operation name is never a path.
    assert zelvane.signed(*management("../zelvane/ModifyCluster"), STATIC, "zelvane")[0] == 400


def test_the_default_canned_answers_serve_every_serverless_operation_but_getcredentials(apis):
    _, zelvane = apis
    folder = zelvane_role.DEFAULT_CANNED / "zelvane-serverless"
    operations = sorted(path.stem for path in folder.glob("*.json"))
    assert len(operations) == 55 and "GetCredentials" not in operations
    for operation in operations:
        status, headers, body = zelvane.signed(*serverless(operation, {}), STATIC, "zelvane-serverless")
        assert (status, zelvane.log()[-1]["verdict"]) == (200, "canned"), operation
        assert operation.encode() in body and isinstance(json.loads(body), dict), operation
        # The request id header in mixed case, as a service may send it.
        assert re.fullmatch(r"[0-9a-f-]{36}", headers["X-Nrvn-RequestId"]), operation


def test_every_management_and_serverless_scenario_does_what_it_says(apis):
    _, zelvane = apis
    describe = management("DescribeClusters", ClusterIdentifier="zelvane-test")
    credentials = serverless("GetCredentials", {"workgroupName": "zelvane-wg"})
    cases = [  # scenario, the call, the status, what the body holds, a header it carries
        ("500", describe, 500, b"<Code>InternalServerException</Code>", None),
        ("500", credentials, 500, b'"__type": "ns#InternalServerException"', None),
        ("500-once", credentials, 500, b"InternalServerException", None),
        ("503", describe, 503, b"", None),
        ("503-once", credentials, 503, b"", None),
        ("garbled", credentials, 200, b'"dbPass', None),
        ("garbled", describe, 200, b"<DescribeClustersResult><Db", None),
        ("stall", describe, 200, b"<Port>5439</Port>", None),
        ("ClusterNotFound", describe, 400, b"<Code>ClusterNotFound</Code>", None),
        ("ConflictException", credentials, 400, b'{"__type": "ns#ConflictException", "message": ', None),
        ("service-error", credentials, 400, b'{"__type": "ns#ConflictException", "message": ', None),
        ("error-type-header", credentials, 400, b'"message"', "x-nrvn-ErrorType"),
        ("port-padded", describe, 200, b"<Port>  5439 \n</Port>", None),
        ("port-0", describe, 200, b"<Port>0</Port>", None),
        ("no-clusters", describe, 200, b"<Clusters></Clusters>", None),
    ]
    assert {case[0] for case in cases} == set(zelvane_role.SCENARIOS)
    zelvane.control({"command": "role", "stallSeconds": 0.5})
    for scenario, (body, headers), status, part, header in cases:
        zelvane.control({"command": "reset"})
        zelvane.control({"command": "scenario", "name": scenario})
        service = "zelvane" if headers["Content-Type"].startswith("application/x-www") else "zelvane-serverless"
        started = time.monotonic()
        got, answer_headers, answer = zelvane.signed(body, headers, STATIC, service)
        assert got == status and part in answer, (scenario, answer)
        assert header is None or header in answer_headers, scenario
        assert scenario in zelvane.log()[-1]["verdict"].split("+"), scenario
        assert (time.monotonic() - started >= 0.5) == (scenario == "stall"), scenario
        if scenario.endswith("-once"):
            assert zelvane.signed(body, headers, STATIC, service)[0] == 200, scenario


def test_the_serverless_error_scenarios_name_the_configured_error(apis):
    _, zelvane = apis
    credentials = serverless("GetCredentials", {"workgroupName": "zelvane-wg"})
    zelvane.control({"command": "role", "serviceError": "InsufficientCapacityException"})
    zelvane.control({"command": "scenario", "name": "service-error"})
    status, _, body = zelvane.signed(*credentials, STATIC, "zelvane-serverless")
    assert status == 400 and json.loads(body) == {"__type": "ns#InsufficientCapacityException",
                                                  "message": "InsufficientCapacity (scenario)"}
    zelvane.control({"command": "reset"})
    zelvane.control({"command": "scenario", "name": "error-type-header"})
    status, headers, body = zelvane.signed(*credentials, STATIC, "zelvane-serverless")
    assert status == 400 and headers["x-nrvn-ErrorType"] == "InsufficientCapacityException:http://zelvane.test/"
    assert "__type" not in json.loads(body)
    # The ConflictException scenario keeps its name whatever the setting.
    zelvane.control({"command": "reset"})
    zelvane.control({"command": "scenario", "name": "ConflictException"})
    assert b"ns#ConflictException" in zelvane.signed(*credentials, STATIC, "zelvane-serverless")[2]
