#!/usr/bin/python3
"""Driver-manager detection end to end, through the driver-manager fixture: the detection test driver is registered
in the fixture's odbcinst.ini and loaded by unixODBC's isql, by pyodbc, by iODBC's iodbctest, and by iODBC's shared
library called from Python (loaded with local and with global symbols). Each run writes the low-level trace to a file
of its own; the test reads what the driver detected there, and for wide connection strings whether they arrived
undamaged.

Usage: driver_manager_detection.py <path of the detection driver library>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dmfixture import IODBC, DriverManagerFixture  # noqa: E402

# Non-ASCII text in the connection string: garbled unless SQLWCHAR is decoded with the right encoding.
MARKER = "Zelvane=Gr\u00fc\u00dfe \u65e5\u672c \U0001F600"

PYODBC_CLIENT = r"""
import sys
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


def check(name, run, expected_name, expected_encoding, wide_function=None, installer="libodbcinst.so.2"):
    """The driver manager and SQLWCHAR encoding the driver detected, the installer libraries it describes, and,
    when the client passed the connection string as SQLWCHAR, that it arrived undamaged."""
    failures = []
    for line in ("Detection result: name=%s " % expected_name, "Driver manager name: " + expected_name,
                 "Driver manager encoding " + expected_encoding, "sqlwchar=" + expected_encoding,
                 "Driver manager ODBCInstLibs: { %s, " % installer):
        if line not in run.trace:
            failures.append("missing %r" % line)
    if wide_function:
        expected = "%s connection string: [DRIVER={OvrinDetection};%s]" % (wide_function, MARKER)
        if expected not in run.trace:
            failures.append("the wide connection string did not arrive intact (wanted %r)" % expected)
    print("%-22s %s" % (name, "ok" if not failures else "FAILED"))
    for line in run.trace.splitlines():
        if "Detection result" in line or "connection string" in line or "DriverManagerEncoding" in line:
            print("    " + line.split("\t")[1] if "\t" in line else "    " + line)
    if failures:
        for failure in failures:
            print("    failure: " + failure)
        print("    client output:\n" + "\n".join("      " + l for l in run.output.splitlines()[-15:]))
    return not failures


def main():
    with DriverManagerFixture(prefix="ovrin-detection-") as dm:
        dm.add_driver("OvrinDetection", sys.argv[1])
        dm.add_dsn("OvrinDetectionDSN", "OvrinDetection")
        connection_string = "DRIVER={OvrinDetection};" + MARKER
        ok = True

        # unixODBC linked into the program: found among the program's symbols. isql passes 8-bit text: nothing to
        # check of SQLWCHAR.
        ok &= check("isql (unixODBC)", dm.isql(connection_string, connection_string=True, trace=True), "unixODBC",
                    "UTF-16LE")

        # pyodbc loads unixODBC with local symbols: only the walk over the frames' libraries finds it.
        ok &= check("pyodbc (unixODBC)", dm.pyodbc(PYODBC_CLIENT, connection_string, trace=True), "unixODBC",
                    "UTF-16LE", "SQLDriverConnectW")

        # iODBC's own library, with local and with global symbols.
        for mode in ("local", "global"):
            run = dm.python(IODBC_CLIENT, connection_string, mode, manager=IODBC, trace=True)
            ok &= check("libiodbc (%s)" % mode, run, "iODBC", "UTF-32LE", "SQLDriverConnectW", "libiodbcinst.so.2")

        # iodbctest has iODBC linked in statically and exports none of its symbols: nothing can identify it, and
        # the fallback is iODBC's wide encoding and installer library. iODBC converts iodbctest's 8-bit string to
        # wchar_t for the driver's wide entry point.
        ok &= check("iodbctest (iODBC)", dm.iodbctest(connection_string, trace=True), "Unknown", "UTF-32LE",
                    "SQLDriverConnectW", "libiodbcinst.so.2")
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
