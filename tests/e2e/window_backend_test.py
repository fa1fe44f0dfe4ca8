#!/usr/bin/python3
"""Commands that never open a window never take the display either, even when
one is there. The display here is a stand-in that only notes who connects
(and never answers, so a program that tries to open it waits until killed).

    window_backend_test.py WINDOW_PROGRAM [VISTREL [TESSARY]]"""

import os
import socket
import struct
import subprocess
import sys
import tempfile


class Failure(Exception):
    pass


class WatchedDisplay:
    """An X display number whose abstract socket we hold, as libxcb tries first."""

    def __init__(self):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for number in range(700, 900):
            try:
                self.socket.bind("\0/tmp/.X11-unix/X%d" % number)
            except OSError:
                continue
            self.name = ":%d" % number
            break
        else:
            raise Failure("no free display number")
        self.socket.listen(16)
        self.socket.setblocking(False)
        self.connections = []

    def connected(self):
        """True when someone connected since the last look."""
        try:
            connection, _ = self.socket.accept()
        except BlockingIOError:
            return False
        self.connections.append(connection)
        return True

    def close(self):
        for connection in self.connections:
            connection.close()
        self.socket.close()


def run(display, command, seconds=20):
    environment = dict(os.environ, DISPLAY=display.name)
    process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        output, _ = process.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        output, _ = process.communicate()
        return None, output
    return process.returncode, output


def write_bmp(path):
    """A 2 x 1 24-bit BMP."""
    pixels = bytes((0, 0, 255, 0, 255, 0)) + b"\0\0"
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + pixels)


def check(display, name, command, expected_output=None):
    status, output = run(display, command)
    if display.connected():
        raise Failure("%s connected to the display" % name)
    if status != 0:
        raise Failure("%s ended with %s: %s" % (name, status, output))
    if expected_output is not None and output.strip() != expected_output:
        raise Failure("%s said %r" % (name, output))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    vistrel = sys.argv[2] if len(sys.argv) > 2 else None
    tessary = sys.argv[3] if len(sys.argv) > 3 else None
    display = WatchedDisplay()
    work = tempfile.mkdtemp(prefix="orvo-backend-")
    try:
        # The stand-in is seen: a program that may use the desktop tries it.
        process = subprocess.Popen([program], env=dict(os.environ, DISPLAY=display.name),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = False
        for _ in range(200):
            if display.connected():
                seen = True
                break
            if process.poll() is not None:
                break
            subprocess.run(["sleep", "0.05"])
        process.kill()
        process.wait()
        if not seen:
            raise Failure("the stand-in display was not tried by a program that wants the desktop")

        check(display, "PreferHeadless", [program, "--prefer-headless"], "headless")
        if vistrel:
            picture = os.path.join(work, "two.bmp")
            write_bmp(picture)
            os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
            check(display, "vistrel --info", [vistrel, "--info", picture])
            check(display, "vistrel --export", [vistrel, "--export", picture, os.path.join(work, "out.ppm")])
            check(display, "vistrel --render", [vistrel, "--display=palette16", "--render", picture,
                                                os.path.join(work, "out.png")])
        if tessary:
            drawing = os.path.join(work, "line.dxf")
            with open(drawing, "w") as out:
                out.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                          "0\nENDSEC\n0\nEOF\n")
            check(display, "tessary --batch", [tessary, "--batch", drawing, os.path.join(work, "line.zsc"), "1"])
            check(display, "tessary --version", [tessary, "--version"])
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        display.close()
        subprocess.run(["rm", "-rf", work])
    print("ok: commands without a window leave the display alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
