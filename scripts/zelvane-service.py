#!/usr/bin/python3
"""Starts the local Zelvane test service (PostgreSQL 15 behind the test front) and prints its parameters.

    scripts/zelvane-service.py run                      # foreground; Ctrl-C stops it
    scripts/zelvane-service.py start --dir DIR [--watch-pid PID]   # background; prints KEY=VALUE lines
    scripts/zelvane-service.py stop --dir DIR
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "service"))
from zelvane_service import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
