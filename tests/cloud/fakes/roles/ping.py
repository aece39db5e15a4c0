"""The Ping plug-in's provider (idp-startsso.test on a port of its own in the named namespace):

    GET /idp/startSSO.ping?PartnerSpId=<partner>: a session cookie and the login page: a text input with the id
        "username", a password input whose name holds "pass", hidden fields (one with an empty value) and a form
        action the plug-in does not use.
    POST /idp/startSSO.ping?PartnerSpId=<partner>&skip.simultaneous.authn.req.check=true: the login form (the
        configured user and password get the page with the SAMLResponse of an assertion minted for the user,
        fakes/idp.py; others the login page again) or, in the identifier-first mode, the identifier form (its answer
        is the login page with a relative action of this session, where the login form is posted next).

Every POST must carry the session cookie. {"command": "role", "user", "password"} sets whom it accepts. Scenarios:
"identifier-first" (the start page is the identifier-first page: the template marker and a text input with the id
"identifierInput"), "two-passwords" (the login page has a second password field whose name holds "pass"),
"no-user-field" (the login page has no user field), "start-500", "identifier-500", "login-500" (that step answers
500), "no-action" (the identifier post's answer has a form without an action). Verdicts: "login-page",
"identifier-page", "identified", "signed-in", "wrong-password", "no-session", "bad-partner", "bad-skip", or the
scenario's name. Details: the posted field names in order, the minted "assertionId"."""

import threading

import idp
from fakebase import Answer, Role as BaseRole

START = "/idp/startSSO.ping"
PARTNER = "urn:norvia:webservices"
RESUME = "/idp/{session}/resumeSAML20/idp/startSSO.ping"
COOKIE = "PF"
IDENTIFIER_MARK = "<!-- template name: identifier.first.template.html -->"
SCENARIOS = {
    "identifier-first": "the start page asks for the identifier first",
    "two-passwords": "the login page has a second password field whose name holds \"pass\"",
    "no-user-field": "the login page has no user field",
    "start-500": "the start page answers 500",
    "identifier-500": "the identifier post answers 500",
    "login-500": "the login post answers 500",
    "no-action": "the identifier post's answer has a form without an action",
}


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.accounts = idp.Accounts({"user", "password"})
        self.lock = threading.Lock()
        self.sessions = {}  # cookie value to the session's resume path

    def known_scenarios(self):
        return set(SCENARIOS)

    def configure(self, command):
        return self.accounts.configure(command)

    def login_page(self, resume, verdict, headers=None):
        on = set(self.scenarios)
        user = '' if "no-user-field" in on else \
            '<input id="username" type="text" size="36" name="pf.username" value="" autocorrect="off" />\n'
        confirm = '<input id="confirm" type="password" size="36" name="pf.pass.confirm" />\n' \
            if "two-passwords" in on else ''
        action = '' if verdict == "identified" and "no-action" in on else ' action="' + resume + '"'
        body = ('<form method="POST"' + action + ' autocomplete="off">\n' + user +
                '<input id="password" type="password" size="36" name="pf.pass" />\n' + confirm +
                '<input type="hidden" name="pf.ok" value="" />\n'
                '<input type="hidden" name="pf.cancel" value="" />\n'
                '<input type="hidden" name="pf.adapterId" value="HTMLFormAdapter" />\n</form>')
        return Answer(200, idp.page(body), headers or idp.HTML, verdict=verdict)

    def start(self, request):
        if "start-500" in self.scenarios:
            return Answer(500, idp.page("error"), idp.HTML, verdict="start-500")
        session = idp.issue(self.server, "a sign-on session cookie")
        resume = RESUME.format(session=idp.nonce(6))
        with self.lock:
            self.sessions[session] = resume
        headers = dict(idp.HTML, **{"Set-Cookie": f"{COOKIE}={session}; Path=/; Secure; HttpOnly"})
        if "identifier-first" not in self.scenarios:
            return self.login_page(resume, "login-page", headers)
        body = (IDENTIFIER_MARK + '\n<form method="POST" action="' + resume + '" autocomplete="off">\n'
                '<input type="text" id="identifierInput" name="subject" value="" />\n'
                '<input type="hidden" name="pf.adapterId" value="IdentifierFirst" />\n'
                '<input type="hidden" name="interactive" value="" />\n</form>')
        return Answer(200, idp.page(body), headers, verdict="identifier-page")

    def handle(self, request):
        with self.lock:
            resume = self.sessions.get(idp.cookies(request).get(COOKIE))
        if request.path not in (START, resume):
            return None
        if request.path == START and request.arg("PartnerSpId") != PARTNER:
            return Answer(400, idp.page("unknown partner"), idp.HTML, verdict="bad-partner")
        if request.method == "GET" and request.path == START:
            return self.start(request)
        if request.method != "POST":
            return None
        if resume is None:
            return Answer(400, idp.page("no session"), idp.HTML, verdict="no-session")
        if request.path == START and request.arg("skip.simultaneous.authn.req.check") != "true":
            return Answer(400, idp.page("a simultaneous request"), idp.HTML, verdict="bad-skip")
        fields = idp.form(request)
        values = dict(fields)
        details = {"fields": [name for name, _ in fields]}
        if "subject" in values:
            if "identifier-500" in self.scenarios:
                return Answer(500, idp.page("error"), idp.HTML, verdict="identifier-500", details=details)
            answer = self.login_page(resume, "identified")
            answer.details = details
            return answer
        if "login-500" in self.scenarios:
            return Answer(500, idp.page("error"), idp.HTML, verdict="login-500", details=details)
        user = self.accounts.get("user")
        if user is None or values.get("pf.username") != user or values.get("pf.pass") != self.accounts.get("password") \
                or values.get("pf.adapterId") != "HTMLFormAdapter":
            answer = self.login_page(resume, "wrong-password")
            answer.details = details
            return answer
        assertion, details["assertionId"] = idp.mint_response(self.server, user)
        body = ('<form method="post" action="https://www.kiv.test/saml">\n'
                '<input type="hidden" name="SAMLResponse" value="' + assertion + '"/>\n'
                '<input type="hidden" name="RelayState" value=""/>\n'
                '<noscript><input type="submit" value="Resume"/></noscript>\n</form>')
        return Answer(200, idp.page(body, "Submit Form"), idp.HTML, verdict="signed-in", details=details)
