"""The browser SAML plug-in's provider (idp.test on port 443 in the named namespace; the plug-in's login URL
https://idp.test/login): GET /login answers a page that posts SAMLResponse (a response minted for the configured
user, fakes/idp.py, as Base64 broken into lines of 76 characters with CR LF) and RelayState to
http://localhost:<listen port>/zelvane/ and submits itself, as an identity provider does once the user has signed in.
{"command": "role", "listenPort": N, "user": U} sets where it posts and whom it signs in. Verdicts: "login-page",
"no-listen-port". Details: the minted "assertionId"."""

import idp
from fakebase import Answer, Role as BaseRole

LOGIN = "/login"
LINE = 76


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.accounts = idp.Accounts({"listenPort", "user"})

    def configure(self, command):
        return self.accounts.configure(command)

    def handle(self, request):
        if request.path != LOGIN or request.method != "GET":
            return None
        port = self.accounts.get("listenPort")
        if port is None:
            return Answer(500, idp.page("no listen port configured"), idp.HTML, verdict="no-listen-port")
        assertion, assertion_id = idp.mint_response(self.server, self.accounts.get("user") or "browser.user@idp.test")
        lines = "\r\n".join(assertion[at:at + LINE] for at in range(0, len(assertion), LINE))
        body = ('<form method="post" action="http://localhost:' + str(int(port)) + '/zelvane/">'
                '<input type="hidden" name="SAMLResponse" value="' + lines + '" />'
                '<input type="hidden" name="RelayState" value="zelvane relay/state" />'
                '<noscript><button type="submit">Continue</button></noscript></form>'
                '<script>document.forms[0].submit();</script>')
        return Answer(200, idp.page(body, "Signing in"), idp.HTML, verdict="login-page",
                      details={"assertionId": assertion_id})
