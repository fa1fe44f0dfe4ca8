#!/usr/bin/python3
"""The desktop backend's costs under a virtual desktop, as ratios measured in
the same run, so they mean the same on any machine:

- drawing in bands of 16 rows with a present after each: a 4000 x 3000 client
  against a 4000 x 750 one (a quarter of the rows). About 4 when the cost grows
  with the picture; about 16 when every present costs the whole client.
- a list box filled row by row: 32,767 rows against 1,000 (about 33 when each
  row costs the same; about 1,000 when each row costs the rows before it), and
  one Delete among 32,766 rows against one among 999.
- vistrel drawing a 4000 x 3000 24-bit BMP in its window, from start until it
  is idle, against vistrel --render of the same picture.

    virtual_desktop.py desktop_backend_bench.py BUILD_DIR

(or: cmake --build build/release --target bench_desktop_backend)"""

import os
import re
import subprocess
import sys
import tempfile
import time


def program_line(command, pattern, seconds=300):
    """Runs command until it prints a line matching pattern; returns the line."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    until = time.monotonic() + seconds
    try:
        for line in process.stdout:
            if re.fullmatch(pattern, line.strip()):
                return line.strip()
            if time.monotonic() > until:
                break
        raise RuntimeError("%s never said %r" % (command, pattern))
    finally:
        process.kill()
        process.wait()


def seconds_in(line):
    return float(re.search(r"in ([0-9.]+) s", line).group(1))


def band_seconds(program, width, height):
    return seconds_in(program_line([program, "bands", str(width), str(height)], r"drawn in .*"))


def list_seconds(program, rows):
    """(seconds to fill, seconds from start until the dialog is on the screen, seconds for one Delete):
    Delete is pressed once the list is shown."""
    start = time.monotonic()
    process = subprocess.Popen([program, "list", str(rows)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    try:
        filled = shown = deleted = None
        for line in process.stdout:
            line = line.strip()
            if line.startswith("listed "):
                filled = seconds_in(line)
                window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Long List$"],
                                        capture_output=True, text=True).stdout.split()
                shown = time.monotonic() - start
                time.sleep(0.5)
                subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
                subprocess.run(["xdotool", "key", "alt+d"], check=False)
            elif line.startswith("deleted "):
                deleted = seconds_in(line)
                break
        return filled, shown, deleted
    finally:
        process.kill()
        process.wait()


def cpu_ticks(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def drawing_seconds(vistrel, picture, environment):
    """From start until the process has used no CPU for a second."""
    start = time.monotonic()
    process = subprocess.Popen([vistrel, "-d30", picture], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        last, idle_since = cpu_ticks(process.pid), None
        while time.monotonic() - start < 600:
            time.sleep(0.05)
            now = cpu_ticks(process.pid)
            if now != last:
                last, idle_since = now, None
            elif idle_since is None:
                idle_since = time.monotonic()
            elif time.monotonic() - idle_since > 1.0:
                return idle_since - start
        raise RuntimeError("vistrel never finished drawing")
    finally:
        process.kill()
        process.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    program = os.path.join(build, "tests/e2e/e2e_backend_program")
    vistrel = os.path.join(build, "viewer/vistrel")

    large, quarter = band_seconds(program, 4000, 3000), band_seconds(program, 4000, 750)
    print("bands, 4000x3000 against 4000x750:       %6.2f s / %6.2f s = %5.2fx (picture-bound: 4)"
          % (large, quarter, large / quarter))

    long_fill, long_shown, long_delete = list_seconds(program, 32767)
    short_fill, short_shown, short_delete = list_seconds(program, 1000)
    print("list fill, 32767 rows against 1000:       %6.4f s / %6.4f s = %5.2fx (row-bound: 33)"
          % (long_fill, short_fill, long_fill / max(short_fill, 1e-4)))
    print("start to list shown, 32767 against 1000:  %6.3f s / %6.3f s = %5.2fx"
          % (long_shown, short_shown, long_shown / short_shown))
    print("one Delete among 32766 rows against 999:  %6.4f s / %6.4f s = %5.2fx (constant: 1)"
          % (long_delete, short_delete, long_delete / max(short_delete, 1e-4)))

    work = tempfile.mkdtemp(prefix="desktop-bench-")
    environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
                       XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
    os.mkdir(environment["XDG_RUNTIME_DIR"], 0o700)
    picture = os.path.join(work, "large.bmp")
    subprocess.run(["convert", "-size", "4000x3000", "plasma:fractal", "-type", "TrueColor", "BMP3:" + picture],
                   check=True)
    start = time.monotonic()
    subprocess.run([vistrel, "--render", picture, os.path.join(work, "large.png")], env=environment, check=True)
    render = time.monotonic() - start
    window = drawing_seconds(vistrel, picture, environment)
    print("vistrel 4000x3000 window against --render: %6.2f s / %6.2f s = %5.2fx" % (window, render, window / render))
    subprocess.run(["rm", "-rf", work])
    return 0


if __name__ == "__main__":
    sys.exit(main())
