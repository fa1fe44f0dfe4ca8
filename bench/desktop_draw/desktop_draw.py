#!/usr/bin/python3
"""vistrel on a real desktop (run inside virtual_desktop.py), measured against floors and peers in the
same run:

    desktop_draw.py VISTREL [drawing] [window] [memory] [list]

(all four parts when none is named)

- the drawing of a 4000 x 3000 picture in the window, from the start of vistrel to the end of the
  drawing, next to `vistrel --render` of the same picture (goal: at most 1.5 x);
- the time to a visible window, next to feh on the same picture (goal: at most 1.2 x);
- the resident size through a 500-picture show at -d0 (goal: flat, end / 25th picture at most 1.2);
- the File List dialog with 32,767 entries: the time to open it and to delete one entry.

The end of a drawing is seen from outside: the show has a small picture after the large one and no
delay, so the title changes as soon as the large drawing has ended. Prints one line per figure and the
ratios at the end."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

LARGE = (4000, 3000)
SHOW_PICTURES = 500
LIST_ENTRIES = 32767


def write_bmp(path, width, height, seed=0):
    """A 24-bit BMP, every row the same run of colours (quick to make at any size)."""
    stride = (width * 3 + 3) // 4 * 4
    row = bytes(((x * 7 + seed) % 256) for x in range(width * 3)) + b"\0" * (stride - width * 3)
    pixels = row * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + pixels)
    return path


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def windows_named(pattern):
    return run("xdotool", "search", "--onlyvisible", "--name", pattern).split()


def window_name(window):
    return run("xdotool", "getwindowname", window).rstrip("\n")


def wait_for(test, seconds, every=0.005):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = test()
        if value:
            return value
        time.sleep(every)
    return None


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Bench:
    def __init__(self, vistrel):
        self.vistrel = vistrel
        self.work = tempfile.mkdtemp(prefix="vistrel-bench-")
        self.environment = dict(os.environ)
        for variable in ("XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"):
            path = os.path.join(self.work, variable.lower())
            os.mkdir(path, 0o700)
            self.environment[variable] = path
        self.figures = {}

    def path(self, name):
        return os.path.join(self.work, name)

    def start(self, *arguments):
        return subprocess.Popen([self.vistrel, *arguments], env=self.environment, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def stop(self, program):
        if program.poll() is None:
            program.kill()
        program.wait()
        wait_for(lambda: not windows_named("^Vistrel$"), 5)

    def record(self, name, value, unit):
        self.figures[name] = value
        print("%-44s %10.3f %s" % (name, value, unit), flush=True)

    def drawing(self, large, marker):
        started = time.monotonic()
        program = self.start("-d0", large, marker)
        shown = wait_for(lambda: windows_named("^" + large + "$"), 60)
        if not wait_for(lambda: windows_named("^" + marker + "$"), 900, 0.01):
            raise SystemExit("the large drawing did not end within 15 minutes")
        elapsed = time.monotonic() - started
        self.stop(program)
        return elapsed, shown is not None

    def render(self, large):
        started = time.monotonic()
        subprocess.run([self.vistrel, "--render", large, self.path("render.png")], env=self.environment,
                       check=True, stdout=subprocess.DEVNULL)
        return time.monotonic() - started

    def visible_window(self, large):
        started = time.monotonic()
        program = self.start("-d30", large)
        wait_for(lambda: windows_named("^(Vistrel|%s)$" % large), 60)
        elapsed = time.monotonic() - started
        self.stop(program)
        return elapsed

    def feh_window(self, large):
        started = time.monotonic()
        program = subprocess.Popen(["feh", "--title", "feh-bench", large], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_for(lambda: windows_named("^feh-bench$"), 60)
        elapsed = time.monotonic() - started
        program.kill()
        program.wait()
        return elapsed

    def show_memory(self):
        """The resident size once the show is under way (from the 25th picture) and at its end; the first
        pictures are left out, while the first window of half the screen still counts."""
        os.mkdir(self.path("show"))
        names = [write_bmp(self.path("show/%03d.bmp" % i), 320 + i % 7, 240 + i % 5, i) for i in range(SHOW_PICTURES)]
        index = {name: i for i, name in enumerate(names)}
        program = self.start("-d0", *names)
        samples = []
        until = time.monotonic() + 600
        while time.monotonic() < until and program.poll() is None:
            shown = [index.get(window_name(w), -1) for w in windows_named("show/")]
            at = max(shown, default=-1)
            if at >= 25:
                samples.append(resident_kib(program.pid))
            if at == SHOW_PICTURES - 1:
                break
            time.sleep(0.05)
        self.stop(program)
        if not samples:
            raise SystemExit("the show did not get under way")
        return samples[0], samples[-1], max(samples), len(samples)

    def file_list(self):
        picture = write_bmp(self.path("entry.bmp"), 8, 8)
        with open(self.path("long.lst"), "w") as out:
            out.write((picture + "\n") * LIST_ENTRIES)
        program = self.start("-d600", "@" + self.path("long.lst"))
        main = wait_for(lambda: windows_named("^" + picture + "$"), 60)
        if not main:
            raise SystemExit("no window for the long list")
        main = main[0]
        run("xdotool", "windowfocus", "--sync", main)
        run("xdotool", "key", "alt+l", "t")  # Stop, so that List... is available
        time.sleep(0.5)
        started = time.monotonic()
        run("xdotool", "key", "alt+l", "l")
        dialog = wait_for(lambda: windows_named("^File List$"), 300)
        opened = time.monotonic() - started
        if not dialog:
            raise SystemExit("the File List dialog did not open")
        run("xdotool", "windowfocus", "--sync", dialog[0])
        run("xdotool", "key", "Down", "Up")
        time.sleep(0.3)
        # The delete refills the list; the dialog closes once that is done.
        started = time.monotonic()
        run("xdotool", "key", "alt+d", "Escape")
        wait_for(lambda: not windows_named("^File List$"), 300)
        deleted = time.monotonic() - started
        self.stop(program)
        return opened, deleted

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    parts = set(sys.argv[2:]) or {"drawing", "window", "memory", "list"}
    if len(sys.argv) < 2 or not parts <= {"drawing", "window", "memory", "list"}:
        print(__doc__)
        return 2
    bench = Bench(os.path.abspath(sys.argv[1]))
    ratios = []
    try:
        large = write_bmp(bench.path("large.bmp"), *LARGE)
        marker = write_bmp(bench.path("marker.bmp"), 130, 20)
        size = run("xdpyinfo").split("dimensions:")[1].split()[0]
        print("screen %s, picture %dx%d" % (size, *LARGE), flush=True)
        if "drawing" in parts:
            render = bench.render(large)
            bench.record("render: vistrel --render", render, "s")
            drawing, _ = bench.drawing(large, marker)
            bench.record("window: start to end of drawing", drawing, "s")
            ratios.append("ratio window drawing / render      %6.2f  (goal <= 1.5)" % (drawing / render))
        if "window" in parts:
            vistrel_window = min(bench.visible_window(large) for _ in range(3))
            feh_window = min(bench.feh_window(large) for _ in range(3))
            bench.record("visible window: vistrel", vistrel_window, "s")
            bench.record("visible window: feh", feh_window, "s")
            ratios.append("ratio visible window vistrel / feh %6.2f  (goal <= 1.2)" % (vistrel_window / feh_window))
        if "memory" in parts:
            first, last, peak, samples = bench.show_memory()
            bench.record("500-picture show: resident at picture 25", first / 1024, "MiB")
            bench.record("500-picture show: resident at the end", last / 1024, "MiB")
            bench.record("500-picture show: resident, most", peak / 1024, "MiB")
            ratios.append("ratio resident end / picture 25    %6.2f  (goal: flat, <= 1.2; %d samples)"
                          % (last / first, samples))
        if "list" in parts:
            opened, deleted = bench.file_list()
            bench.record("File List, 32767 entries: open", opened, "s")
            bench.record("File List, 32767 entries: delete one, close", deleted, "s")
        print()
        for line in ratios:
            print(line)
    finally:
        bench.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
