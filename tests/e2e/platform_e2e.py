#!/usr/bin/python3
"""Real-window checks of the platform layer's desktop backend, run on a
virtual desktop (virtual_desktop.py) with the input test program:

    platform_e2e.py CHECK INPUT_PROGRAM [XDND_SOURCE | VISTREL]

Each CHECK is one function below. The program says what it got on standard
output, one line each; waits poll with a timeout. The drop check drags files
with XDND_SOURCE; the message box checks of vistrel start VISTREL."""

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


def answer_box(title):
    """Presses Enter in the box with the title; false when there is no such box."""
    box = find_window("^%s$" % re.escape(title))
    if box is None:
        return False
    focus(box)
    run("xdotool", "key", "Return")
    return True


def box_stays(program, title, answered):
    """The box appears, is still there a while later with nothing answered, and goes when answered."""
    if eventually(lambda: find_window("^%s$" % re.escape(title)), 20) is None:
        raise Failure("no box titled %s: %r" % (title, program.lines()))
    time.sleep(1.5)
    if find_window("^%s$" % re.escape(title)) is None or answered():
        raise Failure("the box %s went without an answer: %r" % (title, program.lines()))
    if program.process.poll() is not None:
        raise Failure("the program ended while its box was up: %r" % program.lines())
    answer_box(title)
    if not eventually(answered):
        raise Failure("Enter did not answer the box %s: %r" % (title, program.lines()))


def check_message_box_before_any_window(program_path):
    """A box with no window of the program on the screen waits for its answer; the window comes after it; a
    box over the window waits too."""
    program = Program(program_path, "--box-first")
    try:
        box_stays(program, "E2E Box", lambda: program.said("answer 1"))
        window = program.window()
        focus(window)
        mark = len(program.lines())
        run("xdotool", "key", "m")
        box_stays(program, "E2E Modal", lambda: program.said_after(mark, "answer 1"))
    finally:
        program.close()


def check_message_box_of_vistrel(program_path, vistrel):
    """vistrel's start-up errors (an unknown option, a picture that is not there) show their box, which stays
    until it is answered."""
    for arguments in (["--bogus"], [os.path.join(tempfile.gettempdir(), "no-such-picture-%d.bmp" % os.getpid())]):
        environment = dict(os.environ)
        work = tempfile.mkdtemp(prefix="platform-e2e-vistrel-")
        for variable in ("XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"):
            path = os.path.join(work, variable.lower())
            os.mkdir(path, 0o700)
            environment[variable] = path
        program = Program(vistrel, *arguments, environment=environment)
        try:
            box_stays(program, "Vistrel", lambda: program.process.poll() is not None
                      or find_window("^Vistrel$") is None)
            if not eventually(lambda: program.process.poll() is not None):
                raise Failure("vistrel %s did not end after its box was answered" % " ".join(arguments))
        finally:
            program.close()


def check_drop_during_modal(program_path, source):
    """Files dropped on the window while a message box is open over it, before any other drop: the drag source
    is answered at once, and the window gets them when the box is closed; a drop with no box comes at once."""
    program = Program(program_path)
    work = tempfile.mkdtemp(prefix="platform-e2e-drop-")
    try:
        window = program.window()
        left, top, width, height = geometry(window)
        inside = (left + width // 2, top + height - 20)

        def drag(*names):
            paths = [os.path.join(work, name) for name in names]
            started = time.monotonic()
            result = subprocess.run([source, window, str(inside[0]), str(inside[1]), *paths],
                                    capture_output=True, text=True, timeout=30)
            return result.returncode, result.stdout.split(), time.monotonic() - started, paths

        focus(window)
        mark = len(program.lines())
        run("xdotool", "key", "m")
        if eventually(lambda: find_window("^E2E Modal$"), 20) is None:
            raise Failure("the modal box did not open")
        code, said, seconds, paths = drag("second.bmp", "third.pcx")
        if code != 0 or said[-1:] != ["finished"]:
            raise Failure("the drag source got no finished reply during the box: %r (exit %d)" % (said, code))
        if seconds > 5:
            raise Failure("the finished reply took %.1f s" % seconds)
        time.sleep(0.5)
        if any(line.startswith("drop ") for line in program.lines()[mark:]):
            raise Failure("the drop reached the window under its box: %r" % program.lines()[mark:])
        answer_box("E2E Modal")
        expected = ["drop " + path for path in paths]
        if not eventually(lambda: [line for line in program.lines()[mark:] if line.startswith("drop ")] == expected):
            raise Failure("the kept drop did not arrive after the box: %r" % program.lines()[mark:])
        code, said, seconds, paths = drag("first.bmp")
        if code != 0 or not eventually(lambda: program.said("drop " + paths[0])):
            raise Failure("a plain drop did not arrive: source said %r, program %r" % (said, program.lines()))
    finally:
        program.close()


CHECKS = {name[len("check_"):]: function for name, function in globals().items() if name.startswith("check_")}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in CHECKS:
        print(__doc__)
        print("checks: " + ", ".join(sorted(CHECKS)))
        return 2
    try:
        CHECKS[sys.argv[1]](*sys.argv[2:])
    except Failure as failure:
        print("FAIL (%s): %s" % (sys.argv[1], failure))
        return 1
    print("platform e2e %s passed" % sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
