#!/usr/bin/python3
"""The window, measured under Xvfb against two SDL2 programs of the bench's
own, each drawing through its window surface as the quiz does:

- event_driven_sdl.c draws its first frame at once and then sleeps in
  SDL_WaitEvent, drawing again only when a key comes: the yardstick for
  start-up to the first frame and for a key to the changed pixel;
- one_row_sdl.c draws one changed 640-pixel row per displayed frame: the
  yardstick for the CPU the animated main menu costs at the default pace.

Every figure is the median of rounds that take turns between the quiz and
its yardstick, so that both see the same load on a shared machine; the
spread (lowest to highest) shows how noisy the machine was.

Usage: window_measure.py ZARV_BINARY DATA_DIR [SECONDS]
Needs Xvfb, a C compiler and SDL2's development files (for the yardsticks).
"""
import ctypes
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from xvfb import start_display  # noqa: E402

# The quiz's window at --scale 1, centred on the 1024 x 768 display.
ORIGIN = (192, 144)
# A white pixel of the title's first frame: the top bar of the Z of
# "ZOQ-SOFTWARE" (row 13, column 36; the glyph's third row).
TITLE_PROBE = (ORIGIN[0] + 280, ORIGIN[1] + 194)
# Black on the main menu, the map after "2".
MAP_PROBE = (ORIGIN[0] + 460, ORIGIN[1] + 200)
WHITE = 0xFFFFFF
GOALS = {"start": 1.1, "key": 1.2, "cpu": 1.0}


def cpu_seconds(pid):
    """The CPU time of all the program's threads, to the nanosecond."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            total += int(open("/proc/%d/task/%s/schedstat" % (pid, task)).read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that has just ended
    return total / 1e9


def cpu_share(pid, seconds):
    before, started = cpu_seconds(pid), time.time()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.time() - started)


class X:
    """Just enough of Xlib and XTEST to press a key and read pixels."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.display = self.x.XOpenDisplay(display.encode())
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)
        value = self.x.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x.XDestroyImage(image)
        return value

    def key(self, keysym):
        code = self.x.XKeysymToKeycode(self.display, keysym)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XFlush(self.display)


def wait_for(x, probe, wanted, limit=10):
    started = time.perf_counter()
    while x.pixel(*probe) != wanted:
        if time.perf_counter() - started > limit:
            raise SystemExit("nothing showed at %s within %d s" % (probe, limit))
    return time.perf_counter() - started


def start_up(x, command, cwd, env):
    """Seconds from starting the program to its first frame at the title probe."""
    if x.pixel(*TITLE_PROBE) == WHITE:
        raise SystemExit("the probe is white before the program starts")
    started = time.perf_counter()
    program = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    while x.pixel(*TITLE_PROBE) != WHITE:
        if time.perf_counter() - started > 10:
            raise SystemExit("%s showed no first frame" % command[0])
    took = time.perf_counter() - started
    program.terminate()
    program.wait()
    time.sleep(0.3)
    return took


def key_to_screen(x, key_down, key_back):
    """Seconds from a key event to the first changed pixel at the map probe."""
    before = x.pixel(*MAP_PROBE)
    sent = time.perf_counter()
    x.key(key_down)
    while x.pixel(*MAP_PROBE) == before:
        if time.perf_counter() - sent > 2:
            break
    took = time.perf_counter() - sent
    time.sleep(0.3)
    x.key(key_back)
    time.sleep(0.5 + random.random() / 60)  # any phase of the frame
    return took


def spread(values, scale, unit):
    return "median %.2f %s (%.2f to %.2f, %d rounds)" % (scale * statistics.median(values), unit,
                                                         scale * min(values), scale * max(values), len(values))


def report(label, quiz, yardstick, scale, unit, goal):
    ratio = statistics.median(quiz) / statistics.median(yardstick)
    print("%s\n  quiz:      %s\n  yardstick: %s\n  ratio %.2f (goal at most %.1f)%s" %
          (label, spread(quiz, scale, unit), spread(yardstick, scale, unit), ratio, goal,
           "" if ratio <= goal else "  ABOVE THE GOAL"))


def main():
    binary, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 5
    server, display = start_display(options=("-br",))
    work = tempfile.mkdtemp(prefix="zarv-measure-")
    env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
    try:
        for name in os.listdir(data):
            if name.lower().endswith((".pcx", ".dat", ".hlp")):
                shutil.copy(os.path.join(data, name), work)
        flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True).stdout.split()
        yardsticks = {}
        for name in ("event_driven_sdl", "one_row_sdl"):
            yardsticks[name] = os.path.join(work, name)
            subprocess.run(["cc", "-O2", "-o", yardsticks[name], os.path.join(HERE, name + ".c"), *flags], check=True)
        print("cores: %d (the machine may be shared; the spreads show how noisy it was)" % os.cpu_count())
        x = X(display)
        quiz_command = [binary, "--scale", "1", "--clock", "00:00:01.50"]

        quiz_start, yard_start = [], []
        for _ in range(11):
            quiz_start.append(start_up(x, quiz_command, work, env))
            yard_start.append(start_up(x, [yardsticks["event_driven_sdl"]], work, env))
        report("start-up to the first frame", quiz_start, yard_start, 1000, "ms", GOALS["start"])

        quiz_key, yard_key = [], []
        for _ in range(3):
            quiz = subprocess.Popen(quiz_command, cwd=work, env=env, stdout=subprocess.DEVNULL)
            wait_for(x, TITLE_PROBE, WHITE)
            x.key(0x20)  # Space: the animated menu
            time.sleep(1)
            for _ in range(9):
                quiz_key.append(key_to_screen(x, ord("2"), 0xFF1B))  # 2 the map, Esc back to the menu
            quiz.terminate()
            quiz.wait()
            yardstick = subprocess.Popen([yardsticks["event_driven_sdl"]], cwd=work, env=env)
            wait_for(x, TITLE_PROBE, WHITE)
            for _ in range(9):
                yard_key.append(key_to_screen(x, ord("2"), ord("2")))
            yardstick.terminate()
            yardstick.wait()
            time.sleep(0.3)
        report("key to the changed pixel, the classic pace", quiz_key, yard_key, 1000, "ms", GOALS["key"])

        quiz_cpu, yard_cpu = [], []
        for _ in range(5):
            quiz = subprocess.Popen(quiz_command, cwd=work, env=env, stdout=subprocess.DEVNULL)
            wait_for(x, TITLE_PROBE, WHITE)
            x.key(0x20)
            time.sleep(1)
            quiz_cpu.append(cpu_share(quiz.pid, seconds))
            quiz.terminate()
            quiz.wait()
            yardstick = subprocess.Popen([yardsticks["one_row_sdl"]], cwd=work, env=env)
            time.sleep(1)
            yard_cpu.append(cpu_share(yardstick.pid, seconds))
            yardstick.terminate()
            yardstick.wait()
        report("CPU at the animated menu, the classic pace (one row a frame)", quiz_cpu, yard_cpu, 100,
               "% of a core", GOALS["cpu"])
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
