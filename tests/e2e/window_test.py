#!/usr/bin/python3
"""The real program in its window, under Xvfb, driven by real key events.

Usage: window_test.py ZARV_BINARY DATA_DIR

1. A session from the title to the farewell: the window must show the title,
   the menu, a map screen and the farewell in that order, and the program must
   end with status 0 and the farewell on standard output.
2. A recorded session, ended by SIGTERM, replayed headless: the replay's last
   screen must be the window's last screen, as F12 saved it.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def start_display():
    for number in range(91, 140):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return server, ":%d" % number
            time.sleep(0.05)
        server.kill()
    raise SystemExit("no X display could be started")


def window_of(env, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^ZARV Quiz$"], env=env, capture_output=True,
                               text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise SystemExit("the window did not appear")


def grab(env, window):
    """The window's pixels as rows of (r, g, b), read from xwd's own format."""
    data = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True, check=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolours = fields[14:17], fields[19]
    pixels = data[header_size + 12 * ncolours:]
    assert bits_per_pixel == 32, bits_per_pixel
    endian = "<" if byte_order == 0 else ">"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    rows = []
    for y in range(height):
        line = struct.unpack_from(endian + "%dI" % width, pixels, y * bytes_per_line)
        rows.append([tuple((p & m) >> s for m, s in zip(masks, shifts)) for p in line])
    return rows


def share(rows, colour, box=None):
    x0, y0, x1, y1 = box or (0, 0, len(rows[0]), len(rows))
    total = hits = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            total += 1
            hits += rows[y][x] == colour
    return hits / total


def grab_when(env, window, ready, timeout=15):
    """The first grab for which ready(rows) holds, or the last one tried."""
    deadline = time.time() + timeout
    while True:
        rows = grab(env, window)
        if ready(rows) or time.time() > deadline:
            return rows
        time.sleep(0.2)


def send(env, window, *keys):
    for key in keys:
        subprocess.run(["xdotool", "key", "--window", window, key], env=env, check=True)
        time.sleep(0.25)


def session_to_the_farewell(binary, work, env):
    program = subprocess.Popen([binary, "--clock", "00:00:01.50", "--scale", "1"], cwd=work, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = window_of(env)
    title = grab_when(env, window, lambda rows: share(rows, PALETTE[15], (272, 192, 384, 208)) > 0.1 and
                      share(rows, PALETTE[0]) < 0.97)
    check(len(title) == 480 and len(title[0]) == 640, "the window is 640 x 480 at --scale 1")
    # The title box: white letters on black in the middle, coloured lines around it.
    check(share(title, PALETTE[15], (272, 192, 384, 208)) > 0.1, "the title box stands in the middle")
    check(share(title, PALETTE[0]) < 0.97, "the title's lines are drawn")
    send(env, window, "space")
    menu = grab_when(env, window, lambda rows: share(rows, PALETTE[3], (184, 0, 440, 16)) > 0.05)
    check(share(menu, PALETTE[3], (184, 0, 440, 16)) > 0.05, "the menu's header in colour 3")
    check(share(menu, PALETTE[7], (32, 64, 184, 80)) > 0.05, "the menu's entries in colour 7")
    send(env, window, "3")
    map_screen = grab_when(env, window, lambda rows: share(rows, PALETTE[1], (311, 0, 640, 400)) > 0.3)
    check(share(map_screen, PALETTE[1], (311, 0, 640, 400)) > 0.3, "the map of Afrika, mostly sea")
    check(share(map_screen, PALETTE[4], (310, 0, 311, 440)) > 0.9, "the map's frame in colour 4")
    send(env, window, "1", "a", "space", "Escape", "e")
    try:
        out, err = program.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        program.kill()
        out, err = program.communicate()
    check(program.returncode == 0, "the program ended with status 0 (%s)" % program.returncode)
    check("TOT STRAKS" in out and "ZARV QUIZ - 1" in out, "the farewell is on standard output")
    if failures:
        print(err[-2000:])


def recorded_session_replays(binary, work, env):
    record = os.path.join(work, "session.keys")
    program = subprocess.Popen([binary, "--clock", "12:34:56.78", "--scale", "1", "--record", record], cwd=work,
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = window_of(env)
    time.sleep(0.5)
    send(env, window, "Return", "2", "1", "b", "c", "a", "Right", "Up", "a", "Escape", "6", "2", "c")
    # Every key taken before the screenshot: the verdict of the last answer shows.
    grab_when(env, window, lambda rows: share(rows, PALETTE[15], (0, 176, 96, 192)) > 0.05)
    time.sleep(0.5)
    send(env, window, "F12")
    time.sleep(0.5)
    program.send_signal(signal.SIGTERM)
    try:
        program.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        program.kill()
    check(program.returncode == 0, "SIGTERM ends the program with status 0 (%s)" % program.returncode)
    shot = os.path.join(work, "zarv-0001.png")
    check(os.path.exists(shot), "F12 wrote zarv-0001.png")
    replay = os.path.join(work, "replay.png")
    result = subprocess.run([binary, "--headless", "--script", record, "--idle", "50", "--screenshot", replay],
                            cwd=work, capture_output=True, text=True)
    check(result.returncode == 3, "the replay uses up its keys and waits (%d)" % result.returncode)
    same = os.path.exists(replay) and os.path.exists(shot) and open(replay, "rb").read() == open(shot, "rb").read()
    check(same, "the replay ends on the window's last screen")


def main():
    binary, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    for tool in ("Xvfb", "xdotool", "xwd"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            sys.exit(77)
    server, display = start_display()
    work = tempfile.mkdtemp(prefix="zarv-window-")
    try:
        for name in os.listdir(data):
            shutil.copy(os.path.join(data, name), work)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0")  # the X and GL libraries keep their caches
        session_to_the_farewell(binary, work, env)
        recorded_session_replays(binary, work, env)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
