"""The Okta plug-in's provider (idp-authn.test on port 443 in the named namespace: its URLs carry no port):

    POST /api/v1/authn: Accept: application/json, Content-Type: application/json; charset=utf-8, Cache-Control:
        no-cache and a JSON body {"username", "password"}; the configured user and password get {"status":
        "SUCCESS", "sessionToken": ...} with a session cookie (Set-Cookie); others 401.
    GET /home/<app name>/<app id>?onetimetoken=<token>: the configured application (its name percent-decoded) and a
        token that authn issued and that was not used yet; answered with the application's page, whose SAMLResponse
        input holds an assertion minted for the user (fakes/idp.py), "+" written "&#x2b;" and "=" "&#x3d;". Another
        token gets 403, another application 404.

{"command": "role", "user", "password", "appName" (default "norvia_kiv"), "appId"} sets what it accepts. Scenarios:
"lowercase-success" (the status is "success"), "mfa-required" ({"status": "MFA_REQUIRED", "stateToken"}, no session
token), "401" (authn answers 401 whatever it is sent). Verdicts: "authn", "app-page", "bad-headers", "bad-body",
"wrong-password", "bad-token", "unknown-app", or the scenario's name. Details: the authn body's member names; the
application page's "cookieCarried" (whether the authn answer's cookie came back) and the minted "assertionId"."""

import datetime
import json
import re
import threading
import urllib.parse

import idp
from fakebase import Answer, Role as BaseRole

AUTHN = "/api/v1/authn"
HOME = re.compile(r"^/home/([^/]*)/([^/]*)$")
COOKIE = "idp-session"
SCENARIOS = {
    "lowercase-success": "authn's status is written \"success\"",
    "mfa-required": "authn answers MFA_REQUIRED with a state token and no session token",
    "401": "authn answers 401",
}


def error(status, summary, verdict):
    return Answer(status, json.dumps({"errorCode": "E0000004", "errorSummary": summary, "errorCauses": []}),
                  idp.JSON, verdict=verdict)


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.accounts = idp.Accounts({"user", "password", "appName", "appId"})
        self.lock = threading.Lock()
        self.tokens = {}  # one-time session token to (user, the cookie its answer set)

    def known_scenarios(self):
        return set(SCENARIOS)

    def configure(self, command):
        return self.accounts.configure(command)

    def handle(self, request):
        if request.path == AUTHN and request.method == "POST":
            return self.authn(request)
        home = HOME.match(request.path)
        if home and request.method == "GET":
            return self.app_page(request, *home.groups())
        return None

    def authn(self, request):
        expected = {"Accept": "application/json", "Content-Type": "application/json; charset=utf-8",
                    "Cache-Control": "no-cache"}
        if any(request.header(name) != value for name, value in expected.items()):
            return error(400, "unexpected headers", "bad-headers")
        body = idp.json_body(request)
        if body is None or not isinstance(body.get("username"), str) or not isinstance(body.get("password"), str):
            return error(400, "The request body was not well-formed.", "bad-body")
        details = {"members": sorted(body)}
        if "401" in self.scenarios:
            answer = error(401, "Authentication failed", "401")
            answer.details = details
            return answer
        user = self.accounts.get("user")
        if user is None or body["username"] != user or body["password"] != self.accounts.get("password"):
            answer = error(401, "Authentication failed", "wrong-password")
            answer.details = details
            return answer
        expires = (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(minutes=5)).strftime(
            "%Y-%m-%dT%H:%M:%S.000Z")
        embedded = {"user": {"id": "00u-fake-user", "profile": {"login": user, "locale": "en", "timeZone": "UTC"}}}
        if "mfa-required" in self.scenarios:
            state = idp.issue(self.server, "a state token")
            # The token after other members: a log line that masks only what follows a member named like a token
            # would show it.
            document = {"status": "MFA_REQUIRED", "expiresAt": expires, "stateToken": state, "_embedded": embedded}
            return Answer(200, json.dumps(document), idp.JSON, verdict="mfa-required", details=details)
        token = idp.issue(self.server, "a session token")
        cookie = idp.issue(self.server, "a session cookie")
        with self.lock:
            self.tokens[token] = (user, cookie)
        status = "success" if "lowercase-success" in self.scenarios else "SUCCESS"
        document = {"expiresAt": expires, "status": status, "sessionToken": token, "_embedded": embedded}
        headers = dict(idp.JSON, **{"Set-Cookie": f"{COOKIE}={cookie}; Path=/; Secure; HttpOnly"})
        return Answer(200, json.dumps(document), headers, verdict="lowercase-success" if status == "success"
                      else "authn", details=details)

    def app_page(self, request, app_name, app_id):
        if urllib.parse.unquote(app_name) != (self.accounts.get("appName") or "norvia_kiv") or \
                app_id != self.accounts.get("appId"):
            return Answer(404, idp.page("Not found"), idp.HTML, verdict="unknown-app")
        with self.lock:
            issued = self.tokens.pop(request.arg("onetimetoken", ""), None)
        if issued is None:
            return Answer(403, idp.page("The one-time token is not valid."), idp.HTML, verdict="bad-token")
        user, cookie = issued
        details = {"cookieCarried": idp.cookies(request).get(COOKIE) == cookie}
        assertion, details["assertionId"] = idp.mint_response(self.server, user)
        value = idp.padded_response(assertion).replace("+", "&#x2b;").replace("=", "&#x3d;")
        body = ('<form id="appForm" method="POST" action="https://www.kiv.test/saml">\n'
                '<input name="SAMLResponse" type="hidden" value="' + value + '"/>\n'
                '<input name="RelayState" type="hidden" value=""/>\n</form>')
        return Answer(200, idp.page(body, "Signing in"), idp.HTML, verdict="app-page", details=details)
