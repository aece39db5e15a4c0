"""Single sign-on over one listener: the portal's GET /federation/credentials (bearer header
"x-nrv-sso_bearer_token", query account_id and role_name) answered with role credentials whose expiration is in
milliseconds, and the OIDC endpoint's POST /token (JSON clientId, clientSecret, grantType "refresh_token",
refreshToken) answered with a new access token. A "role" command can name the bearer token the portal accepts
({"command": "role", "accessToken": "..."}); any other token is refused with 401.

Verdicts: "role-credentials", "token", "no-bearer", "wrong-bearer", "bad-grant", or the scenario's name."""

import datetime
import itertools
import json
import threading

from fakebase import Answer, Role as BaseRole

PORTAL_PATH = "/federation/credentials"
TOKEN_PATH = "/token"
BEARER_HEADER = "x-nrv-sso_bearer_token"
JSON = {"Content-Type": "application/json"}

SCENARIOS = {
    "401": "the portal answers 401 UnauthorizedException",
    "429": "the portal answers 429 TooManyRequestsException",
    "no-role-credentials": "the portal answers 200 without roleCredentials",
    "no-expiration": "the portal's roleCredentials carry no expiration",
    "not-json": "the portal answers 200 with a body that is JSON cut short",
    "no-refresh-token": "the token endpoint's answer carries no refreshToken",
    "invalid_grant": "the token endpoint answers 400 invalid_grant",
}


def error(status, kind, message, verdict):
    return Answer(status, json.dumps({"__type": kind, "message": message}), JSON, verdict=verdict)


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.lock = threading.Lock()
        self.credential_numbers = itertools.count(1)
        self.token_numbers = itertools.count(1)
        self.access_token = None

    def known_scenarios(self):
        return set(SCENARIOS)

    def reset(self):
        super().reset()
        with self.lock:
            self.access_token = None

    def configure(self, command):
        if "accessToken" not in command:
            return False
        with self.lock:
            self.access_token = command["accessToken"]
        return True

    def handle(self, request):
        if request.method == "GET" and request.path == PORTAL_PATH:
            return self.portal(request)
        if request.method == "POST" and request.path == TOKEN_PATH:
            return self.token(request)
        return None

    def portal(self, request):
        bearer = request.header(BEARER_HEADER)
        if bearer is None:
            return error(401, "UnauthorizedException", "no bearer token", "no-bearer")
        with self.lock:
            expected = self.access_token
        if expected is not None and bearer != expected:
            return error(401, "UnauthorizedException", "unknown bearer token", "wrong-bearer")
        if "401" in self.scenarios:
            return error(401, "UnauthorizedException", "session expired", "401")
        if "429" in self.scenarios:
            return error(429, "TooManyRequestsException", "slow down", "429")
        if "no-role-credentials" in self.scenarios:
            return Answer(200, json.dumps({"other": {}}), JSON, verdict="no-role-credentials")
        number = next(self.credential_numbers)
        credentials = {"accessKeyId": "FAKESSO%d" % number, "secretAccessKey": "fake-sso-secret-%d" % number,
                       "sessionToken": "fake-sso-token-%d" % number}
        if "not-json" in self.scenarios:
            return Answer(200, json.dumps({"roleCredentials": credentials})[:-2], JSON, verdict="not-json")
        verdict = "role-credentials"
        if "no-expiration" in self.scenarios:
            verdict = "no-expiration"
        else:
            ahead = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=1)
            credentials["expiration"] = int(ahead.timestamp() * 1000)
        return Answer(200, json.dumps({"roleCredentials": credentials}), JSON, verdict=verdict)

    def token(self, request):
        try:
            form = json.loads(request.body or b"{}")
        except ValueError:
            form = {}
        if form.get("grantType") != "refresh_token" or not form.get("refreshToken"):
            return Answer(400, json.dumps({"error": "invalid_request"}), JSON, verdict="bad-grant")
        if "invalid_grant" in self.scenarios:
            return Answer(400, json.dumps({"error": "invalid_grant", "error_description": "refresh token expired"}),
                          JSON, verdict="invalid_grant")
        number = next(self.token_numbers)
        answer = {"accessToken": "fake-sso-access-%d" % number, "tokenType": "Bearer", "expiresIn": 28800}
        verdict = "token"
        if "no-refresh-token" in self.scenarios:
            verdict = "no-refresh-token"
        else:
            answer["refreshToken"] = "fake-sso-refresh-%d" % number
        return Answer(200, json.dumps(answer), JSON, verdict=verdict)
