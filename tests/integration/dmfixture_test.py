#!/usr/bin/python3
"""The driver-manager fixture's own checks: what unixODBC's odbcinst sees of the configuration it writes, the
scrubbed environment of its clients, the driver's ini file, and that closing it leaves nothing behind."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dmfixture import IODBC, PRODUCT_INI_VARIABLE, DriverManagerFixture, service_keys  # noqa: E402


class DriverManagerFixtureTest(unittest.TestCase):
    def setUp(self):
        self.dm = DriverManagerFixture()
        self.addCleanup(self.dm.close)

    def test_unixodbc_reads_the_private_files(self):
        self.dm.add_driver("OvrinTest", "/nowhere/libtest.so", Threading="0")
        self.dm.add_dsn("FirstDSN", "OvrinTest", Database="main")
        self.dm.add_dsn("SecondDSN", "OvrinTest")
        paths = self.dm.run(["odbcinst", "-j"]).output
        self.assertIn("DRIVERS............: " + self.dm.odbcinst_ini, paths)
        self.assertIn("SYSTEM DATA SOURCES: " + self.dm.odbc_ini, paths)
        self.assertIn("USER DATA SOURCES..: " + self.dm.odbc_ini, paths)
        self.assertEqual(["[OvrinTest]"], self.dm.run(["odbcinst", "-q", "-d"]).output.split())
        self.assertIn("[FirstDSN]", self.dm.run(["odbcinst", "-q", "-s"]).output.split())
        with open(self.dm.odbc_ini, encoding="utf-8") as f:
            odbc_ini = f.read()
        self.assertIn("[ODBC Data Sources]\nFirstDSN=OvrinTest\nSecondDSN=OvrinTest\n", odbc_ini)
        self.assertIn("[FirstDSN]\nDriver=OvrinTest\nDatabase=main\n", odbc_ini)

    def test_clients_get_only_the_fixtures_environment(self):
        os.environ["OVRIN_FIXTURE_LEAK"] = "leaked"
        self.addCleanup(os.environ.pop, "OVRIN_FIXTURE_LEAK")
        unix = dict(line.split("=", 1) for line in self.dm.run(["env"]).output.splitlines())
        self.assertEqual({"PATH", "LANG", "HOME", "TMPDIR", "PYTHONIOENCODING", "ODBCINI", "OVRININI", "ODBCSYSINI"},
                         set(unix))
        self.assertEqual(self.dm.home, unix["HOME"])
        # iODBC reads the files ODBCINI and ODBCINSTINI name; a test adds variables and removes them
        iodbc = dict(line.split("=", 1) for line in self.dm.run(["env"], manager=IODBC, TMPDIR=None,
                                                                   EXTRA="1").output.splitlines())
        self.assertEqual(self.dm.odbcinst_ini, iodbc["ODBCINSTINI"])
        self.assertNotIn("ODBCSYSINI", iodbc)
        self.assertNotIn("TMPDIR", iodbc)
        self.assertEqual("1", iodbc["EXTRA"])

    def test_the_drivers_ini_file(self):
        self.dm.set_driver_settings(ERRORMESSAGESPATH="/messages", LogLevel=6, EnableODBCHandleValidation="1")
        self.dm.set_driver_settings(EnableODBCHandleValidation=None)
        with open(self.dm.driver_ini, encoding="utf-8") as f:
            self.assertEqual("[Driver]\nLogPath=%s\nLogLevel=6\nERRORMESSAGESPATH=/messages\n" % self.dm.log_dir,
                             f.read())

    def test_the_product_driver_and_a_dsn_of_the_service(self):
        service = {"ZELVANE_PORT": "5999", "ZELVANE_DATABASE": "db", "ZELVANE_USER": "u", "ZELVANE_PASSWORD": "p;w",
                   "ZELVANE_CA_FILE": "/ca.crt"}
        self.assertNotIn(PRODUCT_INI_VARIABLE, self.dm.environment())
        self.dm.add_product_driver("/nowhere/libproduct.so", "/messages")
        self.dm.add_dsn("ServiceDSN", "NorviaZelvane", **service_keys(service, SSLmode="disable", PWD=None))
        self.assertEqual(self.dm.driver_ini, self.dm.environment()[PRODUCT_INI_VARIABLE])
        with open(self.dm.odbc_ini, encoding="utf-8") as f:
            self.assertIn("[ServiceDSN]\nDriver=NorviaZelvane\nServer=localhost\nPort=5999\nDatabase=db\nUID=u\n"
                          "SSLCertPath=/ca.crt\nSSLmode=disable\n", f.read())
        with open(self.dm.driver_ini, encoding="utf-8") as f:
            self.assertIn("ERRORMESSAGESPATH=/messages\n", f.read())
        # A value holding ";" goes in braces.
        self.assertEqual("Driver=/nowhere/libproduct.so;Server=localhost;Port=5999;Database=db;UID=u;PWD={p;w};"
                         "SSLCertPath=/ca.crt", self.dm.product_connection_string(service_keys(service)))
        self.assertEqual(["[NorviaZelvane]"], self.dm.run(["odbcinst", "-q", "-d"]).output.split())

    def test_closing_removes_the_directory(self):
        work = self.dm.work
        self.dm.run(["touch", os.path.join(self.dm.home, "written")])
        self.dm.close()
        self.assertFalse(os.path.exists(work))


if __name__ == "__main__":
    unittest.main()
