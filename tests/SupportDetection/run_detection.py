#!/usr/bin/python3
"""End-to-end driver-manager detection: the test driver is registered in a private odbcinst.ini and loaded by
unixODBC's isql, by pyodbc, by iODBC's iodbctest, and by iODBC's shared library called from Python (loaded with
local and with global symbols). Each run writes the low-level trace to a file of its own; the test reads what the
driver detected there, and for wide connection strings whether they arrived undamaged.

Usage: run_detection.py <path of the test driver library>
"""
import os
import shutil
import subprocess
import sys
import tempfile

# Non-ASCII text in the connection string: garbled unless SQLWCHAR is decoded with the right encoding.
MARKER = "Zelvane=Gr\u00fc\u00dfe \u65e5\u672c \U0001F600"

PYODBC_CLIENT = r"""
import sys, pyodbc
try:
    pyodbc.connect(sys.argv[1], autocommit=True)
except pyodbc.Error as error:
    print("refused:", error)
"""

# SQLDriverConnectW through iODBC's own library; ctypes passes str as wchar_t (UTF-32 here).
IODBC_CLIENT = r"""
import ctypes, sys
mode = ctypes.RTLD_GLOBAL if sys.argv[2] == "global" else ctypes.RTLD_LOCAL
dm = ctypes.CDLL("libiodbc.so.2", mode=mode)
env, dbc = ctypes.c_void_p(), ctypes.c_void_p()
assert dm.SQLAllocHandle(1, None, ctypes.byref(env)) == 0
assert dm.SQLSetEnvAttr(env, 200, ctypes.c_void_p(3), 0) == 0
assert dm.SQLAllocHandle(2, env, ctypes.byref(dbc)) == 0
out_length = ctypes.c_short()
dm.SQLDriverConnectW.restype = ctypes.c_short
rc = dm.SQLDriverConnectW(dbc, None, ctypes.c_wchar_p(sys.argv[1]), -3, None, 0, ctypes.byref(out_length), 0)
print("SQLDriverConnectW returned", rc)
"""


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run(name, command, env, stdin=""):
    result = subprocess.run(command, env=env, input=stdin.encode(), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=120)
    output = result.stdout.decode("utf-8", "replace")
    trace_path = os.path.join(env["OVRIN_RUN_DIR"], name + ".log")
    trace = open(trace_path, encoding="utf-8", errors="replace").read() if os.path.exists(trace_path) else ""
    return output, trace


def check(name, output, trace, expected_name, expected_encoding, wide_function=None, installer="libodbcinst.so.2"):
    """The driver manager and SQLWCHAR encoding the driver detected, the installer libraries it describes, and,
    when the client passed the connection string as SQLWCHAR, that it arrived undamaged."""
    failures = []
    for line in ("Detection result: name=%s " % expected_name, "Driver manager name: " + expected_name,
                 "Driver manager encoding " + expected_encoding, "sqlwchar=" + expected_encoding,
                 "Driver manager ODBCInstLibs: { %s, " % installer):
        if line not in trace:
            failures.append("missing %r" % line)
    if wide_function:
        expected = "%s connection string: [DRIVER={OvrinDetection};%s]" % (wide_function, MARKER)
        if expected not in trace:
            failures.append("the wide connection string did not arrive intact (wanted %r)" % expected)
    print("%-22s %s" % (name, "ok" if not failures else "FAILED"))
    for line in trace.splitlines():
        if "Detection result" in line or "connection string" in line or "DriverManagerEncoding" in line:
            print("    " + line.split("\t")[1] if "\t" in line else "    " + line)
    if failures:
        for failure in failures:
            print("    failure: " + failure)
        print("    client output:\n" + "\n".join("      " + l for l in output.splitlines()[-15:]))
    return not failures


def main():
    driver = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="ovrin-detection-")
    try:
        write(os.path.join(work, "odbcinst.ini"),
              "[OvrinDetection]\nDescription=detection test driver\nDriver=%s\n" % driver)
        write(os.path.join(work, "odbc.ini"),
              "[ODBC Data Sources]\nOvrinDetectionDSN=OvrinDetection\n\n"
              "[OvrinDetectionDSN]\nDriver=OvrinDetection\n")
        base = {k: v for k, v in os.environ.items() if not k.startswith(("ODBC", "TR4CE", "OVRIN"))}
        # unixODBC reads ODBCSYSINI/odbcinst.ini (its ODBCINSTINI would be a name inside that directory); iODBC
        # reads the files that ODBCINI and ODBCINSTINI name.
        base.update(HOME=work, ODBCSYSINI=work, ODBCINI=os.path.join(work, "odbc.ini"), OVRIN_RUN_DIR=work,
                    LANG="C.UTF-8", PYTHONIOENCODING="utf-8")

        def env_for(name, iodbc=False):
            env = dict(base)
            env["TR4CE"] = "1:" + os.path.join(work, name)
            if iodbc:
                env["ODBCINSTINI"] = os.path.join(work, "odbcinst.ini")
            return env

        connection_string = "DRIVER={OvrinDetection};" + MARKER
        ok = True

        # unixODBC linked into the program: found among the program's symbols.
        output, trace = run("isql", ["isql", "-b", "-v", "-k", connection_string], env_for("isql"))
        # isql passes 8-bit text: nothing to check of SQLWCHAR.
        ok &= check("isql (unixODBC)", output, trace, "unixODBC", "UTF-16LE")

        # pyodbc loads unixODBC with local symbols: only the walk over the frames' libraries finds it.
        output, trace = run("pyodbc", ["/usr/bin/python3", "-c", PYODBC_CLIENT, connection_string],
                            env_for("pyodbc"))
        ok &= check("pyodbc (unixODBC)", output, trace, "unixODBC", "UTF-16LE", "SQLDriverConnectW")

        # iODBC's own library, with local and with global symbols.
        for mode in ("local", "global"):
            name = "libiodbc-" + mode
            output, trace = run(name, ["/usr/bin/python3", "-c", IODBC_CLIENT, connection_string, mode],
                                env_for(name, iodbc=True))
            ok &= check("libiodbc (%s)" % mode, output, trace, "iODBC", "UTF-32LE", "SQLDriverConnectW",
                        "libiodbcinst.so.2")

        # iodbctest has iODBC linked in statically and exports none of its symbols: nothing can identify it, and
        # the fallback is iODBC's wide encoding and installer library.
        output, trace = run("iodbctest", ["iodbctest", connection_string], env_for("iodbctest", iodbc=True),
                            stdin="quit\n")
        # iODBC converts iodbctest's 8-bit string to wchar_t for the driver's wide entry point.
        ok &= check("iodbctest (iODBC)", output, trace, "Unknown", "UTF-32LE", "SQLDriverConnectW",
                    "libiodbcinst.so.2")
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
