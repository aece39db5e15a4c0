"""The instance-metadata service: the session-token PUT (which requires the 21600 s lifetime header), the role list,
the role credentials and the availability zone, with named scenarios for its failures.

Verdicts: "token", "token-without-ttl", "with-token", "plain", "plain-refused", "bad-token", and the scenario's name
when one decided the answer."""

import datetime
import itertools
import json
import threading

from fakebase import Answer, Role as BaseRole

TOKEN_PATH = "/latest/api/token"
TTL_HEADER = "x-kiv-hostix-metadata-token-ttl-seconds"
TOKEN_HEADER = "x-kiv-hostix-metadata-token"
ROLES_PATH = "/latest/meta-data/kelm/security-credentials"
ZONE_PATH = "/latest/meta-data/placement/availability-zone"
ROLES = ["fake-role-one", "fake-role-two"]
ZONE = "  xx-west-2c\n"

SCENARIOS = {
    "token-400": "the token PUT answers 400",
    "token-403": "the token PUT answers 403",
    "token-500": "the token PUT answers 500",
    "plain-401": "every GET without a token answers 401",
    "empty-credentials": "the role credentials are an empty body",
    "past-expiration": "the role credentials expired an hour ago",
    "internal-service-exception": "the role credentials carry Code InternalServiceException",
    "non-json": "the role credentials are not JSON",
    "zone-spaces": "the availability zone is only spaces",
}


def iso8601(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.lock = threading.Lock()
        self.tokens = set()
        self.token_numbers = itertools.count(1)
        self.credential_numbers = itertools.count(1)

    def known_scenarios(self):
        return set(SCENARIOS)

    def handle(self, request):
        if request.path == TOKEN_PATH:
            return self.token(request)
        if request.method != "GET":
            return Answer(405, "method not allowed", verdict="method")
        token = request.header(TOKEN_HEADER)
        if token is not None:
            with self.lock:
                known = token in self.tokens
            if not known:
                return Answer(401, "", verdict="bad-token")
            verdict = "with-token"
        elif "plain-401" in self.scenarios:
            return Answer(401, "", verdict="plain-refused")
        else:
            verdict = "plain"
        if request.path == ROLES_PATH:
            return Answer(200, "\n".join(ROLES) + "\n", verdict=verdict)
        if request.path.startswith(ROLES_PATH + "/"):
            return self.credentials(request.path[len(ROLES_PATH) + 1:], verdict)
        if request.path == ZONE_PATH:
            return Answer(200, "   " if "zone-spaces" in self.scenarios else ZONE, verdict=verdict)
        return Answer(404, "not found", verdict=verdict)

    def token(self, request):
        if request.method != "PUT":
            return Answer(405, "method not allowed", verdict="method")
        for status in (400, 403, 500):
            if f"token-{status}" in self.scenarios:
                return Answer(status, "", verdict=f"token-{status}")
        if request.header(TTL_HEADER) != "21600":
            return Answer(400, "missing or wrong lifetime", verdict="token-without-ttl")
        token = f"fake-metadata-token-{next(self.token_numbers)}"
        with self.lock:
            self.tokens.add(token)
        return Answer(200, token, {TTL_HEADER: "21600"}, verdict="token")

    def credentials(self, role, verdict):
        if role not in ROLES:
            return Answer(404, "not found", verdict=verdict)
        for name in ("empty-credentials", "non-json"):
            if name in self.scenarios:
                return Answer(200, "" if name == "empty-credentials" else "<not json>", verdict=name)
        number = next(self.credential_numbers)
        now = datetime.datetime.now(datetime.timezone.utc)
        expired = "past-expiration" in self.scenarios
        document = {
            "Code": "InternalServiceException" if "internal-service-exception" in self.scenarios else "Success",
            "LastUpdated": iso8601(now),
            "Type": "KIV-HMAC",
            "AccessKeyId": f"AKFAKEMETADATA{number:04d}",
            "SecretAccessKey": f"fake-metadata-secret-{number}",
            "Token": f"fake-metadata-session-{number}",
            "Expiration": iso8601(now + datetime.timedelta(hours=-1 if expired else 6)),
        }
        self.server.issue_key(document["AccessKeyId"], document["SecretAccessKey"], document["Token"],
                              document["Expiration"])
        scenario = next((name for name in ("past-expiration", "internal-service-exception") if name in self.scenarios),
                        verdict)
        return Answer(200, json.dumps(document), {"Content-Type": "text/plain"}, verdict=scenario)
