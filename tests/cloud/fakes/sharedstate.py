"""The state that all fakes of one run share, kept as files in one directory (fakebase.py --shared DIR):

    keys.jsonl    one access key a line: {"accessKeyId", "secret", "token" (null for a long-term key), "issuedBy"
                  ("test", "vrel", "metadata"), "expiration" (ISO text or null)}; the signature check of every fake
                  of the run knows them all, and asks for the session token of a key that has one
    minted.jsonl  one minted SAML assertion or JWT a line: {"kind" ("saml" or "jwt"), "assertionId" (SAML only),
                  "prefix" (the first 40 characters of the Base64 assertion or of the token)}
    issued.jsonl  one database credential a line, as the management and serverless role issued it: {"action",
                  "dbUser", "dbPassword", "expiration", "dbGroups", "autoCreate", "durationSeconds"}
    jwt.key       the HS256 key (hex) that the minting script signs JWTs with and the token service checks them with
    secrets.jsonl one credential an identity-provider fake issued a line: {"what" (a cookie, a session token, an
                  authorization code, ...), "value"}

Files are appended a line at a time under an exclusive lock and never rewritten, so readers re-read them when they
grew. Standard library only.
"""

import fcntl
import json
import os
import secrets
import threading
from pathlib import Path

KEYS = "keys.jsonl"
MINTED = "minted.jsonl"
ISSUED = "issued.jsonl"
JWT_KEY = "jwt.key"
SECRETS = "secrets.jsonl"
SECRET_PREFIX_LENGTH = 40  # how much of an assertion or a token the secret check looks for


def append(directory, name, record):
    """Appends one JSON line to the file, under an exclusive lock."""
    path = Path(directory) / name
    with open(path, "a", encoding="utf-8") as file:
        fcntl.flock(file, fcntl.LOCK_EX)
        try:
            file.write(json.dumps(record) + "\n")
            file.flush()
        finally:
            fcntl.flock(file, fcntl.LOCK_UN)


def read(directory, name):
    """Every record of the file, in order; none when it does not exist."""
    path = Path(directory) / name
    try:
        with open(path, encoding="utf-8") as file:
            fcntl.flock(file, fcntl.LOCK_SH)
            lines = file.read().splitlines()
    except FileNotFoundError:
        return []
    return [json.loads(line) for line in lines if line.strip()]


def add_key(directory, access_key_id, secret, token=None, issued_by="test", expiration=None):
    append(directory, KEYS, {"accessKeyId": access_key_id, "secret": secret, "token": token, "issuedBy": issued_by,
                             "expiration": expiration})


def jwt_key(directory):
    """The run's HS256 key as bytes, made on first use (the first of two racing callers wins)."""
    path = Path(directory) / JWT_KEY
    try:
        descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    except FileExistsError:
        for _ in range(100):
            text = path.read_text().strip()
            if text:
                return bytes.fromhex(text)
            threading.Event().wait(0.01)
        raise RuntimeError(f"{path} stays empty")
    key = secrets.token_bytes(32)
    with os.fdopen(descriptor, "w") as file:
        file.write(key.hex() + "\n")
    return key


class FileTable:
    """The records of one shared file, re-read whenever the file grew."""

    def __init__(self, directory, name):
        self.path = Path(directory) / name
        self.lock = threading.Lock()
        self.size = -1
        self.records = []

    def current(self):
        try:
            size = self.path.stat().st_size
        except FileNotFoundError:
            size = 0
        with self.lock:
            if size != self.size:
                self.records = read(self.path.parent, self.path.name)
                self.size = size
            return list(self.records)
