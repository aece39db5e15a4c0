"""The driver-manager fixture: every test through a real driver manager runs its clients with it.

It writes, in a temporary directory of its own, the driver managers' configuration (odbcinst.ini with the drivers,
odbc.ini with the data sources, read by unixODBC through ODBCSYSINI and ODBCINI and by iODBC through ODBCINI and
ODBCINSTINI) and the driver's own ini file (section [Driver], found through OVRININI: ERRORMESSAGESPATH, LogPath,
LogLevel, EnableODBCHandleValidation and whatever else a test sets). It runs the clients (unixODBC's isql and iusql,
iODBC's iodbctest, pyodbc and any script under /usr/bin/python3) in fresh processes whose environment holds only what
the fixture puts there, with the temporary directory as HOME, and collects their output and the driver's log files.
Nothing outside the temporary directory is read or written; the directory is removed when the fixture is closed.
The product driver (add_product_driver) shares the driver's ini file, which it finds through PRODUCT_INI_VARIABLE;
read_service_env and service_keys make its DSNs and connection strings from a running test service's service.env.

    with DriverManagerFixture() as dm:
        dm.add_driver("OvrinTest", "/path/to/libdriver.so")
        dm.add_dsn("TestDSN", "OvrinTest", Database="main")
        dm.set_driver_settings(LogLevel="6")
        result = dm.isql("TestDSN", "ROWS 3")
        print(result.output, dm.driver_log())
"""
import os
import shutil
import subprocess
import tempfile

# pyodbc is Debian's and runs only under the system interpreter (the first python3 on PATH may be another).
SYSTEM_PYTHON = "/usr/bin/python3"

UNIXODBC = "unixodbc"
IODBC = "iodbc"

# The product driver: its entry in odbcinst.ini and the variable through which it finds its own ini file.
PRODUCT_DRIVER = "NorviaZelvane"
PRODUCT_INI_VARIABLE = "OVRIN_NORVIAZELVANE_ODBC_INI"


def read_service_env(directory):
    """The KEY=VALUE lines of a running test service's service.env (tests/service) as a dict."""
    with open(os.path.join(directory, "service.env"), encoding="utf-8") as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def run_case(cases, argv):
    """Runs the case a test script is given: argv is <driver library> <message files folder> <service folder> <case>
    [<client>...], and cases[case] gets the library, the folder, the service's service.env as a dict and the clients
    as a list. Prints "ok" once the case returns; returns 0, the script's exit status."""
    library, messages, service_dir, case = argv[:4]
    cases[case](library, messages, read_service_env(service_dir), list(argv[4:]))
    print("ok")
    return 0


def service_keys(service, **keys):
    """The connection keys of the test service over TLS to "localhost" with the service's CA: Server, Port,
    Database, UID, PWD and SSLCertPath from service.env; then the given keys (None removes one)."""
    result = {"Server": "localhost", "Port": service["ZELVANE_PORT"], "Database": service["ZELVANE_DATABASE"],
              "UID": service["ZELVANE_USER"], "PWD": service["ZELVANE_PASSWORD"],
              "SSLCertPath": service["ZELVANE_CA_FILE"]}
    for key, value in keys.items():
        if value is None:
            result.pop(key, None)
        else:
            result[key] = str(value)
    return result


def connection_string(first, keys):
    """"<first>;K=V;..." (first is "DSN=name" or "Driver=/abs/path"); a value with ";" goes in braces."""
    def value(text):
        return "{%s}" % text if ";" in text or text.startswith("{") else text
    return ";".join([first] + ["%s=%s" % (key, value(text)) for key, text in keys.items()])


class Run:
    """One client process: its exit status, its output (standard output and error together) and, when the run
    named a low-level trace file, the trace."""

    def __init__(self, name, returncode, output, trace):
        self.name = name
        self.returncode = returncode
        self.output = output
        self.trace = trace

    def __repr__(self):
        return "Run(%s, returncode=%d)" % (self.name, self.returncode)


def _ini_text(sections):
    lines = []
    for name, keys in sections:
        lines.append("[%s]" % name)
        lines.extend("%s=%s" % (key, value) for key, value in keys.items())
        lines.append("")
    return "\n".join(lines)


class DriverManagerFixture:
    """Private driver-manager configuration and clients in fresh processes (see the module's description)."""

    def __init__(self, prefix="ovrin-dm-"):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.work, "home")
        self.log_dir = os.path.join(self.work, "logs")
        os.mkdir(self.home)
        os.mkdir(self.log_dir)
        self.odbcinst_ini = os.path.join(self.work, "odbcinst.ini")
        self.odbc_ini = os.path.join(self.work, "odbc.ini")
        self.driver_ini = os.path.join(self.work, "ovrin.ini")
        self._drivers = []
        self._manager_settings = {}
        self._odbc_section = {}
        self._dsns = []
        self._driver_settings = {"LogPath": self.log_dir, "LogLevel": "0"}
        self._product_library = None
        self._runs = 0
        self._write()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    # Configuration.

    def add_driver(self, name, library, **keys):
        """A driver entry of odbcinst.ini: its library and further keys."""
        entry = {"Description": name, "Driver": os.path.abspath(library)}
        entry.update(keys)
        self._drivers.append((name, entry))
        self._write()

    def add_product_driver(self, library, messages, **keys):
        """The product driver's entry (PRODUCT_DRIVER) with its library; the fixture's driver ini file becomes the
        product driver's too (named by PRODUCT_INI_VARIABLE in every client's environment), with ERRORMESSAGESPATH
        the folder holding en-US/ with the message files."""
        self._product_library = os.path.abspath(library)
        self.add_driver(PRODUCT_DRIVER, library, **keys)
        self.set_driver_settings(ERRORMESSAGESPATH=os.path.abspath(messages))

    def product_connection_string(self, keys):
        """A DSN-less connection string naming the product driver's library: "Driver=/abs/path;K=V;..."."""
        return connection_string("Driver=" + self._product_library, keys)

    def set_manager_settings(self, **keys):
        """Keys of unixODBC's own section [ODBC] of odbcinst.ini (Trace, TraceFile, ...); None removes one."""
        self._update(self._manager_settings, keys)

    def set_odbc_section(self, **keys):
        """Keys of the section [ODBC] of odbc.ini, which the driver reads at every connect; None removes one."""
        self._update(self._odbc_section, keys)

    def add_dsn(self, name, driver, **keys):
        """A data source of odbc.ini using a driver entry (or a library path), with its keys."""
        entry = {"Driver": driver}
        entry.update(keys)
        self._dsns.append((name, entry))
        self._write()

    def set_driver_settings(self, **settings):
        """Keys of the driver's own ini file (section [Driver]); None removes one."""
        self._update(self._driver_settings, settings)

    def _update(self, section, keys):
        """The keys into one section's dictionary (None removes one), then every file written again."""
        for key, value in keys.items():
            if value is None:
                section.pop(key, None)
            else:
                section[key] = str(value)
        self._write()

    def _write(self):
        with open(self.odbcinst_ini, "w", encoding="utf-8") as f:
            manager = [("ODBC", self._manager_settings)] if self._manager_settings else []
            f.write(_ini_text(manager + self._drivers))
        data_sources = [("ODBC", self._odbc_section)] if self._odbc_section else []
        data_sources.append(("ODBC Data Sources", {name: entry["Driver"] for name, entry in self._dsns}))
        with open(self.odbc_ini, "w", encoding="utf-8") as f:
            f.write(_ini_text(data_sources + self._dsns))
        with open(self.driver_ini, "w", encoding="utf-8") as f:
            f.write(_ini_text([("Driver", self._driver_settings)]))

    # Processes.

    def environment(self, manager=UNIXODBC, **extra):
        """The whole environment of a client: PATH, a UTF-8 locale, the temporary HOME, the driver managers' and the
        driver's configuration; then the extra variables (None removes one)."""
        env = {
            "PATH": "/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "HOME": self.home,
            "TMPDIR": self.work,
            "PYTHONIOENCODING": "utf-8",
            "ODBCINI": self.odbc_ini,
            "OVRININI": self.driver_ini,
        }
        if self._product_library:
            env[PRODUCT_INI_VARIABLE] = self.driver_ini
        if manager == UNIXODBC:
            # unixODBC reads <ODBCSYSINI>/odbcinst.ini; its ODBCINSTINI would be a name inside that directory.
            env["ODBCSYSINI"] = self.work
        else:
            env["ODBCINSTINI"] = self.odbcinst_ini
        for key, value in extra.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        return env

    def run(self, argv, manager=UNIXODBC, stdin="", trace=False, timeout=120, **extra_env):
        """Runs a client to its end. With trace the driver's low-level trace (TR4CE) goes to a file of the run,
        returned with the output."""
        self._runs += 1
        name = "%02d-%s" % (self._runs, os.path.basename(argv[0]))
        # The trace names a file without its extension; the driver appends ".log".
        trace_base = os.path.join(self.work, name)
        if trace:
            extra_env["TR4CE"] = "1:" + trace_base
        result = subprocess.run(argv, env=self.environment(manager, **extra_env), cwd=self.work,
                                input=stdin.encode("utf-8"), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=timeout)
        traced = ""
        if trace and os.path.exists(trace_base + ".log"):
            with open(trace_base + ".log", encoding="utf-8", errors="replace") as f:
                traced = f.read()
        return Run(name, result.returncode, result.stdout.decode("utf-8", "replace"), traced)

    def isql(self, target, sql="", connection_string=False, user=None, password=None, wide=False, **kwargs):
        """unixODBC's isql (iusql with wide): a DSN with optional user and password, or with connection_string the
        target is a connection string (-k). The statements are its input, one per line; isql prepares and executes
        each one."""
        argv = ["iusql" if wide else "isql", "-b", "-v"]
        if connection_string and wide:
            # iusql has no -k: it connects with "DSN=<argument>" through SQLDriverConnectW, so the connection string
            # follows an empty DSN.
            argv.append(";" + target)
        elif connection_string:
            argv += ["-k", target]
        else:
            argv.append(target)
            argv += [item for item in (user, password) if item is not None]
        return self.run(argv, UNIXODBC, stdin=sql + ("\n" if sql and not sql.endswith("\n") else ""), **kwargs)

    def iusql(self, target, sql="", **kwargs):
        return self.isql(target, sql, wide=True, **kwargs)

    def iodbctest(self, connection_string, sql="", **kwargs):
        """iODBC's iodbctest with a connection string; the statements, then quit, as its input."""
        return self.run(["iodbctest", connection_string], IODBC, stdin=(sql + "\n" if sql else "") + "quit\n",
                        **kwargs)

    def python(self, script, *args, manager=UNIXODBC, **kwargs):
        """A script under the system interpreter, with its arguments."""
        return self.run([SYSTEM_PYTHON, "-c", script] + [str(arg) for arg in args], manager, **kwargs)

    def pyodbc(self, script, *args, **kwargs):
        """A script using pyodbc (through unixODBC)."""
        return self.python("import pyodbc\n" + script, *args, manager=UNIXODBC, **kwargs)

    # Results.

    def driver_log(self):
        """The text of every log file the driver wrote under LogPath, in file-name order."""
        texts = []
        for name in sorted(os.listdir(self.log_dir)):
            path = os.path.join(self.log_dir, name)
            if os.path.isfile(path):
                with open(path, encoding="utf-8", errors="replace") as f:
                    texts.append(f.read())
        return "".join(texts)
