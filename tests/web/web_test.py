#!/usr/bin/python3
"""The browser build in Debian's chromium, against the headless host.

Usage: web_test.py WEB_DIR CODE_JS ZARV_BINARY DATA_DIR
(WEB_DIR is what `make web` writes; CODE_JS is emscripten's output, with its
.wasm beside it, weighed without the data.) Set ZARV_WEB_SHOTS to a folder
to keep screenshots of the layouts.

1. Scenes replayed by the page's ?clock=&keys= (opened from the disk): the
   canvas, read once the page says script-done or ended, equals pixel for
   pixel the headless host's screenshot of the same clock and keys; a key
   script of 5,000 bytes plays to its end.
2. Settings the page cannot use give data-state="error", a Dutch message
   beside the canvas, and no game.
3. Real key events: the Europe map screen, a question and the farewell in
   order; a key held down (one event and ten repeats) answers once; the
   contrast palette from ?palette=contrast and from the remembered switch.
4. Phone, tablets (both ways) and a Chromebook: the picture inside the
   viewport, the touch pad beside or below it and never over it, buttons of
   44 CSS pixels at least; on the Chromebook the picture fills the screen's
   largest 4:3 box. Started with continue=1 at a question of Nederland, a
   quiz is played by taps on the pad, and after every tap the canvas equals
   the headless screen of the same clock and tokens.
5. Served over HTTP on 127.0.0.1: a valid manifest and icons, no
   installability errors, a service worker that controls the page, and a
   reload without the server that plays.
6. No error in the pages' consoles; the code (JavaScript and WebAssembly,
   gzipped) is at most 100 KB.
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
CONTRAST_BLUE = (102, 102, 255)
CLOCK = "00:00:01.50"
CODE_BUDGET = 100 * 1024

# The golden scenes that need only the delivered data, and a quiz of the
# shortest country file (Zuid-Amerika) to its tally.
TALLY_KEYS = "Space 6 1" + " a Space" * 13
FAREWELL_KEYS = "Space E"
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
    ("farewell", FAREWELL_KEYS),
]
# Any length that the URL takes: 5,000 bytes of waits, then the farewell.
LONG_KEYS = "Space " + "wait:1 " * 713
LONG_KEYS += " " * (4999 - len(LONG_KEYS)) + "E"
REFUSALS = [
    ("clock-25", "?clock=25:00:00.00"),
    ("clock-24", "?clock=24:00:00.00"),
    ("clock-garbage", "?clock=garbage"),
    ("keys-garbage", "?keys=Space%20garbage"),
    ("keys-percent-zz", "?keys=%zz"),
    ("keys-nul", "?keys=a%00"),
    ("keys-shot-path", "?keys=shot:../x"),
    ("keys-waits-too-long", "?keys=" + "wait:1000000%20" * 50),
    ("continue-bad", "?continue=yes"),
    ("palette-bad", "?palette=bright"),
]
REAL_KEYS = [{"key": "Space"}, {"key": "2", "shot": "europa"}, {"key": "1", "shot": "question"},
             {"key": "a", "shot": "verdict"}, {"key": "Escape", "shot": "next"}, {"key": "Escape", "shot": "menu"},
             {"key": "e", "shot": "farewell"}]
# The touch pad's buttons and the tokens they send, in the page's order.
PAD_TOKENS = ["1", "2", "3", "4", "5", "6", "a", "b", "c", "i", "h", "e", "Esc", "Left", "Right", "Space"]
# A whole quiz of Nederland (50 cities), answered a, b, c in turn, each
# verdict followed by Verder, to the tally.
NEDERLAND_KEYS = "Space 1"
QUIZ_STEPS = [token for i in range(50) for token in ("abc"[i % 3], "Space")]
# The pad's other keys: the help pages and the farewell.
HELP_STEPS = [("h", True), ("Right", True), ("Left", True), ("Esc", False), ("e", True)]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def canvas_bytes(png):
    """The headless screenshot as the 640 x 480 canvas holds it, in RGBA: the
    text screen's 400 rows stretched to 480."""
    width, height = png_size(png)
    indices = bytes(read_indexed_png(png))
    rows = [indices[(y * height // 480) * width:(y * height // 480 + 1) * width] for y in range(480)]
    if width != 640:
        rows = [bytes(row[x * width // 640] for x in range(640)) for row in rows]
    flat = b"".join(rows)
    out = bytearray(len(flat) * 4)
    for channel in range(3):
        out[channel::4] = flat.translate(bytes(PALETTE[i % 16][channel] for i in range(256)))
    out[3::4] = b"\xff" * len(flat)
    return bytes(out)


def rgb_of(data):
    return bytes(b for i, b in enumerate(data) if i % 4 != 3)


def same_screen(rgba_path, expected):
    return os.path.exists(rgba_path) and rgb_of(open(rgba_path, "rb").read()) == rgb_of(expected)


def headless(binary, data, work, keys, screenshot=None, shot_dir=None, options=()):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    command = [binary, "--headless", "--data", data, "--clock", CLOCK, "--keys", keys, "--idle", "1", *options]
    if screenshot:
        command += ["--screenshot", screenshot]
    if shot_dir:
        command += ["--shot-dir", shot_dir]
    subprocess.run(command, cwd=work, env=env, capture_output=True, timeout=120)


def expected_canvas(binary, data, work, name, keys, options=()):
    png = os.path.join(work, name + ".png")
    headless(binary, data, work, keys, screenshot=png, options=options)
    path = os.path.join(work, name + ".expected")
    open(path, "wb").write(canvas_bytes(png))
    return path


def expected_steps(binary, data, work, prefix, start_keys, tokens):
    """The headless screens after each token, from one run with a shot after
    every token: a file per token, or None where none was asked for."""
    shots = os.path.join(work, prefix)
    os.mkdir(shots)
    keys = start_keys + "".join(" %s shot:s%03d" % (token, i) for i, token in enumerate(tokens))
    headless(binary, data, work, keys, shot_dir=shots)
    paths = []
    for i in range(len(tokens)):
        png = os.path.join(shots, "s%03d.png" % i)
        path = png[:-4] + ".expected"
        if os.path.exists(png):
            open(path, "wb").write(canvas_bytes(png))
            paths.append(path)
        else:
            paths.append(None)
    return paths


def drive(script, plan, work):
    """What the driver script saw of the plan, or None (a failed check) when
    it could not drive the page."""
    plan_path = os.path.join(work, "plan.json")
    with open(plan_path, "w") as out:
        json.dump(plan, out)
    driven = subprocess.run(["node", os.path.join(HERE, script), plan_path], cwd=HERE, capture_output=True,
                            text=True, timeout=900)
    if driven.returncode != 0:
        print(driven.stdout[-3000:], driven.stderr[-3000:])
        check(False, "the page could be driven")
        return None
    return json.loads(driven.stdout.strip().splitlines()[-1])


def first_pixel_of(png, colour):
    width, _ = png_size(png)
    at = bytes(read_indexed_png(png)).index(colour)
    return [at % width, at // width]


def plan_layouts(binary, data, work):
    quiz = expected_steps(binary, data, work, "quiz", NEDERLAND_KEYS, QUIZ_STEPS)
    farewell = expected_canvas(binary, data, work, "pad-farewell", FAREWELL_KEYS)
    help_screens = expected_steps(binary, data, work, "help", "Space", [t for t, _ in HELP_STEPS[:3]])
    quiz_query = "?clock=%s&keys=%s&continue=1" % (CLOCK, NEDERLAND_KEYS.replace(" ", "%20"))
    quiz_steps = [{"token": t, "expected": e, "shot": "verdict" if i == 0 else "tally" if i == len(quiz) - 1
                   else None} for i, (t, e) in enumerate(zip(QUIZ_STEPS, quiz))]
    help_steps = [{"token": t, "expected": e} for (t, _), e in zip(HELP_STEPS[:3], help_screens)]
    help_steps += [{"token": "Esc", "expected": None}, {"token": "e", "expected": farewell}]
    touch = [("phone", 390, 844), ("tablet-portrait", 768, 1024), ("tablet-landscape", 1024, 768)]
    layouts = [{"name": name, "viewport": {"width": w, "height": h}, "touch": True, "query": quiz_query,
                "steps": quiz_steps} for name, w, h in touch]
    layouts.append({"name": "tablet-help", "viewport": {"width": 768, "height": 1024}, "touch": True,
                    "query": "?clock=%s&keys=Space&continue=1" % CLOCK, "steps": help_steps})
    # A tap on the picture itself is Verder: from a verdict to the next question.
    layouts.append({"name": "phone-picture-tap", "viewport": {"width": 390, "height": 844}, "touch": True,
                    "query": quiz_query, "steps": [{"token": "a", "expected": quiz[0]},
                                                   {"target": "picture", "token": "Space", "expected": quiz[1]}]})
    layouts.append({"name": "chromebook", "viewport": {"width": 1366, "height": 768}, "touch": False,
                    "query": quiz_query, "show_pad": True, "steps": quiz_steps[:4],
                    "resize_to": {"width": 1600, "height": 1200}})
    return layouts


def check_layouts(result, plan):
    for device in plan["layouts"]:
        seen = result["layouts"][device["name"]]
        name, layout = device["name"], seen["layout"]
        view = layout["viewport"]
        picture = layout["picture"]
        inside = picture["left"] >= 0 and picture["top"] >= 0 and picture["right"] <= view["width"] + 0.5 and \
            picture["bottom"] <= view["height"] + 0.5 and picture["width"] > 0
        shown = layout["shown"]
        check(inside and len(shown) == 1 and abs(shown[0]["box"]["width"] - picture["width"]) < 1,
              "%s: the whole picture lies inside the viewport (%.0f x %.0f at %.0f, %.0f)" %
              (name, picture["width"], picture["height"], picture["left"], picture["top"]))
        check(abs(picture["width"] * 3 - picture["height"] * 4) < 4, "%s: the picture is 4:3" % name)
        if name.endswith("-help") or name.endswith("-tap"):
            pass
        elif device["touch"]:
            check(layout["padShown"], "%s: the touch pad is shown on a touch screen" % name)
        else:
            check(not layout["padShown"], "%s: no touch pad without a touch screen, until asked" % name)
        with_pad = seen.get("layout_with_pad", layout)
        if not device["touch"]:
            check(seen.get("pad_after_switch") and with_pad["padShown"],
                  "%s: the Toetsen switch shows the pad, and the page remembers it" % name)
        buttons = with_pad["buttons"]
        small = [b["text"] for b in buttons if b["box"]["width"] < 44 or b["box"]["height"] < 44]
        check(buttons and not small, "%s: every button is at least 44 x 44 CSS pixels %s" % (name, small[:4]))
        box = with_pad["picture"]
        over = [b["text"] for b in buttons if b["box"]["left"] < box["right"] and b["box"]["right"] > box["left"] and
                b["box"]["top"] < box["bottom"] and b["box"]["bottom"] > box["top"]]
        check(not over, "%s: nothing of the page lies over the picture %s" % (name, over[:4]))
        pad = [b for b in buttons if b["key"] is not None]
        if pad:
            portrait = view["width"] < view["height"]
            if portrait:
                placed = all(b["box"]["top"] >= box["bottom"] - 0.5 for b in pad)
            else:
                placed = all(b["box"]["left"] >= box["right"] - 0.5 for b in pad)
            check(placed, "%s: the pad lies %s the picture" % (name, "below" if portrait else "beside"))
            check(with_pad["padKeys"] == PAD_TOKENS, "%s: the pad's buttons send %s" % (name, with_pad["padKeys"]))
        if name == "chromebook":
            largest = min(view["width"], view["height"] * 4 / 3)
            share = (picture["width"] * picture["height"]) / (largest * largest * 3 / 4)
            check(share >= 0.85, "chromebook: the picture fills %.0f %% of the largest 4:3 box" % (100 * share))
            check(shown[0]["id"] == "view" and shown[0]["width"] == 1280 and shown[0]["rendering"] == "auto",
                  "chromebook: between whole multiples, the picture is doubled and smoothed down")
            check(seen.get("shown_is_screen") == [True] * 3,
                  "chromebook: the canvas in view shows the screen, also after a change to a whole multiple and "
                  "back %s" % seen.get("shown_is_screen"))
        steps = device["steps"]
        wanted = [i for i, step in enumerate(steps) if step["expected"]]
        check(seen["failed_at"] is None and seen["steps"] == wanted,
              "%s: after each of %d taps the canvas equals the headless screen%s" %
              (name, len(steps), "" if seen["failed_at"] is None else
               " (not after tap %d, %s: %s)" % (seen["failed_at"], steps[seen["failed_at"]]["token"],
                                                 seen.get("failed_path"))))


def check_http(result, web_dir):
    manifest = json.load(open(os.path.join(web_dir, "manifest.webmanifest")))
    icons = {icon["sizes"]: icon for icon in manifest.get("icons", [])}
    fields = all(manifest.get(field) for field in ("name", "short_name", "start_url")) and \
        manifest.get("display") in ("standalone", "fullscreen") and manifest.get("background_color") == "#000000"
    check(fields, "the manifest names the quiz, its start, a standalone display and a black background")
    for size in (192, 512):
        icon = icons.get("%dx%d" % (size, size))
        path = os.path.join(web_dir, icon["src"]) if icon else ""
        real = png_size(path) if os.path.exists(path) and open(path, "rb").read(8) == b"\x89PNG\r\n\x1a\n" else None
        check(real == (size, size) and icon["type"] == "image/png",
              "the %d-pixel icon is a PNG of %d x %d pixels" % (size, size, size))
    http = result["http"]
    check(http["manifest_url"].endswith("/manifest.webmanifest") and not http["manifest_errors"],
          "served, the page links its manifest and chromium reads it without errors %s" % http["manifest_errors"])
    check(http["installability_errors"] == [], "no installability errors %s" % http["installability_errors"])
    check(http["controlled"], "the service worker controls the page")
    check(http["offline"], "with the server gone, a reload plays to the menu %s" % http.get("offline_error", ""))


def main():
    web_dir, code_js, binary, data = (os.path.abspath(p) for p in sys.argv[1:5])
    index = os.path.join(web_dir, "index.html")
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
        # The page carries its own help text: the headless host reads the same.
        page_data = os.path.join(work, "page-data")
        shutil.copytree(data, page_data)
        shutil.copy(os.path.join(data, "page-zarv1dat.hlp"), os.path.join(page_data, "zarv1dat.hlp"))
        question = os.path.join(work, "contrast-question.png")
        headless(binary, data, work, "Space 6 1", screenshot=question)
        plan = {
            "url": "file://" + index, "web_dir": web_dir, "out": work, "shots": os.environ.get("ZARV_WEB_SHOTS"),
            "scenes": [{"name": n, "clock": CLOCK, "keys": k} for n, k in SCENES + [("long-keys", LONG_KEYS)]],
            "refusals": [{"name": n, "query": q, "shot": "refusal-" + n if n == "clock-25" else None}
                         for n, q in REFUSALS] + [{"name": "old-browser", "query": "", "shot": "refusal-old-browser",
                                                   "without": "DecompressionStream"}],
            "real_keys": REAL_KEYS,
            "held": {"query": "?clock=%s&keys=Space%%206%%201&continue=1" % CLOCK, "key": "a",
                     "expected": expected_canvas(binary, data, work, "held", "Space 6 1 a")},
            "contrast": {"query": "?clock=%s&keys=Space%%206%%201&palette=contrast" % CLOCK,
                         "plain_query": "?clock=%s&keys=Space%%206%%201" % CLOCK,
                         "live_query": "?clock=%s&keys=Space%%206%%201&continue=1" % CLOCK,
                         "pixel": first_pixel_of(question, 1)},
            "layouts": plan_layouts(binary, page_data, work),
            "offline": {"query": "?clock=%s&keys=Space%%20wait:19" % CLOCK,
                        "expected": expected_canvas(binary, data, work, "offline-menu", "Space wait:19")},
        }
        result = drive("drive_page.mjs", plan, work)
        if result is None:
            return

        for name, keys in SCENES:
            page = result["scenes"][name]
            expected = canvas_bytes_of(binary, page_data, work, name, keys)
            check(same_screen(page["path"], expected),
                  "%s: the canvas equals the headless screen (%s)" % (name, page["state"]))
        farewell = result["scenes"]["farewell"]
        check(farewell["state"] == "ended" and farewell["exit"] == "0", "the farewell ends the page with status 0")
        check(result["scenes"]["title"]["state"] == "script-done", "a used-up script says script-done")
        check(len(LONG_KEYS) == 5000 and result["scenes"]["long-keys"]["state"] == "ended",
              "a key script of %d bytes that ends at the farewell ends the page (%s)" %
              (len(LONG_KEYS), result["scenes"]["long-keys"]["state"]))

        for name, query in REFUSALS:
            seen = result["refusals"][name]
            check(seen["state"] == "error" and seen["message"] and seen["message"].startswith("Deze link klopt niet")
                  and not seen["drawn"], "%s: the page refuses to start, and says why: %s" % (query, seen["message"]))
        waits = result["refusals"]["keys-waits-too-long"]["message"] or ""
        check("samen te lang" in waits, "a link's waits are bounded together, as it says: %s" % waits)
        old = result["refusals"]["old-browser"]
        check(old["state"] == "error" and old["message"] and "Deze browser kan de quiz niet spelen" in old["message"],
              "a browser without DecompressionStream is told so: %s" % old["message"])

        check(result["title"] == "ZARV Quiz", "the page's title")
        check(result["focused"] == "picture", "the picture has the keyboard focus from the start")
        real = {shot["name"]: shot["path"] for shot in result["real"]}
        check(same_screen(real.get("europa", ""), canvas_bytes_of(binary, data, work, "real-europa", "Space 2")),
              "real keys: Space, 2 show the Europe map screen with its submenu")
        question_shown = open(real["question"], "rb").read() if "question" in real else b""
        blue_choices = sum(1 for y in range(112, 160) for x in range(0, 40) if question_shown and
                           tuple(question_shown[(y * 640 + x) * 4:(y * 640 + x) * 4 + 3]) == PALETTE[1])
        check(blue_choices > 50, "real keys: 1 shows a question with its choices in colour 1")
        check(same_screen(real.get("farewell", ""), canvas_bytes_of(binary, data, work, "real-farewell", "Space E")),
              "real keys: a, Esc, Esc, e end at the farewell")
        check(result["final_state"] == "ended", "the page is marked ended")
        check(result["held"] and result["held_stays"],
              "a held key (one event and ten repeats) gives the screen of one press")
        check(tuple(result["contrast_query"]) == CONTRAST_BLUE,
              "?palette=contrast shows colour 1 as %s (%s)" % (CONTRAST_BLUE, result["contrast_query"]))
        check(tuple(result["contrast_before"]) == PALETTE[1] and tuple(result["contrast_switched"]) == CONTRAST_BLUE,
              "the Contrast switch turns colour 1 from %s into %s" % (PALETTE[1], CONTRAST_BLUE))
        remembered = result["contrast_remembered"]
        check(remembered["pressed"] == "true" and tuple(remembered["colour"]) == CONTRAST_BLUE,
              "the Contrast switch is remembered across visits")

        check_layouts(result, plan)
        check_http(result, web_dir)
        check(not result["errors"], "no error in the pages' consoles %s" % result["errors"][:3])

        js = len(gzip.compress(open(code_js, "rb").read(), 9))
        wasm = len(gzip.compress(open(os.path.splitext(code_js)[0] + ".wasm", "rb").read(), 9))
        print("sizes: index.html %d bytes; code gzipped: JavaScript %d, WebAssembly %d, together %d" %
              (os.path.getsize(index), js, wasm, js + wasm))
        check(js + wasm <= CODE_BUDGET, "the code is at most 100 KB gzipped")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def canvas_bytes_of(binary, data, work, name, keys):
    return open(expected_canvas(binary, data, work, "scene-" + name, keys), "rb").read()


if __name__ == "__main__":
    main()
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)
