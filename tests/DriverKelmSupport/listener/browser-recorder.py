#!/usr/bin/python3
"""Stands in for a browser launcher in the identity layer's tests. Writes into the folder $KELM_RECORDER_DIR: "argv"
(its arguments after its own name, each followed by a NUL byte), "sockets" (one line per socket descriptor it was
started with) and "pid", the last once the others are complete; then stays until a file "release" appears there (at
most 120 s) and ends."""

import os
import sys
import time

folder = os.environ["KELM_RECORDER_DIR"]
sockets = []
for name in os.listdir("/proc/self/fd"):
    try:
        target = os.readlink("/proc/self/fd/" + name)
    except OSError:
        continue  # the listing's own descriptor, closed meanwhile
    if target.startswith("socket:"):
        sockets.append(name + " " + target)
with open(os.path.join(folder, "argv"), "wb") as file:
    file.write(b"".join(os.fsencode(argument) + b"\0" for argument in sys.argv[1:]))
with open(os.path.join(folder, "sockets"), "w") as file:
    file.write("".join(line + "\n" for line in sockets))
with open(os.path.join(folder, "pid.part"), "w") as file:
    file.write(str(os.getpid()))
os.rename(os.path.join(folder, "pid.part"), os.path.join(folder, "pid"))
deadline = time.monotonic() + 120
while not os.path.exists(os.path.join(folder, "release")) and time.monotonic() < deadline:
    time.sleep(0.05)
