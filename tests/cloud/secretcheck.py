#!/usr/bin/python3
"""The secret check after a driver-level cloud test: no secret the test used may appear in a log.

    secretcheck.py [--shared DIR] [--secret S]... [--secrets-file F]... [--log PATH]... [--fake-log FILE[:OFFSET]]...

The secrets: every secret key and session token of the run's key table, every database password the warehouse fake
issued, every cookie, session token and code an identity-provider fake issued, and the first 40 characters of every
assertion and token minted (the shared state DIR, fakes/sharedstate.py),
each --secret, and each line of each --secrets-file (passwords and client secrets a test used). Each is looked for as
it is, URL-encoded, JSON-escaped and XML-escaped. --log names a driver or cloud SDK log, or a folder searched whole
(the secrets files themselves left out). --fake-log names a fake's request log, read from the byte OFFSET on (what
one test added), without the places where the API carries a secret: the authorization, X-Nrv-Security-Token and
cookie headers, the SAMLAssertion and WebIdentityToken form fields, and the identity providers' credential fields
(form, JSON body or query: a password, a client secret, an authorization code, a one-time token). A hit names the file, the line and which secret
(never the secret itself); any hit makes the exit status 1. A secret shorter than 8 characters is refused (it would
match by chance).
"""

import argparse
import json
import sys
import urllib.parse
from pathlib import Path
from xml.sax.saxutils import escape

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "fakes"))
import sharedstate  # noqa: E402
from sigkiv4_reference import url_encode  # noqa: E402

MINIMUM_LENGTH = 8
LEGITIMATE_HEADERS = {"authorization", "x-nrv-security-token", "cookie"}
LEGITIMATE_FIELDS = {"SAMLAssertion", "WebIdentityToken", "password", "Password", "pf.pass", "client_secret", "code",
                     "onetimetoken"}


def run_secrets(shared):
    """(what, secret) of the run's shared state."""
    found = []
    for entry in sharedstate.read(shared, sharedstate.KEYS):
        found.append((f"the secret key of {entry['accessKeyId']}", entry["secret"]))
        if entry.get("token"):
            found.append((f"the session token of {entry['accessKeyId']}", entry["token"]))
    for entry in sharedstate.read(shared, sharedstate.ISSUED):
        found.append((f"the database password issued to {entry['dbUser']}", entry["dbPassword"]))
    for entry in sharedstate.read(shared, sharedstate.MINTED):
        found.append((f"the start of a minted {entry['kind']}", entry["prefix"]))
    for entry in sharedstate.read(shared, sharedstate.SECRETS):
        found.append((f"{entry['what']} an identity-provider fake issued", entry["value"]))
    return found


def forms(secret):
    return {secret, url_encode(secret), json.dumps(secret)[1:-1], escape(secret)}


def fake_log_text(path, offset):
    """The lines of a fake's request log from the offset on, without the places where a secret belongs."""
    with open(path, "rb") as file:
        file.seek(offset)
        lines = file.read().decode("utf-8", "replace").splitlines()
    for line in lines:
        try:
            entry = json.loads(line)
        except ValueError:
            yield line
            continue
        entry["headers"] = [[name, value] for name, value in entry.get("headers", [])
                            if name.lower() not in LEGITIMATE_HEADERS]
        entry["body"] = without_legitimate_fields(entry.get("body", ""))
        target = urllib.parse.urlsplit(entry.get("target", ""))
        if target.query:
            entry["target"] = target._replace(query=without_legitimate_fields(target.query)).geturl()
        entry["query"] = {name: values for name, values in entry.get("query", {}).items()
                          if name not in LEGITIMATE_FIELDS}
        yield json.dumps(entry)


def without_legitimate_fields(text):
    """A JSON object or a form without the members or fields where a secret belongs; other text unchanged."""
    try:
        document = json.loads(text)
    except ValueError:
        document = None
    if isinstance(document, dict):
        return json.dumps({name: value for name, value in document.items() if name not in LEGITIMATE_FIELDS})
    fields = urllib.parse.parse_qsl(text, keep_blank_values=True)
    if any(name in LEGITIMATE_FIELDS for name, _ in fields):
        return urllib.parse.urlencode([(name, value) for name, value in fields if name not in LEGITIMATE_FIELDS])
    return text


def log_files(paths, excluded):
    for path in map(Path, paths):
        candidates = sorted(path.rglob("*")) if path.is_dir() else [path]
        for candidate in candidates:
            if candidate.is_file() and not candidate.is_symlink() and candidate.resolve() not in excluded:
                yield candidate


def check(secrets, logs, fake_logs, excluded=()):
    """The hits: (file, line number, what)."""
    looked_for = [(what, form) for what, secret in secrets for form in forms(secret)]
    hits = []

    def search(name, lines):
        for number, line in enumerate(lines, start=1):
            for what, form in looked_for:
                if form in line:
                    hits.append((name, number, what))
    for path in log_files(logs, {Path(e).resolve() for e in excluded}):
        search(str(path), path.read_text(errors="replace").splitlines())
    for spec in fake_logs:
        path, _, offset = spec.rpartition(":") if ":" in spec else (spec, "", "0")
        search(f"{path} (from byte {offset})", fake_log_text(path, int(offset or 0)))
    return hits


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shared")
    parser.add_argument("--secret", action="append", default=[])
    parser.add_argument("--secrets-file", action="append", default=[])
    parser.add_argument("--log", action="append", default=[])
    parser.add_argument("--fake-log", action="append", default=[])
    args = parser.parse_args(argv)
    secrets = [("a secret the test named", secret) for secret in args.secret]
    for path in map(Path, args.secrets_file):
        if path.exists():
            secrets += [(f"a secret listed in {path.name}", line) for line in path.read_text().splitlines() if line]
    if args.shared:
        secrets += run_secrets(args.shared)
    short = [what for what, secret in secrets if len(secret) < MINIMUM_LENGTH]
    if short:
        print("secretcheck: too short to look for: " + "; ".join(short), file=sys.stderr)
        return 1
    hits = check(secrets, args.log, args.fake_log, excluded=args.secrets_file)
    for path, number, what in hits:
        print(f"secretcheck: {path}:{number}: {what}", file=sys.stderr)
    return 1 if hits else 0


if __name__ == "__main__":
    sys.exit(main())
