#!/usr/bin/python3
"""Makes the throwaway test CA of the cloud tests with the openssl CLI, once per build tree (a CTest fixture runs it).

    testca.py <directory> [<EndpointSettings.def>]

Writes ca.crt, server.crt/server.key (SANs: localhost, 127.0.0.1, the fixed hosts of the endpoint settings table,
wildcards where a service label comes first, and the identity providers' test names; cloudhosts.py computes them) and
wronghost.crt/wronghost.key (only wrong-host.test). Nothing is redone while the files exist and were made for the
same host list; no key is ever committed. Two runs of one build's tests at once take turns (a lock file beside the
folder), so that one never replaces the CA the other's tests read.
"""

import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import cloudhosts

FILES = ["ca.crt", "server.crt", "server.key", "wronghost.crt", "wronghost.key"]


def run(arguments, cwd):
    subprocess.run([str(a) for a in arguments], cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE, timeout=60)


def make(directory, hosts):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    run(["openssl", "req", "-x509", "-new", *ec, "-keyout", "ca.key", "-out", "ca.crt", "-days", "30",
         "-subj", "/CN=Cloud Fakes Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign"], directory)
    leaves = {
        "server": ["DNS:localhost", "IP:127.0.0.1"] + ["DNS:" + host for host in hosts],
        "wronghost": ["DNS:wrong-host.test"],
    }
    for serial, (name, names) in enumerate(leaves.items(), start=1):
        (directory / f"{name}.ext").write_text("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                                               f"subjectAltName={','.join(names)}\n")
        run(["openssl", "req", "-new", *ec, "-keyout", f"{name}.key", "-out", f"{name}.csr",
             "-subj", f"/CN={names[0][4:] if names[0].startswith('DNS:') else 'localhost'}"], directory)
        run(["openssl", "x509", "-req", "-in", f"{name}.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
             "-set_serial", str(serial), "-days", "30", "-extfile", f"{name}.ext", "-out", f"{name}.crt"], directory)
    for key in directory.glob("*.key"):
        key.chmod(0o600)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    target = Path(argv[1])
    settings = Path(argv[2]) if len(argv) > 2 else cloudhosts.DEFAULT_SETTINGS
    hosts = cloudhosts.certificate_names(cloudhosts.read_settings(settings))
    stamp = "\n".join(hosts) + "\n"
    target.parent.mkdir(parents=True, exist_ok=True)
    with open(target.parent / (target.name + ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return make_once(target, hosts, stamp)


def make_once(target, hosts, stamp):
    """The CA in the target folder unless the one there was made for the same host list."""
    if all((target / name).exists() for name in FILES) and (target / "hosts.txt").exists() \
            and (target / "hosts.txt").read_text() == stamp:
        return 0
    work = Path(tempfile.mkdtemp(prefix=target.name + ".", dir=target.parent))
    try:
        make(work, hosts)
        (work / "hosts.txt").write_text(stamp)
        if target.exists():
            shutil.rmtree(target)
        os.replace(work, target)
    except subprocess.CalledProcessError as error:
        print(f"testca: {' '.join(map(str, error.cmd))} failed: {error.stderr.decode(errors='replace')}",
              file=sys.stderr)
        shutil.rmtree(work, ignore_errors=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
