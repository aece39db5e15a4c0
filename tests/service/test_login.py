"""Logging in through the front: the digest (request 13), tokens (request 14), PostgreSQL's own methods, TLS."""
import os
import subprocess
import time

import pgwire
import pytest
from zelvane_service import make_jwt, user_line


def test_psql_cannot_log_in_with_a_password(service):
    # psql knows no request 13, so a password is of no use to it against the front.
    env = dict(os.environ, PGPASSWORD=service["password"], PGCONNECT_TIMEOUT="10")
    r = subprocess.run(["psql", "-X", "-h", service["host"], "-p", str(service["port"]), "-U", "zelvane",
                        "-d", "zelvane", "-c", "SELECT 1"], env=env, capture_output=True, text=True, timeout=30)
    assert r.returncode != 0
    assert "authentication method 13 not supported" in r.stderr


def test_digest_login_reads_the_mapped_role(service, connect):
    c = connect("zelvane")
    assert c.auth_requests == [13, 0]
    algorithm, salt, nonce = c.digest_request
    assert algorithm == 0 and len(salt) == 16 and len(nonce) == 16
    assert c.scalar("SELECT current_user") == "zelvane"
    assert c.backend_key is not None


@pytest.mark.parametrize("user, role", [
    ("zelvane_trust", "zv_trust"),        # the front meets trust
    ("zelvane_password", "zv_password"),  # ... a clear-text password request
    ("zelvane_md5", "zv_md5"),            # ... an MD5 request
])
def test_digest_login_then_each_postgresql_method(connect, user, role):
    assert connect(user).scalar("SELECT current_user") == role


def test_digest_with_wrong_password_is_refused(connect):
    with pytest.raises(pgwire.ServerError) as e:
        connect("zelvane", "not-the-password")
    assert e.value.sqlstate == "28P01"


@pytest.mark.parametrize("password, accepted", [
    (lambda s: s["unicode_password"], True),                       # its UTF-8 bytes are what the digest covers
    (lambda s: s["unicode_password"].replace("€", "E"), False),    # one character folded to ASCII
    (lambda s: s["password"], False),                              # the shared test password is not its own
    (lambda s: s["unicode_password"].encode().decode("latin-1"), False),  # the UTF-8 bytes read as Latin-1
], ids=["own", "folded", "shared", "latin-1"])
def test_non_ascii_password_of_zelvane_unicode(service, connect, password, accepted):
    assert any(ord(c) > 127 for c in service["unicode_password"])
    if accepted:
        assert connect("zelvane_unicode", password(service)).scalar("SELECT current_user") == "zelvane"
    else:
        with pytest.raises(pgwire.ServerError) as e:
            connect("zelvane_unicode", password(service))
        assert e.value.sqlstate == "28P01"


def test_digest_nonces_are_fresh(service, connect):
    first, second = connect("zelvane").digest_request, connect("zelvane").digest_request
    assert first[1] == second[1] and first[2] != second[2]  # same salt, new server nonce


def test_digest_answer_is_bound_to_the_nonces(service):
    # A correct digest for another server nonce (a replay) is refused.
    with pgwire.Conn(service["host"], service["port"]) as c:
        c.startup({"user": "zelvane", "database": "zelvane"})
        _, body = c.read_message()
        r = pgwire.Reader(body)
        assert r.i32() == 13 and r.i32() == 0
        salt = r.take(r.i32())
        c.sock.sendall(pgwire.digest_answer(service["password"], salt, b"\0" * 16))
        mtype, body = c.read_message()
        assert mtype == b"E" and pgwire.error_fields(body)["C"] == "28P01"


@pytest.mark.parametrize("user, params", [
    ("zelvane", {"idp_type": "AzureAD", "plugin_name": "JWT"}),  # 14 because idp_type is sent
    ("zelvane_token", {}),                                       # 14 by configuration
])
def test_token_login_with_a_configured_token(service, connect, user, params):
    c = connect(user, token=service["token"], params=params)
    assert c.auth_requests == [14, 0]
    assert c.scalar("SELECT current_user") == "zelvane"


def jwt(service, **overrides):
    claims = {"sub": "zelvane", "exp": int(time.time()) + 600}
    claims.update(overrides)
    return make_jwt(service["jwt_key"], {k: v for k, v in claims.items() if v is not None})


@pytest.mark.parametrize("make_token, accepted", [
    (lambda s: jwt(s), True),
    (lambda s: jwt(s, exp=None), True),                            # no expiry claim
    (lambda s: jwt(s, exp=int(time.time()) - 5), False),           # expired
    (lambda s: jwt(s, nbf=int(time.time()) + 600), False),         # not valid yet
    (lambda s: jwt(s, sub="someone_else"), False),                 # for another user
    (lambda s: make_jwt("00" * 32, {"sub": "zelvane"}), False),    # signed with another key
    (lambda s: jwt(s)[:-2] + "AA", False),                         # signature altered
    (lambda s: make_jwt(s["jwt_key"], {"sub": "zelvane"}, alg="none"), False),
    (lambda s: "not-a-token", False),
], ids=["valid", "no-exp", "expired", "nbf", "sub", "key", "signature", "alg-none", "garbage"])
def test_jwt_tokens(service, connect, make_token, accepted):
    token, idp = make_token(service), {"idp_type": "AzureAD"}
    if accepted:
        assert connect("zelvane", token=token, params=idp).scalar("SELECT 1") == "1"
    else:
        with pytest.raises(pgwire.ServerError) as e:
            connect("zelvane", token=token, params=idp)
        assert e.value.sqlstate == "28P01"


def test_users_added_through_the_control_port(service, connect):
    # A user added at run time logs in with its own digest; adding it again replaces its password.
    for password in ("added-first", "added-second"):
        service.control("user " + user_line("zelvane_added", "zv_scram", service["password"], password))
        assert connect("zelvane_added", password).scalar("SELECT current_user") == "zv_scram"
    with pytest.raises(pgwire.ServerError) as e:
        connect("zelvane_added", "added-first")
    assert e.value.sqlstate == "28P01"
    for fields in ("name=x salt=zz verifier=00", "name=x colour=blue", "pg_user=zv_scram"):
        with pytest.raises(RuntimeError, match="error bad user"):
            service.control("user " + fields)


@pytest.mark.parametrize("user, requests", [
    ("zv_trust", [0]),
    ("zv_password", [3, 0]),
    ("zv_md5", [5, 0]),
    ("zv_scram", [10, 11, 12, 0]),
])
def test_relayed_postgresql_logins(connect, user, requests):
    c = connect(user)
    assert c.auth_requests == requests
    assert c.scalar("SELECT current_user") == user


def test_relayed_login_with_wrong_password_is_refused_by_postgresql(connect):
    with pytest.raises(pgwire.ServerError) as e:
        connect("zv_scram", "wrong")
    assert e.value.sqlstate == "28P01"


def test_unknown_user_and_database(connect):
    with pytest.raises(pgwire.ServerError) as e:
        connect("nobody")
    assert e.value.sqlstate == "28000"
    with pytest.raises(pgwire.ServerError) as e:
        connect("zelvane", database="no_such_database")
    assert e.value.sqlstate == "3D000"  # PostgreSQL's own error, passed on


def test_tls_with_the_test_ca(service, connect):
    c = connect("zelvane", tls=True)
    assert c.ssl_answer == b"S"
    assert c.sock.version() in ("TLSv1.2", "TLSv1.3")
    assert c.scalar("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()") == "f"  # the front's own TLS


def test_ssl_off_listener_answers_N_and_goes_on_in_the_clear(service, connect):
    c = connect("zelvane", tls=True, port=service["listeners"]["ssl_off"])
    assert c.ssl_answer == b"N"
    assert c.scalar("SELECT 1") == "1"


@pytest.mark.parametrize("listener, variant", [
    ("main", "san"), ("tls_wildcard", "wildcard"), ("tls_cn", "cn"), ("tls_revoked", "revoked"),
])
def test_listeners_present_their_certificate_variant(service, listener, variant):
    import ssl
    with pgwire.Conn(service["host"], service["listeners"][listener], tls=True) as c:
        der = c.sock.getpeercert(binary_form=True)
    expected = ssl.PEM_cert_to_DER_cert(open(service["certificates"][variant]["cert"]).read())
    assert der == expected


def test_certificate_variants_and_crl(service):
    # The files are what a TLS client expects: names as declared, the revoked one listed in the CRL.
    def text(path, *args):
        return subprocess.run(["openssl", *args, "-in", path, "-noout", "-text"], capture_output=True,
                              text=True, check=True).stdout
    certs = service["certificates"]
    assert "DNS:localhost, IP Address:127.0.0.1" in text(certs["san"]["cert"], "x509")
    assert "DNS:*.zelvane.test" in text(certs["wildcard"]["cert"], "x509")
    cn = text(certs["cn"]["cert"], "x509")
    assert "CN = localhost" in cn and "Subject Alternative Name" not in cn
    crl = text(service["crl_file"], "crl")
    assert "Serial Number: 04" in crl and "Serial Number: 01" not in crl
    verify = subprocess.run(["openssl", "verify", "-crl_check", "-CAfile", service["ca_file"], "-CRLfile",
                             service["crl_file"], certs["revoked"]["cert"], certs["san"]["cert"]],
                            capture_output=True, text=True)
    assert "certificate revoked" in verify.stdout + verify.stderr
    assert f"{certs['san']['cert']}: OK" in verify.stdout


def test_postgresql_itself_speaks_tls(service):
    r = subprocess.run(["psql", "-X", "-At", f"host={service['pg']['host']} port={service['pg']['port']} "
                        f"user=zv_trust dbname=zelvane sslmode=verify-full sslrootcert={service['ca_file']} "
                        "hostaddr=127.0.0.1",
                        "-c", "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"],
                       capture_output=True, text=True, timeout=30)
    assert r.stdout.strip() == "t", r.stderr
