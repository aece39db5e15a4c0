"""Every cloud-identity login end to end: the rows of data/zelvane/identity_matrix.txt, each one isql run of the
product driver through the driver-manager fixture inside the named namespace of the CTest fixture cloud_namespace
(run through tests/cloud/run-offline --netns-dir), against the namespace's fakes and test service.

    identity_matrix.py <driver library> <messages folder> [ROW NAME...]

For each row (all, or those named): the fakes are told what the row says, isql runs "select current_user" with the
common keys and the row's, and afterwards the runner checks the user isql printed (or the diagnostic line of a
failure), the calls the fakes answered meanwhile in the order of their answers (the browser's post to the listener
included, from the fake browser's log), and the secret check of the cloud fakes over the driver's and the cloud SDK's
logs of the row and what the fakes logged meanwhile. Rows that name more clients run again through iODBC's iodbctest
and through pyodbc, which connects twice in one process: the second connect must find the credentials cached, so
no fake sees a request and no browser opens in between. The data file's head describes its directives.
"""
import glob
import json
import os
import re
import secrets
import signal
import subprocess
import sys
import time
import urllib.parse
from pathlib import Path

HERE = Path(__file__).resolve().parent
CLOUD = HERE.parent / "cloud"
sys.path.insert(0, str(CLOUD / "fakes"))
sys.path.insert(0, str(CLOUD))

import sharedstate  # noqa: E402
from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env  # noqa: E402
from fakeclient import RunningFake  # noqa: E402
from roles.zelvane import DEFAULT_PROFILE  # noqa: E402

DATA_FILE = HERE / "data" / "zelvane" / "identity_matrix.txt"
REGION = "kv-central-1"
QUERY = "select current_user"
BROWSER_LISTENER_EVENT = "post"  # the fake browser's post to the local listener, logged with the listener's answer
BROWSER_END_SECONDS = 60  # how long a row waits for the browsers it started to end before it fails
# pyodbc: two connects in one process, each answering the user, the time between them printed.
TWO_CONNECTS = """
import sys, time
def user():
    connection = pyodbc.connect(sys.argv[1])
    value = connection.cursor().execute("select current_user").fetchone()[0]
    connection.close()
    return value
first = user()
print("FIRST %s %.6f" % (first, time.time()))
second = user()
print("SECOND %s %.6f" % (second, time.time()))
"""

failures = []


def fail(row, message, output=""):
    failures.append("%s: %s" % (row["name"], message))
    print("FAILED: %s: %s" % (row["name"], message))
    if output:
        print(output[-4000:])


def parse(text):
    """The rows of the data file: name, keys, env, fakes, profiles, scenarios, browser, files, user, calls, error,
    clients, startup, fields."""
    rows, row, current_file = [], None, None
    for number, line in enumerate(text.splitlines(), start=1):
        if line.startswith("| ") or line == "|":
            if current_file is None:
                raise ValueError("line %d: a file line outside a file" % number)
            current_file["lines"].append(line[2:])
            continue
        current_file = None
        if not line.strip() or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "row":
            row = {"name": rest, "keys": "", "env": {}, "fakes": [], "profiles": {}, "scenarios": [],
                   "browser": None, "files": [], "user": None, "calls": None, "error": None, "clients": [],
                   "startup": {}, "fields": []}
            rows.append(row)
        elif row is None:
            raise ValueError("line %d: %s before the first row" % (number, word))
        elif word == "keys":
            row["keys"] = rest
        elif word == "env":
            name, _, value = rest.partition("=")
            row["env"][name] = value
        elif word == "fake":
            role, _, command = rest.partition(" ")
            row["fakes"].append((role, command))
        elif word == "profile":
            name, _, content = rest.partition(" ")
            row["profiles"][name] = content
        elif word == "scenario":
            row["scenarios"].append(tuple(rest.split(" ", 1)))
        elif word == "browser":
            row["browser"] = "" if rest == "plain" else rest
        elif word == "file":
            name, _, mode = rest.partition(" ")
            current_file = {"name": name, "mode": int(mode, 8) if mode else 0o600, "lines": []}
            row["files"].append(current_file)
        elif word == "user":
            row["user"] = rest
        elif word == "calls":
            row["calls"] = [] if rest == "none" else rest.split()
        elif word == "error":
            row["error"] = rest
        elif word == "clients":
            row["clients"] = rest.split()
        elif word == "startup":
            row["startup"] = json.loads(rest)
        elif word == "fields":
            call, *pairs = rest.split()
            row["fields"].append((call, dict(pair.split("=", 1) for pair in pairs)))
        else:
            raise ValueError("line %d: unknown directive %s" % (number, word))
    return rows


class Matrix:
    def __init__(self, library, messages):
        self.library, self.messages = library, messages
        self.namespace = json.loads((Path(os.environ["CLOUD_NAMESPACE_DIR"]) / "namespace.json").read_text())
        self.shared = self.namespace["shared"]
        self.service = read_service_env(os.path.dirname(self.namespace["service"]))
        self.fakes = {role: RunningFake.attach("localhost", fake["port"], fake["controlPort"], False,
                                               self.namespace["caFile"])
                      for role, fake in self.namespace["fakes"].items()}
        # Keys and passwords of this run: the fakes know the keys; the secret check looks for all of them.
        key_id, secret = "AKIDMATRIX" + secrets.token_hex(5).upper(), "kelm-matrix-" + secrets.token_hex(12)
        sharedstate.add_key(self.shared, key_id, secret)
        self.values = {
            "KEY_ID": key_id, "SECRET": secret, "REGION": REGION,
            "ZELVANE_URL": "https://zelvane.%s.kiv.test" % REGION, "VREL_URL": "https://vrel.%s.kiv.test" % REGION,
            "SERVICE_PORT": self.service["ZELVANE_PORT"], "SERVICE_JSON": self.namespace["service"],
            "ADFS_PORT": str(self.namespace["fakes"]["adfs"]["port"]),
            "PING_PORT": str(self.namespace["fakes"]["ping"]["port"]),
            "IDP_PASSWORD": "idp-pw-" + secrets.token_hex(8), "CLIENT_SECRET": "client-secret-" + secrets.token_hex(8),
            "FAKE_BROWSER": str(CLOUD / "fake_browser.py"),
        }
        self.listed = [secret, self.values["IDP_PASSWORD"], self.values["CLIENT_SECRET"]]
        with open(os.environ["CLOUD_SECRETS_FILE"], "a", encoding="utf-8") as listed:
            listed.write("".join(text + "\n" for text in self.listed))

    def substitute(self, text, values):
        return re.sub(r"\$\{(\w+)\}", lambda match: values[match.group(1)], text)

    def common_keys(self):
        return {"Kelm": "1", "Database": self.service["ZELVANE_DATABASE"], "SSLMode": "verify-full",
                "SSLCertPath": self.service["ZELVANE_CA_FILE"], "CaFile": self.namespace["caFile"],
                "EnableKivSdkLogs": "1"}

    def connection_string(self, dm, row, values, overrides=""):
        """The common keys, then the row's and the overrides (a later key replaces one of the same name, any
        case)."""
        keys = self.common_keys()
        for pair in (self.substitute(row["keys"], values) + (";" + overrides if overrides else "")).split(";"):
            name, _, value = pair.partition("=")
            for known in [k for k in keys if k.lower() == name.lower()]:
                del keys[known]
            keys[name] = value
        return dm.product_connection_string(keys)

    def offsets(self):
        """Where the fakes' logs and the test service's start-up records end now."""
        offsets = {role: os.path.getsize(fake["log"]) for role, fake in self.namespace["fakes"].items()}
        offsets["<service>"] = os.path.getsize(self.service["ZELVANE_RECORD_FILE"])
        return offsets

    def check_startups(self, row, offsets, values, client):
        """A login reached the service once, over TLS, as the user, with the row's start-up parameters and without
        an identity-provider type unless the row names one (the token login, request 14); a failure reached it
        not at all."""
        with open(self.service["ZELVANE_RECORD_FILE"], encoding="utf-8") as records:
            records.seek(offsets["<service>"])
            startups = [json.loads(line) for line in records if '"kind":"startup"' in line]
        startups = [record for record in startups if record["params"].get("database") ==
                    self.service["ZELVANE_DATABASE"]]
        if row["error"] is not None:
            if startups:
                fail(row, "%s: a failed login reached the service: %s" % (client, startups))
            return
        expected = dict({"idp_type": None}, **row["startup"])
        if len(startups) != 1 or not startups[0]["tls"] or \
                any(startups[0]["params"].get(name) != value for name, value in expected.items()):
            fail(row, "%s: the service's start-ups are %s, not one over TLS with %s" % (client, startups, expected))
            return
        self.check_user(row, startups[0]["params"]["user"], values, client + "'s start-up")

    def calls(self, offsets, browser_log, since=0.0, until=None):
        """(time, "role:verdict") of the fakes' answers after the offsets, and the browser's posts, in time order."""
        calls = []
        for role, fake in self.namespace["fakes"].items():
            with open(fake["log"], encoding="utf-8") as log:
                log.seek(offsets[role])
                for line in log:
                    if line.strip():
                        entry = json.loads(line)
                        calls.append((entry["time"], "%s:%s" % (role, entry["verdict"])))
        if browser_log and os.path.exists(browser_log):
            for line in Path(browser_log).read_text().splitlines():
                event = json.loads(line)
                if event["event"] == BROWSER_LISTENER_EVENT:
                    status = (event.get("answer") or "").split(" ")  # the listener's status line
                    calls.append((event["time"], "listener:" + (status[1] if len(status) > 1 else "none")))
        return sorted(call for call in calls if call[0] > since and (until is None or call[0] < until))

    def browser_events(self, browser_log):
        if not browser_log or not os.path.exists(browser_log):
            return []
        return [json.loads(line) for line in Path(browser_log).read_text().splitlines()]

    def prepare(self, row, dm, folder):
        """The row's files, fakes, profiles and scenarios; the values and the environment of its clients."""
        values = dict(self.values, FILES=str(folder))
        values["JWT"] = self.mint_jwt()
        for spec in row["files"]:
            path = folder / spec["name"]
            path.write_text("".join(self.substitute(line, values) + "\n" for line in spec["lines"]))
            path.chmod(spec["mode"])
        for role, command in row["fakes"]:
            self.fakes[role].control(dict(json.loads(self.substitute(command, values)), command="role"))
        if row["profiles"]:
            profiles = {"zelvane-test-profile": DEFAULT_PROFILE}
            profiles.update({name: json.loads(content) for name, content in row["profiles"].items()})
            self.fakes["zelvane"].control({"command": "role", "profiles": profiles})
        for role, name in row["scenarios"]:
            self.fakes[role].control({"command": "scenario", "name": name, "on": True})
        env = {"KIV_DEFAULT_REGION": REGION}
        env.update({name: self.substitute(value, values) for name, value in row["env"].items()})
        browser_log = None
        if row["browser"] is not None:
            browser_log = str(folder / "browser.jsonl")
            env.update(BROWSER=values["FAKE_BROWSER"], FAKE_BROWSER_CA=self.namespace["caFile"],
                       FAKE_BROWSER_LOG=browser_log, FAKE_BROWSER_MODE=row["browser"])
        return values, env, browser_log

    def mint_jwt(self):
        """A token for the cloud's web-identity exchange, minted for the run; its claims name the database user."""
        minted = subprocess.run([sys.executable, "-B", str(CLOUD / "mint.py"), "jwt", "--shared", self.shared,
                                 "--claims", json.dumps({"sub": "zv-matrix", "email": "zv_mx_jwt"})],
                                capture_output=True, text=True, check=True)
        return minted.stdout.strip()

    def run_row(self, row):
        print("== %s" % row["name"])
        with DriverManagerFixture() as dm:
            dm.add_product_driver(self.library, self.messages)
            dm.set_driver_settings(LogLevel=6)
            folder = Path(dm.work) / "row"
            folder.mkdir()
            values, env, browser_log = self.prepare(row, dm, folder)
            offsets = self.offsets()
            connection = self.connection_string(dm, row, values)
            try:
                run = dm.isql(connection, QUERY, connection_string=True, timeout=180, **env)
                print(run.output.strip())
                self.check_outcome(row, run.output, values, "isql")
                # A browser may post to a listener that timed out later: every browser the run started ends first.
                self.wait_for_browsers(row, browser_log)
                self.check_calls(row, [call for _, call in self.calls(offsets, browser_log)], "isql")
                self.check_fields(row, offsets, values)
                self.check_startups(row, offsets, values, "isql")
                self.secret_check(row, dm, offsets, browser_log)
                for client in row["clients"]:
                    if browser_log and os.path.exists(browser_log):
                        os.remove(browser_log)
                    offsets = self.offsets()
                    self.run_client(row, dm, client, connection, env, offsets, browser_log, values)
                    self.wait_for_browsers(row, browser_log)
                    self.secret_check(row, dm, offsets, browser_log)
            finally:
                for role, name in row["scenarios"]:
                    self.fakes[role].control({"command": "scenario", "name": name, "on": False})

    def run_client(self, row, dm, client, connection, env, offsets, browser_log, values):
        if client == "iodbctest":
            run = dm.iodbctest(connection, QUERY, timeout=180, **env)
            print(run.output.strip())
            self.wait_for_browsers(row, browser_log)
            self.check_outcome(row, run.output, values, client)
            self.check_calls(row, [call for _, call in self.calls(offsets, browser_log)], client)
            self.check_startups(row, offsets, values, client)
        elif client == "pyodbc":
            run = dm.pyodbc(TWO_CONNECTS, connection, timeout=180, **env)
            print(run.output.strip())
            self.wait_for_browsers(row, browser_log)
            lines = {line.split(" ")[0]: line.split(" ") for line in run.output.splitlines()
                     if line.startswith(("FIRST ", "SECOND "))}
            if run.returncode != 0 or set(lines) != {"FIRST", "SECOND"}:
                return fail(row, "pyodbc's two connects", run.output)
            for name in ("FIRST", "SECOND"):
                self.check_user(row, lines[name][1], values, "pyodbc " + name.lower())
            first_done = float(lines["FIRST"][2])
            self.check_calls(row, [call for _, call in self.calls(offsets, browser_log, until=first_done)],
                             "pyodbc's first connect")
            later = self.calls(offsets, browser_log, since=first_done)
            opened = [event for event in self.browser_events(browser_log) if event["time"] > first_done]
            if later or opened:
                fail(row, "pyodbc's second connect sent %s and opened the browser %d times" % (later, len(opened)))
        else:
            fail(row, "unknown client " + client)

    def check_user(self, row, user, values, client):
        expected = self.substitute(row["user"], values)
        matched = user.startswith(expected[:-1]) if expected.endswith("*") else user == expected
        if not matched:
            fail(row, "%s: current_user is %r, not %r" % (client, user, expected))

    def check_outcome(self, row, output, values, client):
        if row["error"] is not None:
            if self.substitute(row["error"], values) not in output.splitlines():
                fail(row, "%s: the error %r is not in the output" % (client, row["error"]), output)
            return
        # isql: the value row of its table; iodbctest: the line after the dashes under the column's name.
        pattern = r"^\| (\S+) +\|$" if client == "isql" else r"^-+ *\n(\S+) *$"
        users = [user for user in re.findall(pattern, output, re.MULTILINE) if user != "current_user"]
        if not users:
            return fail(row, "%s: no current_user in the output" % client, output)
        self.check_user(row, users[0], values, client)

    def wait_for_browsers(self, row, browser_log):
        """Waits until every browser process the run started (each logs its pid when it starts) has ended, so that
        no late request of this row reaches the fakes while the next one counts; one still alive after
        BROWSER_END_SECONDS fails the row and is stopped."""
        pids = {event["pid"] for event in self.browser_events(browser_log) if event["event"] == "start"}
        deadline = time.monotonic() + BROWSER_END_SECONDS
        while pids and time.monotonic() < deadline:
            pids = {pid for pid in pids if Path("/proc/%d" % pid).exists() and
                    "zombie" not in Path("/proc/%d/status" % pid).read_text(errors="replace").lower()}
            if pids:
                time.sleep(0.05)
        for pid in pids:
            fail(row, "the browser %d was still running %d s after its run" % (pid, BROWSER_END_SECONDS))
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def check_fields(self, row, offsets, values):
        """The fields of the calls the row names, as the fakes received them: form fields of the body, and
        "@region" the region of the request's signature."""
        for call, wanted in row["fields"]:
            role, _, verdict = call.partition(":")
            fake = self.namespace["fakes"][role]
            entries = []
            with open(fake["log"], encoding="utf-8") as log:
                log.seek(offsets[role])
                entries = [json.loads(line) for line in log if line.strip()]
            found = [entry for entry in entries if entry["verdict"] == verdict]
            if not found:
                fail(row, "no %s call to check the fields of" % call)
                continue
            form = {name: values_[0] for name, values_ in
                    urllib.parse.parse_qs(found[0]["body"], keep_blank_values=True).items()}
            form["@region"] = (found[0].get("signing") or {}).get("region")
            seen = {name: form.get(name) for name in wanted}
            expected = {name: self.substitute(value, values) for name, value in wanted.items()}
            if seen != expected:
                fail(row, "%s carried %s, not %s" % (call, seen, expected))

    def check_calls(self, row, calls, client):
        if calls != row["calls"]:
            fail(row, "%s: the fakes answered %s, not %s" % (client, calls, row["calls"]))

    def secret_check(self, row, dm, offsets, browser_log):
        command = [sys.executable, "-B", str(CLOUD / "secretcheck.py"), "--shared", self.shared,
                   "--secrets-file", os.environ["CLOUD_SECRETS_FILE"], "--log", dm.log_dir]
        if browser_log and os.path.exists(browser_log):
            command += ["--log", browser_log]
        for role, fake in self.namespace["fakes"].items():
            command += ["--fake-log", "%s:%d" % (fake["log"], offsets[role])]
        check = subprocess.run(command, capture_output=True, text=True)
        if check.returncode != 0:
            fail(row, "the secret check: " + check.stderr.strip())
        # The stored profile's look-up starts the cloud SDK before EnableKivSdkLogs is read: no SDK log then.
        if not glob.glob(os.path.join(dm.log_dir, "kiv_sdk_*.log")) and row["error"] is None and \
                "AuthProfile=" not in row["keys"]:
            fail(row, "no cloud SDK log to check under LogPath")


def main():
    library, messages = sys.argv[1:3]
    wanted = set(sys.argv[3:])
    rows = parse(DATA_FILE.read_text())
    unknown = wanted - {row["name"] for row in rows}
    if unknown:
        print("no such rows: %s" % sorted(unknown))
        return 2
    matrix = Matrix(library, messages)
    for row in rows:
        if not wanted or row["name"] in wanted:
            matrix.run_row(row)
    if failures:
        print("%d failures:\n  %s" % (len(failures), "\n  ".join(failures)))
        return 1
    print("all %d rows pass" % len([row for row in rows if not wanted or row["name"] in wanted]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
