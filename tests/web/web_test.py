#!/usr/bin/python3
"""The browser build in Debian's chromium, opened from the file system.

Usage: web_test.py INDEX_HTML ZARV_BINARY DATA_DIR

1. Scenes replayed by the page's ?clock=&keys=: the canvas, read once the
   page says script-done or ended, equals pixel for pixel the headless host's
   screenshot of the same clock and keys.
2. Real key events (Space, 2, 1, an answer, Esc, Esc, e): the canvas shows
   the Europe map screen, a question and the farewell in order.
3. No error in the page's console; the code (JavaScript and WebAssembly,
   gzipped) is at most 150 KB.
"""
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from indexed_png import png_size, read_indexed_png  # noqa: E402

PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]
CLOCK = "00:00:01.50"
CODE_BUDGET = 150 * 1024

# The golden scenes that need only the delivered data, and a quiz of the
# shortest country file (Zuid-Amerika) to its tally.
TALLY_KEYS = "Space 6 1" + " a Space" * 13
SCENES = [
    ("title", "wait:6"),
    ("menu", "Space wait:19"),
    ("map-nederland", "Space 1"),
    ("map-europa", "Space 2"),
    ("map-afrika", "Space 3"),
    ("map-azie", "Space 4"),
    ("map-noord-amerika", "Space 5"),
    ("map-zuid-amerika", "Space 6"),
    ("question", "Space 6 1"),
    ("verdict", "Space 6 1 a"),
    ("tally", TALLY_KEYS),
    ("help-page-1", "Space h"),
    ("help-page-2", "Space h Right"),
    ("farewell", "Space E"),
]
REAL_KEYS = [{"key": "Space"}, {"key": "2", "shot": "europa"}, {"key": "1", "shot": "question"},
             {"key": "a", "shot": "verdict"}, {"key": "Escape", "shot": "next"}, {"key": "Escape", "shot": "menu"},
             {"key": "e", "shot": "farewell"}]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def canvas_rows(path):
    data = open(path, "rb").read()
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 4)]


def as_canvas(png):
    """The headless screenshot as the 640 x 480 canvas shows it: the text
    screen's 400 rows stretched to 480."""
    width, height = png_size(png)
    indices = read_indexed_png(png)
    shown = []
    for y in range(480):
        row = y * height // 480
        shown += [PALETTE[indices[row * width + x * width // 640]] for x in range(640)]
    return shown


def headless(binary, data, work, name, keys):
    png = os.path.join(work, name + ".png")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([binary, "--headless", "--data", data, "--clock", CLOCK, "--keys", keys, "--idle", "1",
                    "--screenshot", png], cwd=work, env=env, capture_output=True, timeout=60)
    return png


def main():
    index, binary, data = (os.path.abspath(p) for p in sys.argv[1:4])
    modules = os.path.join(HERE, "node_modules", "playwright-core")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    missing = [what for what, there in ((index + " (make web-files builds it)", os.path.exists(index)),
                                        ("playwright-core in tests/web", os.path.isdir(modules)),
                                        ("chromium", chromium is not None)) if not there]
    if missing:
        print("cannot test the page: missing %s (scripts/install-deps.sh test installs what is missing)"
              % ", ".join(missing))
        sys.exit(1)
    work = tempfile.mkdtemp(prefix="zarv-web-")
    try:
        plan = {"url": "file://" + index, "out": work,
                "scenes": [{"name": n, "clock": CLOCK, "keys": k} for n, k in SCENES], "real_keys": REAL_KEYS}
        plan_path = os.path.join(work, "plan.json")
        with open(plan_path, "w") as out:
            json.dump(plan, out)
        driven = subprocess.run(["node", os.path.join(HERE, "drive_page.mjs"), plan_path], cwd=HERE,
                                capture_output=True, text=True, timeout=600)
        if driven.returncode != 0:
            print(driven.stdout[-3000:], driven.stderr[-3000:])
            check(False, "the page could be driven")
            return
        result = json.loads(driven.stdout.strip().splitlines()[-1])
        for name, keys in SCENES:
            page = result["scenes"][name]
            expected = as_canvas(headless(binary, data, work, name, keys))
            shown = canvas_rows(page["path"])
            check(shown == expected, "%s: the canvas equals the headless screen (%s)" % (name, page["state"]))
        farewell = result["scenes"]["farewell"]
        check(farewell["state"] == "ended" and farewell["exit"] == "0", "the farewell ends the page with status 0")
        check(result["scenes"]["title"]["state"] == "script-done", "a used-up script says script-done")

        check(result["title"] == "ZARV Quiz", "the page's title")
        check(result["focused"] == "screen", "the canvas has the keyboard focus from the start")
        real = {shot["name"]: canvas_rows(shot["path"]) for shot in result["real"]}
        check(real.get("europa") == as_canvas(headless(binary, data, work, "real-europa", "Space 2")),
              "real keys: Space, 2 show the Europe map screen with its submenu")
        question = real.get("question", [])
        blue_choices = sum(1 for y in range(112, 160) for x in range(0, 40) if question and
                           question[y * 640 + x] == PALETTE[1])
        check(blue_choices > 50, "real keys: 1 shows a question with its choices in colour 1")
        check(real.get("farewell") == as_canvas(headless(binary, data, work, "real-farewell", "Space E")),
              "real keys: a, Esc, Esc, e end at the farewell")
        check(result["final_state"] == "ended", "the page is marked ended")
        check(not result["errors"], "no error in the page's console %s" % result["errors"][:3])

        size_dir = os.path.join(os.path.dirname(index), "size")
        js = len(gzip.compress(open(os.path.join(size_dir, "code.js"), "rb").read(), 9))
        wasm = len(gzip.compress(open(os.path.join(size_dir, "code.wasm"), "rb").read(), 9))
        print("sizes: index.html %d bytes; code gzipped: JavaScript %d, WebAssembly %d, together %d" %
              (os.path.getsize(index), js, wasm, js + wasm))
        check(js + wasm <= CODE_BUDGET, "the code is at most 150 KB gzipped")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)
