"""A private X display for the window's tests and measurements."""
import os
import subprocess
import time


def start_display(first=91, options=()):
    """A 1024 x 768 X server; `options` go to Xvfb as well (-br: a black root)."""
    for number in range(first, first + 50):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1024x768x24", "-nolisten", "tcp", *options],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return server, ":%d" % number
            time.sleep(0.05)
        server.kill()
    raise SystemExit("no X display could be started")
