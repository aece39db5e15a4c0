"""The container credentials endpoint: a GET of any path answered with the credential JSON ("AccessKeyId",
"SecretAccessKey", "Token", "Expiration" an hour ahead). Once a "role" command named a token ({"command": "role",
"token": "..."}), the Authorization header must equal it byte for byte.

Verdicts: "credentials", "no-token", "wrong-token", "method", or the scenario's name."""

import datetime
import itertools
import json
import threading

from fakebase import Answer, Role as BaseRole

SCENARIOS = {
    "non-json": "the credentials are not JSON",
    "no-expiration": "the credentials carry no Expiration",
}


class Role(BaseRole):
    def __init__(self, server):
        super().__init__(server)
        self.lock = threading.Lock()
        self.numbers = itertools.count(1)
        self.token = None

    def known_scenarios(self):
        return set(SCENARIOS)

    def reset(self):
        super().reset()
        with self.lock:
            self.token = None

    def configure(self, command):
        if "token" not in command:
            return False
        with self.lock:
            self.token = command["token"]
        return True

    def handle(self, request):
        if request.method != "GET":
            return Answer(405, "method not allowed", verdict="method")
        with self.lock:
            expected = self.token
        if expected is not None:
            sent = request.header("Authorization")
            if sent is None:
                return Answer(401, "", verdict="no-token")
            if sent.encode("latin-1") != expected.encode("latin-1"):
                return Answer(401, "", verdict="wrong-token")
        if "non-json" in self.scenarios:
            return Answer(200, "AccessKeyId=not-json", verdict="non-json")
        number = next(self.numbers)
        document = {"AccessKeyId": "FAKECONTIX%d" % number, "SecretAccessKey": "fake-contix-secret-%d" % number,
                    "Token": "fake-contix-token-%d" % number}
        verdict = "credentials"
        if "no-expiration" in self.scenarios:
            verdict = "no-expiration"
        else:
            document["Expiration"] = (datetime.datetime.now(datetime.timezone.utc) +
                                      datetime.timedelta(hours=1)).strftime("%Y-%m-%dT%H:%M:%SZ")
        return Answer(200, json.dumps(document), {"Content-Type": "application/json"}, verdict=verdict)
