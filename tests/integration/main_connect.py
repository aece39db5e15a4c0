"""The main job's connect: the driver registered privately with unixODBC (the driver-manager fixture: odbcinst.ini,
odbc.ini and the driver's ini file in a temporary folder), a DSN of the running test service, and unixODBC's isql
connecting to it and running a query. Prints the configuration (the password masked), isql's session and what the
driver logged; exits non-zero when isql cannot connect or the query does not give its row.

    main_connect.py <driver library> <message files folder> <service folder>
"""
import sys

from dmfixture import PRODUCT_DRIVER, DriverManagerFixture, read_service_env, service_keys

DSN = "Zelvane"
# One row through the driver: a text, a computed number and the session's database.
QUERY = "SELECT 'Zelvane' AS service, 6 * 7 AS answer, current_database() AS database"
# The driver's log lines worth showing: the settings it connected with, the server and the session's TLS.
LOG_MARKERS = ("LogConnectionSettings: ", "Server PostgreSQL Type", "server_protocol_version",
               "Query executed")


def main(library, messages, service_dir):
    service = read_service_env(service_dir)
    with DriverManagerFixture(prefix="zelvane-main-") as dm:
        dm.add_product_driver(library, messages)
        dm.add_dsn(DSN, PRODUCT_DRIVER, **service_keys(service))
        dm.set_driver_settings(LogLevel=5)
        for path in (dm.odbcinst_ini, dm.odbc_ini):
            with open(path, encoding="utf-8") as f:
                text = f.read().replace(service["ZELVANE_PASSWORD"], "*****")
            print("--", path)
            print(text)
        print("-- isql -v %s, then: %s" % (DSN, QUERY))
        run = dm.run(["isql", "-v", DSN], stdin=QUERY + "\nquit\n")
        print(run.output)
        print("-- the driver's log")
        for line in dm.driver_log().splitlines():
            if any(marker in line for marker in LOG_MARKERS):
                print(line)
        connected = run.returncode == 0 and "Connected!" in run.output
        answered = connected and "| 42" in run.output and "1 rows fetched" in run.output
        print("isql connected and ran the query" if answered else
              "isql ran no query" if connected else "isql could not connect")
        return 0 if answered else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
