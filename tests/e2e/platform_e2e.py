#!/usr/bin/python3
"""Real-window checks of the platform layer's desktop backend, run on a
virtual desktop (virtual_desktop.py) with the input test program:

    platform_e2e.py CHECK INPUT_PROGRAM

Each CHECK is one function below. The program says what it got on standard
output, one line each; waits poll with a timeout."""

import os
import re
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def eventually(test, seconds=10.0, every=0.05):
    until = time.monotonic() + seconds
    while True:
        value = test()
        if value or time.monotonic() > until:
            return value
        time.sleep(every)


def find_window(title_pattern):
    found = run("xdotool", "search", "--name", title_pattern).split()
    return found[0] if found else None


def geometry(window):
    info = run("xwininfo", "-id", window)
    values = {key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
              for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"]


def screen_size():
    size = re.search(r"dimensions:\s+(\d+)x(\d+)", run("xdpyinfo"))
    return int(size.group(1)), int(size.group(2))


def pixel(x, y):
    raw = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "rgb:-"],
                         capture_output=True).stdout
    return tuple(raw[:3])


class Program:
    """The input program on the desktop, and what it said."""

    def __init__(self, path, *arguments, environment=None):
        self.work = tempfile.mkdtemp(prefix="platform-e2e-")
        self.log_path = os.path.join(self.work, "output")
        self.process = subprocess.Popen([path, *arguments], stdout=open(self.log_path, "w"),
                                        stderr=subprocess.STDOUT, env=environment)

    def lines(self):
        with open(self.log_path) as log:
            return log.read().splitlines()

    def said(self, line):
        return line in self.lines()

    def said_after(self, mark, line):
        lines = self.lines()
        return mark <= len(lines) and line in lines[mark:]

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def window(self, title="E2E Input"):
        window = eventually(lambda: find_window("^%s$" % re.escape(title)), 20)
        if window is None:
            raise Failure("no window titled %s" % title)
        eventually(lambda: self.said("started"))
        return window


def focus(window):
    run("xdotool", "windowactivate", "--sync", window)
    run("xdotool", "windowfocus", "--sync", window)


# ---- the checks

# The keys a picture viewer's users press, as xdotool names them, with what the
# window procedure must get: the virtual key and, for printable ones, WM_CHAR.
KEYS = [
    ("Left", "key 0x25", None), ("Right", "key 0x27", None), ("Up", "key 0x26", None),
    ("Down", "key 0x28", None), ("Prior", "key 0x21", None), ("Next", "key 0x22", None),
    ("Home", "key 0x24", None), ("End", "key 0x23", None), ("BackSpace", "key 0x08", None),
    ("Escape", "key 0x1B", None), ("space", "key 0x20", "char  "),
    ("n", "key 0x4E", "char n"), ("p", "key 0x50", "char p"), ("q", "key 0x51", "char q"),
    ("f", "key 0x46", "char f"), ("plus", None, "char +"), ("minus", "key 0xBD", "char -"),
    ("KP_Add", "key 0x6B", "char +"), ("KP_Subtract", "key 0x6D", "char -"), ("period", "key 0xBE", "char ."),
]


def check_keys(program_path):
    """Every key reaches the window procedure; Escape does not close the window."""
    program = Program(program_path)
    try:
        window = program.window()
        focus(window)
        for name, key, character in KEYS:
            mark = len(program.lines())
            run("xdotool", "key", "--clearmodifiers", name)
            for expected in (key, character):
                if expected and not eventually(lambda: program.said_after(mark, expected), 5):
                    raise Failure("%s: the window did not get %r; it got %r" % (name, expected, program.lines()[mark:]))
            if name in ("minus", "period"):
                for wrong in ("key 0x2D", "key 0x2E"):
                    if program.said_after(mark, wrong):
                        raise Failure("%s came as a navigation key (%s)" % (name, wrong))
        if program.said("close") or program.process.poll() is not None:
            raise Failure("a key closed the window")
    finally:
        program.close()


def check_wheel(program_path):
    """A notch away from the user is +120, towards the user -120, over the client area."""
    program = Program(program_path)
    try:
        window = program.window()
        left, top, width, height = geometry(window)
        run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        for button, expected in (("4", "wheel 120"), ("5", "wheel -120"), ("4", "wheel 120")):
            mark = len(program.lines())
            run("xdotool", "click", button)
            if not eventually(lambda: program.said_after(mark, expected), 5):
                raise Failure("button %s: no %r; got %r" % (button, expected, program.lines()[mark:]))
    finally:
        program.close()


def check_full_screen(program_path):
    """F11: the window covers the screen without frame and menu bar, the client is the screen and shows the
    drawing to its corners; F11 again: the window, its menu bar and its place come back. Escape stays a key."""
    program = Program(program_path)
    try:
        window = program.window()
        screen_width, screen_height = screen_size()
        if not program.said("workarea 0 0 %d %d" % (screen_width, screen_height)):
            raise Failure("the work area of a desktop without panels is not the screen: %r" % program.lines()[:1])
        before = eventually(lambda: geometry(window)[2:] == (300, 220) and geometry(window))
        if not before:
            raise Failure("the window is not 300 x 220 (client and menu bar): %r" % (geometry(window),))
        focus(window)
        mark = len(program.lines())
        run("xdotool", "key", "F11")
        if not eventually(lambda: program.said_after(mark, "fullscreen on")):
            raise Failure("F11 did not reach the window")
        if not eventually(lambda: geometry(window) == (0, 0, screen_width, screen_height)):
            raise Failure("full screen covers %r, not the screen" % (geometry(window),))
        if not eventually(lambda: program.said_after(mark, "size %dx%d" % (screen_width, screen_height))):
            raise Failure("the client did not become the screen: %r" % program.lines()[mark:])
        green = (0, 200, 0)
        corners = [(0, 0), (screen_width - 1, 0), (0, screen_height - 1), (screen_width - 1, screen_height - 1)]
        if not eventually(lambda: all(pixel(x, y) == green for x, y in corners)):
            raise Failure("the drawing does not cover the screen: %r" % [pixel(x, y) for x, y in corners])
        mark = len(program.lines())
        run("xdotool", "key", "Escape")
        if not eventually(lambda: program.said_after(mark, "key 0x1B")):
            raise Failure("Escape did not reach the full-screen window")
        run("xdotool", "key", "F11")
        if not eventually(lambda: program.said_after(mark, "fullscreen off")):
            raise Failure("the second F11 did not reach the window")
        if not eventually(lambda: geometry(window) == before):
            raise Failure("the window came back at %r, not %r" % (geometry(window), before))
        if not eventually(lambda: program.said_after(mark, "size 300x200")):
            raise Failure("the client size did not come back: %r" % program.lines()[mark:])
        left, top, _, _ = before
        if not eventually(lambda: pixel(left + 150, top + 10) != green and pixel(left + 150, top + 110) == green):
            raise Failure("the menu bar is not back above the drawing")
        if program.said("close"):
            raise Failure("Escape closed the window")
    finally:
        program.close()


CHECKS = {name[len("check_"):]: function for name, function in globals().items() if name.startswith("check_")}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CHECKS:
        print(__doc__)
        print("checks: " + ", ".join(sorted(CHECKS)))
        return 2
    try:
        CHECKS[sys.argv[1]](sys.argv[2])
    except Failure as failure:
        print("FAIL (%s): %s" % (sys.argv[1], failure))
        return 1
    print("platform e2e %s passed" % sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
