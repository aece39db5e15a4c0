"""Fixtures of the fakes' own tests: fakes started per test and stopped afterwards, and a run's shared state."""

import pytest

from fakeclient import RunningFake


@pytest.fixture
def fake():
    started = []

    def start(role, **options):
        started.append(RunningFake(role, **options))
        return started[-1]

    yield start
    for running in started:
        running.stop()


@pytest.fixture
def shared(tmp_path):
    """The shared state directory of one run of fakes."""
    directory = tmp_path / "shared"
    directory.mkdir()
    return directory
