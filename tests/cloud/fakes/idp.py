"""What the identity-provider roles share (roles/adfs.py, azuread.py, okta.py, ping.py, browsersaml.py): the SAML
response each mints for a signed-in user (tests/cloud/mint.py, recorded in the run's shared state so that the
token-service role accepts it), the credentials they issue (cookies, session tokens, codes: recorded for the secret
check), the "role" command that tells a role whom to accept, and small HTML helpers. Standard library only."""

import base64
import html
import json
import os
import secrets
import sys
import threading
import urllib.parse

import sharedstate

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import mint  # noqa: E402

# The database attributes every minted assertion carries besides the user (the plug-ins copy them to the driver).
DB_GROUPS = ["zelvane_readers", "zelvane_writers"]
HTML = {"Content-Type": "text/html; charset=utf-8"}
JSON = {"Content-Type": "application/json"}


def mint_response(server, user):
    """(Base64 SAML response, assertion ID) for the user: DbUser the user, the two groups, AutoCreate and
    ForceLowercase true, mint.py's default roles."""
    if server.shared_dir is None:
        raise RuntimeError("an identity-provider role needs the run's shared state (fakebase.py --shared)")
    return mint.saml_response(server.shared_dir, db_user=user, db_groups=DB_GROUPS, auto_create="true",
                              force_lowercase="true")


def padded(data):
    """The bytes with a blank after them where their Base64 text would need no padding (XML allows it after the
    root), so that the text always ends in "=" or "=="."""
    return data + (b" " if len(data) % 3 == 0 else b"")


def padded_response(encoded):
    """A minted response (its Base64 text) re-encoded from padded bytes: the same document, the same start."""
    return base64.b64encode(padded(base64.b64decode(encoded))).decode()


def nonce(length=12):
    """Fresh text that is no credential (a request id, a path of a session)."""
    return secrets.token_urlsafe(length)


def issue(server, what, length=24):
    """A fresh credential (URL-safe text), made known to the secret check of the run."""
    value = secrets.token_urlsafe(length)
    if server.shared_dir is not None:
        sharedstate.append(server.shared_dir, sharedstate.SECRETS, {"what": what, "value": value})
    return value


def form(request):
    """The request's form fields in the order sent, names and values decoded."""
    return urllib.parse.parse_qsl(request.body.decode("utf-8", "replace"), keep_blank_values=True)


def json_body(request):
    try:
        document = json.loads(request.body or b"null")
    except ValueError:
        return None
    return document if isinstance(document, dict) else None


def cookies(request):
    """The cookies of the request's Cookie headers, name to value."""
    found = {}
    for name, value in request.headers:
        if name.lower() == "cookie":
            for pair in value.split(";"):
                key, _, text = pair.strip().partition("=")
                found.setdefault(key, text)
    return found


def attribute(text):
    return html.escape(text, quote=True)


def page(body, title="Sign in"):
    return f"<!DOCTYPE html><html><head><title>{title}</title></head><body>{body}</body></html>"


class Accounts:
    """Whom a role accepts, set by {"command": "role", ...} with the role's own keys; None refuses everyone."""

    def __init__(self, keys):
        self.keys = set(keys)
        self.lock = threading.Lock()
        self.values = {}

    def configure(self, command):
        settings = {key: value for key, value in command.items() if key != "command"}
        if not settings or not set(settings) <= self.keys:
            return False
        with self.lock:
            self.values.update(settings)
        return True

    def get(self, key):
        with self.lock:
            return self.values.get(key)
