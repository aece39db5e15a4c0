"""The secret check of the driver-level cloud tests (CTest cloud.secretcheck): planted secrets are found in every form
and place, the places where an API carries a secret are left alone, and run-offline --secret-check fails the command
that left one behind."""

import json
import subprocess
import sys
import urllib.parse
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "fakes"))
import mint  # noqa: E402
import secretcheck  # noqa: E402
import sharedstate  # noqa: E402

KEY_ID, SECRET, TOKEN = "OVRINSECRETCHECK01", "secret-check-secret-key", "secret/check+session=token"
PASSWORD = "Zv&<issued-password-for-the-check"
COOKIE = "identity-provider-session-cookie"


def fake_line(headers=(), body="", target="/"):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(target).query)
    return json.dumps({"method": "POST", "target": target, "path": urllib.parse.urlsplit(target).path,
                       "query": query, "headers": [list(pair) for pair in headers], "body": body})


def test_planted_secrets_are_found_and_legitimate_places_left_alone(tmp_path):
    shared = tmp_path / "shared"
    shared.mkdir()
    sharedstate.add_key(shared, KEY_ID, SECRET, TOKEN, "vrel")
    sharedstate.append(shared, sharedstate.ISSUED, {"dbUser": "bob", "dbPassword": PASSWORD})
    sharedstate.append(shared, sharedstate.SECRETS, {"what": "a session cookie", "value": COOKIE})
    assertion, _ = mint.saml_response(shared)
    token = mint.jwt(shared, {"sub": "someone"})
    secrets = secretcheck.run_secrets(shared) + [("a secret the test named", "declared-client-secret")]
    encoded_token = secretcheck.url_encode(TOKEN)
    cases = [  # what, a driver or SDK log line (or None), a fake's log line (or None), the secret it should find
        ("a clean log", "connected as bob", None, None),
        ("a secret key in a driver log", f"key={SECRET}", None, f"the secret key of {KEY_ID}"),
        ("a session token URL-encoded", f"GET /?X-Nrv-Security-Token={encoded_token}", None,
         f"the session token of {KEY_ID}"),
        ("an issued password XML-escaped", "<DbPassword>Zv&amp;&lt;issued-password-for-the-check</DbPassword>",
         None, "the database password issued to bob"),
        ("an issued password JSON-escaped", json.dumps({"p": PASSWORD + '"'}), None,
         "the database password issued to bob"),
        ("the start of an assertion", "assertion " + assertion[:60], None, "the start of a minted saml"),
        ("the start of a token", "bearer " + token, None, "the start of a minted jwt"),
        ("a declared secret", "client_secret=declared-client-secret", None, "a secret the test named"),
        ("the session token where it belongs", None, fake_line([("X-Nrv-Security-Token", TOKEN)]), None),
        ("the session token in another header", None, fake_line([("X-Debug", TOKEN)]),
         f"the session token of {KEY_ID}"),
        ("an assertion where it belongs", None,
         fake_line(body="Action=AssumeRoleWithSAML&SAMLAssertion=" + secretcheck.url_encode(assertion)), None),
        ("an assertion in another field", None,
         fake_line(body="Action=AssumeRoleWithSAML&RoleQox=" + secretcheck.url_encode(assertion)),
         "the start of a minted saml"),
        ("a token where it belongs", None, fake_line(body="WebIdentityToken=" + token), None),
        ("an identity provider's cookie in a driver log", "Set-Cookie: sid=" + COOKIE, None,
         "a session cookie an identity-provider fake issued"),
        ("the cookie where it belongs", None, fake_line([("Cookie", "sid=" + COOKIE)]), None),
        ("the cookie in the body", None, fake_line(body="note=" + COOKIE),
         "a session cookie an identity-provider fake issued"),
        ("a password in a JSON body where it belongs", None,
         fake_line(body=json.dumps({"username": "u", "password": "declared-client-secret"})), None),
        ("a secret in another JSON member", None,
         fake_line(body=json.dumps({"username": "declared-client-secret"})), "a secret the test named"),
        ("a client secret in a form where it belongs", None,
         fake_line(body="client_id=c&client_secret=declared-client-secret"), None),
        ("a one-time token in the query where it belongs", None, fake_line(target="/home/a/b?onetimetoken=" + COOKIE),
         None),
        ("a cookie value in another query field", None, fake_line(target="/home/a/b?x=" + COOKIE),
         "a session cookie an identity-provider fake issued"),
    ]
    for number, (what, log_line, fake_log_line, found) in enumerate(cases):
        logs, fake_logs = [], []
        if log_line is not None:
            (tmp_path / f"driver{number}.log").write_text("first line\n" + log_line + "\n")
            logs.append(str(tmp_path / f"driver{number}.log"))
        if fake_log_line is not None:
            path = tmp_path / f"fake{number}.jsonl"
            earlier = fake_line([("X-Debug", SECRET)])  # before the offset: another test's line
            path.write_text(earlier + "\n" + fake_log_line + "\n")
            fake_logs.append(f"{path}:{len(earlier) + 1}")
        hits = secretcheck.check(secrets, logs, fake_logs)
        assert [hit[2] for hit in hits][:1] == ([found] if found else []), what
        assert all(hit[1] == (2 if log_line is not None else 1) for hit in hits), what


def test_run_offline_fails_the_command_that_left_a_secret_in_its_home():
    declare = 'printf "%s\\n" planted-secret-0001 > "$CLOUD_SECRETS_FILE"; '
    for written, status in (("a clean line", 0), ("password=planted-secret-0001", 1)):
        run = subprocess.run([str(HERE / "run-offline"), "--secret-check", "sh", "-c",
                              declare + f'mkdir -p "$HOME/logs"; echo "{written}" > "$HOME/logs/driver.log"'],
                             capture_output=True, text=True, timeout=60)
        assert run.returncode == status, run.stderr
        assert ("driver.log:1: a secret listed in .cloud-secrets" in run.stderr) == bool(status), run.stderr
        assert "planted-secret-0001" not in run.stderr  # a hit names the secret, never shows it
