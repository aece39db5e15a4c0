"""The token service: form POSTs of Version 2011-06-15 answered for AssumeRole, AssumeRoleWithSAML and
AssumeRoleWithWebIdentity with temporary credentials, the service's error answers as named scenarios, and the faults
the request loop is tested against.

The signature check of the base applies to every signed request once a "keys" command told it the secrets; an
unsigned AssumeRole is refused (MissingAuthenticationToken). Scenarios switched on answer every request until
switched off, except those named "...-once", which answer the next request only and then switch themselves off.
Verdicts: the action answered ("AssumeRole", ...), "bad-version", "unknown-action", "unsigned", or the scenario's name
(IDPCommunicationError also carries its running count, "IDPCommunicationError#3")."""

import datetime
import json
import threading
import urllib.parse

from fakebase import Answer, Role as BaseRole

VERSION = "2011-06-15"
XMLNS = "https://vrel.kiv.test/doc/2011-06-15/"
SIGNED_ACTIONS = {"AssumeRole"}

SCENARIOS = {
    "ExpiredTokenException": "400 with Code ExpiredTokenException",
    "InvalidIdentityToken": "400 with Code InvalidIdentityToken",
    "IDPCommunicationError": "400 with Code IDPCommunicationError, counted",
    "Throttling": "400 with Code Throttling",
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

    def known_scenarios(self):
        return set(SCENARIOS)

    def reset(self):
        super().reset()
        with self.lock:
            self.idp_errors = 0

    def take_once(self, name):
        with self.lock:
            if name in self.scenarios:
                self.scenarios.discard(name)
                return True
        return False

    def handle(self, request):
        answer = self.fault(request)
        if answer is not None:
            return answer
        form = urllib.parse.parse_qs(request.body.decode("utf-8", "replace"), keep_blank_values=True)
        field = lambda name: form.get(name, [""])[0]  # noqa: E731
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
        return self.credentials(action, form)

    def fault(self, request):
        """The answer of the scenario in force, or None."""
        on = set(self.scenarios)
        xml = {"Content-Type": "text/xml"}
        for code in ("ExpiredTokenException", "InvalidIdentityToken", "Throttling"):
            if code in on:
                return Answer(400, error_document(code, code + " from the fake"), xml, verdict=code)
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
