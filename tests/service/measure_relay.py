#!/usr/bin/python3
"""Measures what the front costs: SELECT of ROWS rows x 6 columns, directly from PostgreSQL and through
the front (pass-through at server_protocol_version 0, with row-description rewriting at 2, and over TLS).

    /usr/bin/python3 tests/service/measure_relay.py [--rows N] [--repeat K]

Prints MB/s, wall time and the CPU time the front spent per run (its share of the work).
The client reads raw bytes in large chunks, so it measures the transport, not a protocol library.
"""
import argparse
import os
import ssl
import struct
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pgwire  # noqa: E402
import zelvane_service  # noqa: E402

READY_TAIL = b"Z\0\0\0\x05I"


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def fetch_all(conn, sql):
    """Sends a simple query and reads until the final ReadyForQuery; returns the byte count."""
    conn.send(b"Q", sql.encode() + b"\0")
    buf = bytearray(1 << 20)
    view = memoryview(buf)
    total, tail = len(conn.buf), bytes(conn.buf[-6:])
    conn.buf = b""
    while not tail.endswith(READY_TAIL):
        n = conn.sock.recv_into(view)
        if n == 0:
            raise ConnectionError("closed")
        total += n
        tail = (tail + bytes(view[max(0, n - 6):n]))[-6:]
    return total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rows", type=int, default=1_000_000)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--front")
    a = ap.parse_args()
    with zelvane_service.ServiceProcess(front=a.front) as svc:
        svc.psql_superuser(f"""
            CREATE TABLE public.bench6 AS
              SELECT g AS id, g::bigint * 7919 AS big, (g % 100000)::numeric / 100 AS amount,
                     'name-' || (g % 5000) AS label, DATE '2020-01-01' + (g % 3650) AS day, g / 3.0::float8 AS ratio
              FROM generate_series(1, {a.rows}) g;
            GRANT SELECT ON public.bench6 TO PUBLIC; VACUUM ANALYZE public.bench6;""")
        host, sql = svc["host"], "SELECT * FROM public.bench6"

        def direct():
            c = pgwire.Conn(host, svc["pg"]["port"])
            return c.login("zv_trust", "", params={})

        def front(version, tls=False):
            def make():
                c = pgwire.Conn(host, svc["port"], tls=tls, ca_file=svc["ca_file"])
                return c.login("zelvane", svc["password"], params={"client_protocol_version": version})
            return make

        cases = [("direct to PostgreSQL", direct, None), ("front, pass-through (version 0)", front("0"), 0),
                 ("front, rewriting (version 2)", front("2"), 2), ("front, rewriting over TLS", front("2", True), 2)]
        print(f"SELECT of {a.rows} rows x 6 columns, best of {a.repeat}")
        for name, make, _ in cases:
            best = None
            for _ in range(a.repeat):
                c = make()
                before = cpu_seconds(svc["front_pid"])
                start = time.perf_counter()
                size = fetch_all(c, sql)
                wall = time.perf_counter() - start
                front_cpu = cpu_seconds(svc["front_pid"]) - before
                c.close()
                if best is None or wall < best[0]:
                    best = (wall, size, front_cpu)
            wall, size, front_cpu = best
            print(f"  {name:34s} {size / 1e6:7.1f} MB  {wall:6.3f} s  {size / 1e6 / wall:7.1f} MB/s  "
                  f"front CPU {front_cpu:6.3f} s")


if __name__ == "__main__":
    main()
