"""The token service: form POSTs of Version 2011-06-15 answered for AssumeRole, AssumeRoleWithSAML and
AssumeRoleWithWebIdentity with temporary credentials (made known to the signature check of the run), the service's
error answers as named scenarios, and the faults the request loop is tested against.

The signature check of the base applies to every signed request once a "keys" command told it the secrets; an
unsigned AssumeRole is refused (MissingAuthenticationToken). With the run's shared state (fakebase.py --shared) the
role also checks what the service would: the two identity exchanges are anonymous (a signed one is refused); the
SAMLAssertion is Base64 of a SAML response whose assertion ID tests/cloud/mint.py minted and whose Role attribute
holds the RoleQox and PrincipalQox pair asked for; the WebIdentityToken is a JWT that mint.py signed (HS256 with the
run's key); the session names are the configured ones (AssumeRole: "odbc-" and 13 digits unless configured; the
web-identity exchange: "jwt_zelvane_session" unless configured); DurationSeconds of the web-identity exchange is sent
exactly when a duration above 0 is configured. Settings: {"command": "role", "assumeRoleSessionName": ...,
"webIdentitySessionName": ..., "webIdentityDuration": N}.

Scenarios switched on answer every request until switched off, except those named "...-once", which answer the next
request only and then switch themselves off. Verdicts: the action answered ("AssumeRole", ...), "bad-version",
"unknown-action", "unsigned", "signed-anonymous-exchange", "bad-assertion", "unminted-assertion",
"role-not-in-assertion", "bad-token", "bad-session-name", "bad-duration", "no-role", or the scenario's name
(IDPCommunicationError also carries its running count, "IDPCommunicationError#3")."""

import base64
import binascii
import datetime
import hashlib
import hmac
import json
import os
import re
import sys
import threading
import urllib.parse
import xml.etree.ElementTree as ElementTree

import sharedstate
from fakebase import Answer, Role as BaseRole

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
import mint  # noqa: E402

VERSION = "2011-06-15"
XMLNS = "https://vrel.kiv.test/doc/2011-06-15/"
SIGNED_ACTIONS = {"AssumeRole"}
ANONYMOUS_ACTIONS = {"AssumeRoleWithSAML", "AssumeRoleWithWebIdentity"}
GENERATED_SESSION_NAME = re.compile(r"^odbc-[0-9]{13}$")
WEB_IDENTITY_SESSION_NAME = "jwt_zelvane_session"
ASSERTION = "{urn:oasis:names:tc:SAML:2.0:assertion}"

SCENARIOS = {
    "ExpiredTokenException": "400 with Code ExpiredTokenException",
    "InvalidIdentityToken": "400 with Code InvalidIdentityToken",
    "IDPCommunicationError": "400 with Code IDPCommunicationError, counted",
    "Throttling": "400 with Code Throttling",
    "AccessDenied": "403 with Code AccessDenied",
    "500": "500 with Code InternalFailure",
    "503-once": "the next request gets 503 ServiceUnavailable",
    "close": "every request's connection is closed without an answer",
    "date-ahead-once": "the next request gets 403 RequestTimeTooSkewed with a Date 5 minutes ahead",
    "nrv-date-ahead-once": "the same with X-Nrv-Date in place of Date",
    "xml-error-response": "400 with an ErrorResponse document (Code Throttling)",
    "xml-errors": "400 with a Response/Errors document (Code ExpiredTokenException)",
    "json-error": "400 with a JSON error body (__type and message)",
    "empty": "200 with an empty body",
    "truncated-xml": "200 with a document cut short",
    "non-json": "200 with a body that is neither XML nor JSON",
}


def error_document(code, message):
    return ("<ErrorResponse xmlns=\"" + XMLNS + "\"><Error><Type>Sender</Type><Code>" + code + "</Code><Message>" +
            message + "</Message></Error><RequestId>fake-vrel-error</RequestId></ErrorResponse>")


def http_date(moment):
    return moment.strftime("%a, %d %b %Y %H:%M:%S GMT")


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.lock = threading.Lock()
        self.idp_errors = 0
        self.issued = 0
        self.settings = {}
        self.minted = sharedstate.FileTable(server.shared_dir, sharedstate.MINTED) if server.shared_dir else None

    def known_scenarios(self):
        return set(SCENARIOS)

    def reset(self):
        super().reset()
        with self.lock:
            self.idp_errors = 0

    def configure(self, command):
        known = {"assumeRoleSessionName", "webIdentitySessionName", "webIdentityDuration"}
        settings = {key: value for key, value in command.items() if key != "command"}
        if not settings or not set(settings) <= known:
            return False
        with self.lock:
            self.settings.update(settings)
        return True

    def signing_service(self, request):
        return "vrel"

    def handle(self, request):
        answer = self.fault(request)
        if answer is not None:
            return answer
        form = urllib.parse.parse_qs(request.body.decode("utf-8", "replace"), keep_blank_values=True)
        field = lambda name, default="": form.get(name, [default])[0]  # noqa: E731
        if field("Version") != VERSION:
            return Answer(400, error_document("InvalidParameterValue", "Version must be " + VERSION),
                          {"Content-Type": "text/xml"}, verdict="bad-version")
        action = field("Action")
        if action not in ("AssumeRole", "AssumeRoleWithSAML", "AssumeRoleWithWebIdentity"):
            return Answer(400, error_document("InvalidAction", "Unknown action " + action),
                          {"Content-Type": "text/xml"}, verdict="unknown-action")
        if action in SIGNED_ACTIONS and request.header("Authorization") is None:
            return Answer(403, error_document("MissingAuthenticationToken", "Request is missing a signature"),
                          {"Content-Type": "text/xml"}, verdict="unsigned")
        if self.minted is not None:
            refusal = self.check(action, field, request)
            if refusal is not None:
                status, code, message, verdict = refusal
                return Answer(status, error_document(code, message), {"Content-Type": "text/xml"}, verdict=verdict)
        return self.credentials(action, form)

    def check(self, action, field, request):
        """What the service checks of an exchange: None, or (status, code, message, verdict) of its refusal."""
        with self.lock:
            settings = dict(self.settings)
        if action in ANONYMOUS_ACTIONS and request.header("Authorization") is not None:
            return 400, "InvalidParameterValue", action + " is anonymous: the request must not be signed", \
                "signed-anonymous-exchange"
        if not field("RoleQox"):
            return 400, "ValidationError", "RoleQox is required", "no-role"
        if action == "AssumeRole":
            name = field("RoleSessionName")
            expected = settings.get("assumeRoleSessionName")
            matches = name == expected if expected is not None else GENERATED_SESSION_NAME.match(name) is not None
            return None if matches else (400, "ValidationError", "unexpected RoleSessionName", "bad-session-name")
        if action == "AssumeRoleWithSAML":
            return self.check_assertion(field("SAMLAssertion"), field("RoleQox"), field("PrincipalQox"))
        if not self.valid_token(field("WebIdentityToken")):
            return 400, "InvalidIdentityToken", "the web identity token is not one the tests minted", "bad-token"
        if field("RoleSessionName") != settings.get("webIdentitySessionName", WEB_IDENTITY_SESSION_NAME):
            return 400, "ValidationError", "unexpected RoleSessionName", "bad-session-name"
        duration = int(settings.get("webIdentityDuration", 0))
        if field("DurationSeconds", None) != (str(duration) if duration > 0 else None):
            return 400, "ValidationError", "unexpected DurationSeconds", "bad-duration"
        return None

    def check_assertion(self, assertion, role, principal):
        try:
            root = ElementTree.fromstring(base64.b64decode(assertion, validate=True))
        except (binascii.Error, ValueError, ElementTree.ParseError):
            return 400, "InvalidIdentityToken", "the SAML response does not decode", "bad-assertion"
        node = root.find(ASSERTION + "Assertion")
        minted = {entry.get("assertionId") for entry in self.minted.current()}
        if node is None or node.get("ID") not in minted:
            return 400, "InvalidIdentityToken", "the assertion is not one the tests minted", "unminted-assertion"
        values = [value.text or "" for attribute in node.iter(ASSERTION + "Attribute")
                  if attribute.get("Name", "").endswith("/SAML/Attributes/Role")
                  for value in attribute.iter(ASSERTION + "AttributeValue")]
        if (role, principal) not in mint.role_pairs(values):
            return 403, "AccessDenied", "the assertion does not grant that role", "role-not-in-assertion"
        return None

    def valid_token(self, token):
        """A three-part JWT with an HS256 header and payload, signed with the run's key."""
        parts = token.split(".")
        if len(parts) != 3:
            return False

        def decoded(part):
            return base64.urlsafe_b64decode(part + "=" * (-len(part) % 4))
        try:
            header, payload, signature = json.loads(decoded(parts[0])), json.loads(decoded(parts[1])), decoded(parts[2])
        except (binascii.Error, ValueError):
            return False
        expected = hmac.new(sharedstate.jwt_key(self.server.shared_dir), (parts[0] + "." + parts[1]).encode(),
                            hashlib.sha256).digest()
        return header.get("alg") == "HS256" and isinstance(payload, dict) and hmac.compare_digest(signature, expected)

    def fault(self, request):
        """The answer of the scenario in force, or None."""
        on = set(self.scenarios)
        xml = {"Content-Type": "text/xml"}
        for code in ("ExpiredTokenException", "InvalidIdentityToken", "Throttling"):
            if code in on:
                return Answer(400, error_document(code, code + " from the fake"), xml, verdict=code)
        if "AccessDenied" in on:
            return Answer(403, error_document("AccessDenied", "the caller may not assume this role"), xml,
                          verdict="AccessDenied")
        if "IDPCommunicationError" in on:
            with self.lock:
                self.idp_errors += 1
                count = self.idp_errors
            return Answer(400, error_document("IDPCommunicationError", "identity provider unreachable"), xml,
                          verdict="IDPCommunicationError#%d" % count)
        if "500" in on:
            return Answer(500, error_document("InternalFailure", "the fake failed"), xml, verdict="500")
        if self.take_once("503-once"):
            return Answer(503, error_document("ServiceUnavailable", "busy"), xml, verdict="503-once")
        if "close" in on:
            return Answer(close=True, verdict="close")
        ahead = http_date(datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(minutes=5))
        if self.take_once("date-ahead-once"):
            return Answer(403, error_document("RequestTimeTooSkewed", "time skewed"), dict(xml, Date=ahead),
                          verdict="date-ahead-once")
        if self.take_once("nrv-date-ahead-once"):
            return Answer(403, error_document("RequestTimeTooSkewed", "time skewed"), {**xml, "X-Nrv-Date": ahead},
                          verdict="nrv-date-ahead-once")
        if "xml-error-response" in on:
            return Answer(400, error_document("Throttling", "slow down"), xml, verdict="xml-error-response")
        if "xml-errors" in on:
            return Answer(400, "<Response><Errors><Error><Code>ExpiredTokenException</Code><Message>old</Message>"
                               "</Error></Errors><RequestID>fake-vrel-errors</RequestID></Response>", xml,
                          verdict="xml-errors")
        if "json-error" in on:
            return Answer(400, json.dumps({"__type": "ValidationException", "message": "bad input"}),
                          {"Content-Type": "application/x-kiv-json-1.1"}, verdict="json-error")
        if "empty" in on:
            return Answer(200, b"", xml, verdict="empty")
        if "truncated-xml" in on:
            return Answer(200, "<AssumeRoleResponse><AssumeRoleResult><Credentials>", xml, verdict="truncated-xml")
        if "non-json" in on:
            return Answer(200, "neither xml nor json {", {"Content-Type": "text/plain"}, verdict="non-json")
        return None

    def credentials(self, action, form):
        with self.lock:
            self.issued += 1
            number = self.issued
        expiration = (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=1)).strftime(
            "%Y-%m-%dT%H:%M:%SZ")
        self.server.issue_key("FAKEASSUMED%d" % number, "fake-secret-%d" % number, "fake-token-%d" % number,
                              expiration)
        session = form.get("RoleSessionName", ["saml-session"])[0]
        role = form.get("RoleQox", [""])[0]
        extra = ""
        if action == "AssumeRoleWithSAML":
            extra = "<Subject>fake-subject</Subject><SubjectType>persistent</SubjectType><Issuer>fake-idp</Issuer>"
        elif action == "AssumeRoleWithWebIdentity":
            extra = "<SubjectFromWebIdentityToken>fake-subject</SubjectFromWebIdentityToken><Provider>fake-idp</Provider>"
        body = ("<" + action + "Response xmlns=\"" + XMLNS + "\"><" + action + "Result>" + extra +
                "<Credentials><AccessKeyId>FAKEASSUMED%d</AccessKeyId>" % number +
                "<SecretAccessKey>fake-secret-%d</SecretAccessKey>" % number +
                "<SessionToken>fake-token-%d</SessionToken>" % number +
                "<Expiration>" + expiration + "</Expiration></Credentials>"
                "<AssumedRoleUser><AssumedRoleId>FAKEROLEID:" + session + "</AssumedRoleId><Qox>" + role + "/" +
                session + "</Qox></AssumedRoleUser><PackedPolicySize>6</PackedPolicySize></" + action + "Result>"
                "<ResponseMetadata><RequestId>fake-vrel-%d</RequestId></ResponseMetadata></" % number + action +
                "Response>")
        return Answer(200, body, {"Content-Type": "text/xml"}, verdict=action)
