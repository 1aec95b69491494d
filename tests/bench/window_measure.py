#!/usr/bin/python3
"""The window, measured under Xvfb: the CPU the animated main menu costs at
the default pace beside a minimal SDL2 program that clears and presents at
vsync, and how long a key takes to reach the screen.

Usage: window_measure.py ZARV_BINARY DATA_DIR [SECONDS]
Needs Xvfb, a C compiler and SDL2's development files (for the yardstick).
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


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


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
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage = self.x.XDestroyImage if hasattr(self.x, "XDestroyImage") else None
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x.XOpenDisplay(display.encode())
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)
        value = self.x.XGetPixel(image, 0, 0)
        ctypes.CDLL(None)  # keep the image: a leak of a few bytes a sample
        return value

    def key(self, keysym):
        code = self.x.XKeysymToKeycode(self.display, keysym)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XFlush(self.display)


def key_to_screen(x, window_origin, key_down, key_back, samples):
    """Seconds from a key event to the first changed pixel at the probe."""
    probe = (window_origin[0] + 460, window_origin[1] + 200)  # inside the map, black on the menu
    times = []
    for _ in range(samples):
        before = x.pixel(*probe)
        sent = time.perf_counter()
        x.key(key_down)
        while x.pixel(*probe) == before:
            if time.perf_counter() - sent > 2:
                break
        times.append(time.perf_counter() - sent)
        time.sleep(0.3)
        x.key(key_back)
        time.sleep(0.5 + random.random() / 60)  # any phase of the frame
    return times


def main():
    binary, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    server, display = start_display(first=141)
    work = tempfile.mkdtemp(prefix="zarv-measure-")
    env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
    try:
        for name in os.listdir(data):
            if name.lower().endswith((".pcx", ".dat", ".hlp")):
                shutil.copy(os.path.join(data, name), work)
        minimal = os.path.join(work, "minimal_sdl")
        flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", minimal, os.path.join(HERE, "minimal_sdl.c"), *flags], check=True)
        print("cores: %d" % os.cpu_count())
        yardstick = subprocess.Popen([minimal], env=env)
        time.sleep(2)
        minimal_cpu = cpu_share(yardstick.pid, seconds)
        yardstick.terminate()
        yardstick.wait()
        quiz = subprocess.Popen([binary, "--scale", "1"], cwd=work, env=env, stdout=subprocess.DEVNULL)
        time.sleep(2)
        x = X(display)
        x.key(0x20)  # Space: the animated menu
        time.sleep(1)
        menu_cpu = cpu_share(quiz.pid, seconds)
        print("CPU, animated menu at the classic pace: %.1f %% of a core" % (100 * menu_cpu))
        print("CPU, minimal SDL2 program at vsync:     %.1f %% of a core" % (100 * minimal_cpu))
        print("ratio: %.2f" % (menu_cpu / minimal_cpu if minimal_cpu else float("inf")))
        origin = (192, 144)  # the window at --scale 1, centred on 1024 x 768
        for label, args in (("classic", []), ("max", ["--speed", "max"])):
            if label == "max":
                quiz.terminate()
                quiz.wait()
                quiz = subprocess.Popen([binary, "--scale", "1", *args], cwd=work, env=env,
                                        stdout=subprocess.DEVNULL)
                time.sleep(2)
                x.key(0x20)
                time.sleep(1)
            times = key_to_screen(x, origin, ord("2"), 0xFF1B, 25)
            times.sort()
            print("key to screen, --speed %s: median %.1f ms, 90th percentile %.1f ms (%d samples)" %
                  (label, 1000 * statistics.median(times), 1000 * times[int(0.9 * (len(times) - 1))], len(times)))
        quiz.terminate()
        quiz.wait()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
