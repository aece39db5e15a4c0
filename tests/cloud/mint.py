#!/usr/bin/python3
"""Mints what the identity providers of the cloud tests hand out: SAML responses and JWTs, each recorded in the run's
shared state directory (fakes/sharedstate.py), where the token-service role checks the assertion IDs and the JWT key
and the secret check finds their first characters.

    mint.py saml --shared DIR [--role ROLE,PRINCIPAL]... [--db-user U] [--session-name S] [--db-groups G1,G2]
                 [--auto-create true] [--force-lowercase true] [--large]
    mint.py jwt --shared DIR [--claims JSON]

Each prints the Base64 SAML response or the token. The SAML attribute names carry the cloud's and the warehouse's web
hosts of src/kiv-endpoints/EndpointSettings.def. Standard library only.
"""

import argparse
import base64
import datetime
import json
import sys
import uuid
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "fakes"))
sys.path.insert(0, str(HERE.parent / "service"))
import cloudhosts  # noqa: E402
import sharedstate  # noqa: E402
from zelvane_service import make_jwt  # noqa: E402

PROTOCOL_NS = "urn:oasis:names:tc:SAML:2.0:protocol"
ASSERTION_NS = "urn:oasis:names:tc:SAML:2.0:assertion"
SUCCESS = "urn:oasis:names:tc:SAML:2.0:status:Success"
PRINCIPAL_MARK = ":saml-provider/"  # how the role attribute's pairs tell the principal from the role
ACCOUNT = "qox:kiv:kelm::100000000001"
PRINCIPAL = f"{ACCOUNT}:saml-provider/idp-test"
# The Role attribute's default values: two pairs, the first written role first, the second principal first.
DEFAULT_ROLES = (f"{ACCOUNT}:role/zelvane-reader,{PRINCIPAL}", f"{PRINCIPAL},{ACCOUNT}:role/zelvane-writer")
LARGE_GROUPS = 500
LARGE_ASSERTION_BYTES = 200 * 1024
PADDING_ATTRIBUTE = "https://idp.test/claims/padding"  # an attribute no reader looks at


def attribute_names(settings):
    """The SAML attribute names by their last path segment."""
    cloud, warehouse = settings.value("CloudWebHost"), settings.value("WarehouseWebHost")
    names = {name: f"https://{cloud}/SAML/Attributes/{name}" for name in ("Role", "RoleSessionName")}
    names.update({name: f"https://{warehouse}/SAML/Attributes/{name}"
                  for name in ("DbUser", "DbGroups", "AutoCreate", "ForceLowercase")})
    return names


def role_pairs(values):
    """The (role, principal) pairs of Role attribute values, each "a,b" in either order (the principal is the token
    holding ":saml-provider/"); a value without exactly two tokens counts for nothing."""
    pairs = []
    for value in values:
        tokens = [token.strip() for token in value.split(",")]
        if len(tokens) == 2:
            pairs.append((tokens[1], tokens[0]) if PRINCIPAL_MARK in tokens[0] else (tokens[0], tokens[1]))
    return pairs


def attribute(name, values):
    return (f"<saml:Attribute Name={quoteattr(name)}>" +
            "".join(f"<saml:AttributeValue>{escape(value)}</saml:AttributeValue>" for value in values) +
            "</saml:Attribute>")


def saml_response(shared_dir, roles=DEFAULT_ROLES, db_user=None, session_name=None, db_groups=None, auto_create=None,
                  force_lowercase=None, large=False, settings=None):
    """A samlp:Response with a success status and one assertion holding the attributes given (None leaves one out);
    roles are the Role attribute's values ("role,principal" or "principal,role"). large: 500 groups and an assertion
    of 200 KB. Returns the Base64 text and the assertion ID, recorded in the shared state."""
    names = attribute_names(settings or cloudhosts.read_settings())
    now = datetime.datetime.now(datetime.timezone.utc)
    stamp = lambda moment: moment.strftime("%Y-%m-%dT%H:%M:%SZ")  # noqa: E731
    assertion_id = "_" + uuid.uuid4().hex
    if large:
        db_groups = [f"zelvane_group_{number:03d}" for number in range(1, LARGE_GROUPS + 1)]
    attributes = [attribute(names["Role"], roles)]
    for key, value in (("RoleSessionName", session_name), ("DbUser", db_user), ("AutoCreate", auto_create),
                       ("ForceLowercase", force_lowercase)):
        if value is not None:
            attributes.append(attribute(names[key], [value]))
    if db_groups is not None:
        attributes.append(attribute(names["DbGroups"], db_groups))

    def document(padding):
        return (f'<samlp:Response xmlns:samlp="{PROTOCOL_NS}" xmlns:saml="{ASSERTION_NS}" ID="_{uuid.uuid4().hex}" '
                f'Version="2.0" IssueInstant="{stamp(now)}"><saml:Issuer>https://idp.test/</saml:Issuer>'
                f'<samlp:Status><samlp:StatusCode Value="{SUCCESS}"/></samlp:Status>'
                f'<saml:Assertion ID="{assertion_id}" Version="2.0" IssueInstant="{stamp(now)}">'
                f'<saml:Issuer>https://idp.test/</saml:Issuer><saml:Subject><saml:NameID>'
                f'{escape(db_user or session_name or "saml-user")}</saml:NameID></saml:Subject>'
                f'<saml:Conditions NotBefore="{stamp(now - datetime.timedelta(minutes=5))}" '
                f'NotOnOrAfter="{stamp(now + datetime.timedelta(hours=1))}"/><saml:AttributeStatement>' +
                "".join(attributes) + padding + "</saml:AttributeStatement></saml:Assertion></samlp:Response>")

    text = document("")
    if large:
        filler = LARGE_ASSERTION_BYTES - len(text.encode()) - len(attribute(PADDING_ATTRIBUTE, [""]))
        text = document(attribute(PADDING_ATTRIBUTE, ["x" * max(filler, 0)]))
    encoded = base64.b64encode(text.encode()).decode()
    sharedstate.append(shared_dir, sharedstate.MINTED, {"kind": "saml", "assertionId": assertion_id,
                                                        "prefix": encoded[:sharedstate.SECRET_PREFIX_LENGTH]})
    return encoded, assertion_id


def bare_assertion(encoded):
    """The saml:Assertion element of a minted SAML response (its Base64 text), standing alone as a token service's
    SAML token does: its namespace declared on itself."""
    text = base64.b64decode(encoded).decode()
    start, end = text.index("<saml:Assertion "), text.index("</saml:Assertion>") + len("</saml:Assertion>")
    return text[start:end].replace("<saml:Assertion ", f'<saml:Assertion xmlns:saml="{ASSERTION_NS}" ', 1)


def jwt(shared_dir, claims):
    """A compact JWT over the claims, signed HS256 with the run's key, recorded in the shared state."""
    token = make_jwt(sharedstate.jwt_key(shared_dir).hex(), claims)
    sharedstate.append(shared_dir, sharedstate.MINTED,
                       {"kind": "jwt", "prefix": token[:sharedstate.SECRET_PREFIX_LENGTH]})
    return token


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="kind", required=True)
    saml = commands.add_parser("saml")
    saml.add_argument("--role", action="append", default=list(DEFAULT_ROLES),
                      help="a Role value, ROLE,PRINCIPAL or PRINCIPAL,ROLE (repeatable; replaces the defaults)")
    for option in ("--db-user", "--session-name", "--auto-create", "--force-lowercase"):
        saml.add_argument(option)
    saml.add_argument("--db-groups", help="comma-separated")
    saml.add_argument("--large", action="store_true", help="500 groups and a 200 KB assertion")
    token = commands.add_parser("jwt")
    token.add_argument("--claims", default=json.dumps({"sub": "zelvane-test-user"}))
    for command in (saml, token):
        command.add_argument("--shared", required=True)
    args = parser.parse_args(argv)
    if args.kind == "jwt":
        print(jwt(args.shared, json.loads(args.claims)))
        return 0
    roles = args.role[len(DEFAULT_ROLES):] or DEFAULT_ROLES
    text, _ = saml_response(args.shared, roles, args.db_user, args.session_name,
                            args.db_groups.split(",") if args.db_groups else None, args.auto_create,
                            args.force_lowercase, args.large)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
