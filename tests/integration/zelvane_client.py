"""The product driver through the data-file client against the test service, each run in a fresh process of the
driver-manager fixture.

    zelvane_client.py <driver library> <messages folder> <service folder> <case> <client>

Cases: connection (data/zelvane/connection.txt: information answers, the TLS description attribute, native SQL,
transactions and the access mode; afterwards the server's statement log must show the transaction commands and the
read-only switches of that session, whose user zelvane_logged has every statement logged) and unicode
(data/zelvane/connect_unicode.txt: zelvane_unicode's non-ASCII password through SQLDriverConnectW and SQLConnectW,
then the narrow functions) and catalog (data/zelvane/catalog.txt and catalog_odbc2.txt: the privileges functions,
SQL_ATTR_MAX_ROWS on catalog results, the type list and the labels of an ODBC 2 application; catalog_columns.txt:
SQLColumns against SQLDescribeCol in each form of the columns query) and identity (data/zelvane/identity.txt: the
cloud-identity login inside the named namespace of the CTest fixture cloud_namespace, whose test service the service
folder names, against its warehouse fake and a metadata fake of the case's own; afterwards the calls the fakes saw,
the service's start-up records, the cloud SDK's log and the threads left after the last connection are checked) and
intervals (data/zelvane/interval_parameters.txt once under each IntervalStyle of INTERVAL_STYLES: interval parameters
of every C type stored as bound; interval_columns.txt: the longest interval texts of every style read whole into
buffers of the described size, and interval columns into the C interval types under each style) and lengths (data/zelvane/text_lengths.txt in a database with a name of 2-, 3- and
4-byte characters, LENGTHS_DATABASE, made by the case: the lengths of text outputs into buffers of every length). The
client (client/, built for unixODBC or for iODBC's library) decides the driver manager. The service is the one of the
CTest fixture zelvane_service (its folder holds service.env); its values reach the data files as environment variables
of the client (${ZELVANE_UNICODE_PASSWORD}).
"""
import json
import os
import secrets
import shutil
import stat
import subprocess
import sys
import time
import uuid
from pathlib import Path

from dmfixture import IODBC, PRODUCT_DRIVER, UNIXODBC, DriverManagerFixture, read_service_env, service_keys

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "zelvane")
DSN = "ZelvaneService"


def fail(message, run=None, dm=None):
    print("FAILED:", message)
    if run is not None:
        print(run, "output:")
        print(run.output[-6000:])
    if dm is not None:
        print("driver log (end):", dm.driver_log()[-4000:])
    sys.exit(1)


def fixture(library, messages, env, user):
    """The product driver and a data source for the service's main listener over TLS to "localhost" (the default
    mode) with the test CA, logging at its most detailed level."""
    dm = DriverManagerFixture()
    dm.add_product_driver(library, messages)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(env, UID=user))
    dm.set_driver_settings(LogLevel=6)
    return dm


def check_log_holds_no(dm, secret):
    """The driver's log at its most detailed level shows the connection settings but not the secret."""
    log = dm.driver_log()
    if "LogConnectionSettings: PWD: *" not in log:
        fail("the driver's log shows no masked connection settings", dm=dm)
    if secret in log:
        fail("the driver's log holds the password")


def sanitizer_environment():
    """The sanitizers' options for a client, and the runtime it preloads (driver_memory.py): for the client alone,
    never for the Python process running it."""
    sanitizer = {key: os.environ[key] for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS") if key in os.environ}
    if os.environ.get("OVRIN_CLIENT_PRELOAD"):
        sanitizer["LD_PRELOAD"] = os.environ["OVRIN_CLIENT_PRELOAD"]
    return sanitizer


def run_client(dm, client, manager, data_file, connection=None, **extra_env):
    run = dm.run([client, connection or "DSN=" + DSN, os.path.join(DATA_DIR, data_file)], manager, timeout=300,
                 **sanitizer_environment(), **extra_env)
    print(run.output)
    if run.returncode != 0:
        fail(data_file + " runs as written", dm=dm)
    return run


def manager_of(client):
    return IODBC if client.endswith("_iodbc") else UNIXODBC


def session_statements(log_path, marker):
    """The statements PostgreSQL logged for the session whose application name holds the marker, in order, from the
    one naming it on (an earlier session of the same process number is left out)."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    first = next((i for i, line in enumerate(lines) if "statement: " in line and marker in line), None)
    if first is None:
        fail("no session named %s in the server's log" % marker)
    pid = lines[first].split("]", 1)[0] + "]"
    return [line.split("statement: ", 1)[1] for line in lines[first:] if line.startswith(pid) and "statement: " in line]


def case_connection(library, messages, env, client):
    # The first session of the file logs every statement it runs (zelvane_logged) and carries the marker as its
    # application name, so the transaction commands are seen on the server.
    marker = "connection-" + uuid.uuid4().hex[:12]
    with fixture(library, messages, env, "zelvane_logged") as dm:
        blocked = os.path.join(dm.work, "not-a-folder")
        with open(blocked, "w") as f:
            f.write("a file where the log folder should be")
        run_client(dm, client, manager_of(client), "connection.txt", ZELVANE_SESSION_MARKER=marker,
                   ZELVANE_UNWRITABLE_LOG_PATH=os.path.join(blocked, "logs"))
        check_log_holds_no(dm, env["ZELVANE_PASSWORD"])
    statements = [text.strip().rstrip(";") for text in session_statements(env["ZELVANE_PG_LOG"], marker)]
    # Each execution in manual-commit mode begins a transaction (the failed statement runs in the third, which the
    # COMMIT after it ends); SQLEndTran and the switch back to autocommit end them; SQLEndTran with autocommit on sends
    # nothing.
    transaction_commands = [text for text in statements if text.upper() in ("BEGIN", "COMMIT", "ROLLBACK")]
    wanted = ["BEGIN", "COMMIT", "BEGIN", "ROLLBACK", "BEGIN", "COMMIT", "BEGIN", "COMMIT"]
    if transaction_commands != wanted:
        fail("the session's transaction commands are %s: %s" % (wanted, statements))
    # The front turns "SET readonly = <value>" into the session default: the connect's, then the two access modes.
    read_only = [text.upper() for text in statements if "READ_ONLY" in text.upper()]
    wanted = ["SET DEFAULT_TRANSACTION_READ_ONLY = " + value for value in ("OFF", "ON", "OFF")]
    if read_only != wanted:
        fail("the session's read-only switches are %s: %s" % (wanted, statements))
    print("statements of the session:", statements)


def case_unicode(library, messages, env, client):
    if not any(ord(c) > 127 for c in env.get("ZELVANE_UNICODE_PASSWORD", "")):
        fail("service.env has no non-ASCII ZELVANE_UNICODE_PASSWORD")
    with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
        run_client(dm, client, manager_of(client), "connect_unicode.txt",
                   ZELVANE_UNICODE_PASSWORD=env["ZELVANE_UNICODE_PASSWORD"])
        check_log_holds_no(dm, env["ZELVANE_UNICODE_PASSWORD"])


def case_catalog(library, messages, env, client):
    # Each file makes and drops a schema of its own (the unixODBC and iODBC runs go at the same time).
    with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
        for data_file in ("catalog.txt", "catalog_odbc2.txt", "catalog_columns.txt"):
            run_client(dm, client, manager_of(client), data_file, CATALOG_SCHEMA="zv_ccat_" + uuid.uuid4().hex[:8])


CLOUD_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cloud")
IDENTITY_DSN = "ZelvaneIdentity"
IDENTITY_PROFILE = "zv-kelm-identity"
# After the last connection closes, no thread of the cloud SDK may remain in the process.
SDK_THREADS = """
import os, sys
c = pyodbc.connect(sys.argv[1])
c.cursor().execute("select 1").fetchall()
c.close()
names = [open("/proc/self/task/%s/comm" % task).read().strip() for task in os.listdir("/proc/self/task")]
print("THREADS " + ",".join(sorted(names)))
"""


def log_entries(path, offset):
    with open(path, encoding="utf-8") as f:
        f.seek(offset)
        return [json.loads(line) for line in f if line.strip()]


def case_identity(library, messages, env, client):
    sys.path.insert(0, os.path.join(CLOUD_DIR, "fakes"))
    import sharedstate  # noqa: E402
    from fakeclient import RunningFake  # noqa: E402
    from roles.zelvane import DEFAULT_PROFILE  # noqa: E402
    namespace = json.loads((Path(os.environ["CLOUD_NAMESPACE_DIR"]) / "namespace.json").read_text())
    shared, zelvane = namespace["shared"], namespace["fakes"]["zelvane"]
    # Keys of this run the fakes know: the static ones, and those of the shared credentials file.
    key_id, secret = "AKIDIDENT" + secrets.token_hex(6).upper(), "kelm-identity-" + secrets.token_hex(12)
    chain_id, chain_secret = "AKIDCHAIN" + secrets.token_hex(6).upper(), "kelm-chain-" + secrets.token_hex(12)
    for pair in ((key_id, secret), (chain_id, chain_secret)):
        sharedstate.add_key(shared, *pair)
    with open(os.environ["CLOUD_SECRETS_FILE"], "a", encoding="utf-8") as listed:
        listed.write(secret + "\n" + chain_secret + "\n")
    warehouse = RunningFake.attach("localhost", zelvane["port"], zelvane["controlPort"], False, namespace["caFile"])
    warehouse.control({"command": "role", "profiles": {
        "zelvane-test-profile": DEFAULT_PROFILE,
        IDENTITY_PROFILE: {"ClusterId": "zelvane-test", "Region": "kv-central-1", "DbUser": "zv_kelm_profile"}}})
    metadata = RunningFake("metadata", lifetime=600, shared=shared)
    fake_offset = os.path.getsize(zelvane["log"])
    record_offset = os.path.getsize(env["ZELVANE_RECORD_FILE"])
    home_logs = Path(os.environ["HOME"]) / "identity-logs"
    try:
        with DriverManagerFixture() as dm:
            dm.add_product_driver(library, messages)
            dm.add_dsn(IDENTITY_DSN, PRODUCT_DRIVER, Kelm="1", Database=env["ZELVANE_DATABASE"],
                       Port=env["ZELVANE_PORT"], SSLCertPath=env["ZELVANE_CA_FILE"], CaFile=namespace["caFile"])
            dm.set_driver_settings(LogLevel=6)
            credentials = Path(dm.home) / ".kiv" / "credentials"
            credentials.parent.mkdir(parents=True, exist_ok=True)
            credentials.write_text("[default]\nkiv_access_key_id = %s\nkiv_secret_access_key = %s\n" %
                                   (chain_id, chain_secret))
            sdk_logs = Path(dm.work) / "sdk-logs"
            sdk_logs.mkdir()
            # The instance-metadata service is the case's fake (run-offline's switch does not reach the client, whose
            # environment is the fixture's); the region comes from the environment, so no configuration asks it.
            cloud_env = {"KELM_KEY_ID": key_id, "KELM_SECRET": secret, "KELM_PROFILE": IDENTITY_PROFILE,
                         "KELM_SDK_LOG_DIR": str(sdk_logs), "KIV_DEFAULT_REGION": "kv-central-1",
                         "KIV_HOSTIX_METADATA_SERVICE_ENDPOINT": metadata.url("")}
            run = dm.run([client, "DSN=" + IDENTITY_DSN, os.path.join(DATA_DIR, "identity.txt")], manager_of(client),
                         timeout=300, **cloud_env)
            print(run.output)
            if run.returncode != 0:
                fail("identity.txt runs as written", dm=dm)
            threads = dm.pyodbc(SDK_THREADS, "DSN=%s;AccessKeyID=%s;SecretAccessKey=%s;ClusterId=zelvane-test;"
                                             "Region=kv-central-1;DbUser=zv_kelm_threads" % (IDENTITY_DSN, key_id,
                                                                                             secret), **cloud_env)
            check_sdk_life(threads, sdk_logs, dm)
            check_log_holds_no_secret(dm, [secret, chain_secret])
            shutil.copytree(dm.log_dir, home_logs / "driver")
            shutil.copytree(sdk_logs, home_logs / "sdk")
    finally:
        metadata.stop()
    # The instance's keys are those a metadata fake issued (only this case runs one in the namespace).
    check_identity_calls(log_entries(zelvane["log"], fake_offset), key_id, chain_id,
                         {entry["accessKeyId"] for entry in sharedstate.read(shared, sharedstate.KEYS)
                          if entry.get("issuedBy") == "metadata"})
    check_identity_logins(log_entries(env["ZELVANE_RECORD_FILE"], record_offset), env, key_id)


def check_sdk_life(run, sdk_logs, dm):
    if run.returncode != 0 or "THREADS " not in run.output:
        fail("the pyodbc connect with keys", run, dm)
    names = run.output.split("THREADS ", 1)[1].split()[0].split(",")
    if any(name.startswith("KivEventLoop") for name in names):
        fail("a cloud SDK thread outlived the last connection: %s" % names)
    logs = sorted(sdk_logs.iterdir())
    if len(logs) != 1 or not logs[0].name.startswith("kiv_sdk_") or not logs[0].name.endswith(".log"):
        fail("one SDK log in the connection's LogPath: %s" % logs)
    mode = stat.S_IMODE(logs[0].stat().st_mode)
    if mode != 0o600 or logs[0].stat().st_size == 0:
        fail("the SDK log is owner-only and written: mode %o, %d bytes" % (mode, logs[0].stat().st_size))
    stray = [name for name in os.listdir(dm.work) if name.startswith("kiv_sdk_")]
    if stray:
        fail("SDK logs in the client's working directory: %s" % stray)


def check_log_holds_no_secret(dm, texts):
    log = dm.driver_log()
    if "LogConnectionSettings: SecretAccessKey: *" not in log:
        fail("the driver's log shows no masked secret key", dm=dm)
    for text in texts:
        if text in log:
            fail("the driver's log holds a secret key")


def check_identity_calls(entries, key_id, chain_id, issued_keys):
    """The warehouse fake's calls of this run, in order, with the key each was signed with."""
    keys = {key_id: "static", chain_id: "chain"}
    keys.update({issued: "instance" for issued in issued_keys})
    calls = []
    for entry in entries:
        signer = keys.get((entry.get("signing") or {}).get("accessKeyId"))
        if signer is None:
            continue  # another test's call
        user = (entry.get("details") or {}).get("dbUser", "")
        calls.append("%s %s%s" % (signer, entry["verdict"], " " + user if user else ""))
    wanted = [
        "static DescribeClusters", "static GetClusterCredentials zv_kelm_keys",   # the second connect: cached
        "static GetCredentials kelm:" + key_id,                                   # serverless: no DescribeClusters
        "static DescribeAuthenticationProfiles", "static DescribeClusters", "static GetClusterCredentials zv_kelm_profile",
        "static DescribeAuthenticationProfiles",                                  # the second connect: cached
        "static AuthenticationProfileNotFoundFault",
        "instance DescribeClusters", "instance GetClusterCredentials zv_kelm_instance",
        "chain DescribeClusters", "chain GetClusterCredentials zv_kelm_chain",
        "static DescribeClusters", "static GetClusterCredentials zv_kelm_sdklog",
        "static DescribeClusters", "static GetClusterCredentials zv_kelm_threads",  # pyodbc's connect, another process
    ]
    if calls != wanted:
        fail("the warehouse fake saw %s, not %s" % (calls, wanted))
    print("calls of the warehouse fake:", calls)


def check_identity_logins(records, env, key_id):
    """Each issued user logged in once over TLS with the digest (no identity-provider type), the cached one twice."""
    logins = [r["params"].get("user") for r in records if r["kind"] == "startup" and
              r["params"].get("database") == env["ZELVANE_DATABASE"] and r["params"].get("user", "").startswith(
                  ("zv_kelm_", "kelm:" + key_id)) and r["tls"] and not r["params"].get("idp_type")]
    wanted = ["zv_kelm_keys", "zv_kelm_keys", "kelm:" + key_id, "zv_kelm_profile", "zv_kelm_profile",
              "zv_kelm_instance", "zv_kelm_chain", "zv_kelm_sdklog", "zv_kelm_threads"]
    if logins != wanted:
        fail("the service's start-up records show %s, not %s" % (logins, wanted))


# The service's interval output styles: the interval parameters must be stored as bound under each.
INTERVAL_STYLES = ["postgres", "sql_standard", "iso_8601", "postgres_verbose"]


def case_intervals(library, messages, env, client):
    with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
        for style in INTERVAL_STYLES:
            run_client(dm, client, manager_of(client), "interval_parameters.txt", ZELVANE_INTERVAL_STYLE=style)
        run_client(dm, client, manager_of(client), "interval_columns.txt")


# A database name of 2-, 3- and 4-byte characters in UTF-8: 10 characters, 11 UTF-16 units, 18 bytes.
LENGTHS_DATABASE = "z\u00e9lvane\u20ac\u6f22\U0001d11e"


def create_database(env, name):
    """The database (owned by the service's user) unless it is there; the runs of both driver managers may ask at
    once, so a creation that fails because the other one made it counts as done."""
    def psql(sql):
        return subprocess.run(["psql", "-X", "-q", "-A", "-t", "-h", env["ZELVANE_PG_SOCKET_DIR"], "-p",
                               env["ZELVANE_PG_PORT"], "-U", "postgres", "-d", "postgres", "-c", sql],
                              capture_output=True, text=True, timeout=60)
    exists = "SELECT count(*) FROM pg_database WHERE datname = '%s'" % name
    if psql(exists).stdout.strip() == "1":
        return
    made = psql('CREATE DATABASE "%s" OWNER %s' % (name, env["ZELVANE_USER"]))
    if made.returncode != 0 and psql(exists).stdout.strip() != "1":
        fail("could not create the database %s: %s" % (name, made.stderr))


def case_lengths(library, messages, env, client):
    # The session's connection string names the database, so SQLDriverConnect's completed string holds its name.
    create_database(env, LENGTHS_DATABASE)
    with fixture(library, messages, env, env["ZELVANE_USER"]) as dm:
        run_client(dm, client, manager_of(client), "text_lengths.txt",
                   connection="DSN=%s;Database=%s" % (DSN, LENGTHS_DATABASE))


CASES = {"connection": case_connection, "unicode": case_unicode, "catalog": case_catalog, "identity": case_identity,
         "intervals": case_intervals, "lengths": case_lengths}

if __name__ == "__main__":
    library, messages, service, case, client = sys.argv[1:6]
    # "@namespace/..." is a folder of the named namespace's run (CLOUD_NAMESPACE_DIR, which run-offline sets).
    if service.startswith("@namespace/"):
        service = os.path.join(os.environ["CLOUD_NAMESPACE_DIR"], service[len("@namespace/"):])
    CASES[case](library, messages, read_service_env(service), client)
    print("ok")
