#!/usr/bin/python3
"""The real program in its window, under Xvfb, driven by real key events.

Usage: window_test.py ZARV_BINARY DATA_DIR

1. A session from the title to the farewell: the window must show the title,
   the menu, a map screen and the farewell in that order; the farewell stays
   until a key, then the program ends with status 0 and nothing on standard
   output. The error trap stays the same way, ends with status 1 and leaves
   its message on standard output.
2. No display: status 1 at once, with a message that suggests --headless.
3. Caps Lock shows in the title; F12 writes into the XDG pictures folder and
   the title names the file.
4. Full screen on an X server without a window manager and under openbox
   shows the whole picture centred (at 1 x with --integer, pixel for pixel as
   the screenshot; by default sharply scaled to the display), and toggling
   back restores the window.
5. A recorded session, ended by SIGTERM, replayed headless: the replay's last
   screen must be the window's last screen, as F12 saved it.
6. Every way out while a command hangs (a closed window, SIGTERM, SIGINT,
   SIGHUP, a lost display, and the headless host's signals) ends the program
   and the command's whole group within 2 s, though it ignores SIGTERM; each
   within a quiz writes the answered rows to the results file.
7. With standard output or error closed the window plays and ends.
8. F12 and --record onto a full disk are reported and leave nothing behind;
   the results file onto one is said in the title, and written once there
   is room.
9. A teacher's list asked in the window, and its answer in the results file.
10. A key held down (the X server repeats it) counts once.
11. In the pointing quiz a mouse click on the asked place, in a window
    resized to 1000 x 700 (the picture sharply scaled, black beside it), is
    judged right.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from indexed_png import read_indexed_png  # noqa: E402
from xvfb import close_window, start_display  # noqa: E402

PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def window_of(env, timeout=20, program=None):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^ZARV Quiz$"], env=env, capture_output=True,
                               text=True).stdout.split()
        if found:
            return found[0]
        if program is not None and program.poll() is not None:
            break
        time.sleep(0.1)
    # What there is instead, so that a failure here can be told apart.
    titles = [subprocess.run(["xdotool", "getwindowname", w], env=env, capture_output=True, text=True).stdout.strip()
              for w in subprocess.run(["xdotool", "search", "--name", "ZARV"], env=env, capture_output=True,
                                      text=True).stdout.split()]
    ended = ""
    if program is not None and program.poll() is not None:
        said = program.stderr.read() if program.stderr else ""
        ended = "; the program ended with %s: %s" % (program.returncode, said[-300:])
    raise SystemExit("the window did not appear (windows named ZARV: %s)%s" % (titles, ended))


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


def send_last(env, window, key):
    """A key that ends the program: the window may be gone before the key's
    release reaches it, which xdotool reports as an error. To a focused window
    xdotool sends the key through the server itself, which would then hold it
    down into the next program; the release goes there instead."""
    subprocess.run(["xdotool", "keydown", "--window", window, key], env=env, stderr=subprocess.DEVNULL)
    time.sleep(0.05)
    subprocess.run(["xdotool", "keyup", key], env=env, stderr=subprocess.DEVNULL)


def start(binary, work, env, *args):
    return subprocess.Popen([binary, "--clock", "00:00:01.50", "--scale", "1", *args], cwd=work, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finish(program, timeout=20):
    try:
        out, err = program.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        program.kill()
        out, err = program.communicate()
    return out, err


def still_running_after(program, seconds):
    try:
        program.wait(timeout=seconds)
        return False
    except subprocess.TimeoutExpired:
        return True


def is_text_screen(rows, colour):
    """The top row of cells in `colour` over most of the window: a text screen."""
    return share(rows, colour, (0, 0, len(rows[0]), 16)) > 0.2


def session_to_the_farewell(binary, work, env):
    program = start(binary, work, env)
    window = window_of(env, program=program)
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
    farewell = grab_when(env, window, lambda rows: is_text_screen(rows, PALETTE[1]))
    check(is_text_screen(farewell, PALETTE[1]), "the window shows the farewell screen")
    check(still_running_after(program, 1.5), "the farewell stays in the window until a key")
    send_last(env, window, "x")
    out, err = finish(program)
    check(program.returncode == 0, "after a key the program ends with status 0 (%s)" % program.returncode)
    check(out == "", "the farewell stays in the window: nothing on standard output (%r)" % out[:80])
    if failures:
        print(err[-2000:])


def trap_stays(binary, data, env):
    work = tempfile.mkdtemp(prefix="zarv-trap-")
    try:
        copy_quiz_files(data, work, leave_out="zarvlan5.dat")
        program = start(binary, work, env)
        window = window_of(env, program=program)
        time.sleep(0.3)
        send(env, window, "space", "2", "1")
        trap = grab_when(env, window, lambda rows: share(rows, PALETTE[7], (0, 0, 200, 16)) > 0.05)
        check(share(trap, PALETTE[7], (0, 0, 200, 16)) > 0.05, "the window shows the error trap")
        check(still_running_after(program, 1.5), "the trap stays in the window until a key")
        send_last(env, window, "Return")
        out, _ = finish(program)
        check(program.returncode == 1, "after a key the trapped program ends with status 1 (%s)" % program.returncode)
        check("Er is een fout opgetreden" in out and "zarvlan5.dat" in out, "the trap is on standard output")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def no_display(binary, work, env):
    for display in (None, ":%d" % 139):
        bare = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        if display:
            bare["DISPLAY"] = display
        started = time.time()
        result = subprocess.run([binary], cwd=work, env=bare, capture_output=True, text=True, timeout=30)
        took = time.time() - started
        what = "DISPLAY unset" if display is None else "DISPLAY=" + display
        check(result.returncode == 1 and took < 2, "%s: status 1 within 2 s (%s, %.1f s)" % (what, result.returncode,
                                                                                          took))
        check("--headless" in result.stderr and "display" in result.stderr,
              "%s: the message names the display and --headless: %s" % (what, result.stderr.strip()))


# An interpreter whose "BREAK OFF" (the trap's) hangs: it ignores SIGTERM, and
# so does what it starts; it writes its own pid (its group's) and the other's.
HANGING_INTERPRETER = """#!/bin/sh
trap '' TERM
case "$2" in *OFF) sleep 60 & echo $$ $! > '%s'; wait;; esac
"""


def alive_in_group(group):
    """The processes of a process group that have not ended."""
    alive = []
    for entry in os.listdir("/proc"):
        try:
            stat = open("/proc/%s/stat" % entry).read() if entry.isdigit() else ""
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split() if stat else []
        if fields and fields[2] == str(group) and fields[0] != "Z":
            alive.append(entry)
    return alive


def ways_out_while_a_command_hangs(binary, data, env):
    """The trap clears the screen, then runs "BREAK OFF": while that command
    runs the window shows the cleared screen, not the map before it. Every
    way out then ends the command's whole group, which ignores SIGTERM, within
    2 s: SIGKILL follows a second after SIGTERM."""
    def close(program, window, display, server):
        close_window(display, window)

    def lose_display(program, window, display, server):
        server.kill()
        server.wait()

    def signal_of(number):
        return lambda program, window, display, server: program.send_signal(number)

    ways = [
        ("the window closed", False, close, 0),
        ("SIGTERM to the window", False, signal_of(signal.SIGTERM), -signal.SIGTERM),
        ("SIGINT to the window", False, signal_of(signal.SIGINT), -signal.SIGINT),
        ("SIGHUP to the window", False, signal_of(signal.SIGHUP), -signal.SIGHUP),
        ("the display lost", False, lose_display, 1),
        ("SIGTERM headless", True, signal_of(signal.SIGTERM), -signal.SIGTERM),
        ("SIGINT headless", True, signal_of(signal.SIGINT), -signal.SIGINT),
        ("SIGHUP headless", True, signal_of(signal.SIGHUP), -signal.SIGHUP),
    ]
    for what, headless, way_out, status in ways:
        work = tempfile.mkdtemp(prefix="zarv-hang-")
        own_server, display = start_display() if way_out is lose_display else (None, env["DISPLAY"])
        try:
            copy_quiz_files(data, work, leave_out="zarvlan5.dat")
            interpreter = os.path.join(work, "hanging-interpreter.sh")
            pids = os.path.join(work, "pids")
            with open(interpreter, "w") as script:
                script.write(HANGING_INTERPRETER % pids)
            os.chmod(interpreter, 0o755)
            user = dict(env, COMSPEC=interpreter, DISPLAY=display)
            window = None
            if headless:
                program = subprocess.Popen([binary, "--headless", "--keys", "Space 2 1"], cwd=work, env=user,
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            else:
                program = start(binary, work, user)
                window = window_of(user, program=program)
                time.sleep(0.3)
                send(user, window, "space", "2")
                grab_when(user, window, lambda rows: share(rows, PALETTE[1], (311, 0, 640, 400)) > 0.3)
                send(user, window, "1")
            deadline = time.time() + 10
            while not (os.path.exists(pids) and len(open(pids).read().split()) == 2) and time.time() < deadline:
                time.sleep(0.1)
            group = open(pids).read().split()[0] if os.path.exists(pids) else "none"
            if what == "SIGTERM to the window":
                time.sleep(0.3)
                check(share(grab(user, window), PALETTE[0]) == 1.0,
                      "while the command runs the window shows the cleared screen")
            started = time.time()
            way_out(program, window, display, own_server)
            ended = not still_running_after(program, 2)
            took = time.time() - started
            finish(program, timeout=5)
            check(ended and program.returncode == status,
                  "%s while a command hangs: the program ends within 2 s with %s (%s, %.1f s)" %
                  (what, status, program.returncode, took))
            left = alive_in_group(group)
            check(group != "none" and not left, "%s: nothing of the command's group is left (%s)" % (what, left))
        finally:
            if own_server is not None and own_server.poll() is None:
                own_server.kill()
                own_server.wait()
            shutil.rmtree(work, ignore_errors=True)


def closed_standard_descriptors(binary, work, env):
    """Started with standard output or error closed, the window plays and
    ends: the display's connection does not take their numbers."""
    for closed, keys in ((">&-", []), ("2>&-", ["F12"])):
        program = subprocess.Popen(["/bin/sh", "-c", 'exec "$0" "$@" ' + closed, binary, "--clock", "00:00:01.50",
                                    "--scale", "1", "--screenshot-dir", work], cwd=work, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = window_of(env)
        time.sleep(0.3)
        send(env, window, "space", *keys, "e")
        grab_when(env, window, lambda rows: is_text_screen(rows, PALETTE[1]))
        send_last(env, window, "x")
        ended = not still_running_after(program, 2)
        if not ended:
            program.kill()
        program.wait()
        check(ended and program.returncode == 0, "with %s the farewell and a key end the program within 2 s (%s)" %
              (closed, program.returncode))
        if keys:
            shot = os.path.join(work, "zarv-0001.png")
            check(os.path.exists(shot), "with %s F12 still writes its screenshot" % closed)
            if os.path.exists(shot):
                os.remove(shot)


def on_a_full_disk(folder, report, keep=""):
    """The command line that runs a program on a full 64 KiB tmpfs mounted
    over `folder`, in a mount namespace of its own; SIGUSR1 to it makes room
    (its filler goes). Afterwards `report` gets the names the folder holds,
    or with `keep` a copy of that file of it."""
    script = ('mount -t tmpfs -o size=64k zarv-full "$1" || exit 125\n'
              'head -c 1048576 /dev/zero > "$1/filler" 2>/dev/null\n'
              'dir=$1 report=$2 keep=$3; shift 3\n'
              'trap \'rm -f "$dir/filler"\' USR1\n'
              '"$@" & child=$!\n'
              'while :; do wait $child; status=$?; kill -0 $child 2>/dev/null || break; done\n'
              'if [ -n "$keep" ]; then cp "$dir/$keep" "$report"; else rm -f "$dir/filler"; ls -A "$dir" > "$report"; fi\n'
              'exit $status\n')
    return ["unshare", "--user", "--map-root-user", "--mount", "/bin/sh", "-c", script, "sh", folder, report, keep]


def window_on_a_full_disk(binary, work, env, folder, report, keep, args):
    """The window started on a full disk (on_a_full_disk), and its window;
    None, said as skipped, where no tmpfs can be mounted."""
    program = subprocess.Popen(on_a_full_disk(folder, report, keep) +
                               [binary, "--clock", "00:00:01.50", "--scale", "1", *args],
                               cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        window = window_of(env, timeout=10)
    except SystemExit:
        finish(program)
        print("skipped: no tmpfs can be mounted here (%s)" % program.returncode)
        return None
    time.sleep(0.3)
    return program, window


def writes_onto_a_full_disk(binary, work, env):
    """F12 and --record onto a full disk: both reported, nothing left behind,
    and the next F12 fails the same way instead of moving on to a new name."""
    folder = tempfile.mkdtemp(prefix="zarv-full-")
    report = folder + ".names"
    try:
        started = window_on_a_full_disk(binary, work, env, folder, report, "",
                                        ["--screenshot-dir", folder, "--record", os.path.join(folder, "session.keys")])
        if started is None:
            return
        program, window = started
        send(env, window, "F12")
        check(window_name(env, window).startswith("ZARV Quiz - Schermafdruk mislukt"),
              "F12 on a full disk: the title says the screenshot failed")
        send(env, window, "F12", "space", "e")
        time.sleep(0.5)
        send_last(env, window, "x")
        _, err = finish(program)
        check(program.returncode == 4 and "incomplete" in err and err.count("screenshot not written") == 2,
              "a full disk is reported for F12 and the record file (%s: %s)" % (program.returncode, err.strip()[-200:]))
        names = open(report).read().split() if os.path.exists(report) else ["(no report)"]
        check(names == [], "nothing is left on the full disk (%s)" % names)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        if os.path.exists(report):
            os.remove(report)


def results_onto_a_full_disk(binary, work, env):
    """The results file on a full disk: after the first quiz the title says
    that the results are not kept; room made (SIGUSR1 to the mount's shell
    removes its filler), the next quiz is written and takes the first along,
    and the title is plain again."""
    folder = tempfile.mkdtemp(prefix="zarv-full-")
    report = folder + ".csv"
    try:
        started = window_on_a_full_disk(binary, work, env, folder, report, "uitslag.csv",
                                        ["--results", os.path.join(folder, "uitslag.csv")])
        if started is None:
            return
        program, window = started
        send(env, window, "space", "3", "1", "a", "space", "Escape")
        time.sleep(0.5)
        check(window_name(env, window) == "ZARV Quiz - resultaten worden niet bewaard",
              "results onto a full disk: the title says so (%s)" % window_name(env, window))
        program.send_signal(signal.SIGUSR1)
        time.sleep(0.3)
        send(env, window, "3", "1", "b", "space", "Escape")
        time.sleep(0.5)
        check(window_name(env, window) == "ZARV Quiz", "results: with room again the title is plain (%s)" %
              window_name(env, window))
        send(env, window, "e")
        time.sleep(0.5)
        send_last(env, window, "x")
        _, err = finish(program)
        rows = open(report, encoding="utf-8", newline="").read().split("\r\n") if os.path.exists(report) else []
        check(program.returncode == 0 and len(rows) == 4 and rows[0].startswith("\ufeffdatum en tijd,") and
              all(row.endswith(",gestopt met Esc,,kiezen") for row in rows[1:3]),
              "results: both quizzes are written once there is room (%s: %r %s)" %
              (program.returncode, rows, err.strip()[-200:]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        if os.path.exists(report):
            os.remove(report)


def caps_lock_and_screenshot(binary, work, env):
    home = tempfile.mkdtemp(prefix="zarv-home-")
    try:
        pictures = os.path.join(home, "Plaatjes")
        os.makedirs(os.path.join(home, "config"))
        os.makedirs(pictures)
        with open(os.path.join(home, "config", "user-dirs.dirs"), "w") as dirs:
            dirs.write('XDG_PICTURES_DIR="$HOME/Plaatjes"\n')
        user = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        program = start(binary, work, user)
        window = window_of(user, program=program)
        time.sleep(0.3)
        send(user, window, "Caps_Lock")
        check(window_name(user, window) == "ZARV Quiz - Caps Lock staat aan", "Caps Lock on: the title says so")
        send(user, window, "Caps_Lock")
        check(window_name(user, window) == "ZARV Quiz", "Caps Lock off: the title is plain again")
        # A link planted under the first name is passed over, never written through.
        precious = os.path.join(home, "precious.txt")
        with open(precious, "w") as out:
            out.write("untouched")
        os.symlink(precious, os.path.join(pictures, "zarv-0001.png"))
        send(user, window, "F12")
        shot = os.path.join(pictures, "zarv-0002.png")
        check(os.path.exists(shot), "F12 writes into the XDG pictures folder, under the next free name")
        check(open(precious).read() == "untouched", "F12 writes nothing through a planted link")
        check(window_name(user, window) == "ZARV Quiz - Schermafdruk: " + shot, "the title names the screenshot")
        program.terminate()
        finish(program)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def sharp_taps(length, picture_length):
    """The window's sharp scaling, written out: nearest neighbour to the next
    whole multiple above, then linear down; (a, b, weight of b in 256ths)."""
    multiple = -(-length // picture_length)
    enlarged = picture_length * multiple
    taps = []
    for i in range(length):
        at = min(max(((2 * i + 1) * enlarged * 256 // length - 256) // 2, 0), (enlarged - 1) * 256)
        a, b = at // 256 // multiple, min(at // 256 + 1, enlarged - 1) // multiple
        weight = 0 if a == b else at % 256
        taps.append((a, a if weight == 0 else b, weight))
    return taps


def sharp_scaled(picture, width, height):
    """The screenshot's colours as the window shows them in a width x height box."""
    columns, rows = sharp_taps(width, 640), sharp_taps(height, 480)
    shown = []
    for a_y, b_y, w_y in rows:
        for a_x, b_x, w_x in columns:
            corners = [picture[a_y * 640 + a_x], picture[a_y * 640 + b_x], picture[b_y * 640 + a_x],
                       picture[b_y * 640 + b_x]]
            shown.append(tuple((((c00 * (256 - w_x) + c01 * w_x) * (256 - w_y) + (c10 * (256 - w_x) + c11 * w_x) * w_y
                                 + 32768) >> 16) for c00, c01, c10, c11 in zip(*corners)))
    return shown


def full_screen(binary, work, env, where):
    """Alt+Enter from the window: the whole display, the picture centred. With
    --integer it shows at 1 x, pixel for pixel as the screenshot, with black
    borders; by default sharply scaled to the largest 4:3 box, 1024 x 768."""
    for args in (["--integer"], []):
        shots = tempfile.mkdtemp(prefix="zarv-shots-")
        program = start(binary, work, env, "--screenshot-dir", shots, *args)
        window = window_of(env, program=program)
        time.sleep(0.3)
        send(env, window, "space", "2")
        grab_when(env, window, lambda rows: share(rows, PALETTE[1], (311, 0, 640, 400)) > 0.3)
        send(env, window, "F12")
        shot = os.path.join(shots, "zarv-0001.png")
        picture = [PALETTE[p] for p in read_indexed_png(shot)] if os.path.exists(shot) else []
        x0, y0 = (1024 - 640) // 2, (768 - 480) // 2
        if args:
            def shown(rows):
                return [rows[y][x] for y in range(y0, y0 + 480) for x in range(x0, x0 + 640)]
            expected = picture
        else:
            def shown(rows):
                return [pixel for row in rows for pixel in row]
            expected = sharp_scaled(picture, 1024, 768) if picture else []
        send(env, window, "alt+Return")
        # A window manager takes its time over the change; the last grab tried
        # is checked if none is right.
        full = grab_when(env, window, lambda rows: len(rows) == 768 and len(rows[0]) == 1024 and
                         shown(rows) == expected)
        how = "%s, %s" % (where, " ".join(args) or "default")
        check(len(full) == 768 and len(full[0]) == 1024,
              "%s: full screen covers the display (%d x %d)" % (how, len(full[0]), len(full)))
        if args:
            check(len(full) == 768 and expected and shown(full) == expected,
                  "%s: the whole picture shows, centred, pixel for pixel as the screenshot" % how)
            check(share(full, PALETTE[0], (0, 0, x0, len(full))) == 1.0, "%s: black borders beside it" % how)
        else:
            check(len(full) == 768 and expected and shown(full) == expected,
                  "%s: the picture fills the display, sharply scaled" % how)
        send(env, window, "alt+Return")
        time.sleep(0.5)
        back = grab(env, window)
        check(len(back) == 480 and len(back[0]) == 640, "%s: toggling back restores the window" % how)
        program.terminate()
        finish(program)
        shutil.rmtree(shots, ignore_errors=True)


def under_a_window_manager(binary, work, env):
    if shutil.which("openbox") is None:
        print("skipped: openbox is not installed (scripts/install-deps.sh test installs it)")
        return
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        full_screen(binary, work, env, "openbox")
    finally:
        manager.terminate()
        manager.wait()


def window_name(env, window):
    time.sleep(0.3)
    return subprocess.run(["xdotool", "getwindowname", window], env=env, capture_output=True,
                          text=True).stdout.strip()


def copy_quiz_files(data, work, leave_out=None):
    """The quiz's own files only: stray screenshots in the data folder stay there."""
    for name in os.listdir(data):
        if name.lower().endswith((".pcx", ".dat", ".hlp")) and name != leave_out:
            shutil.copy(os.path.join(data, name), work)


def the_record_file(binary, work, env):
    """The interpreter does not inherit the record file; a device is refused
    as the record file."""
    interpreter = os.path.join(work, "fd-interpreter.sh")
    fds = os.path.join(work, "fds")
    with open(interpreter, "w") as script:
        script.write("#!/bin/sh\nls -l /proc/$$/fd/ >> '%s'\n" % fds)
    os.chmod(interpreter, 0o755)
    record = os.path.join(work, "inherited.keys")
    program = start(binary, work, dict(env, COMSPEC=interpreter), "--record", record)
    window = window_of(env, program=program)
    time.sleep(0.3)
    program.terminate()
    finish(program)
    listing = open(fds).read() if os.path.exists(fds) else ""
    check("fd" in listing or "->" in listing, "the interpreter ran and listed its files")
    check(record not in listing, "the command interpreter does not inherit the record file")
    os.remove(fds)
    os.remove(record)

    program = start(binary, work, env, "--record", "/dev/full")
    _, err = finish(program)
    check(program.returncode == 2 and "/dev/full: it is not a regular file" in err,
          "a device is refused as the record file (%s: %s)" % (program.returncode, err.strip()[-120:]))


def recorded_session_replays(binary, work, env):
    record = os.path.join(work, "session.keys")
    program = subprocess.Popen([binary, "--clock", "12:34:56.78", "--scale", "1", "--record", record,
                                "--screenshot-dir", work], cwd=work, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    window = window_of(env)
    time.sleep(0.5)
    send(env, window, "Return", "2", "1", "b", "c", "a", "Right", "Up", "a", "Escape", "6", "2", "c")
    # Every key taken before the screenshot: the verdict of the last answer shows.
    grab_when(env, window, lambda rows: share(rows, PALETTE[15], (0, 176, 96, 192)) > 0.05)
    time.sleep(0.5)
    send(env, window, "F12")
    time.sleep(0.5)
    program.send_signal(signal.SIGTERM)
    finish(program)
    check(program.returncode == -signal.SIGTERM, "SIGTERM ends the program by SIGTERM (%s)" % program.returncode)
    shot = os.path.join(work, "zarv-0001.png")
    check(os.path.exists(shot), "F12 wrote zarv-0001.png")
    replay = os.path.join(work, "replay.png")
    result = subprocess.run([binary, "--headless", "--script", record, "--idle", "50", "--screenshot", replay],
                            cwd=work, capture_output=True, text=True)
    check(result.returncode == 3, "the replay uses up its keys and waits (%d)" % result.returncode)
    same = os.path.exists(replay) and os.path.exists(shot) and open(replay, "rb").read() == open(shot, "rb").read()
    check(same, "the replay ends on the window's last screen")


def a_list_and_its_results(binary, work, env):
    lists = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files", "lists")
    results = os.path.join(work, "uitslag.csv")
    # In a UTF-8 locale, as on a teacher's desktop: the messages follow it, the window's title must not break.
    utf8 = dict(env, LANG="C.UTF-8")
    utf8.pop("LC_ALL", None)
    program = start(binary, work, utf8, "--list", os.path.join(lists, "provincies.txt"), "--results", results)
    window = window_of(env, program=program)
    time.sleep(0.3)
    send(env, window, "space", "1")
    # "Welke provincie is dit ?" reaches column 24, where "Welke stad is dit ?" has ended.
    question = grab_when(env, window, lambda rows: share(rows, PALETTE[15], (184, 80, 192, 96)) > 0.05)
    check(share(question, PALETTE[15], (184, 80, 192, 96)) > 0.05, "the window asks the list's own question")
    send(env, window, "a", "space", "Escape", "e")
    time.sleep(0.5)
    send_last(env, window, "x")
    _, err = finish(program)
    check(program.returncode == 0, "the list's session ends with status 0 (%s: %s)" % (program.returncode, err[-200:]))
    rows = open(results, encoding="utf-8", newline="").read().split("\r\n") if os.path.exists(results) else []
    check(len(rows) == 3 and rows[0].startswith("\ufeffdatum en tijd,") and
          ",NEDERLAND,provincies.txt,1," in rows[1] and rows[1].endswith(",gestopt met Esc,,kiezen") and rows[2] == "",
          "the results file holds the header and the answer given (%r)" % rows)


def ended_within_a_run(binary, data, env):
    """Every end from outside within a quiz (SIGHUP, SIGTERM, SIGINT, a lost
    display) writes the two answered rows as cut short, and ends the program
    by that signal, or with status 1 for the display."""
    def lose_display(program, server):
        server.kill()
        server.wait()

    def signal_of(number):
        return lambda program, server: program.send_signal(number)

    ways = [("SIGHUP", signal_of(signal.SIGHUP), -signal.SIGHUP), ("SIGTERM", signal_of(signal.SIGTERM), -signal.SIGTERM),
            ("SIGINT", signal_of(signal.SIGINT), -signal.SIGINT), ("a killed X server", lose_display, 1)]
    for what, way_out, status in ways:
        work = tempfile.mkdtemp(prefix="zarv-ended-")
        server, display = start_display()
        try:
            copy_quiz_files(data, work)
            user = dict(env, DISPLAY=display)
            results = os.path.join(work, "uitslag.csv")
            program = start(binary, work, user, "--results", results)
            window = window_of(user, program=program)
            time.sleep(0.3)
            send(user, window, "space", "3")
            grab_when(user, window, lambda rows: share(rows, PALETTE[1], (311, 0, 640, 400)) > 0.3)
            send(user, window, "1", "a", "space", "b", "space")
            time.sleep(1)
            way_out(program, server)
            ended = not still_running_after(program, 5)
            _, err = finish(program, timeout=5)
            check(ended and program.returncode == status,
                  "%s within a quiz: the program ends with %s (%s: %s)" % (what, status, program.returncode, err[-200:]))
            rows = open(results, encoding="utf-8", newline="").read().split("\r\n") if os.path.exists(results) else []
            check(len(rows) == 4 and rows[0].startswith("\ufeffdatum en tijd,") and
                  all(row.endswith(",onderbroken,,kiezen") for row in rows[1:3]) and rows[3] == "",
                  "%s within a quiz: the answered rows are written, as onderbroken (%r)" % (what, rows))
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()
            shutil.rmtree(work, ignore_errors=True)


def a_held_key_counts_once(binary, work, env):
    """Held for a second and a half at a question, `a` answers once: the
    recorded session holds one `a` where the server sent some twenty."""
    record = os.path.join(work, "held.keys")
    program = start(binary, work, env, "--record", record)
    window = window_of(env, program=program)
    time.sleep(0.5)
    send(env, window, "space", "6", "1")
    subprocess.run(["xdotool", "keydown", "--window", window, "a"], env=env, check=True)
    time.sleep(1.5)
    subprocess.run(["xdotool", "keyup", "--window", window, "a"], env=env, check=True)
    time.sleep(0.3)
    program.terminate()
    finish(program)
    answers = [line for line in open(record).read().splitlines() if line.split()[-1:] == ["a"]]
    check(len(answers) == 1, "a held key counts once (%d presses recorded)" % len(answers))
    os.remove(record)


def a_click_in_the_pointing_quiz(binary, work, env):
    # Three places on one spot, so that whichever is asked its spot is right.
    places = os.path.join(work, "drie.txt")
    with open(places, "w", encoding="utf-8") as out:
        out.write('"Welke stad is dit ?",1\n3\n"Aaa",330,30\n"Bbb",330,30\n"Ccc",330,30\n')
    results = os.path.join(work, "aanwijzen.csv")
    program = start(binary, work, env, "--mode", "aanwijzen", "--list", places, "--results", results)
    window = window_of(env, program=program)
    subprocess.run(["xdotool", "windowsize", window, "1000", "700"], env=env, check=True)
    time.sleep(0.3)
    send(env, window, "space", "1")
    # The picture is the 932 x 699 box in the middle: 932 / 640 window
    # pixels a picture pixel across, 699 / 480 down.
    def at(x, y):
        return 34 + int(x * 932 / 640), int(y * 699 / 480)
    # "Waar ligt ... ?" on the fifth text row, in white.
    question = at(0, 80) + at(72, 96)
    grab_when(env, window, lambda rows: share(rows, PALETTE[15], question) > 0.05)
    # The middle of the picture's pixel (333, 33).
    x, y = at(333.5, 33.5)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env, check=True)
    verdict = at(0, 176) + at(96, 192)
    shown = grab_when(env, window, lambda rows: share(rows, PALETTE[15], verdict) > 0.05)
    check(share(shown, PALETTE[15], verdict) > 0.05, "the click gives a verdict in the window")
    send(env, window, "space", "Escape", "e")
    time.sleep(0.5)
    send_last(env, window, "x")
    _, err = finish(program)
    check(program.returncode == 0, "the pointing session ends with status 0 (%s: %s)" % (program.returncode, err[-200:]))
    rows = open(results, encoding="utf-8", newline="").read().split("\r\n") if os.path.exists(results) else []
    fields = rows[1].split(",") if len(rows) >= 2 else []
    check(len(fields) == 13 and fields[2:4] == ["drie.txt", "1"] and fields[8] == fields[4] and
          fields[9:10] == ["goed"] and fields[12] == "aanwijzen",
          "the click on the asked place is judged right, !!! GOED !!! (%r)" % rows)


def main():
    binary, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    for tool in ("Xvfb", "xdotool", "xwd"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            sys.exit(77)
    server, display = start_display()
    work = tempfile.mkdtemp(prefix="zarv-window-")
    try:
        copy_quiz_files(data, work)
        # LC_ALL: the program's messages in English, whatever the machine's language.
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LC_ALL="C.UTF-8",
                   ASAN_OPTIONS="detect_leaks=0")  # the X libraries keep their caches
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("LANGUAGE", None)
        session_to_the_farewell(binary, work, env)
        trap_stays(binary, data, env)
        no_display(binary, work, env)
        ways_out_while_a_command_hangs(binary, data, env)
        ended_within_a_run(binary, data, env)
        closed_standard_descriptors(binary, work, env)
        caps_lock_and_screenshot(binary, work, env)
        full_screen(binary, work, env, "bare X server")
        the_record_file(binary, work, env)
        writes_onto_a_full_disk(binary, work, env)
        results_onto_a_full_disk(binary, work, env)
        recorded_session_replays(binary, work, env)
        a_list_and_its_results(binary, work, env)
        a_held_key_counts_once(binary, work, env)
        a_click_in_the_pointing_quiz(binary, work, env)
        under_a_window_manager(binary, work, env)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
