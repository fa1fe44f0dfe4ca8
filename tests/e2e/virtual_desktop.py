#!/usr/bin/python3
"""Runs a command on a desktop of its own: a virtual X display with a window
manager, as a user's session has, and both gone when the command ends.

    virtual_desktop.py COMMAND [ARGUMENT...]

The display server picks a free display number itself, so any number of
these can run at once; only clients with this run's cookie may connect. The
command's exit status is this program's. When the desktop cannot be set up,
says why (with the window manager's own output) and exits 1 without running
the command."""

import os
import secrets
import select
import struct
import subprocess
import sys
import tempfile
import time

# VIRTUAL_SCREEN=WIDTHxHEIGHTxDEPTH gives a benchmark a larger desktop.
SCREEN = os.environ.get("VIRTUAL_SCREEN", "1280x1024x24")
ATTEMPTS = 3
DISPLAY_PATIENCE = 30.0
WINDOW_MANAGER_PATIENCE = 60.0


class SetupFailure(Exception):
    pass


def authority_entry(display_number, cookie):
    """One Xauthority entry for any host, in the file's big-endian layout."""
    def field(data):
        return struct.pack(">H", len(data)) + data
    return (struct.pack(">H", 0xFFFF) + field(b"") + field(str(display_number).encode())
            + field(b"MIT-MAGIC-COOKIE-1") + field(cookie))


def start_display(work, cookie):
    """Starts the server and returns (process, display number)."""
    authority = os.path.join(work, "authority")
    # The server takes every cookie of its file whatever display it names.
    with open(authority, "wb") as out:
        out.write(authority_entry(0, cookie))
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset",
         "-auth", authority],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "display.log"), "w"))
    os.close(write_end)
    answer = b""
    until = time.monotonic() + DISPLAY_PATIENCE
    while not answer.endswith(b"\n") and time.monotonic() < until:
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            answer += chunk
    os.close(read_end)
    if not answer.strip().isdigit():
        server.kill()
        server.wait()
        with open(os.path.join(work, "display.log")) as log:
            raise SetupFailure("the virtual display did not start: " + log.read()[-2000:].strip())
    number = int(answer)
    with open(authority, "wb") as out:
        out.write(authority_entry(number, cookie))
    return server, number


def window_manager_ready(environment):
    probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=environment,
                           capture_output=True, text=True)
    return "window id" in probe.stdout


def start_window_manager(work, environment):
    """Starts the window manager and waits until it manages the screen."""
    log_path = os.path.join(work, "window-manager.log")
    manager = subprocess.Popen(["openbox"], env=environment, stdout=open(log_path, "w"),
                               stderr=subprocess.STDOUT)
    until = time.monotonic() + WINDOW_MANAGER_PATIENCE
    while time.monotonic() < until:
        if window_manager_ready(environment):
            return manager
        if manager.poll() is not None:
            break
        time.sleep(0.05)
    manager.kill()
    manager.wait()
    with open(log_path) as log:
        raise SetupFailure("the window manager did not start (status %s): %s"
                           % (manager.returncode, log.read()[-2000:].strip()))


def stop(process):
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_on_desktop(command):
    cookie = secrets.token_bytes(16)
    with tempfile.TemporaryDirectory(prefix="virtual-desktop-") as work:
        # Setting up is retried: a desktop that fails to come up says nothing
        # about the program under test.
        for attempt in range(1, ATTEMPTS + 1):
            server = manager = None
            try:
                server, number = start_display(work, cookie)
                environment = dict(os.environ, DISPLAY=":%d" % number,
                                   XAUTHORITY=os.path.join(work, "authority"))
                manager = start_window_manager(work, environment)
                return subprocess.run(command, env=environment).returncode
            except SetupFailure as failure:
                # Said at once, so that it is seen even if the test's time runs out.
                print("virtual desktop, attempt %d: %s" % (attempt, failure), flush=True)
            finally:
                stop(manager)
                stop(server)
    print("FAILED: no desktop after %d attempts" % ATTEMPTS)
    return 1


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0 if len(sys.argv) >= 2 else 2
    return run_on_desktop(sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
