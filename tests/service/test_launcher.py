"""The launcher: start in the background, stop by command or when the watched process ends, loopback only,
nothing left running or on disk."""
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pgwire
import pytest
import zelvane_service

SCRIPT = zelvane_service.SCRIPT


def listening_addresses(pids):
    """Local addresses of the TCP sockets these processes listen on (from /proc)."""
    inodes = set()
    for pid in pids:
        for fd in Path(f"/proc/{pid}/fd").iterdir():
            try:
                target = os.readlink(fd)
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        for line in Path(table).read_text().splitlines()[1:]:
            f = line.split()
            if f[3] == "0A" and f[9] in inodes:  # LISTEN
                found.append(f[1].split(":")[0])
    return found


def alive(pid):
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


@pytest.mark.parametrize("how", ["stop command", "watched process ends"])
def test_start_then_stop_leaves_nothing_behind(tmp_path, how):
    watched = subprocess.Popen(["sleep", "600"])
    try:
        out = subprocess.run([sys.executable, SCRIPT, "start", "--dir", tmp_path, "--watch-pid", str(watched.pid),
                              "--lifetime", "300"], capture_output=True, text=True, timeout=180)
        assert out.returncode == 0, out.stderr
        env = dict(line.split("=", 1) for line in out.stdout.splitlines())
        for key in ("ZELVANE_HOST", "ZELVANE_PORT", "ZELVANE_USER", "ZELVANE_PASSWORD", "ZELVANE_DATABASE",
                    "ZELVANE_UNICODE_PASSWORD"):
            assert env[key]
        assert (tmp_path / "service.env").read_text(encoding="utf-8") == out.stdout
        info = zelvane_service.attach(tmp_path)
        with pgwire.Conn(env["ZELVANE_HOST"], int(env["ZELVANE_PORT"])) as c:
            c.login(env["ZELVANE_USER"], env["ZELVANE_PASSWORD"], database=env["ZELVANE_DATABASE"])
            assert c.scalar("SELECT 1") == "1"
        # The non-ASCII password survives service.env and the launcher's output.
        with pgwire.Conn(env["ZELVANE_HOST"], int(env["ZELVANE_PORT"])) as c:
            c.login("zelvane_unicode", env["ZELVANE_UNICODE_PASSWORD"], database=env["ZELVANE_DATABASE"])

        pids = [info["pid"], info["front_pid"], info["postgres_pid"]]
        addresses = listening_addresses(pids)
        assert len(addresses) == len(info["listeners"]) + len(info["proxies"]) + 2  # + control, PostgreSQL
        assert set(addresses) == {"0100007F"}  # 127.0.0.1, nothing else

        if how == "stop command":
            subprocess.run([sys.executable, SCRIPT, "stop", "--dir", tmp_path], check=True, timeout=120)
        else:
            watched.kill()
            watched.wait()
        deadline = time.monotonic() + 60
        while any(alive(p) for p in pids) and time.monotonic() < deadline:
            time.sleep(0.1)
        assert not any(alive(p) for p in pids)
        assert not Path(info["runtime_dir"]).exists()
        assert not (tmp_path / "service.json").exists() and not (tmp_path / "service.pid").exists()
    finally:
        watched.kill()
        watched.wait()


def test_killed_supervisor_takes_postgresql_and_the_front_along(tmp_path):
    out = subprocess.run([sys.executable, SCRIPT, "start", "--dir", tmp_path, "--lifetime", "300"],
                         capture_output=True, text=True, timeout=180)
    assert out.returncode == 0, out.stderr
    info = zelvane_service.attach(tmp_path)
    os.kill(info["pid"], signal.SIGKILL)
    deadline = time.monotonic() + 30
    while (alive(info["front_pid"]) or alive(info["postgres_pid"])) and time.monotonic() < deadline:
        time.sleep(0.1)
    assert not alive(info["front_pid"]) and not alive(info["postgres_pid"])
    subprocess.run(["rm", "-rf", info["runtime_dir"]], check=True)  # only a clean stop removes it


def test_stop_without_a_service_is_a_no_op(tmp_path):
    assert subprocess.run([sys.executable, SCRIPT, "stop", "--dir", tmp_path], timeout=30).returncode == 0
