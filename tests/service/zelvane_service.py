"""The local Zelvane test service: a throwaway PostgreSQL 15 server with the test front in front of it.

Used three ways:
  * as a command (scripts/zelvane-service.py): `run` in the foreground, `start`/`stop` in the background;
  * from pytest: ServiceProcess() runs the service as a child of the test process; attach(dir) joins one
    started with `start --dir DIR`;
  * from C++ tests or CTest fixtures: `start --dir DIR --watch-pid PID` prints KEY=VALUE lines and
    leaves DIR/service.env and DIR/service.json behind; `stop --dir DIR` ends it.
Everything listens on 127.0.0.1 only, on free ports, and is stopped by pid.
"""
import argparse
import base64
import ctypes
import hashlib
import hmac
import json
import os
import pwd
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

PG_BIN = Path("/usr/lib/postgresql/15/bin")
HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
FIXTURES = HERE / "fixtures"
SCRIPT = ROOT / "scripts" / "zelvane-service.py"
HOST = "127.0.0.1"
DATABASE = "zelvane"
VENDOR_PARAMETERS = ("client_protocol_version", "driver_version", "os_version", "plugin_name", "idp_type",
                     "provider_name")
PR_SET_PDEATHSIG = 1
UNICODE_PASSWORD_PREFIX = "pässwörd€"  # zelvane_unicode's password: this and a random suffix


@dataclass
class User:
    """A user of the front. pg_method set: also a PostgreSQL role logging in with that method."""
    name: str
    pg_user: str = ""
    pg_method: str = ""            # trust, password, md5, scram-sha-256; "" = the role exists already
    request: str = "auto"          # auto (13, or 14 with idp_type), 13, 14, relay (PostgreSQL's own)
    tokens: tuple = ()
    version: int = -1              # forced server_protocol_version; -1 = min(client's, 2)
    datashare: bool = False
    faults: str = ""               # fault switches, "name[=value],..."
    log_statements: bool = False   # its role logs every statement (log_statement = all) to ZELVANE_PG_LOG
    password: str = ""             # its own password at the front ("" = the one test password)
    role_settings: tuple = ()      # (name, value) session defaults of its role (ALTER ROLE ... SET name = value)


def default_users(token, unicode_password=""):
    """The standing users: one per login path and one per fault switch, all with the one test password but
    zelvane_unicode, whose password at the front is non-ASCII (the role behind it is the main one)."""
    main = "zelvane"
    users = [
        User(main, pg_method="scram-sha-256", tokens=(token,)),
        # Logins where the client answers PostgreSQL's own request (relayed unchanged).
        User("zv_trust", pg_method="trust", request="relay"),
        User("zv_password", pg_method="password", request="relay"),
        User("zv_md5", pg_method="md5", request="relay"),
        User("zv_scram", pg_method="scram-sha-256", request="relay"),
        # Digest at the front, then each PostgreSQL method from the front's side.
        User("zelvane_trust", pg_user="zv_trust"),
        User("zelvane_password", pg_user="zv_password"),
        User("zelvane_md5", pg_user="zv_md5"),
        User("zelvane_token", pg_user=main, request="14", tokens=(token,)),
        User("zelvane_datashare", pg_user=main, datashare=True),
        User("zelvane_v0", pg_user=main, version=0),
        User("zelvane_armed", pg_user=main),  # for faults armed per connection through the control port
        # A role of its own whose every statement PostgreSQL logs, so a test reads what its session sent.
        User("zelvane_logged", pg_method="scram-sha-256", log_statements=True),
        # A role whose own session defaults are not the server's: what a new session of it starts with.
        User("zelvane_repeatable", pg_method="scram-sha-256",
             role_settings=(("default_transaction_isolation", "repeatable read"),
                            ("default_transaction_read_only", "on"))),
        User("zelvane_unicode", pg_user=main, password=unicode_password),
        User("fault_auth_length", pg_user=main, faults="auth_length_2001"),
        User("fault_digest_alg1", pg_user=main, faults="digest_algorithm=1"),
        User("fault_digest_alg2", pg_user=main, faults="digest_algorithm=2"),
        User("fault_truncated_rowdesc", pg_user=main, faults="truncated_row_description"),
        User("fault_version_change", pg_user=main, faults="version_change=0@1"),
        User("fault_57p03", pg_user=main, faults="startup_57p03"),
        User("fault_close_mid_result", pg_user=main, faults="close_mid_result=1"),
        User("fault_oversized_cc", pg_user=main, faults="oversized_command_complete=40000"),
    ]
    for u in users:
        u.pg_user = u.pg_user or u.name
    return users


# Listeners of the front: name -> (certificate variant or None for 'N', fault switches).
LISTENERS = {
    "main": ("san", ""),
    "ssl_off": (None, ""),
    "ssl_error": ("san", "ssl_error"),
    "tls_wildcard": ("wildcard", ""),
    "tls_cn": ("cn", ""),
    "tls_revoked": ("revoked", ""),
    "tls12": ("san", ""),
}
# Further settings of some listeners.
LISTENER_OPTIONS = {
    "tls12": "max_tls=1.2",  # offers at most TLS 1.2
}
PROXY_MODES = ("ok", "split", "407", "short", "silent")
PROXY_SILENCE_SECONDS = 15  # how long the silent proxy holds a connection before closing it

# Certificate variants signed by the throwaway CA: name -> (subject CN, subjectAltName or None).
CERTIFICATES = {
    "san": ("localhost", "DNS:localhost,IP:127.0.0.1"),
    "wildcard": ("*.zelvane.test", "DNS:*.zelvane.test"),
    "cn": ("localhost", None),
    "revoked": ("localhost", "DNS:localhost,IP:127.0.0.1"),
}


def free_port():
    with socket.socket() as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


def digest_verifier(password, salt):
    """What the front keeps for request 13: SHA-256(password || salt)."""
    return hashlib.sha256(password.encode() + salt).digest()


def user_line(name, pg_user, pg_password, password, request="auto", version=-1):
    """The fields of a front user line (front.conf after the word "user", or the control port's "user" command): the
    role and password the front logs in to PostgreSQL with, and the digest verifier of the user's own password under
    a fresh salt."""
    salt = secrets.token_bytes(16)
    return (f"name={name} pg_user={pg_user} pg_password={pg_password} request={request} "
            f"salt={salt.hex()} verifier={digest_verifier(password, salt).hex()} version={version}")


def make_jwt(key_hex, claims, alg="HS256"):
    """A compact JWS signed with HMAC-SHA256 (alg is only written into the header)."""
    def b64(data):
        return base64.urlsafe_b64encode(data).rstrip(b"=").decode()
    head = b64(json.dumps({"alg": alg, "typ": "JWT"}).encode())
    body = b64(json.dumps(claims).encode())
    sig = hmac.new(bytes.fromhex(key_hex), f"{head}.{body}".encode(), hashlib.sha256).digest()
    return f"{head}.{body}.{b64(sig)}"


def _run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=kw.pop("timeout", 60), **kw)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, cmd))} failed ({r.returncode}): {r.stderr.strip()[-2000:]}")
    return r.stdout


def _as_postgres(die_with_parent=False):
    pw = pwd.getpwnam("postgres")

    def drop():
        os.setgroups([])
        os.setgid(pw.pw_gid)
        os.setuid(pw.pw_uid)
        if die_with_parent:  # after setuid, which clears the setting; SIGQUIT = immediate shutdown
            ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGQUIT)
    return drop


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def make_certificates(d: Path):
    """A throwaway CA, server certificates (SAN, wildcard, CN only, revoked) and a CRL, with the openssl CLI."""
    d.mkdir(parents=True, exist_ok=True)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    _run(["openssl", "req", "-x509", "-new", *ec, "-keyout", d / "ca.key", "-out", d / "ca.crt", "-days", "30",
          "-subj", "/CN=Zelvane Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
          "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    for serial, (name, (cn, san)) in enumerate(CERTIFICATES.items(), start=1):
        ext = d / f"{name}.ext"
        ext.write_text("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                       + (f"subjectAltName={san}\n" if san else ""))
        _run(["openssl", "req", "-new", *ec, "-keyout", d / f"{name}.key", "-out", d / f"{name}.csr",
              "-subj", f"/CN={cn}"])
        _run(["openssl", "x509", "-req", "-in", d / f"{name}.csr", "-CA", d / "ca.crt", "-CAkey", d / "ca.key",
              "-set_serial", str(serial), "-days", "30", "-extfile", ext, "-out", d / f"{name}.crt"])
    (d / "index.txt").write_text("")
    (d / "crlnumber").write_text("01\n")
    (d / "ca.cnf").write_text(
        "[ca]\ndefault_ca = test\n[test]\n"
        f"database = {d}/index.txt\ncrlnumber = {d}/crlnumber\ncertificate = {d}/ca.crt\n"
        f"private_key = {d}/ca.key\ndefault_md = sha256\ndefault_crl_days = 30\n")
    _run(["openssl", "ca", "-config", d / "ca.cnf", "-revoke", d / "revoked.crt"])
    _run(["openssl", "ca", "-config", d / "ca.cnf", "-gencrl", "-out", d / "ca.crl"])
    for key in d.glob("*.key"):
        key.chmod(0o600)


def find_front(explicit=None):
    """The front executable: given, from $ZELVANE_FRONT, or built on its own into build/zelvane-front."""
    candidate = explicit or os.environ.get("ZELVANE_FRONT")
    if candidate:
        if not os.access(candidate, os.X_OK):
            raise RuntimeError(f"front executable not found: {candidate}")
        return candidate
    build = ROOT / "build" / "zelvane-front"
    if not (build / "build.ninja").exists():
        _run(["cmake", "-G", "Ninja", "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release"], timeout=300)
    _run(["cmake", "--build", build, "--target", "zelvane-front"], timeout=600)
    return str(build / "zelvane-front")


class Service:
    """Starts and stops PostgreSQL and the front from this process (the supervisor)."""

    def __init__(self, front=None, lifetime=0, keep=False):
        self.front_binary = find_front(front)
        self.lifetime = lifetime
        self.keep = keep
        self.runtime = None
        self.postgres = None
        self.front = None
        self.info = None

    # PostgreSQL ----------------------------------------------------------------------------------------
    def _start_postgres(self, users, password):
        rt = self.runtime
        data, sockets = rt / "pgdata", rt / "sockets"
        sockets.mkdir()
        data.mkdir(mode=0o700)
        pg = pwd.getpwnam("postgres")
        for path in (rt / "certs" / "san.key", rt / "certs" / "san.crt", sockets, data):
            os.chown(path, pg.pw_uid, pg.pw_gid)
        os.chmod(rt / "certs" / "san.key", 0o600)
        _run([PG_BIN / "initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8",
              "--no-sync"], preexec_fn=_as_postgres(), cwd=rt, timeout=120)
        hba = ["local all all trust"]
        hba += [f"host all {u.pg_user} {HOST}/32 {u.pg_method}" for u in users if u.pg_method]
        hba += [f"host all all {HOST}/32 scram-sha-256"]
        (data / "pg_hba.conf").write_text("\n".join(hba) + "\n")
        # The service's own types under its OIDs (fixtures/template1): made in template1, which every database copies,
        # by a single-user server in binary-upgrade mode, the only way to choose an OID. It reports a failed statement
        # in its output, not in its exit status.
        for f in sorted((FIXTURES / "template1").glob("*.sql")):
            r = subprocess.run([PG_BIN / "postgres", "--single", "-b", "-j", "-D", data, "template1"],
                               input=f.read_text(), capture_output=True, text=True, timeout=120,
                               preexec_fn=_as_postgres(), cwd=rt)
            if r.returncode != 0 or "ERROR:" in r.stdout + r.stderr:
                raise RuntimeError(f"{f.name} failed in template1: {(r.stdout + r.stderr)[-2000:]}")
        for attempt in range(5):
            port = free_port()
            log = open(rt / "postgres.log", "ab")
            self.postgres = subprocess.Popen(
                [PG_BIN / "postgres", "-D", data, "-p", str(port), "-k", sockets,
                 "-c", f"listen_addresses={HOST}", "-c", "fsync=off", "-c", "synchronous_commit=off",
                 "-c", "full_page_writes=off", "-c", "max_connections=200", "-c", "ssl=on",
                 "-c", "log_line_prefix=[%p] ",
                 "-c", f"ssl_cert_file={rt / 'certs' / 'san.crt'}", "-c", f"ssl_key_file={rt / 'certs' / 'san.key'}",
                 "-c", f"ssl_ca_file={rt / 'certs' / 'ca.crt'}"],
                stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, cwd=rt,
                preexec_fn=_as_postgres(die_with_parent=True))
            log.close()
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and self.postgres.poll() is None:
                if subprocess.run([PG_BIN / "pg_isready", "-q", "-h", sockets, "-p", str(port)]).returncode == 0:
                    break
                time.sleep(0.1)
            if self.postgres.poll() is None and time.monotonic() < deadline:
                break
            self._stop_postgres()  # most likely the port was taken meanwhile; try another
        else:
            raise RuntimeError("PostgreSQL did not start:\n" + (rt / "postgres.log").read_text()[-3000:])
        self.pg_port, self.socket_dir = port, sockets

        def quote(s):
            return "'" + s.replace("'", "''") + "'"
        sql = []
        for method in ("scram-sha-256", "md5"):
            sql.append(f"SET password_encryption = {quote(method)};")
            for u in users:
                if u.pg_method and (u.pg_method == "md5") == (method == "md5"):
                    sql.append(f"CREATE ROLE {u.pg_user} LOGIN PASSWORD {quote(password)};")
        for u in users:
            if u.log_statements:
                sql.append(f"ALTER ROLE {u.pg_user} SET log_statement = 'all';")
            for name, value in u.role_settings:
                sql.append(f"ALTER ROLE {u.pg_user} SET {name} = {quote(value)};")
        sql.append(f"CREATE DATABASE {DATABASE} OWNER zelvane;")
        self.psql("postgres", "\n".join(sql))
        for f in sorted(FIXTURES.glob("*.sql")):
            self.psql(DATABASE, f.read_text())

    def psql(self, database, sql):
        """Runs SQL as the superuser over the Unix socket; returns psql's unaligned output."""
        return _run(["psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", self.socket_dir,
                     "-p", str(self.pg_port), "-U", "postgres", "-d", database], input=sql)

    def _stop_postgres(self):
        p, self.postgres = self.postgres, None
        if p is None or p.poll() is not None:
            return
        for sig, wait in ((signal.SIGINT, 20), (signal.SIGQUIT, 5), (signal.SIGKILL, 5)):
            p.send_signal(sig)
            try:
                p.wait(wait)
                return
            except subprocess.TimeoutExpired:
                continue

    # The front ------------------------------------------------------------------------------------------
    def _start_front(self, users, password, jwt_key):
        rt = self.runtime
        certs = rt / "certs"
        lines = [f"backend host={HOST} port={self.pg_port} socket_dir={self.socket_dir} admin_user=postgres",
                 f"record path={rt / 'record.jsonl'}", "control port=0", f"jwt key={jwt_key}"]
        for name, (variant, faults) in LISTENERS.items():
            tls = f"ssl=on cert={certs / (variant + '.crt')} key={certs / (variant + '.key')}" if variant else "ssl=off"
            options = LISTENER_OPTIONS.get(name, "")
            lines.append(f"listener name={name} port=0 {tls}" + (f" faults={faults}" if faults else "")
                         + (f" {options}" if options else ""))
        for mode in PROXY_MODES:
            lines.append(f"proxy name=proxy_{mode} port=0 mode={mode} hold={PROXY_SILENCE_SECONDS}")
        for u in users:
            line = "user " + user_line(u.name, u.pg_user, password, u.password or password, u.request, u.version)
            if u.tokens:
                line += " tokens=" + ",".join(u.tokens)
            if u.datashare:
                line += " datashare=on"
            if u.faults:
                line += f" faults={u.faults}"
            lines.append(line)
        config = rt / "front.conf"
        config.touch(mode=0o600)
        config.write_text("\n".join(lines) + "\n")
        args = [self.front_binary, "--config", str(config), "--parent-pid", str(os.getpid())]
        if self.lifetime:
            args += ["--lifetime", str(self.lifetime + 30)]
        self.front = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=open(rt / "front.log", "ab"),
                                      stdin=subprocess.DEVNULL, text=True, preexec_fn=_die_with_parent)
        ports = {"listener": {}, "proxy": {}, "control": None}
        for line in self.front.stdout:
            words = line.split()
            if words == ["ready"]:
                break
            if words[0] == "control":
                ports["control"] = int(words[1])
            else:
                ports[words[0]][words[1]] = int(words[2])
        else:
            raise RuntimeError("the front did not start:\n" + (rt / "front.log").read_text()[-3000:])
        return ports

    def _stop_front(self):
        p, self.front = self.front, None
        if p is None or p.poll() is not None:
            return
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait(5)

    # Together -------------------------------------------------------------------------------------------
    def start(self):
        self.runtime = Path(tempfile.mkdtemp(prefix="zelvane-service-"))
        os.chmod(self.runtime, 0o755)
        try:
            password = "zv-" + secrets.token_hex(12)
            token = "zvt-" + secrets.token_hex(16)
            jwt_key = secrets.token_hex(32)
            # Non-ASCII in both 2-byte (ä, ö) and 3-byte (€) UTF-8 forms.
            unicode_password = UNICODE_PASSWORD_PREFIX + secrets.token_hex(6)
            users = default_users(token, unicode_password)
            make_certificates(self.runtime / "certs")
            self._start_postgres(users, password)
            ports = self._start_front(users, password, jwt_key)
        except BaseException:
            self.stop()
            raise
        certs = self.runtime / "certs"
        self.info = {
            "host": HOST, "port": ports["listener"]["main"], "user": "zelvane", "password": password,
            "unicode_password": unicode_password,
            "database": DATABASE, "token": token, "jwt_key": jwt_key,
            "listeners": ports["listener"], "proxies": {k[len("proxy_"):]: v for k, v in ports["proxy"].items()},
            "proxy_silence_seconds": PROXY_SILENCE_SECONDS, "control_port": ports["control"], "record_file": str(self.runtime / "record.jsonl"),
            "ca_file": str(certs / "ca.crt"), "crl_file": str(certs / "ca.crl"),
            "certificates": {name: {"cert": str(certs / f"{name}.crt"), "key": str(certs / f"{name}.key"),
                                    "cn": cn, "san": san} for name, (cn, san) in CERTIFICATES.items()},
            "users": {u.name: {"pg_user": u.pg_user, "pg_method": u.pg_method, "request": u.request,
                               "faults": u.faults} for u in users},
            "pg": {"host": HOST, "port": self.pg_port, "socket_dir": str(self.socket_dir), "superuser": "postgres",
                   "log": str(self.runtime / "postgres.log")},
            "runtime_dir": str(self.runtime), "pid": os.getpid(), "front_pid": self.front.pid,
            "postgres_pid": self.postgres.pid,
        }
        return self.info

    def alive(self):
        return all(p is not None and p.poll() is None for p in (self.postgres, self.front))

    def stop(self):
        self._stop_front()
        self._stop_postgres()
        if self.runtime and not self.keep:
            shutil.rmtree(self.runtime, ignore_errors=True)


def env_lines(info, service_json=None):
    """KEY=VALUE lines: the connection parameters first, then the other ports and files."""
    env = {"ZELVANE_HOST": info["host"], "ZELVANE_PORT": info["port"], "ZELVANE_USER": info["user"],
           "ZELVANE_PASSWORD": info["password"], "ZELVANE_UNICODE_PASSWORD": info["unicode_password"],
           "ZELVANE_DATABASE": info["database"],
           "ZELVANE_TOKEN": info["token"], "ZELVANE_CA_FILE": info["ca_file"], "ZELVANE_CRL_FILE": info["crl_file"],
           "ZELVANE_CONTROL_PORT": info["control_port"], "ZELVANE_RECORD_FILE": info["record_file"],
           "ZELVANE_PG_PORT": info["pg"]["port"], "ZELVANE_PG_SOCKET_DIR": info["pg"]["socket_dir"],
           "ZELVANE_PG_LOG": info["pg"]["log"],
           "ZELVANE_PID": info["pid"]}
    for name, port in info["listeners"].items():
        if name != "main":
            env[f"ZELVANE_PORT_{name.upper()}"] = port
    for mode, port in info["proxies"].items():
        env[f"ZELVANE_PROXY_{mode.upper()}_PORT"] = port
    if service_json:
        env["ZELVANE_SERVICE_JSON"] = service_json
    return "".join(f"{k}={v}\n" for k, v in env.items())


# Client-side helpers (tests) ----------------------------------------------------------------------------
class ServiceInfo(dict):
    """The parameters of a running service (the JSON that `run` prints), with small helpers."""

    def control(self, line):
        with socket.create_connection((HOST, self["control_port"]), timeout=10) as s:
            s.sendall(line.encode() + b"\n")
            answer = s.makefile().readline().strip()
        if answer != "ok":
            raise RuntimeError(f"control: {line!r}: {answer}")

    def records(self, kind=None):
        out = []
        with open(self["record_file"]) as f:
            for line in f:
                r = json.loads(line)
                if kind is None or r["kind"] == kind:
                    out.append(r)
        return out

    def psql_superuser(self, sql, database=DATABASE):
        return _run(["psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", self["pg"]["socket_dir"],
                     "-p", str(self["pg"]["port"]), "-U", "postgres", "-d", database], input=sql)


class ServiceProcess:
    """The service as a child process of the caller (the `run` command); it dies with the caller."""

    def __init__(self, front=None, lifetime=3600):
        self.args = [sys.executable, str(SCRIPT), "run", "--format", "json", "--watch-pid", str(os.getpid()),
                     "--lifetime", str(lifetime)] + (["--front", front] if front else [])
        self.proc = None
        self.info = None

    def start(self):
        self.proc = subprocess.Popen(self.args, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        if not line:
            self.proc.wait(30)
            raise RuntimeError(f"the test service did not start (exit {self.proc.returncode})")
        self.info = ServiceInfo(json.loads(line))
        return self.info

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(10)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def attach(directory):
    """The parameters of a service started with `start --dir DIRECTORY`."""
    return ServiceInfo(json.loads((Path(directory) / "service.json").read_text()))


# Command line ------------------------------------------------------------------------------------------
def _pid_is_ours(pid):
    try:
        return "zelvane-service" in Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace")
    except OSError:
        return False


def cmd_run(a):
    stop = []
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: stop.append(1))
    svc = Service(front=a.front, lifetime=a.lifetime, keep=a.keep)
    status = 0
    try:
        info = svc.start()
        directory = Path(a.dir) if a.dir else None
        service_json = str(directory / "service.json") if directory else str(Path(info["runtime_dir"]) / "service.json")
        Path(service_json).parent.mkdir(parents=True, exist_ok=True)
        if directory:
            (directory / "service.pid").write_text(f"{os.getpid()}\n")
            (directory / "service.env").write_text(env_lines(info, service_json), encoding="utf-8")
        tmp = service_json + ".tmp"
        Path(tmp).write_text(json.dumps(info, indent=1))
        os.replace(tmp, service_json)  # its appearance says "ready"
        print(json.dumps(info) if a.format == "json" else env_lines(info, service_json), end="\n" if a.format == "json" else "", flush=True)
        started = time.monotonic()
        while not stop:
            if a.watch_pid and not os.path.exists(f"/proc/{a.watch_pid}"):
                break
            if a.lifetime and time.monotonic() - started > a.lifetime:
                print("zelvane-service: lifetime over, stopping", file=sys.stderr)
                break
            if not svc.alive():
                print("zelvane-service: PostgreSQL or the front ended unexpectedly", file=sys.stderr)
                status = 1
                break
            time.sleep(0.25)
    finally:
        svc.stop()
        if a.dir:
            for name in ("service.json", "service.env", "service.pid"):
                Path(a.dir, name).unlink(missing_ok=True)
    return status


def cmd_start(a):
    directory = Path(a.dir).resolve()
    directory.mkdir(parents=True, exist_ok=True)
    pidfile = directory / "service.pid"
    if pidfile.exists() and _pid_is_ours(int(pidfile.read_text())):
        print(f"zelvane-service: already running in {directory}", file=sys.stderr)
        return 1
    for name in ("service.json", "service.env", "service.pid"):
        (directory / name).unlink(missing_ok=True)
    watch = a.watch_pid or (os.getppid() if a.watch_parent else 0)
    args = [sys.executable, str(Path(__file__).resolve().parents[2] / "scripts" / "zelvane-service.py"), "run",
            "--dir", str(directory), "--lifetime", str(a.lifetime)]
    if watch:
        args += ["--watch-pid", str(watch)]
    if a.front:
        args += ["--front", a.front]
    with open(directory / "service.log", "ab") as log:
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=log, stdin=subprocess.DEVNULL,
                                start_new_session=True)
    deadline = time.monotonic() + a.timeout
    while not (directory / "service.json").exists():
        if proc.poll() is not None or time.monotonic() > deadline:
            if proc.poll() is None:
                proc.terminate()
            print("zelvane-service: the service did not start; see " + str(directory / "service.log"), file=sys.stderr)
            sys.stderr.write((directory / "service.log").read_text()[-3000:])
            return 1
        time.sleep(0.1)
    sys.stdout.buffer.write((directory / "service.env").read_bytes())
    sys.stdout.flush()
    return 0


def cmd_stop(a):
    pidfile = Path(a.dir) / "service.pid"
    if not pidfile.exists():
        return 0
    pid = int(pidfile.read_text())
    if not _pid_is_ours(pid):
        pidfile.unlink(missing_ok=True)
        return 0
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 60
    while os.path.exists(f"/proc/{pid}") and _pid_is_ours(pid):
        if time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            break
        time.sleep(0.1)
    return 0


def main(argv=None):
    p = argparse.ArgumentParser(prog="zelvane-service.py", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    run = sub.add_parser("run", help="start, print the parameters, run until a signal (or the watched pid ends)")
    run.add_argument("--dir", help="also write service.env, service.json and service.pid there")
    run.add_argument("--format", choices=("env", "json"), default="env")
    start = sub.add_parser("start", help="start in the background; prints KEY=VALUE lines once ready")
    start.add_argument("--dir", required=True)
    start.add_argument("--watch-parent", action="store_true", help="stop when the caller's parent ends")
    start.add_argument("--timeout", type=float, default=120)
    for q in (run, start):
        q.add_argument("--watch-pid", type=int, default=0, help="stop when this process ends")
        q.add_argument("--lifetime", type=int, default=3600, help="stop after this many seconds (0: never)")
        q.add_argument("--front", help="the zelvane-front executable (default: $ZELVANE_FRONT or a build of its own)")
    run.add_argument("--keep", action="store_true", help="keep the temporary directory")
    stop = sub.add_parser("stop", help="stop a service started with start --dir")
    stop.add_argument("--dir", required=True)
    a = p.parse_args(argv)
    sys.stdout.reconfigure(encoding="utf-8")  # service.env holds a non-ASCII password, whatever the locale
    if os.geteuid() != 0 and a.command != "stop":
        print("zelvane-service: run as root (PostgreSQL is started as the postgres user)", file=sys.stderr)
        return 1
    return {"run": cmd_run, "start": cmd_start, "stop": cmd_stop}[a.command](a)


if __name__ == "__main__":
    sys.exit(main())
