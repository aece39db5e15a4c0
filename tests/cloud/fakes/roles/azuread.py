"""The Azure AD sign-in host (both Azure AD plug-ins' provider, the AzureSignInHost row of EndpointSettings.def, on
port 443 in the named namespace), for one tenant:

    POST /<tenant>/oauth2/token, password grant: the fields exactly client_id, client_secret, grant_type, password,
        requested_token_type (the SAML 2 token type), resource (the client id) and username, in this order, with no
        scope; Accept: application/json and a form content type. The configured user, password, client id and
        secret get {"access_token": base64url of a minted assertion, unpadded}; others 400 invalid_grant.
    GET /<tenant>/oauth2/authorize?client_id&response_type=code&redirect_uri&response_mode=form_post&scope=openid
        &state: a fresh code, remembered with the client id, the redirect URI and the state, and a page that posts
        code and state to the redirect URI (http://localhost:<port>/zelvane/ only) and submits itself.
    POST /<tenant>/oauth2/token, authorization-code grant: the fields exactly client_id, code, grant_type,
        redirect_uri, requested_token_type, resource and scope (openid), in this order; the code one that authorize
        issued and not yet used, for the same client id and byte for byte the same redirect URI.

    POST /<tenant>/oauth2/v2.0/token, the browser OAuth2 sign-in: the fields exactly client_id, code, grant_type
        (authorization_code), redirect_uri, response_type (token) and scope ("openid" and the configured API scope,
        as authorize saw it), in this order; the code as above. The answer's access_token is a JWT for the warehouse
        server's own token login: HS256 over {"sub": oauthUser, "nbf", "exp" ten minutes on} with the test service's
        jwt_key (its service.json), signed by the service's own make_jwt.

The assertion is the saml:Assertion of a SAML response minted for the user (fakes/idp.py), standing alone, with a
blank after it where its Base64 text would need no padding (idp.padded); the start of the token is recorded for the
secret check, as is the start of each JWT. {"command": "role", "tenant", "user", "password", "clientId",
"clientSecret", "browserUser", "oauthScope", "oauthUser", "service"} sets what it accepts (browserUser: whom the
browser sign-in signs in; oauthScope: the API scope an authorize request may add after "openid"; oauthUser: the JWT's
subject; service: the test service's service.json).

Scenarios: "padding-entity" (the token's padding written as "&#x3d;"), "reject" (a token request answers 400 with
error and an error_description holding CR LF), "not-json" (a token request answers 200 with a body that is not JSON).
Verdicts: "token", "code-token", "v2-token", "authorize-page", "bad-fields", "bad-headers", "bad-grant", "bad-code",
"bad-authorize", "wrong-tenant", or the scenario's name."""

import base64
import json
import re
import sys
import threading
import time
from pathlib import Path

import idp
import mint
import sharedstate
from fakebase import Answer, Role as BaseRole

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "service"))
from zelvane_service import make_jwt  # noqa: E402

TOKEN = re.compile(r"^/([^/]+)/oauth2/token$")
AUTHORIZE = re.compile(r"^/([^/]+)/oauth2/authorize$")
V2_TOKEN = re.compile(r"^/([^/]+)/oauth2/v2\.0/token$")
SAML2 = "urn:ietf:params:oauth:token-type:saml2"
FORM_TYPE = "application/x-www-form-urlencoded"
PASSWORD_FIELDS = ["client_id", "client_secret", "grant_type", "password", "requested_token_type", "resource",
                   "username"]
CODE_FIELDS = ["client_id", "code", "grant_type", "redirect_uri", "requested_token_type", "resource", "scope"]
V2_FIELDS = ["client_id", "code", "grant_type", "redirect_uri", "response_type", "scope"]
JWT_LIFETIME = 600  # seconds
REDIRECT = re.compile(r"^http://localhost:[0-9]+/zelvane/$")
SCENARIOS = {
    "padding-entity": "the access token's padding is written as &#x3d;",
    "reject": "a token request answers 400 with error and a CR LF description",
    "not-json": "a token request answers 200 with a body that is not JSON",
}


def refusal(error, description, verdict, status=400):
    return Answer(status, json.dumps({"error": error, "error_description": description}), idp.JSON, verdict=verdict)


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.accounts = idp.Accounts({"tenant", "user", "password", "clientId", "clientSecret", "browserUser",
                                      "oauthScope", "oauthUser", "service"})
        self.lock = threading.Lock()
        self.codes = {}  # code to what authorize saw: client id, redirect URI, state

    def known_scenarios(self):
        return set(SCENARIOS)

    def configure(self, command):
        return self.accounts.configure(command)

    def handle(self, request):
        token, authorize = TOKEN.match(request.path), AUTHORIZE.match(request.path)
        v2 = V2_TOKEN.match(request.path)
        token = token or v2
        tenant = (token or authorize).group(1) if token or authorize else None
        if tenant is None:
            return None
        if tenant != self.accounts.get("tenant"):
            return refusal("invalid_request", "Tenant '" + tenant + "' not found.", "wrong-tenant")
        if authorize and request.method == "GET":
            return self.authorize(request)
        if token and request.method == "POST":
            return self.token(request, v2 is not None)
        return None

    def authorize(self, request):
        expected = {"client_id": self.accounts.get("clientId"), "response_type": "code",
                    "response_mode": "form_post"}
        redirect, state, scope = request.arg("redirect_uri", ""), request.arg("state", ""), request.arg("scope")
        scopes = {"openid"}
        if self.accounts.get("oauthScope"):
            scopes.add("openid " + self.accounts.get("oauthScope"))
        if any(request.arg(name) != value for name, value in expected.items()) or not REDIRECT.match(redirect) \
                or not state or scope not in scopes:
            return Answer(400, idp.page("bad authorize request"), idp.HTML, verdict="bad-authorize")
        code = idp.issue(self.server, "an authorization code", 32)
        with self.lock:
            self.codes[code] = {"clientId": expected["client_id"], "redirectUri": redirect, "state": state,
                                "scope": scope}
        body = ('<form method="POST" name="hiddenform" action="' + idp.attribute(redirect) + '">'
                '<input type="hidden" name="code" value="' + code + '" />'
                '<input type="hidden" name="state" value="' + idp.attribute(state) + '" />'
                '<noscript><p>Script is disabled. Click Submit to continue.</p>'
                '<input type="submit" value="Submit" /></noscript></form>'
                '<script language="javascript">document.forms[0].submit();</script>')
        return Answer(200, idp.page(body, "Working..."), idp.HTML, verdict="authorize-page",
                      details={"redirectUri": redirect})

    def token(self, request, v2):
        fields = idp.form(request)
        names, values = [name for name, _ in fields], dict(fields)
        details = {"fields": names}
        if request.header("Accept") != "application/json" or \
                not (request.header("Content-Type") or "").startswith(FORM_TYPE):
            return refusal("invalid_request", "unexpected headers", "bad-headers")
        if "reject" in self.scenarios:
            return refusal("invalid_grant", "The user or password is incorrect.\r\nTrace ID: fake-trace-0001\r\n"
                                            "Correlation ID: fake-correlation-0001", "reject")
        if "not-json" in self.scenarios:
            return Answer(200, "<html>not json</html>", idp.HTML, verdict="not-json")
        if v2:
            return self.v2_token(names, values, details)
        grant = values.get("grant_type")
        expected_names = {"password": PASSWORD_FIELDS, "authorization_code": CODE_FIELDS}.get(grant)
        if names != expected_names or values.get("requested_token_type") != SAML2 or \
                values.get("resource") != values.get("client_id"):
            return Answer(400, json.dumps({"error": "invalid_request", "error_description": "unexpected fields"}),
                          idp.JSON, verdict="bad-fields", details=details)
        if values["client_id"] != self.accounts.get("clientId"):
            return refusal("unauthorized_client", "Application not found.", "bad-grant")
        if grant == "password":
            accepted = (values["username"] == self.accounts.get("user") and
                        values["password"] == self.accounts.get("password") and
                        values["client_secret"] == self.accounts.get("clientSecret"))
            if not accepted:
                return refusal("invalid_grant", "The user, password or client secret is wrong.", "bad-grant")
            return self.issue_token(values["username"], "token", details)
        with self.lock:
            seen = self.codes.pop(values["code"], None)
        if seen is None or seen["clientId"] != values["client_id"] or seen["redirectUri"] != values["redirect_uri"] \
                or values["scope"] != "openid" or seen["scope"] != "openid":
            return refusal("invalid_grant", "The code is not valid for this request.", "bad-code")
        return self.issue_token(self.accounts.get("browserUser") or "browser.user@idp.test", "code-token", details)

    def v2_token(self, names, values, details):
        """The OAuth2 sign-in's token request: the authorize request's code, client, redirect URI and scope."""
        if names != V2_FIELDS or values["grant_type"] != "authorization_code" or values["response_type"] != "token":
            return Answer(400, json.dumps({"error": "invalid_request", "error_description": "unexpected fields"}),
                          idp.JSON, verdict="bad-fields", details=details)
        if values["client_id"] != self.accounts.get("clientId"):
            return refusal("unauthorized_client", "Application not found.", "bad-grant")
        with self.lock:
            seen = self.codes.pop(values["code"], None)
        scope = "openid " + (self.accounts.get("oauthScope") or "")
        if seen is None or seen["clientId"] != values["client_id"] or seen["redirectUri"] != values["redirect_uri"] \
                or values["scope"] != scope or seen["scope"] != scope:
            return refusal("invalid_grant", "The code is not valid for this request.", "bad-code")
        service = self.accounts.get("service")
        if not service or not self.accounts.get("oauthUser"):
            return refusal("server_error", "the fake knows no test service or subject", "fake-error", 500)
        key = json.loads(Path(service).read_text())["jwt_key"]
        now = int(time.time())
        token = make_jwt(key, {"sub": self.accounts.get("oauthUser"), "nbf": now - 5, "exp": now + JWT_LIFETIME})
        sharedstate.append(self.server.shared_dir, sharedstate.MINTED,
                           {"kind": "jwt", "prefix": token[:sharedstate.SECRET_PREFIX_LENGTH]})
        details["subject"] = self.accounts.get("oauthUser")
        body = {"token_type": "Bearer", "scope": scope, "expires_in": JWT_LIFETIME, "access_token": token}
        return Answer(200, json.dumps(body), idp.JSON, verdict="v2-token", details=details)

    def issue_token(self, user, verdict, details):
        response, assertion_id = idp.mint_response(self.server, user)
        token = base64.urlsafe_b64encode(idp.padded(mint.bare_assertion(response).encode())).decode()
        unpadded = token.rstrip("=")
        if "padding-entity" in self.scenarios:
            unpadded += "&#x3d;" * (len(token) - len(unpadded))
        sharedstate.append(self.server.shared_dir, sharedstate.MINTED,
                           {"kind": "SAML token", "prefix": token[:sharedstate.SECRET_PREFIX_LENGTH]})
        details["assertionId"] = assertion_id
        body = {"token_type": "Bearer", "expires_in": "3599", "access_token": unpadded, "issued_token_type": SAML2}
        return Answer(200, json.dumps(body), idp.JSON, verdict=verdict, details=details)
