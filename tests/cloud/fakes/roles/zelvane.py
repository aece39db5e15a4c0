"""The warehouse's management and serverless APIs on one endpoint (the driver puts its one endpoint URL into both
clients), told apart by content type: a form POST with Version=2012-12-01 is a management call (query protocol, XML
answers, signed for "zelvane"); a POST of content type application/x-nrv-json-1.1 with X-Nrv-Target
"ZelvaneServerless.<Op>" and x-nrv-api-version 2021-04-21 is a serverless call (JSON 1.1, signed for
"zelvane-serverless"); anything else is answered 400. Unsigned calls are refused (403 MissingAuthenticationToken).

Management: DescribeClusters (clusters known to the role; the endpoint is "localhost" and the test service's TLS port),
GetClusterCredentials and GetClusterCredentialsWithKelm (DbUser, a DbPassword holding "&" and "<", an ISO Expiration
ending in "Z"), DescribeAuthenticationProfiles (profiles whose content is a JSON text); an unknown cluster or profile
is the service's 400 error document. Serverless: GetCredentials of a known workgroup (dbUser, dbPassword, expiration
and nextRefreshTime as epoch seconds, header x-nrvn-requestid). Every other operation answers the canned body
canned/zelvane/<Action>.xml or canned/zelvane-serverless/<Op>.json of the canned folder (fakes/canned by default,
which holds an answer for each of the other 135 management operations: its result element, empty, and the request id
"canned-<Action>"; and one for each of the other 55 serverless operations, naming the operation in one member of its
record, with its request id header named "X-Nrvn-RequestId", in the mixed case a service may send), else 400.

Issued credentials are real once the role knows the test service ({"command": "role", "service":
"<dir>/service.json"}): each creates or updates the PostgreSQL role over the service's Unix socket with the issued
password, VALID UNTIL the expiration, granted the DbGroups when AutoCreate is true, and registers the user with the
front's control port ("user" command), so its digest login accepts exactly that password. Each issue is appended to
the run's issued.jsonl (fakebase.py --shared) and logged in "details" (password left out).

Settings ({"command": "role", ...}): "service", "clusters" (identifiers), "workgroups", "profiles" (name to content,
a JSON value or text), "canned" (folder), "stallSeconds", "address" (the clusters' endpoint address), "serviceError"
(the error name of the serverless scenarios "service-error" and "error-type-header", ConflictException by default).
Verdicts: the operation answered (followed by "+" and the name of each scenario that shaped the answer, as in
"DescribeClusters+port-0"), "bad-protocol", "unsigned", "unknown-operation", "canned", "fake-error", the error code of
a refusal, or the scenario's name."""

import datetime
import json
import re
import secrets
import sys
import threading
import urllib.parse
import uuid
from pathlib import Path
from xml.sax.saxutils import escape

import sharedstate
from fakebase import Answer, Role as BaseRole

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[2] / "service"))
import zelvane_service  # noqa: E402

MANAGEMENT_VERSION = "2012-12-01"
SERVERLESS_VERSION = "2021-04-21"
FORM = "application/x-www-form-urlencoded"
JSON_1_1 = "application/x-nrv-json-1.1"
TARGET_PREFIX = "ZelvaneServerless."
XMLNS = "https://zelvane.kiv.test/doc/2012-12-01/"
SIGNING = {"management": "zelvane", "serverless": "zelvane-serverless"}
DEFAULT_CANNED = HERE.parent / "canned"
OPERATION_NAME = re.compile(r"^[A-Za-z0-9]{1,128}$")  # what may name a canned file
NAME = re.compile(r"^[^\s\x00-\x1f\x7f]{1,63}$")  # a database user or group: a word of a front user line, <= 63
DEFAULT_DURATION = 900
DURATIONS = range(900, 3601)
# A stored authentication profile spelled as the driver's look-ups read it: a text or number member under the
# connection key's exact name, a boolean under the key's name in lower case.
DEFAULT_PROFILE = {"ClusterId": "zelvane-test", "Region": "kv-central-1", "DbUser": "zelvane_profile_user",
                   "autocreate": True, "Port": 5439}

SCENARIOS = {
    "500": "every call: 500 InternalServerException",
    "500-once": "the next call: 500 InternalServerException",
    "503": "every call: 503 with an empty body",
    "503-once": "the next call: 503 with an empty body",
    "garbled": "every call: 200 with a body cut short (XML or JSON)",
    "stall": "every answer stalls after its first body byte (stallSeconds, 5 by default)",
    "ClusterNotFound": "every management call: 400 ClusterNotFound",
    "ConflictException": "every serverless call: 400 with the body {\"__type\": \"ns#ConflictException\", ...}",
    "service-error": "every serverless call: 400 with the body {\"__type\": \"ns#<serviceError>\", ...}",
    "error-type-header": "every serverless call: 400 naming <serviceError> in the x-nrvn-ErrorType header",
    "port-padded": "DescribeClusters: the Port text padded with blanks",
    "port-0": "DescribeClusters: Port 0",
    "no-clusters": "DescribeClusters: an empty list",
}


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def caller(request):
    """The database user of a call that names none: "kelm:" and the access key id it was signed with."""
    return "kelm:" + ((request.signing or {}).get("accessKeyId") or "unknown")


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.lock = threading.Lock()
        self.psql_lock = threading.Lock()
        self.settings = {"clusters": ["zelvane-test"], "workgroups": ["zelvane-wg"],
                         "profiles": {"zelvane-test-profile": DEFAULT_PROFILE}, "canned": str(DEFAULT_CANNED),
                         "stallSeconds": 5, "address": "localhost", "service": None,
                         "serviceError": "ConflictException"}
        self.service = None

    def known_scenarios(self):
        return set(SCENARIOS)

    def configure(self, command):
        settings = {key: value for key, value in command.items() if key != "command"}
        if not settings or not set(settings) <= set(self.settings):
            return False
        service = None
        if settings.get("service"):
            path = Path(settings["service"])
            service = zelvane_service.attach(path if path.is_dir() else path.parent)
        with self.lock:
            self.settings.update(settings)
            if "service" in settings:
                self.service = service
        return True

    def protocol(self, request):
        content_type = (request.header("Content-Type") or "").split(";")[0].strip().lower()
        if content_type == FORM:
            return "management"
        if content_type == JSON_1_1:
            return "serverless"
        return None

    def signing_service(self, request):
        return SIGNING.get(self.protocol(request))

    # Dispatch ------------------------------------------------------------------------------------------------------
    def handle(self, request):
        kind = self.protocol(request)
        if request.method != "POST" or kind is None:
            return Answer(400, "a management form or a serverless JSON 1.1 call was expected",
                          {"Content-Type": "text/plain"}, verdict="bad-protocol")
        if kind == "management":
            form = urllib.parse.parse_qs(request.body.decode("utf-8", "replace"), keep_blank_values=True)
            if form.get("Version", [""])[0] != MANAGEMENT_VERSION:
                return Answer(400, "the form's Version is not " + MANAGEMENT_VERSION, {"Content-Type": "text/plain"},
                              verdict="bad-protocol")
            call = Management(self, request, form)
        else:
            target = request.header("X-Nrv-Target") or ""
            if not target.startswith(TARGET_PREFIX) or request.header("x-nrv-api-version") != SERVERLESS_VERSION:
                return Answer(400, "a serverless call needs its target and API version headers",
                              {"Content-Type": "text/plain"}, verdict="bad-protocol")
            call = Serverless(self, request, target[len(TARGET_PREFIX):])
        if request.header("Authorization") is None:
            return call.error(403, "MissingAuthenticationToken", "Request is missing a signature", "unsigned")
        try:
            answer = self.fault(call) or call.answer()
        except RuntimeError:  # the test service refused what the role asked (its text holds the password: not shown)
            return call.error(500, "InternalFailure", "the fake could not issue the credentials; see the test "
                                                      "service's logs", "fake-error")
        if "stall" in self.scenarios and answer.status == 200:
            answer.body_stall = float(self.settings["stallSeconds"])
            answer.verdict += "+stall"
        return answer

    def fault(self, call):
        for name in ("500", "500-once", "503", "503-once"):
            if self.take_once(name) if name.endswith("-once") else name in self.scenarios:
                if name.startswith("503"):
                    return Answer(503, b"", verdict=name)
                return call.error(500, "InternalServerException", "the fake failed", name)
        if "garbled" in self.scenarios:
            return call.garbled()
        for name in call.SCENARIO_ERRORS:
            if name in self.scenarios:
                return call.scenario_error(name)
        return None

    def canned(self, folder, operation, suffix, headers):
        if not OPERATION_NAME.match(operation):
            return None
        path = Path(self.settings["canned"]) / folder / (operation + suffix)
        if not path.is_file():
            return None
        return Answer(200, path.read_bytes(), headers, verdict="canned")

    # Issued credentials ------------------------------------------------------------------------------------------
    def issue(self, action, db_user, groups, auto_create, duration):
        """A fresh password for the user, valid for the duration; real in the test service when the role knows it.
        Returns (password, expiration, details)."""
        password = "Zv&<" + secrets.token_urlsafe(18)
        expiration = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0) + \
            datetime.timedelta(seconds=duration)
        with self.lock:
            service = self.service
        if service is not None:
            self.create_role(service, db_user, password, iso(expiration), groups if auto_create else [])
            service.control("user " + zelvane_service.user_line(db_user, db_user, password, password, request="13"))
        details = {"dbUser": db_user, "dbGroups": groups, "autoCreate": auto_create, "durationSeconds": duration,
                   "registered": service is not None}
        if self.server.shared_dir:
            sharedstate.append(self.server.shared_dir, sharedstate.ISSUED,
                               dict(details, action=action, dbPassword=password, expiration=iso(expiration)))
        return password, expiration, details

    def create_role(self, service, user, password, until, groups):
        """The role, its password and expiry, and its groups, in one psql run as the superuser; names and texts are
        quoted as the server quotes them (and hold no line breaks), so no value can change the statements."""
        def identifier(name):
            return '"' + name.replace('"', '""') + '"'

        def literal(text):
            return "'" + text.replace("'", "''") + "'"

        def create_missing(name, number, options):
            return (f"SELECT NOT EXISTS (SELECT FROM pg_roles WHERE rolname = {literal(name)}) AS missing_{number} "
                    f"\\gset\n\\if :missing_{number}\nCREATE ROLE {identifier(name)} {options};\n\\endif")
        sql = [create_missing(user, 0, "LOGIN"),
               f"ALTER ROLE {identifier(user)} LOGIN PASSWORD {literal(password)} VALID UNTIL {literal(until)};"]
        for number, group in enumerate(groups, start=1):
            sql += [create_missing(group, number, "NOLOGIN"), f"GRANT {identifier(group)} TO {identifier(user)};"]
        with self.psql_lock:
            service.psql_superuser("\n".join(sql))

    def cluster_port(self):
        with self.lock:
            return self.service["port"] if self.service is not None else 5439


class Management:
    """One management call: form fields in, XML documents out."""

    SCENARIO_ERRORS = ("ClusterNotFound",)

    def __init__(self, role, request, form):
        self.role = role
        self.request = request
        self.form = form
        self.action = self.field("Action")
        self.request_id = str(uuid.uuid4())

    def field(self, name, default=""):
        return self.form.get(name, [default])[0]

    def error(self, status, code, message, verdict=None):
        body = (f'<ErrorResponse xmlns="{XMLNS}"><Error><Type>Sender</Type><Code>{code}</Code><Message>'
                f'{escape(message)}</Message></Error><RequestId>{self.request_id}</RequestId></ErrorResponse>')
        return Answer(status, body, {"Content-Type": "text/xml"}, verdict=verdict or code)

    def scenario_error(self, name):
        return self.error(400, "ClusterNotFound", "Cluster not found (scenario)", name)

    def garbled(self):
        return Answer(200, f'<{self.action}Response xmlns="{XMLNS}"><{self.action}Result><Db',
                      {"Content-Type": "text/xml"}, verdict="garbled")

    def result(self, inner, details=None):
        body = (f'<{self.action}Response xmlns="{XMLNS}"><{self.action}Result>{inner}</{self.action}Result>'
                f'<ResponseMetadata><RequestId>{self.request_id}</RequestId></ResponseMetadata>'
                f'</{self.action}Response>')
        return Answer(200, body, {"Content-Type": "text/xml"}, verdict=self.action, details=details)

    def answer(self):
        handler = {"DescribeClusters": self.describe_clusters, "GetClusterCredentials": self.credentials,
                   "GetClusterCredentialsWithKelm": self.credentials,
                   "DescribeAuthenticationProfiles": self.profiles}.get(self.action)
        if handler is not None:
            return handler()
        return (self.role.canned("zelvane", self.action, ".xml", {"Content-Type": "text/xml"}) or
                self.error(400, "InvalidAction", "unknown action " + self.action, "unknown-operation"))

    def known_cluster(self):
        return self.field("ClusterIdentifier") in self.role.settings["clusters"]

    def describe_clusters(self):
        asked = self.field("ClusterIdentifier", None)
        if asked is not None and not self.known_cluster():
            return self.error(400, "ClusterNotFound", f"Cluster {asked} not found.")
        scenarios = self.role.scenarios
        clusters = [] if "no-clusters" in scenarios else [asked] if asked is not None else \
            self.role.settings["clusters"]
        port = "0" if "port-0" in scenarios else str(self.role.cluster_port())
        if "port-padded" in scenarios:
            port = "  " + port + " \n"
        modes = [name for name in ("port-padded", "port-0", "no-clusters") if name in scenarios]
        inner = "".join(f"<Cluster><ClusterIdentifier>{escape(name)}</ClusterIdentifier><ClusterStatus>available"
                        f"</ClusterStatus><Endpoint><Address>{escape(self.role.settings['address'])}</Address><Port>"
                        f"{port}</Port></Endpoint></Cluster>" for name in clusters)
        answer = self.result(f"<Clusters>{inner}</Clusters>")
        answer.verdict = "+".join([answer.verdict] + modes)
        return answer

    def credentials(self):
        if not self.known_cluster():
            return self.error(400, "ClusterNotFound", f"Cluster {self.field('ClusterIdentifier')} not found.")
        duration = self.field("DurationSeconds", str(DEFAULT_DURATION))
        if not duration.isdigit() or int(duration) not in DURATIONS:
            return self.error(400, "InvalidParameterValue", "DurationSeconds must lie in 900..3600")
        if self.action == "GetClusterCredentials":
            db_user = self.field("DbUser")
        else:
            db_user = caller(self.request)
        groups = [value for key, value in sorted(
            ((key, values[0]) for key, values in self.form.items() if key.startswith("DbGroups.member.")),
            key=lambda item: int(item[0].rpartition(".")[2]) if item[0].rpartition(".")[2].isdigit() else 0)]
        if not all(NAME.match(name) for name in [db_user] + groups):
            return self.error(400, "InvalidParameterValue", "DbUser and DbGroups must be words of 1 to 63 bytes")
        password, expiration, details = self.role.issue(self.action, db_user, groups,
                                                        self.field("AutoCreate") == "true", int(duration))
        inner = (f"<DbUser>{escape(db_user)}</DbUser><DbPassword>{escape(password)}</DbPassword>"
                 f"<Expiration>{iso(expiration)}</Expiration>")
        if self.action == "GetClusterCredentialsWithKelm":
            inner += f"<NextRefreshTime>{iso(expiration - datetime.timedelta(seconds=300))}</NextRefreshTime>"
        return self.result(inner, details)

    def profiles(self):
        asked = self.field("AuthenticationProfileName", None)
        profiles = self.role.settings["profiles"]
        if asked is not None and asked not in profiles:
            return self.error(400, "AuthenticationProfileNotFoundFault", f"Authentication profile {asked} not found.")
        names = [asked] if asked is not None else list(profiles)
        members = "".join(
            f"<member><AuthenticationProfileName>{escape(name)}</AuthenticationProfileName>"
            f"<AuthenticationProfileContent>{escape(self.content(profiles[name]))}"
            f"</AuthenticationProfileContent></member>" for name in names)
        return self.result(f"<AuthenticationProfiles>{members}</AuthenticationProfiles>")

    @staticmethod
    def content(profile):
        return profile if isinstance(profile, str) else json.dumps(profile)


class Serverless:
    """One serverless call: a JSON object in, JSON documents out."""

    SCENARIO_ERRORS = ("ConflictException", "service-error", "error-type-header")

    def __init__(self, role, request, operation):
        self.role = role
        self.request = request
        self.operation = operation
        self.request_id = str(uuid.uuid4())

    def headers(self, **extra):
        return dict({"Content-Type": JSON_1_1, "x-nrvn-requestid": self.request_id}, **extra)

    def error(self, status, code, message, verdict=None, **headers):
        return Answer(status, json.dumps({"__type": "ns#" + code, "message": message}), self.headers(**headers),
                      verdict=verdict or code)

    def scenario_error(self, name):
        code = "ConflictException" if name == "ConflictException" else self.role.settings["serviceError"]
        message = code.replace("Exception", "") + " (scenario)"
        if name == "error-type-header":
            body = json.dumps({"message": message})
            return Answer(400, body, self.headers(**{"x-nrvn-ErrorType": code + ":http://zelvane.test/"}),
                          verdict=name)
        return self.error(400, code, message, name)

    def garbled(self):
        return Answer(200, '{"dbUser": "kelm:garbled", "dbPass', self.headers(), verdict="garbled")

    def answer(self):
        try:
            body = json.loads(self.request.body or b"null")
        except ValueError:
            body = None
        if not isinstance(body, dict):
            return self.error(400, "SerializationException", "the body is not a JSON object")
        if self.operation == "GetCredentials":
            return self.credentials(body)
        return (self.role.canned("zelvane-serverless", self.operation, ".json",
                                 {"Content-Type": JSON_1_1, "X-Nrvn-RequestId": self.request_id}) or
                self.error(400, "UnknownOperationException", "unknown operation " + self.operation,
                           "unknown-operation"))

    def credentials(self, body):
        workgroup = body.get("workgroupName")
        if workgroup not in self.role.settings["workgroups"]:
            return self.error(400, "ResourceNotFoundException", f"Workgroup {workgroup} not found.")
        duration = body.get("durationSeconds", DEFAULT_DURATION)
        if not isinstance(duration, int) or duration not in DURATIONS:
            return self.error(400, "ValidationException", "durationSeconds must lie in 900..3600")
        db_user = caller(self.request)
        password, expiration, details = self.role.issue("GetCredentials", db_user, [], False, duration)
        answer = {"dbUser": db_user, "dbPassword": password, "expiration": int(expiration.timestamp()),
                  "nextRefreshTime": int(expiration.timestamp()) - 300}
        return Answer(200, json.dumps(answer), self.headers(), verdict="GetCredentials", details=details)
