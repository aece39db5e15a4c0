"""Fixtures of the service tests: one test service per session (or the one a CTest fixture started)."""
import os
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pgwire  # noqa: E402
import zelvane_service  # noqa: E402


@pytest.fixture(scope="session")
def service():
    """The running service's parameters (zelvane_service.ServiceInfo)."""
    directory = os.environ.get("ZELVANE_SERVICE_DIR")
    if directory:
        yield zelvane_service.attach(directory)
        return
    with zelvane_service.ServiceProcess(front=os.environ.get("ZELVANE_FRONT")) as info:
        yield info


@pytest.fixture
def connect(service):
    """connect(user, password=..., port=..., **login options) -> a logged-in pgwire.Conn, closed afterwards."""
    opened = []

    def make(user="zelvane", password=None, *, port=None, tls=False, **kw):
        c = pgwire.Conn(service["host"], port or service["port"], tls=tls, ca_file=service["ca_file"])
        opened.append(c)
        return c.login(user, service["password"] if password is None else password, **kw)
    yield make
    for c in opened:
        c.close()
