# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop for the screen-reader sessions: an X server and an
accessibility bus of their own, under the D-Bus session the caller runs in
(dbus-run-session), so that nothing of a surrounding desktop is touched."""

import os
import signal
import subprocess
import sys
import time


def end_with_this_script():
    """Run in each child before it starts: it is ended when the script dies,
    even by a signal that leaves no time to clean up (a test timeout)."""
    import ctypes
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def start_x_server():
    reader, writer = os.pipe()
    # -noreset: by default the server resets when its last client goes, and a
    # client that leaves early (the accessibility bus launcher) would make the
    # program's connection fall into that reset.
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=[writer], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=end_with_this_script)
    os.close(writer)
    with os.fdopen(reader) as pipe:
        display = pipe.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display
    # Only the bus started here, never one of the surrounding session.
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    return server


def start_accessibility_bus():
    for folder in ("/usr/libexec", "/usr/lib/at-spi2-core"):
        launcher = os.path.join(folder, "at-spi-bus-launcher")
        if os.path.exists(launcher):
            break
    else:
        sys.exit("at-spi-bus-launcher not found (package at-spi2-core)")
    bus = subprocess.Popen([launcher, "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=end_with_this_script)
    # Asked before it owns its name, the session bus would start a launcher of
    # its own, without this display; so wait until ours has it.
    for _ in range(100):
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                               "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                               "string:org.a11y.Bus"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if "boolean true" in done.stdout:
            return bus
        time.sleep(0.1)
    sys.exit("the accessibility bus did not start")
