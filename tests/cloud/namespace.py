#!/usr/bin/python3
"""The named network namespace of the driver-level cloud tests (CTest fixture cloud_namespace), where the product's
fixed host names resolve to loopback addresses and the fakes answer on them, port 443 where a URL carries no port.

    namespace.py setup --dir D --testca CA --front F [--lifetime S] [--per-run]
    namespace.py cleanup --dir D [--per-run]

setup makes a namespace of a unique name (ip netns add, lo up), writes /etc/netns/<name>/hosts (every name of
cloudhosts.py on its own 127.x address), nsswitch.conf (names from that file only: a missing name fails at once and
nothing is sent) and resolv.conf, and starts inside it a supervisor that runs the test service
(scripts/zelvane-service.py, TLS on) and the fakes of FAKES and IDENTITY_PROVIDER_FAKES, all sharing one state
directory. When everything listens it writes D/namespace.json and D/namespace.env. Tests run inside with tests/cloud/run-offline --netns-dir D.
cleanup stops every process by pid (the supervisor's children, then whatever is left in the namespace), removes the
namespace and /etc/netns/<name>, and fails when any of it is still there or the host's /etc/hosts changed; it runs
after a failed test too (FIXTURES_CLEANUP), and setup runs it itself when it fails half-way.

ip netns add needs root: without it setup writes D/unavailable with the reason and every step and test of the
fixture exits 77 (a skip that tests/skips.txt lists).

With --per-run the folder is D/run-<pid of the caller> (CTest, which also starts the tests, each through run-offline
--netns-dir D --per-run): two runs of one build's tests at once each make, use and remove a namespace and a folder
of their own; a clean-up that found nothing amiss removes its folder too.

D/namespace.json: {"name", "hosts": {name: address}, "shared": the state directory, "caFile": the test CA,
"service": the test service's service.json, "fakes": {role: {"hosts", "addresses", "port", "controlPort", "log",
"stderr"}}}. D/namespace.env: the same as CLOUD_* lines for C++ tests.
"""

import argparse
import hashlib
import http.client
import json
import os
import secrets
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
import cloudhosts  # noqa: E402

SKIP = 77
NETNS_ETC = Path("/etc/netns")
NAME_PREFIX = "ovrin-cloud-"
START_TIMEOUT = 120
# The fakes in the namespace: role, the service labels of EndpointSettings.def whose hosts it serves on port 443. A
# role with no host yet listens on 127.0.0.1 on a free port (tests then give its URL as the endpoint override).
FAKES = (
    ("vrel", ("vrel",)),
    ("zelvane", ("zelvane", "zelvane-serverless")),
)
# The identity providers' fakes: role, its host (a name of cloudhosts.IDENTITY_PROVIDER_HOSTS, or the row of
# EndpointSettings.def that holds it) and its port: 443 where the plug-in's URL carries no port.
IDENTITY_PROVIDER_FAKES = (
    ("adfs", "idp-forms.test", 8443),
    ("azuread", "AzureSignInHost", 443),
    ("okta", "idp-authn.test", 443),
    ("ping", "idp-startsso.test", 9443),
    ("browsersaml", "idp.test", 443),
)


def ip(*arguments, namespace=None, check=True):
    command = (["ip", "netns", "exec", namespace] if namespace else []) + ["ip", *arguments]
    return subprocess.run(command, capture_output=True, text=True, check=check, timeout=30)


def namespaces():
    listed = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True, timeout=30).stdout
    return {line.split()[0] for line in listed.splitlines() if line.strip()}


def hosts_digest():
    return hashlib.sha256(Path("/etc/hosts").read_bytes()).hexdigest()


def etc_files():
    """The files the namespace's processes see in /etc: the hosts file, name look-ups from it alone, no servers."""
    nsswitch = []
    for line in Path("/etc/nsswitch.conf").read_text().splitlines():
        nsswitch.append("hosts:          files" if line.startswith("hosts:") else line)
    return {"hosts": cloudhosts.hosts_file(cloudhosts.read_settings()),
            "nsswitch.conf": "\n".join(nsswitch) + "\n",
            "resolv.conf": "# No name servers: every name the tests use is in the hosts file.\n"}


def make_etc(name):
    """/etc/netns/<name>; another fixture's clean-up may remove an empty /etc/netns meanwhile, so try again."""
    etc = NETNS_ETC / name
    for _ in range(20):
        try:
            etc.mkdir(parents=True)
            return etc
        except FileNotFoundError:
            time.sleep(0.01)
    raise RuntimeError(f"cannot make {etc}")


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return Path(f"/proc/{pid}").exists() and "zombie" not in Path(f"/proc/{pid}/status").read_text().lower()


def stop_pid(pid, grace=10):
    """SIGTERM, then SIGKILL after the grace period; waits until the process is gone."""
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5)):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            try:
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    return
            except ChildProcessError:
                pass
            if not alive(pid):
                return
            time.sleep(0.05)


# Set-up and clean-up (in the host's namespace) ------------------------------------------------------------------------
def setup(args):
    started = time.monotonic()
    directory = Path(args.dir)
    directory.mkdir(parents=True, exist_ok=True)
    for stale in ("unavailable", "name", "namespace.json", "namespace.env", "supervisor.pid", "pids"):
        (directory / stale).unlink(missing_ok=True)
    if os.geteuid() != 0:
        reason = f"ip netns add needs root (running as uid {os.geteuid()})"
        (directory / "unavailable").write_text(reason + "\n")
        print("namespace: skipped: " + reason)
        return SKIP
    name = NAME_PREFIX + secrets.token_hex(4)
    (directory / "name").write_text(name + "\n")
    (directory / "hosts.sha256").write_text(hosts_digest() + "\n")
    try:
        subprocess.run(["ip", "netns", "add", name], check=True, capture_output=True, text=True, timeout=30)
        ip("link", "set", "lo", "up", namespace=name)
        etc = make_etc(name)
        for file_name, text in etc_files().items():
            (etc / file_name).write_text(text)
        supervisor = start_supervisor(args, directory, name)
        wait_for(directory / "namespace.json", supervisor, "the supervisor")
    except (OSError, subprocess.SubprocessError, RuntimeError) as problem:
        print(f"namespace: set-up failed: {problem}", file=sys.stderr)
        for log in sorted(directory.glob("*.log")) + sorted(directory.glob("fakes/*.stderr")):
            sys.stderr.write(f"--- {log}\n" + log.read_text(errors="replace")[-3000:])
        cleanup(args)
        return 1
    print(f"namespace: {name} ready in {time.monotonic() - started:.1f} s")
    return 0


def start_supervisor(args, directory, name):
    command = ["ip", "netns", "exec", name, sys.executable, "-B", str(Path(__file__).resolve()), "serve",
               "--dir", str(directory), "--testca", args.testca, "--front", args.front, "--lifetime",
               str(args.lifetime)]
    with open(directory / "serve.log", "wb") as log:
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
    (directory / "supervisor.pid").write_text(f"{process.pid}\n")
    return process


def wait_for(path, process, what):
    """Returns once the file exists; raises when the process that makes it ends first or takes too long."""
    deadline = time.monotonic() + START_TIMEOUT
    while not path.exists():
        if process.poll() is not None:
            raise RuntimeError(f"{what} ended with status {process.returncode}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not start within {START_TIMEOUT} s")
        time.sleep(0.05)


def recorded_pids(directory):
    pids = []
    for path in (directory / "supervisor.pid", directory / "pids"):
        if path.exists():
            pids += [int(line.split()[-1]) for line in path.read_text().splitlines() if line.strip()]
    return pids


def cleanup(args):
    directory = Path(args.dir)
    if (directory / "unavailable").exists():
        print("namespace: skipped: " + (directory / "unavailable").read_text().strip())
        if getattr(args, "per_run", False):
            shutil.rmtree(directory, ignore_errors=True)
        return SKIP
    if not (directory / "name").exists():
        return 0
    started = time.monotonic()
    name = (directory / "name").read_text().strip()
    pids = recorded_pids(directory)
    if pids:
        stop_pid(pids[0], grace=30)  # the supervisor stops its own children first
    if name in namespaces():
        listed = subprocess.run(["ip", "netns", "pids", name], capture_output=True, text=True, timeout=30).stdout
        for pid in [int(word) for word in listed.split()]:
            stop_pid(pid)
        subprocess.run(["ip", "netns", "del", name], capture_output=True, timeout=30)
    etc = NETNS_ETC / name
    if etc.exists():
        for path in etc.iterdir():
            path.unlink()
        etc.rmdir()
    try:
        NETNS_ETC.rmdir()  # only when no other namespace has files there
    except OSError:
        pass
    problems = [f"process {pid} is still running" for pid in pids if alive(pid)]
    if name in namespaces():
        problems.append(f"namespace {name} is still there")
    if etc.exists():
        problems.append(f"{etc} is still there")
    digest = directory / "hosts.sha256"
    if digest.exists() and digest.read_text().strip() != hosts_digest():
        problems.append("/etc/hosts changed")
    for problem in problems:
        print("namespace: clean-up failed: " + problem, file=sys.stderr)
    if problems:
        return 1
    for done in ("name", "supervisor.pid", "pids", "namespace.json", "namespace.env", "hosts.sha256"):
        (directory / done).unlink(missing_ok=True)
    if getattr(args, "per_run", False):
        shutil.rmtree(directory, ignore_errors=True)
    print(f"namespace: {name} removed in {time.monotonic() - started:.1f} s")
    return 0


# The supervisor (inside the namespace) ------------------------------------------------------------------------------
class Supervisor:
    def __init__(self, args):
        self.args = args
        self.directory = Path(args.dir)
        self.children = []  # (what, Popen)
        self.stopping = False

    def spawn(self, what, command, output):
        with open(output, "wb") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.children.append((what, process))
        with open(self.directory / "pids", "a") as pids:
            pids.write(f"{what} {process.pid}\n")
        return process

    def start_service(self):
        service = self.directory / "service"
        service.mkdir(exist_ok=True)
        process = self.spawn("service", [sys.executable, "-B", str(ROOT / "scripts" / "zelvane-service.py"), "run",
                                         "--dir", str(service), "--watch-pid", str(os.getpid()), "--lifetime",
                                         str(self.args.lifetime), "--front", self.args.front],
                             self.directory / "service.log")
        return service / "service.json", process

    def start_fakes(self, shared, mapped):
        settings = cloudhosts.read_settings()
        fakes = {}
        folder = self.directory / "fakes"
        folder.mkdir(exist_ok=True)
        served = [(role, [host for label in labels if label in settings.values("HOST_LABEL")
                          for host in cloudhosts.label_hosts(settings, label)], 443) for role, labels in FAKES]
        served += [(role, [host if host in cloudhosts.IDENTITY_PROVIDER_HOSTS else settings.value(host)], port)
                   for role, host, port in IDENTITY_PROVIDER_FAKES]
        for role, hosts, port in served:
            listen = [f"{mapped[host]}:{port}" for host in hosts] or ["127.0.0.1:0"]
            port_file = folder / f"{role}.port"
            port_file.unlink(missing_ok=True)
            command = [sys.executable, "-B", str(HERE / "fakes" / "fakebase.py"), "--role", role,
                       "--port-file", str(port_file), "--log", str(folder / f"{role}.jsonl"),
                       "--lifetime", str(self.args.lifetime), "--shared", str(shared),
                       "--tls-cert", str(Path(self.args.testca) / "server.crt"),
                       "--tls-key", str(Path(self.args.testca) / "server.key")]
            for address in listen:
                command += ["--listen", address]
            process = self.spawn(role, command, folder / f"{role}.stderr")
            fakes[role] = {"hosts": hosts, "addresses": [address.rpartition(":")[0] for address in listen],
                           "portFile": port_file, "process": process, "log": str(folder / f"{role}.jsonl"),
                           "stderr": str(folder / f"{role}.stderr")}
        for role, fake in fakes.items():
            wait_for(fake["portFile"], fake.pop("process"), "the " + role + " fake")
            fake["port"], fake["controlPort"] = map(int, fake.pop("portFile").read_text().split())
        return fakes

    def run(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self.stop_signal)
        shared = self.directory / "shared"
        shared.mkdir(exist_ok=True)
        mapped = cloudhosts.addresses(cloudhosts.mapped_hosts(cloudhosts.read_settings()))
        try:
            service_json, service = self.start_service()
            fakes = self.start_fakes(shared, mapped)
            wait_for(service_json, service, "the test service")
            control(fakes["zelvane"]["controlPort"], {"command": "role", "service": str(service_json)})
            self.publish(mapped, shared, service_json, fakes)
            started = time.monotonic()
            while not self.stopping and time.monotonic() - started < self.args.lifetime:
                ended = [what for what, process in self.children if process.poll() is not None]
                if ended:
                    print("namespace: ended unexpectedly: " + ", ".join(ended), flush=True)
                    break
                time.sleep(0.2)
        finally:
            for _, process in reversed(self.children):
                stop_pid(process.pid)
        return 0

    def stop_signal(self, *_):
        self.stopping = True

    def publish(self, mapped, shared, service_json, fakes):
        name = (self.directory / "name").read_text().strip()
        document = {"name": name, "hosts": mapped, "shared": str(shared), "caFile": str(Path(self.args.testca) /
                                                                                        "ca.crt"),
                    "service": str(service_json), "fakes": fakes}
        env = {"CLOUD_NAMESPACE": name, "CLOUD_SHARED_DIR": shared, "CLOUD_CA_FILE": document["caFile"],
               "ZELVANE_SERVICE_JSON": service_json}
        for role, fake in fakes.items():
            for key in ("port", "controlPort", "log"):
                env[f"CLOUD_{role.upper()}_{key.upper()}"] = fake[key]
        (self.directory / "namespace.env").write_text("".join(f"{key}={value}\n" for key, value in env.items()))
        temporary = self.directory / "namespace.json.tmp"
        temporary.write_text(json.dumps(document, indent=1))
        os.replace(temporary, self.directory / "namespace.json")  # its appearance says "ready"


def control(port, command):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("POST", "/__control", body=json.dumps(command))
    response = connection.getresponse()
    if response.status != 200:
        raise RuntimeError(f"control command {command} refused: {response.read()!r}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("setup", "serve", "cleanup"):
        command = commands.add_parser(name)
        command.add_argument("--dir", required=True)
        if name != "serve":
            command.add_argument("--per-run", action="store_true")
        if name != "cleanup":
            command.add_argument("--testca", required=True)
            command.add_argument("--front", required=True)
            command.add_argument("--lifetime", type=int, default=5400)
    args = parser.parse_args(argv)
    if getattr(args, "per_run", False):
        args.dir = os.path.join(args.dir, "run-%d" % os.getppid())
    if args.command == "serve":
        return Supervisor(args).run()
    return {"setup": setup, "cleanup": cleanup}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
