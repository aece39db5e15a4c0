"""AD FS IdP-initiated sign-on (the ADFS plug-in's provider, idp-forms.test on a port of its own in the named
namespace): GET /adfs/ls/IdpInitiatedSignOn.aspx?loginToRp=<relying party> answers a session cookie and the sign-on
page, whose form (on one line, a relative action with "&amp;" between its query parameters) holds UserName,
Password, a hidden AuthMethod and a checkbox; the form's POST must carry that cookie, a form content type and the
configured user and password, and is answered with a page holding the SAMLResponse hidden input (an assertion minted
for the user, fakes/idp.py); a wrong user or password gets the sign-on page again, as the real server answers.
{"command": "role", "user": U, "password": P} sets whom it accepts.

Scenarios: "absolute-action" (the page's action is an absolute https URL elsewhere on the server, where nothing
answers), "get-500" (the GET answers 500). Verdicts: "sign-on-page", "signed-in", "wrong-password", "no-session",
"bad-content-type", "bad-relying-party", or the scenario's name. A POST's details: its field names in order,
"postedTo" ("action": the page's action with its client-request-id, or "sign-on": the sign-on URL) and the minted
"assertionId"."""

import threading

import idp
from fakebase import Answer, Role as BaseRole

SIGN_ON = "/adfs/ls/IdpInitiatedSignOn.aspx"
RELYING_PARTY = "urn:norvia:webservices"
COOKIE = "SignOnContext"
FORM_TYPE = "application/x-www-form-urlencoded"
SCENARIOS = {
    "absolute-action": "the sign-on page's form action is an absolute https URL (/adfs/ls/elsewhere)",
    "get-500": "the sign-on page's GET answers 500",
}


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.accounts = idp.Accounts({"user", "password"})
        self.lock = threading.Lock()
        self.sessions = {}  # cookie value to the client-request-id of its page

    def known_scenarios(self):
        return set(SCENARIOS)

    def configure(self, command):
        return self.accounts.configure(command)

    def sign_on_page(self, request, message=""):
        request_id = idp.nonce()
        session = idp.issue(self.server, "a sign-on session cookie")
        with self.lock:
            self.sessions[session] = request_id
        if "absolute-action" in self.scenarios:
            action = request.header("Host", "") + "/adfs/ls/elsewhere?client-request-id=" + request_id
            action = "https://" + action
        else:
            action = (SIGN_ON + "?loginToRp=" + RELYING_PARTY.replace(":", "%3a") + "&amp;client-request-id=" +
                      request_id)
        body = ('<div id="error">' + idp.attribute(message) + '</div>\n'
                '<form method="post" id="loginForm" autocomplete="off" novalidate="novalidate" action="' + action +
                '">\n'
                '<input id="userNameInput" name="UserName" type="email" value="" tabindex="1" />\n'
                '<input id="passwordInput" name="Password" type="password" tabindex="2" autocomplete="off" />\n'
                '<input id="kmsiInput" type="checkbox" name="Kmsi" value="true" tabindex="3" />\n'
                '<input id="optionForms" type="hidden" name="AuthMethod" value="FormsAuthentication" />\n'
                '<span id="submitButton" class="submit" tabindex="4">Sign in</span>\n</form>')
        headers = dict(idp.HTML, **{"Set-Cookie": f"{COOKIE}={session}; path=/adfs; HttpOnly; Secure"})
        return Answer(200, idp.page(body), headers, verdict="wrong-password" if message else "sign-on-page")

    def handle(self, request):
        if request.path != SIGN_ON:
            return None
        if request.arg("loginToRp") != RELYING_PARTY:
            return Answer(400, idp.page("unknown relying party"), idp.HTML, verdict="bad-relying-party")
        if request.method == "GET":
            if "get-500" in self.scenarios:
                return Answer(500, idp.page("An error occurred."), idp.HTML, verdict="get-500")
            return self.sign_on_page(request)
        if request.method != "POST":
            return None
        with self.lock:
            request_id = self.sessions.get(idp.cookies(request).get(COOKIE))
        if request_id is None:
            return Answer(400, idp.page("no sign-on session"), idp.HTML, verdict="no-session")
        if not (request.header("Content-Type") or "").startswith(FORM_TYPE):
            return Answer(415, idp.page("not a form"), idp.HTML, verdict="bad-content-type")
        fields = idp.form(request)
        values = dict(fields)
        details = {"fields": [name for name, _ in fields],
                   "postedTo": "action" if request.arg("client-request-id") == request_id else "sign-on"}
        user = self.accounts.get("user")
        if (user is None or values.get("UserName") != user or values.get("Password") != self.accounts.get("password")
                or values.get("AuthMethod") != "FormsAuthentication"):
            answer = self.sign_on_page(request, "Incorrect user ID or password.")
            answer.details = details
            return answer
        assertion, assertion_id = idp.mint_response(self.server, user)
        details["assertionId"] = assertion_id
        body = ('<form method="POST" name="hiddenform" action="https://www.kiv.test/saml">'
                '<input type="hidden" name="SAMLResponse" value="' + assertion + '" />'
                '<noscript><p>Script is disabled. Click Submit to continue.</p>'
                '<input type="submit" value="Submit" /></noscript></form>'
                '<script language="javascript">window.setTimeout("document.forms[0].submit()", 0);</script>')
        return Answer(200, idp.page(body, "Working..."), idp.HTML, verdict="signed-in", details=details)
