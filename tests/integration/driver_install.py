"""The driver as a user installs and registers it, against the local test service: no ERRORMESSAGESPATH and no driver
ini file anywhere, so the driver finds its message files in its own folder or not at all.

    driver_install.py <driver library> <message files folder> <service folder> <build folder> <source root> <case>

(The message files folder, which ovrin_driver_test passes to every script, is not used: no setting names it.)

Cases:
  installed   `cmake --install <build folder> --prefix <temporary prefix>`, then scripts/register-driver.sh --user
              into the fixture's temporary HOME; isql (by DSN and DSN-less), pyodbc and iodbctest run a query and a
              statement that fails, whose diagnostic must carry the service's own error text
  build_tree  the same with the library of the build folder registered as it is
  package     the Debian package CPack makes (scripts/package.sh's configuration) unpacked with dpkg-deb: its files,
              its dependencies, its maintainer scripts run against a temporary odbcinst.ini (ODBCSYSINI), and the
              unpacked library registered and used as in the other cases
"""
import filecmp
import os
import re
import subprocess
import sys
import tempfile

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, connection_string, read_service_env, service_keys

LIBRARY_NAME = "libnorviazelvaneodbc_ov64-universal.so"
INSTALL_FOLDER = "lib/norviazelvaneodbc"
DSN = "ZelvaneInstalled"
MISSING_TABLE = "zelvane_no_such_table"
# What a user must see for the failing statement: the driver's message with the service's text inside.
SERVICE_ERROR = ('[Ovrin][Norvia Zelvane] (101004) The statement failed: [SQLState 42P01] ERROR:  relation "%s" '
                 'does not exist' % MISSING_TABLE)
MESSAGE_FILE_ERROR = "Could not open error message files"
# The Debian libraries the library links, which dpkg-shlibdeps must have found.
LINKED_PACKAGES = ("libc6", "libssl3", "libicu72", "libexpat1", "libstdc++6")

PYODBC_SCRIPT = """
import sys
c = pyodbc.connect(sys.argv[1])
print("DRIVER_VER", c.getinfo(pyodbc.SQL_DRIVER_VER))
print("VALUE", c.cursor().execute("SELECT 40 + 2").fetchone()[0])
try:
    c.cursor().execute("SELECT * FROM %s" % sys.argv[2])
except pyodbc.Error as e:
    print("ERROR", e)
"""

failures = []


def check(condition, message, run=None):
    if not condition:
        failures.append(message)
        print("FAILED:", message)
        if run is not None:
            print(run, "output (end):")
            print(run.output[-3000:])


def register(dm, source_root, library):
    """scripts/register-driver.sh --user into the fixture's HOME: the entry names the library."""
    result = subprocess.run(["bash", os.path.join(source_root, "scripts", "register-driver.sh"), "--user", library],
                            env=dm.environment(OVRININI=None), capture_output=True, text=True, timeout=60)
    print(result.stdout + result.stderr)
    check(result.returncode == 0, "register-driver.sh --user failed")
    with open(os.path.join(dm.home, ".odbcinst.ini"), encoding="utf-8") as f:
        entry = f.read()
    check("[%s]\n" % PRODUCT_DRIVER in entry and "Driver=%s\n" % library in entry,
          "~/.odbcinst.ini holds no entry for %s:\n%s" % (library, entry))
    check("warning" not in result.stderr, "register-driver.sh warned about a library with its files beside it")


def check_clients(dm, service):
    """Every client connects through the registered driver name, reads a value and shows the service's error text.
    Returns the driver's SQL_DRIVER_VER as pyodbc read it (None without it)."""
    keys = service_keys(service)
    dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service, PWD=None))
    dsn_less = connection_string("Driver=" + PRODUCT_DRIVER, keys)
    statements = "SELECT 40 + 2\nSELECT * FROM %s" % MISSING_TABLE
    # No driver ini file: neither the fixture's nor any named by a variable.
    env = {"OVRININI": None}
    runs = [("isql by DSN", dm.isql(DSN, statements, user=service["ZELVANE_USER"],
                                    password=service["ZELVANE_PASSWORD"], **env)),
            ("isql DSN-less", dm.isql(dsn_less, statements, connection_string=True, **env)),
            ("iodbctest by DSN", dm.iodbctest("DSN=%s;PWD=%s" % (DSN, service["ZELVANE_PASSWORD"]), statements,
                                              ODBCINSTINI=None, **env)),
            ("pyodbc DSN-less", dm.pyodbc(PYODBC_SCRIPT, dsn_less, MISSING_TABLE, **env))]
    for what, run in runs:
        check(re.search(r"(?<![\w.])42(?![\w.])", run.output) and SERVICE_ERROR in run.output,
              "%s: no value or no service error text %r" % (what, SERVICE_ERROR), run)
        check(MESSAGE_FILE_ERROR not in run.output, "%s: the driver did not find its message files" % what, run)
    version = re.search(r"^DRIVER_VER (\S+)$", runs[-1][1].output, re.M)
    return version.group(1) if version else None


def check_installed(dm, service, build, source_root, prefix):
    result = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True,
                            timeout=120)
    check(result.returncode == 0, "cmake --install failed: " + result.stdout + result.stderr)
    library = os.path.join(prefix, INSTALL_FOLDER, LIBRARY_NAME)
    check(os.path.isfile(os.path.join(os.path.dirname(library), "en-US", "VUDMessages.xml")),
          "no message files beside the installed library")
    register(dm, source_root, library)
    check_clients(dm, service)


def run_script(script, arguments, odbcsysini):
    result = subprocess.run(["sh", script] + arguments, env={"PATH": "/usr/bin:/bin", "ODBCSYSINI": odbcsysini},
                            capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, "%s %s failed: %s" % (os.path.basename(script), arguments, result.stderr))
    path = os.path.join(odbcsysini, "odbcinst.ini")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as f:
        return f.read()


def check_maintainer_scripts(control, work):
    """postinst registers the installed library once (an upgrade keeps the usage count); prerm on removal unregisters
    it, and not on an upgrade."""
    odbcsysini = os.path.join(work, "odbcsysini")
    os.mkdir(odbcsysini)
    postinst, prerm = (os.path.join(control, name) for name in ("postinst", "prerm"))
    installed = "/usr/%s/%s" % (INSTALL_FOLDER, LIBRARY_NAME)
    entry = "[%s]\nDescription=Norvia Zelvane ODBC driver\nDriver=%s\nUsageCount=1\n" % (PRODUCT_DRIVER, installed)
    steps = [  # maintainer script, its arguments, what odbcinst.ini holds afterwards
        (postinst, ["configure", ""], entry),             # first installation
        (postinst, ["configure", "1.0.0"], entry),        # upgrade or reconfiguration: no second use
        (prerm, ["upgrade", "1.0.1"], entry),             # the old package's prerm in an upgrade
        (prerm, ["remove"], ""),                          # removal
        (postinst, ["configure", "1.0.0"], entry),        # an entry removed by hand comes back at reconfiguration
    ]
    for script, arguments, expected in steps:
        text = run_script(script, arguments, odbcsysini)
        check(text.strip() == expected.strip(), "after %s %s odbcinst.ini reads %r, not %r"
              % (os.path.basename(script), arguments, text, expected))


def check_package(dm, service, build, source_root, work):
    result = subprocess.run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work],
                            capture_output=True, text=True, timeout=300)
    check(result.returncode == 0, "cpack failed: " + result.stdout + result.stderr)
    debs = [name for name in os.listdir(work) if name.endswith(".deb")]
    check(len(debs) == 1, "cpack made %s, not one .deb" % debs)
    if len(debs) != 1:
        return
    deb = os.path.join(work, debs[0])
    root, control = os.path.join(work, "root"), os.path.join(work, "control")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    subprocess.run(["dpkg-deb", "-e", deb, control], check=True)

    files = sorted(os.path.relpath(os.path.join(folder, name), root)
                   for folder, _, names in os.walk(root) for name in names)
    messages = os.path.join(source_root, "src", "DSI", "Messages", "en-US")
    expected = sorted(["usr/%s/%s" % (INSTALL_FOLDER, LIBRARY_NAME),
                       "usr/share/doc/norviazelvaneodbc/README.md",
                       "usr/share/doc/norviazelvaneodbc/odbc.ini.sample"] +
                      ["usr/%s/en-US/%s" % (INSTALL_FOLDER, name) for name in os.listdir(messages)])
    check(files == expected, "the package holds %s, not %s" % (files, expected))
    for name in os.listdir(messages):
        check(filecmp.cmp(os.path.join(messages, name), os.path.join(root, "usr", INSTALL_FOLDER, "en-US", name),
                          shallow=False), "the packaged %s differs from the tree's" % name)
    with open(os.path.join(root, "usr/share/doc/norviazelvaneodbc/README.md"), encoding="utf-8") as f:
        guide = f.read()
    check("## Using the driver" in guide and "## Contributing" not in guide,
          "the packaged README is not the user's part of the README")
    check("### Reporting a problem" in guide, "the packaged README does not say how to report a problem")
    with open(os.path.join(root, "usr/share/doc/norviazelvaneodbc/odbc.ini.sample"), encoding="utf-8") as f:
        sample = f.read()
    check(re.search(r"^SSLCertPath=\S", sample, re.M), "the sample data source names no root certificate file")

    fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Version", "Architecture", "Maintainer", "Depends"],
                            capture_output=True, text=True, check=True).stdout
    print(fields)
    field = dict(line.split(": ", 1) for line in fields.splitlines() if ": " in line)
    depends = [item.split()[0] for item in field.get("Depends", "").split(",")]
    for package in LINKED_PACKAGES + ("odbcinst",):
        check(package in depends, "the package does not depend on %s: %s" % (package, depends))
    check("Zelvane ODBC driver project" in field.get("Maintainer", "") and "@" not in field.get("Maintainer", ""),
          "the maintainer field names no project, or a placeholder address: %r" % field.get("Maintainer"))
    check(debs[0] == "norviazelvaneodbc_%s_%s.deb" % (field.get("Version"), field.get("Architecture")),
          "the package file %s does not carry the version %s" % (debs[0], field.get("Version")))

    check_maintainer_scripts(control, work)
    register(dm, source_root, os.path.join(root, "usr", INSTALL_FOLDER, LIBRARY_NAME))
    driver_version = check_clients(dm, service)
    check(driver_version == field.get("Version"),
          "the package's version %s is not the driver's SQL_DRIVER_VER %s" % (field.get("Version"), driver_version))


def main(library, _messages, service_dir, build, source_root, case):
    service = read_service_env(service_dir)
    work = tempfile.mkdtemp(prefix="zelvane-install-")
    try:
        with DriverManagerFixture(prefix="zelvane-install-dm-") as dm:
            if case == "installed":
                check_installed(dm, service, build, source_root, os.path.join(work, "prefix"))
            elif case == "build_tree":
                register(dm, source_root, os.path.abspath(library))
                check_clients(dm, service)
            elif case == "package":
                check_package(dm, service, build, source_root, work)
            else:
                raise SystemExit("unknown case " + case)
    finally:
        subprocess.run(["rm", "-rf", work])
    print("%s: %s" % (case, "%d check(s) failed" % len(failures) if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:7]))
