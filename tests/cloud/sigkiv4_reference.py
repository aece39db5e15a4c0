#!/usr/bin/python3
# Independent reference of the KIV4-HMAC-SHA256 request-signing scheme and of its asymmetric variant, written from the
# scheme's rules with the standard library only. It emits every stage of each case (canonical request and its hash,
# string to sign, the derived keys, the signature, the authorization value or presigned query) for the SDK's signer
# and, where it applies, for the runtime signer's canonical rules; its output is tests/cloud/sigkiv4_vectors.json.
# The verifying fakes import it to recompute the signature of each request they receive.
#
# Usage: sigkiv4_reference.py             print the vectors
#        sigkiv4_reference.py --check F   compare the vectors with the file F, print a diff and fail when they differ
import base64
import calendar
import difflib
import hashlib
import hmac
import json
import sys
import time

# The scheme's constants.
KEY_PREFIX = "KIV4"
SCOPE_TERMINATOR = "kiv4_request"
HMAC_ALGORITHM = "KIV4-HMAC-SHA256"
ECDSA_ALGORITHM = "KIV4-ECDSA-P256-SHA256"
DATE_NAME = "X-Nrv-Date"
TOKEN_NAME = "X-Nrv-Security-Token"
CONTENT_SHA256 = "x-nrv-content-sha256"
REGION_SET = "X-Nrv-Region-Set"
UNSIGNED_PAYLOAD = "UNSIGNED-PAYLOAD"
STREAMING_TRAILER = "STREAMING-UNSIGNED-PAYLOAD-TRAILER"
EMPTY_SHA256 = hashlib.sha256(b"").hexdigest()
# Headers the SDK's signer leaves out of the signature (compared lower-cased).
SDK_UNSIGNED_HEADERS = {"user-agent", "x-nrvn-trace-id"}
# Services whose presigned requests carry no payload hash in the SDK's signer.
SDK_UNSIGNED_PAYLOAD_SERVICES = {"blobra", "blobra-object-runlet"}
# The runtime signer: headers it never signs, headers and query parameters that refuse a request, and the service
# whose presigned requests never hash their body.
RUNTIME_SKIPPED_HEADERS = {"x-nrvn-trace-id", "user-agent", "connection", "expect", "sec-websocket-key",
                           "sec-websocket-protocol", "sec-websocket-version", "upgrade"}
RUNTIME_FORBIDDEN_HEADERS = {"x-nrv-content-sha256", "x-nrv-date", "authorization", "x-nrv-region-set",
                             "x-nrv-security-token", "x-nrv-blobrasession-token"}
RUNTIME_FORBIDDEN_PARAMS = {"x-nrv-signature", "x-nrv-date", "x-nrv-credential", "x-nrv-algorithm",
                            "x-nrv-signedheaders", "x-nrv-security-token", "x-nrv-expires", "x-nrv-region-set"}
RUNTIME_UNSIGNED_PRESIGN_SERVICE = "vpc-tessik-svcs"
# The asymmetric key derivation: HMAC key prefix, label, and the order n of the NIST P-256 group.
ECC_SECRET_PREFIX = "KIV4A"
ECC_LABEL = ECDSA_ALGORITHM
P256_ORDER = 0xFFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC63254F

UNRESERVED = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~")
# Besides the unreserved bytes, a path segment keeps these when it is not encoded strictly.
SEGMENT_EXTRA = set(b"$&,:=@")
ASCII_SPACE = " \t\n\v\f\r"


def hmac_sha256(key, data):
    return hmac.new(key, data, hashlib.sha256).digest()


def sha256_hex(data):
    return hashlib.sha256(data).hexdigest()


def percent_encode(text, keep):
    """Bytes in keep stay; every other byte becomes % and two upper-case hex digits."""
    return "".join(chr(b) if b in keep else "%%%02X" % b for b in text.encode("utf-8"))


def url_encode(text):
    return percent_encode(text, UNRESERVED)


def url_encode_segment(text):
    return percent_encode(text, UNRESERVED | SEGMENT_EXTRA)


def long_date(epoch_ms):
    return time.strftime("%Y%m%dT%H%M%SZ", time.gmtime(epoch_ms // 1000))


def short_date(epoch_ms):
    return time.strftime("%Y%m%d", time.gmtime(epoch_ms // 1000))


def signing_keys(secret, date, region, service):
    """kDate, kRegion, kService, kSigning: a chain of HMAC-SHA256 keyed first with "KIV4" and the secret."""
    k_date = hmac_sha256((KEY_PREFIX + secret).encode(), date.encode())
    k_region = hmac_sha256(k_date, region.encode())
    k_service = hmac_sha256(k_region, service.encode())
    k_signing = hmac_sha256(k_service, SCOPE_TERMINATOR.encode())
    return [k_date, k_region, k_service, k_signing]


def hmac_signature(secret, date, region, service, string_to_sign):
    keys = signing_keys(secret, date, region, service)
    return keys, hmac_sha256(keys[3], string_to_sign.encode()).hex()


# ---------------------------------------------------------------------------------------------------------------------
# The SDK's URI: a splitter that finds scheme, authority, port, path segments and the raw query string.
# ---------------------------------------------------------------------------------------------------------------------
class Uri:
    def __init__(self, text):
        self.scheme = "http"
        self.port = 80
        self.segments = []
        self.trailing_slash = False
        self.query = ""
        separator = text.find("://")
        start = separator + 3 if separator >= 0 else 0
        # Scheme: the text before "://", trimmed and lower-cased; "http" is http, anything else https.
        if separator >= 0:
            self.set_scheme("http" if text[:separator].strip(ASCII_SPACE).lower() == "http" else "https")
        else:
            self.set_scheme("http")
        # Authority: a bracketed literal up to its "]", else up to the first ":", "/" or "?".
        if start < len(text) and text[start] == "[":
            close = text.find("]", start)
            end = close + 1 if close >= 0 else len(text)
        else:
            end = len(text)
            for i in range(start, len(text)):
                if text[i] in ":/?":
                    end = i
                    break
        self.authority = text[start:end]
        # Port: the digits after the first ":" that comes before any "/" or "?", cut to 16 bits.
        search = start
        if start < len(text) and text[start] == "[" and text.find("]", start) >= 0:
            search = text.find("]", start)
        colon = text.find(":", search)
        slash = text.find("/", search)
        question = text.find("?", search)
        if colon >= 0 and not (0 <= slash < colon) and not (0 <= question < colon):
            digits = ""
            for c in text[colon + 1:]:
                if not c.isdigit() or ord(c) >= 128:
                    break
                digits += c
            self.port = (int(digits) if digits else 0) & 0xFFFF
        # Path: from the first "/" after the authority start up to the first "?".
        first_question = text.find("?")
        piece = text[start:first_question if first_question >= 0 else len(text)]
        slash = piece.find("/")
        self.set_path("/" if slash < 0 else piece[slash:])
        if first_question >= 0:
            self.query = text[first_question:]

    def set_scheme(self, scheme):
        self.scheme = scheme
        if scheme == "http" and self.port in (0, 443):
            self.port = 80
        if scheme == "https" and self.port in (0, 80):
            self.port = 443

    def set_path(self, path):
        """Segments are the non-empty runs between slashes; the path ends with "/" exactly when the text does."""
        self.segments = [piece for piece in path.split("/") if piece]
        self.trailing_slash = path.endswith("/")

    def path_with(self, encode):
        text = "".join("/" + encode(segment) for segment in self.segments)
        if not self.segments or self.trailing_slash:
            text += "/"
        return text

    def default_port(self):
        return 80 if self.scheme == "http" else 443

    def query_parameters(self):
        """(name, value) pairs between "&"; a pair without "=" has its whole text as name and value. Ordered by name,
        and by value within a name, equal values in the order found."""
        pairs = []
        if len(self.query) < 2:
            return pairs
        for pair in self.query[1:].split("&"):
            name, equals, value = pair.partition("=")
            pairs.append((name, value if equals else pair))
        return sorted(pairs, key=lambda p: (p[0].encode(), p[1].encode()))

    def canonicalize_query(self):
        """A query without any "=" stays as it is; otherwise its pairs in collection order, neither decoded nor
        encoded again."""
        if "=" not in self.query:
            return
        self.query = "?" + "&".join(name + "=" + value for name, value in self.query_parameters())

    def add_query_parameter(self, name, value):
        self.query += ("&" if self.query else "?") + url_encode(name) + "=" + url_encode(value)


# ---------------------------------------------------------------------------------------------------------------------
# The SDK's request and its signer.
# ---------------------------------------------------------------------------------------------------------------------
class SdkRequest:
    def __init__(self, method, url, headers, body):
        self.method = method
        self.uri = Uri(url)
        self.headers = {}
        self.body = body
        host = self.uri.authority
        if self.uri.port != self.uri.default_port():
            host += ":%d" % self.uri.port
        self.set_header("host", host)
        for name, value in headers:
            self.set_header(name, value)

    def set_header(self, name, value):
        """Names are lower-cased (ASCII), values trimmed of ASCII white space; a name set again is replaced."""
        self.headers[name.lower()] = value.strip(ASCII_SPACE)

    def delete_header(self, name):
        self.headers.pop(name.lower(), None)


def sdk_canonical_headers(headers):
    """Names and values trimmed; a value's lines (empty ones dropped) joined by one blank, each later line trimmed;
    runs of blanks (not tabs) collapsed; a later name that trims to an earlier one replaces it. Ordered by name."""
    canonical = {}
    for name in sorted(headers, key=lambda n: n.encode()):
        lines = [line for line in headers[name].strip(ASCII_SPACE).split("\n") if line]
        value = lines[0] if lines else ""
        for line in lines[1:]:
            value += " " + line.strip(ASCII_SPACE)
        while "  " in value:
            value = value.replace("  ", " ")
        canonical[name.strip(ASCII_SPACE)] = value
    return canonical


def sdk_header_block(headers):
    """The "name:value" lines and the signed-header list, without the headers the SDK never signs."""
    canonical = sdk_canonical_headers(headers)
    names = [n for n in sorted(canonical, key=lambda n: n.encode()) if n.lower() not in SDK_UNSIGNED_HEADERS]
    return "".join(n + ":" + canonical[n] + "\n" for n in names), ";".join(names)


def sdk_request_prefix(request, url_escape_path):
    """Method, path and query lines. The request's query is put into canonical order first, and stays so. With
    url_escape_path the path is encoded (segment encoding) and then encoded again strictly."""
    request.uri.canonicalize_query()
    uri_copy = Uri("/")
    uri_copy.segments = list(request.uri.segments)
    uri_copy.trailing_slash = request.uri.trailing_slash
    if url_escape_path:
        uri_copy.set_path(uri_copy.path_with(url_encode_segment))
    query = request.uri.query
    if "=" in query:
        query_line = query[1:]
    elif len(query) > 1:
        query_line = query[1:] + "="
    else:
        query_line = ""
    return request.method + "\n" + uri_copy.path_with(url_encode) + "\n" + query_line + "\n"


def sdk_stages(request, case, payload_hash, date_value, simple_date, region, service):
    """Canonical headers, canonical request, its hash, string to sign, keys and signature of the SDK's signer."""
    header_block, signed_headers = sdk_header_block(request.headers)
    canonical_request = (sdk_request_prefix(request, case.get("url_escape_path", True)) + header_block + "\n" +
                         signed_headers + "\n" + payload_hash)
    request_hash = sha256_hex(canonical_request.encode())
    scope = simple_date + "/" + region + "/" + service + "/" + SCOPE_TERMINATOR
    string_to_sign = HMAC_ALGORITHM + "\n" + date_value + "\n" + scope + "\n" + request_hash
    keys, signature = hmac_signature(case["secret"], simple_date, region, service, string_to_sign)
    return {
        "canonical_headers": header_block,
        "signed_headers": signed_headers,
        "canonical_request": canonical_request,
        "canonical_request_hash": request_hash,
        "string_to_sign": string_to_sign,
        "k_date": keys[0].hex(),
        "k_region": keys[1].hex(),
        "k_service": keys[2].hex(),
        "k_signing": keys[3].hex(),
        "signature": signature,
    }, scope


def effective_sign_body(case):
    """Payload-signing policy 1 always signs the body, 2 never does, 0 leaves it to the caller's flag."""
    return {1: True, 2: False}.get(case.get("policy", 0), case.get("sign_body", True))


def sdk_sign(case):
    """Header signing: the token header, the payload hash by policy and scheme (with the streaming-trailer and
    checksum-header branches), the content-hash and date headers, then canonical headers over every header but the
    unsigned ones, and the authorization header."""
    request = SdkRequest(case["method"], case["url"], case.get("headers", []), case.get("body"))
    region, service = case["region"], case["service"]
    sign_body = effective_sign_body(case)
    if case.get("token"):
        request.set_header(TOKEN_NAME, case["token"])
    request_hash = case.get("request_hash")
    payload_hash = UNSIGNED_PAYLOAD
    if not sign_body and request.uri.scheme == "https":
        if request_hash:
            # Streaming with a trailing checksum: the trailer is announced and the body goes out in chunks.
            payload_hash = STREAMING_TRAILER
            checksum_name = "x-nrv-checksum-" + request_hash
            request.delete_header(checksum_name)
            request.set_header("x-nrv-trailer", checksum_name)
            request.set_header("transfer-encoding", "chunked")
            encoding = request.headers.get("content-encoding")
            request.set_header("content-encoding", "kiv-chunked" + ("," + encoding if encoding is not None else ""))
            if "content-length" in request.headers:
                request.set_header("x-nrv-decoded-content-length", request.headers["content-length"])
                request.delete_header("content-length")
    else:
        body = request.body
        payload_hash = EMPTY_SHA256 if body is None else sha256_hex(body.encode())
        if request_hash:
            checksum_name = "x-nrv-checksum-" + request_hash
            if checksum_name not in request.headers:
                if request_hash != "sha256":
                    raise ValueError("the reference computes only sha256 checksums")
                request.set_header(checksum_name, base64.b64encode(bytes.fromhex(payload_hash)).decode())
    request.set_header(CONTENT_SHA256, payload_hash)
    epoch_ms = case["time_ms"] + case.get("clock_skew_ms", 0)
    date_value, simple_date = long_date(epoch_ms), short_date(epoch_ms)
    request.set_header(DATE_NAME, date_value)
    stages, scope = sdk_stages(request, case, payload_hash, date_value, simple_date, region, service)
    stages["authorization"] = (HMAC_ALGORITHM + " Credential=" + case["access_key_id"] + "/" + scope +
                               ", SignedHeaders=" + stages["signed_headers"] + ", Signature=" + stages["signature"])
    request.set_header("authorization", stages["authorization"])
    stages["headers"] = dict(sorted(request.headers.items()))
    stages["query"] = request.uri.query
    return stages


def sdk_presign(case):
    """Presigning: expiry, token and date parameters, canonical headers and the signed-header list, algorithm and
    credential parameters, the canonical request (which sorts the query) and the signature parameter last."""
    request = SdkRequest(case["method"], case["url"], case.get("headers", []), case.get("body"))
    region, service = case["region"], case["service"]
    uri = request.uri
    uri.add_query_parameter("X-Nrv-Expires", str(case["expires"]))
    if case.get("token"):
        uri.add_query_parameter(TOKEN_NAME, case["token"])
    epoch_ms = case["time_ms"] + case.get("clock_skew_ms", 0)
    date_value, simple_date = long_date(epoch_ms), short_date(epoch_ms)
    uri.add_query_parameter(DATE_NAME, date_value)
    _, signed_headers = sdk_header_block(request.headers)
    uri.add_query_parameter("X-Nrv-SignedHeaders", signed_headers)
    uri.add_query_parameter("X-Nrv-Algorithm", HMAC_ALGORITHM)
    scope = simple_date + "/" + region + "/" + service + "/" + SCOPE_TERMINATOR
    uri.add_query_parameter("X-Nrv-Credential", case["access_key_id"] + "/" + scope)
    payload_hash = UNSIGNED_PAYLOAD if service in SDK_UNSIGNED_PAYLOAD_SERVICES else EMPTY_SHA256
    stages, _ = sdk_stages(request, case, payload_hash, date_value, simple_date, region, service)
    uri.add_query_parameter("X-Nrv-Signature", stages["signature"])
    stages["presigned_query"] = uri.query
    stages["headers"] = dict(sorted(request.headers.items()))
    return stages


def received_headers(headers):
    """The (name, value) pairs as received, as a map of lower-cased names to trimmed values; a repeated name keeps its
    first value."""
    received = {}
    for name, value in headers:
        received.setdefault(name.lower(), value.strip(ASCII_SPACE))
    return received


def authorization_scope(headers):
    """The fields of a request's authorization header and its credential scope: (fields, [access key id, date,
    region, service, terminator]), or None when the header is not one of this scheme."""
    authorization = received_headers(headers).get("authorization", "")
    prefix = HMAC_ALGORITHM + " "
    if not authorization.startswith(prefix):
        return None
    fields = dict(part.strip().partition("=")[::2] for part in authorization[len(prefix):].split(","))
    return fields, fields.get("Credential", "").split("/")


def verify_signed_request(method, target, headers, body, secrets):
    """What a service checks of a request signed in its headers, as it arrives: None when the signature in its
    authorization header is the one its access key's secret gives, else the reason. target is the request line's
    path and query as sent (the path already encoded once by the client, so its canonical form encodes it once more),
    headers the (name, value) pairs as received, body the bytes received, secrets the secret of each access key id.
    The payload hash header, when sent, must be the body's hash (or one of the unsigned markers); without it the
    canonical request takes the body's hash."""
    received = received_headers(headers)
    parsed = authorization_scope(headers)
    if parsed is None:
        return "not signed with " + HMAC_ALGORITHM
    fields, scope = parsed
    if len(scope) != 5 or scope[4] != SCOPE_TERMINATOR:
        return "malformed credential"
    access_key_id, simple_date, region, service = scope[:4]
    if access_key_id not in secrets:
        return "unknown access key id"
    date_value = received.get(DATE_NAME.lower(), "")
    if not date_value.startswith(simple_date):
        return "date outside the credential scope"
    payload_hash = received.get(CONTENT_SHA256, sha256_hex(body))
    if payload_hash not in (UNSIGNED_PAYLOAD, STREAMING_TRAILER) and payload_hash != sha256_hex(body):
        return "payload hash does not match the body"
    signed = fields.get("SignedHeaders", "").split(";")
    if any(name not in received for name in signed):
        return "a signed header is missing"
    canonical = sdk_canonical_headers({name: received[name] for name in signed})
    header_block = "".join(name + ":" + canonical[name] + "\n" for name in signed)

    class WireRequest:
        pass

    wire = WireRequest()
    wire.method = method
    wire.uri = Uri(target)
    canonical_request = (sdk_request_prefix(wire, False) + header_block + "\n" + ";".join(signed) + "\n" +
                         payload_hash)
    string_to_sign = (HMAC_ALGORITHM + "\n" + date_value + "\n" + "/".join(scope[1:]) + "\n" +
                      sha256_hex(canonical_request.encode()))
    _, expected = hmac_signature(secrets[access_key_id], simple_date, region, service, string_to_sign)
    if not hmac.compare_digest(expected, fields.get("Signature", "")):
        return "signature does not match"
    return None


# ---------------------------------------------------------------------------------------------------------------------
# The runtime signer, fed the way the SDK hands it a request: the whole target text as path, every header of the SDK's
# request in name order, the body, and a configuration filled by the SDK's asymmetric adapter.
# ---------------------------------------------------------------------------------------------------------------------
def runtime_input(case, algorithm):
    request = SdkRequest(case["method"], case["url"], case.get("headers", []), case.get("body"))
    uri = request.uri
    target = uri.scheme + "://" + uri.authority
    if uri.port != uri.default_port():
        target += ":%d" % uri.port
    if uri.path_with(lambda s: s) != "/":
        target += uri.path_with(url_encode)
    target += uri.query
    presign = case["mode"] == "presign"
    sign_body = effective_sign_body(case)
    if presign:
        body_value = UNSIGNED_PAYLOAD if case["service"] in SDK_UNSIGNED_PAYLOAD_SERVICES else EMPTY_SHA256
    elif not sign_body and uri.scheme == "https":
        body_value = UNSIGNED_PAYLOAD
    elif request.body is not None:
        body_value = ""
    else:
        body_value = EMPTY_SHA256
    return {
        "method": request.method,
        "path": target,
        "headers": [[name, request.headers[name]] for name in sorted(request.headers, key=lambda n: n.encode())],
        "body": request.body,
        "algorithm": algorithm,
        "signature_type": 1 if presign else 0,
        "region": case["region"],
        "service": case["service"],
        "time_ms": case["time_ms"] + case.get("clock_skew_ms", 0),
        "double_encode": case.get("url_escape_path", True),
        "normalize": True,
        "omit_token": False,
        "signed_body_value": body_value,
        "signed_body_header": 0 if presign else 1,
        "expires": case.get("expires", 0) if presign else 0,
        "unsigned_headers": sorted(SDK_UNSIGNED_HEADERS),
    }


def runtime_split_uri(text):
    """Scheme up to "://"; the authority up to the first "/" or "?"; the path up to "?"; the query after it."""
    rest = text.split("://", 1)[1] if "://" in text else text
    ends = [i for i in (rest.find("/"), rest.find("?")) if i >= 0]
    rest = rest[min(ends):] if ends else ""
    path, _, query = rest.partition("?")
    return path, query


def runtime_decode(text):
    """"%" and two hex digits become that byte; "+" stays; a bad escape fails."""
    out = bytearray()
    i = 0
    data = text.encode()
    while i < len(data):
        if data[i] == ord("%"):
            out.append(int(data[i + 1:i + 3].decode(), 16))
            i += 3
        else:
            out.append(data[i])
            i += 1
    return out.decode("latin-1")


def runtime_normalize(path):
    """Empty and "." segments dropped, ".." removing the last kept one; a final "/" kept when a segment was."""
    kept = []
    for segment in path.split("/"):
        if segment in ("", "."):
            continue
        if segment == "..":
            if kept:
                kept.pop()
            continue
        kept.append(segment)
    return "/" + "/".join(kept) + ("/" if kept and path.endswith("/") else "")


def runtime_value(value):
    """Trimmed of ASCII white space; every inner run of it (tabs and line ends too) becomes one blank."""
    words, word = [], ""
    for c in value:
        if c in ASCII_SPACE:
            if word:
                words.append(word)
            word = ""
        else:
            word += c
    if word:
        words.append(word)
    return " ".join(words)


def runtime_stages(inp, access_key_id, secret, token):
    algorithm = inp["algorithm"]
    presign = inp["signature_type"] == 1
    date_value, simple_date = long_date(inp["time_ms"]), short_date(inp["time_ms"])
    if presign and inp["service"] == RUNTIME_UNSIGNED_PRESIGN_SERVICE:
        payload_hash = UNSIGNED_PAYLOAD
    elif inp["signed_body_value"]:
        payload_hash = inp["signed_body_value"]
    else:
        payload_hash = sha256_hex((inp["body"] or "").encode())
    if algorithm == 1:
        scope = simple_date + "/" + inp["service"] + "/" + SCOPE_TERMINATOR
        name = ECDSA_ALGORITHM
    else:
        scope = simple_date + "/" + inp["region"] + "/" + inp["service"] + "/" + SCOPE_TERMINATOR
        name = HMAC_ALGORITHM
    access_scope = access_key_id + "/" + scope

    entries = []
    for name_, value in inp["headers"]:
        if name_.lower() in RUNTIME_FORBIDDEN_HEADERS:
            raise ValueError("forbidden header " + name_)
        if name_.lower() in inp["unsigned_headers"] or name_.lower() in RUNTIME_SKIPPED_HEADERS:
            continue
        entries.append((name_, value))
    if not presign:
        if token and not inp["omit_token"]:
            entries.append((TOKEN_NAME, token))
        entries.append((DATE_NAME, date_value))
        if algorithm == 1:
            entries.append((REGION_SET, inp["region"]))
        if inp["signed_body_header"] == 1:
            entries.append((CONTENT_SHA256, payload_hash))
    # Sorted by lower-cased name, ties in position order; equal names merged with ",".
    order = sorted(range(len(entries)), key=lambda i: (entries[i][0].lower().encode(), i))
    lines, signed = [], []
    for i in order:
        name_, value = entries[i]
        if signed and signed[-1] == name_.lower():
            lines[-1] += "," + runtime_value(value)
        else:
            signed.append(name_.lower())
            lines.append(name_.lower() + ":" + runtime_value(value))
    signed_headers = ";".join(signed)
    header_block = "".join(line + "\n" for line in lines) + "\n" + signed_headers + "\n"

    path, query = runtime_split_uri(inp["path"])
    path = runtime_normalize(path) if inp["normalize"] else path
    if inp["double_encode"]:
        path = percent_encode(path, UNRESERVED | {ord("/")})
    params = []
    for piece in query.split("&"):
        if not piece:
            continue
        key, _, value = piece.partition("=")
        key, value = runtime_decode(key), runtime_decode(value)
        if key.lower() in RUNTIME_FORBIDDEN_PARAMS:
            raise ValueError("forbidden query parameter " + key)
        params.append((key, value))
    if presign:
        params += [("X-Nrv-Algorithm", name), ("X-Nrv-Credential", access_scope), (DATE_NAME, date_value),
                   ("X-Nrv-SignedHeaders", signed_headers)]
        if inp["expires"]:
            params.append(("X-Nrv-Expires", str(inp["expires"])))
        if token and not inp["omit_token"]:
            params.append((TOKEN_NAME, token))
        if algorithm == 1:
            params.append((REGION_SET, inp["region"]))
    encoded = sorted((url_encode(k), url_encode(v)) for k, v in params)
    query_line = "&".join(k + "=" + v for k, v in encoded)

    canonical_request = inp["method"] + "\n" + path + "\n" + query_line + "\n" + header_block + payload_hash
    request_hash = sha256_hex(canonical_request.encode())
    string_to_sign = name + "\n" + date_value + "\n" + scope + "\n" + request_hash
    stages = {
        "canonical_request": canonical_request,
        "canonical_request_hash": request_hash,
        "signed_headers": signed_headers,
        "string_to_sign": string_to_sign,
        "string_to_sign_sha256": sha256_hex(string_to_sign.encode()),
    }
    if algorithm == 0:
        _, signature = hmac_signature(secret, simple_date, inp["region"], inp["service"], string_to_sign)
        stages["signature"] = signature
    else:
        stages["private_scalar"] = "%064x" % ecc_private_scalar(access_key_id, secret)
    return stages


def ecc_private_scalar(access_key_id, secret):
    """The counter-mode HMAC-SHA256 key derivation with label, context (the access key id and a counter byte) and a
    256-bit output: the first candidate not above n - 2, plus 1."""
    key = (ECC_SECRET_PREFIX + secret).encode()
    for counter in range(1, 255):
        fixed_input = (b"\x00\x00\x00\x01" + ECC_LABEL.encode() + b"\x00" + access_key_id.encode() +
                       bytes([counter]) + b"\x00\x00\x01\x00")
        candidate = int.from_bytes(hmac_sha256(key, fixed_input), "big")
        if candidate <= P256_ORDER - 2:
            return candidate + 1
    raise ValueError("no key candidate in 254 tries")


# ---------------------------------------------------------------------------------------------------------------------
# The cases.
# ---------------------------------------------------------------------------------------------------------------------
SECRET = "ovrin-test-secret-0123456789abcdef"
ACCESS_KEY_ID = "OVRINTESTKEYID0001"
TOKEN = "ovrin/test+session=token"
T0 = calendar.timegm((2024, 1, 31, 12, 34, 56)) * 1000
BASE = {"access_key_id": ACCESS_KEY_ID, "secret": SECRET, "region": "xx-test-1", "service": "vrel", "time_ms": T0,
        "algorithm": 0}


def case(name, **fields):
    merged = dict(BASE)
    merged.update(fields)
    merged["name"] = name
    return merged


CASES = [
    case("get-empty-body", mode="sign", method="GET", url="https://vrel.xx-test-1.test/", body=None),
    case("post-form-body", mode="sign", method="POST", url="https://vrel.xx-test-1.test/",
         headers=[["Content-Type", "application/x-www-form-urlencoded"]],
         body="Action=DescribeClusters&Version=2012-12-01"),
    case("post-form-body-token", mode="sign", method="POST", url="https://vrel.xx-test-1.test/",
         headers=[["Content-Type", "application/x-www-form-urlencoded"]],
         body="Action=GetClusterCredentials&ClusterIdentifier=c1", token=TOKEN),
    case("non-default-port", mode="sign", method="GET", url="https://vrel.xx-test-1.test:8443/a/b", body=None),
    case("header-rules", mode="sign", method="GET", url="https://vrel.xx-test-1.test/h",
         headers=[["X-Repeat", "first"], ["x-REPEAT", "second"], ["X-Multi", "x\n  y  \n\nz"],
                  ["X-Blanks", "a   b    c"], ["User-Agent", "ovrin-test/1.0"], ["X-Nrvn-Trace-Id", "trace-1"]]),
    case("header-tab", mode="sign", method="GET", url="https://vrel.xx-test-1.test/t",
         headers=[["X-Tab", "a\tb  c"]]),
    case("path-double-encoding", mode="sign", method="GET", url="https://vrel.xx-test-1.test/path with space/x"),
    case("path-single-encoding", mode="sign", method="GET", url="https://vrel.xx-test-1.test/path with space/x",
         url_escape_path=False),
    case("query-sorting", mode="sign", method="GET", url="https://vrel.xx-test-1.test/q?b=2&a=3&a=1&c=x%2Fy"),
    case("query-bare-name", mode="sign", method="GET", url="https://vrel.xx-test-1.test/q?a=1&b"),
    case("query-only-name", mode="sign", method="GET", url="https://vrel.xx-test-1.test/q?a"),
    case("policy-never-https", mode="sign", method="POST", url="https://vrel.xx-test-1.test/", body="payload",
         policy=2),
    case("policy-never-http", mode="sign", method="POST", url="http://vrel.xx-test-1.test/", body="payload",
         policy=2),
    case("streaming-trailer", mode="sign", method="PUT", url="https://vrel.xx-test-1.test/object", policy=2,
         body="0123456789", headers=[["Content-Length", "10"]], request_hash="crc32"),
    case("checksum-sha256", mode="sign", method="PUT", url="https://vrel.xx-test-1.test/object",
         body="checksummed body", request_hash="sha256"),
    case("clock-skew", mode="sign", method="GET", url="https://vrel.xx-test-1.test/",
         time_ms=calendar.timegm((2024, 2, 1, 0, 2, 0)) * 1000, clock_skew_ms=-300000),
    case("presign-token", mode="presign", method="GET", url="https://vrel.xx-test-1.test/p?z=9&a=1", expires=900,
         token=TOKEN),
    case("presign-blobra", mode="presign", method="GET", url="https://blobra.xx-test-1.test/bucket/key", expires=60,
         service="blobra"),
    case("asymmetric-sign", mode="sign", method="POST", url="https://vrel.xx-test-1.test/",
         headers=[["Content-Type", "application/x-www-form-urlencoded"]], body="Action=DescribeClusters",
         token=TOKEN, algorithm=1),
    case("asymmetric-presign", mode="presign", method="GET", url="https://vrel.xx-test-1.test/p?a=1", expires=0,
         algorithm=1),
]

# The signing keys of two inputs, each checked against a value derived with the openssl command line
# (openssl dgst -sha256 -mac HMAC -macopt key:KIV4<secret>, then hexkey: for each later link).
KEY_CASES = [
    {"name": "openssl-chain", "secret": SECRET, "date": "20240131", "region": "xx-test-1", "service": "vrel",
     "k_signing": "9c08e54e1fc496e1ac1e5cdcedc42df5c7c22f7e60cff7e4813e2dcc133470b2"},
    {"name": "openssl-chain-empty-secret", "secret": "", "date": "20240131", "region": "xx-test-1",
     "service": "vrel", "k_signing": "01fb34c689f0ece4d4cb066e3240b44964534ac39047e79a75f5aed8294bfb3f"},
]


def vectors():
    out = {"cases": [], "key_cases": []}
    for key_case in KEY_CASES:
        keys = signing_keys(key_case["secret"], key_case["date"], key_case["region"], key_case["service"])
        if keys[3].hex() != key_case["k_signing"]:
            raise AssertionError("the key chain disagrees with openssl for " + key_case["name"])
        entry = dict(key_case)
        entry.update({"k_date": keys[0].hex(), "k_region": keys[1].hex(), "k_service": keys[2].hex()})
        out["key_cases"].append(entry)
    for c in CASES:
        entry = {"input": c}
        if c["algorithm"] == 0:
            entry["sdk"] = sdk_sign(c) if c["mode"] == "sign" else sdk_presign(c)
        # The runtime's view of the same request: for the asymmetric cases what the SDK hands over, for the others
        # the same hand-over with the symmetric algorithm, to check the two signers against each other. The
        # checksum and streaming branches exist in the SDK's signer only.
        if not c.get("request_hash"):
            inp = runtime_input(c, c["algorithm"])
            entry["runtime_input"] = inp
            entry["runtime"] = runtime_stages(inp, c["access_key_id"], c["secret"], c.get("token"))
            if c["algorithm"] == 0:
                entry["agree"] = entry["runtime"]["canonical_request"] == entry["sdk"]["canonical_request"]
        out["cases"].append(entry)
    return out


def main(argv):
    text = json.dumps(vectors(), indent=1, sort_keys=True) + "\n"
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            expected = f.read()
        if expected != text:
            sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), text.splitlines(True), argv[2],
                                                       "sigkiv4_reference.py"))
            return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
