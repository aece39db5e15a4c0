"""A server whose errors and notices carry an SQLSTATE field that is no SQLSTATE (terminal escape codes, bytes of
other encodings, too short, too long), played by a relay in front of the test service that rewrites the field: the
data-file client of the driver manager (data/zelvane/server_sqlstates.txt) must see HY000 from SQLGetDiagRec and
SQLGetDiagRecW, with the server's field shown escaped in a readable message, and a valid field as it came.

    driver_server_states.py <driver library> <messages folder> <service folder> <client> [-p]

With -p the client prints what the calls gave instead of comparing (a help for writing the file).
"""
import os
import sys

from dmfixture import read_service_env
from service_relay import ServiceRelay, sqlstate
from zelvane_client import DATA_DIR, fail, fixture, manager_of, sanitizer_environment

# The SQLSTATE fields the server's errors get, one per failing statement of the data file, in its order.
ERROR_FIELDS = [
    b"\x1b[31m",                 # five bytes of a terminal escape code
    b"4\xe2\x82\xac0",           # five bytes holding a euro sign (UTF-8)
    b"\xff\xfe001",              # five bytes that are no UTF-8
    b"42",                       # short
    b"42P01X",                   # one byte too long
    b"22012" * 8,                # long
    b"42p01",                    # a lower-case letter
    b"XX001",                    # an SQLSTATE the server did not send: used as it came
]
# The SQLSTATE fields of the server's notices: the first notice of the file (whose state the next failure without a
# state of its own reports).
NOTICE_FIELDS = [b"\x1b]0;\x07"]         # five bytes: the escape sequence that empties a terminal's title


def main(library, messages, service, client, printing):
    with ServiceRelay(service["ZELVANE_PORT_SSL_OFF"], messages=True) as relay:
        sqlstate(relay.control_port, "E", ERROR_FIELDS)
        sqlstate(relay.control_port, "N", NOTICE_FIELDS)
        with fixture(library, messages, service, service["ZELVANE_USER"]) as dm:
            argv = [client] + (["-p"] if printing else []) + ["DSN=ZelvaneService",
                                                              os.path.join(DATA_DIR, "server_sqlstates.txt")]
            run = dm.run(argv, manager_of(client), timeout=120, ZELVANE_RELAY_PORT=str(relay.port),
                         **sanitizer_environment())
            print(run.output)
            if run.returncode != 0 and not printing:
                fail("server_sqlstates.txt runs as written", dm=dm)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], read_service_env(sys.argv[3]), sys.argv[4], sys.argv[5:] == ["-p"])
    print("ok")
