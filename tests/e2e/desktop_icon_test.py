#!/usr/bin/python3
"""vistrel's icon as a desktop shows it, run on a virtual desktop
(virtual_desktop.py): the window manager hint of the main window carries the
icon in its sizes, and the About dialog shows it.

    desktop_icon_test.py VISTREL"""

import os
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def eventually(test, seconds=30.0):
    until = time.monotonic() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > until:
            raise Failure("timed out waiting for " + test.__doc__)
        time.sleep(0.05)


def window_named(title):
    def find():
        ids = output("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title).split()
        return ids[0] if ids else None
    find.__doc__ = "a window titled " + title
    return find


def screenshot_rgb(window):
    """The window's pixels as (width, height, bytes), read from a binary PPM."""
    ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:  # magic, width, height, maximum; one white-space byte ends the header
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    width, height = int(fields[1]), int(fields[2])
    return width, height, ppm[at + 1:at + 1 + width * height * 3]


def icon_like_pixels(pixels):
    """Pixels of the icon's sky and hills: blues and greens the dialog's
    greys, white and black never have."""
    sky = hills = 0
    for i in range(0, len(pixels) - 2, 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        if b > r + 60 and b > 150:
            sky += 1
        elif g > r + 50 and g > b + 30:
            hills += 1
    return sky, hills


def main():
    vistrel = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home)
        viewer = subprocess.Popen([vistrel], env=env, cwd=home)
        try:
            try:
                main_window = eventually(window_named("Vistrel"))
            except Failure:
                names = [output("xdotool", "getwindowname", w).strip()
                         for w in output("xdotool", "search", "--name", ".").split()]
                raise Failure("no window titled Vistrel (running: %s; windows: %s)" % (viewer.poll() is None, names))
            hint = output("xprop", "-id", main_window, "_NET_WM_ICON")
            for size in ("16 x 16", "32 x 32", "48 x 48"):
                if "Icon (%s)" % size not in hint:
                    raise Failure("the window manager hint has no %s icon: %s" % (size, hint[:200]))

            # Help > About from the keyboard; the window manager may still be
            # handing out the focus, so the keys are sent again until it opens.
            about = None
            for _ in range(5):
                subprocess.run(["xdotool", "windowactivate", "--sync", main_window], capture_output=True)
                subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+h"])
                time.sleep(0.3)
                subprocess.run(["xdotool", "key", "a"])
                try:
                    about = eventually(window_named("About Vistrel"), seconds=3)
                    break
                except Failure:
                    subprocess.run(["xdotool", "key", "Escape"])
            if about is None:
                raise Failure("Help > About did not open the About dialog")
            time.sleep(0.3)
            width, height, pixels = screenshot_rgb(about)
            sky, hills = icon_like_pixels(pixels)
            if sky < 60 or hills < 60:
                raise Failure("the About dialog (%dx%d) shows no icon: %d sky and %d hill pixels"
                              % (width, height, sky, hills))
            subprocess.run(["xdotool", "key", "Return"])
        finally:
            viewer.kill()
    print("window icon hint and About icon: ok")


try:
    main()
except Failure as failure:
    print("FAILED:", failure)
    sys.exit(1)
