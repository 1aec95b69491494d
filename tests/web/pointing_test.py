#!/usr/bin/python3
"""Aanwijzen on the page, in Debian's chromium, against the headless host.

Usage: pointing_test.py WEB_DIR ZARV_BINARY DATA_DIR
(ZARV_WEB_SHOTS: a folder for screenshots.)

On a phone (390 x 844, touch) and a Chromebook (1366 x 768, mouse), the page
opens at a pointing question of Nederland: on the phone by a link's
mode=aanwijzen, on the Chromebook by the remembered switch. The question
equals the headless screen of `--mode aanwijzen`; a tap on the asked place's
pixel at that scale gives "!!! GOED !!!", one on the sea "Fout, daar ligt
niets", and each verdict's canvas equals the headless screen of the same
clock and point. The results rows carry the pupil's Naam and the mode.

Oefen je fouten: a pointing quiz with three places answered wrong and then
Esc offers them; the offer plays a list of just those three on the same map,
with the same question and mode, and answered right, none is offered again.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from indexed_png import png_size, read_indexed_png  # noqa: E402
from web_test import CLOCK, canvas_bytes, check, drive, failures, rgb_of  # noqa: E402

QUESTION = "Space 1"
SEA = (330, 30)  # the North Sea, far from every place of Nederland


def headless_shot(binary, data, work, keys):
    """The headless screen after `keys` in pointing mode: its PNG and text."""
    shots = tempfile.mkdtemp(dir=work)
    subprocess.run([binary, "--headless", "--data", data, "--mode", "aanwijzen", "--clock", CLOCK, "--keys",
                    keys + " shot:s", "--idle", "1", "--shot-dir", shots], cwd=work, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"), timeout=120)
    return os.path.join(shots, "s.png"), open(os.path.join(shots, "s.txt"), encoding="utf-8").read()


def marker_centres(before, after):
    """The centres of the 7 x 7 blocks in which two screens differ on the map."""
    width, _ = png_size(before)
    a, b = bytes(read_indexed_png(before)), bytes(read_indexed_png(after))
    changed = sorted((i % width, i // width) for i in range(len(a)) if a[i] != b[i] and i % width >= 311)
    centres = []
    for x, y in changed:
        if not any(abs(x - cx) <= 6 and abs(y - cy) <= 6 for cx, cy in centres):
            block = [(px, py) for px, py in changed if abs(px - x) <= 6 and abs(py - y) <= 6]
            centres.append(((min(p[0] for p in block) + max(p[0] for p in block)) // 2,
                            (min(p[1] for p in block) + max(p[1] for p in block)) // 2))
    return centres


def check_practice(seen, binary, data, work):
    # The three places asked, from the headless host's run of the same clock.
    asked = []
    for upto in range(1, 4):
        _, text = headless_shot(binary, data, work, QUESTION + (" point:%d,%d Space" % SEA) * (upto - 1))
        asked.append(text.split("Waar ligt ")[1].split(" ?")[0])
    check(seen["offer"] == "Je had 3 fouten. Oefen ze nog een keer.", "practice: offered after 3 wrong: %s" %
          seen["offer"])
    lines = seen["list"].split("\r\n")
    names = [line.split('"')[1] for line in lines[2:] if line]
    check(lines[0] == '"Welke stad is dit ?",1' and lines[1] == "3" and sorted(names) == sorted(asked),
          "practice: a list of Nederland of just %s %s" % (asked, lines[:2]))
    check(seen["mode"] == "aanwijzen", "practice: asked by pointing, as the quiz was (mode=%s)" % seen["mode"])
    check(sorted(seen["asked"]) == sorted(asked) and seen["verdicts"] == ["!!! GOED !!!"] * 3,
          "practice: played, it asks those 3, each answered right %s %s" % (seen["asked"], seen["verdicts"]))
    check(not seen["offer_after"], "practice: with none wrong, nothing is offered")


def main():
    web_dir, binary, data = (os.path.abspath(p) for p in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix="zarv-pointing-")
    try:
        question, asked_text = headless_shot(binary, data, work, QUESTION)
        asked = asked_text.split("Waar ligt ")[1].split(" ?")[0]
        # A point on the sea shows the right place's marker where it is (and
        # takes the cursor from its start): of the two, the place is the one
        # that the headless host judges right.
        wrong, wrong_text = headless_shot(binary, data, work, "%s point:%d,%d" % ((QUESTION,) + SEA))
        check("Fout, daar ligt niets" in wrong_text, "headless: the sea is no place")
        place = None
        for x, y in marker_centres(question, wrong):
            shot, text = headless_shot(binary, data, work, "%s point:%d,%d" % (QUESTION, x, y))
            if "!!! GOED !!!" in text:
                place, right = (x, y), shot
        check(place is not None, "headless: %s's marker is found on the map" % asked)
        if place is None:
            return
        layouts = [
            {"name": "phone", "viewport": {"width": 390, "height": 844}, "touch": True, "storage": {"zarv-naam": "Sanne"},
             "query": "?mode=aanwijzen&clock=%s&keys=%s&continue=1" % (CLOCK, QUESTION.replace(" ", "%20")),
             "points": [place]},
            {"name": "chromebook", "viewport": {"width": 1366, "height": 768}, "touch": False,
             "storage": {"zarv-naam": "Daan", "zarv-aanwijzen": "1"},
             "query": "?clock=%s&keys=%s&continue=1" % (CLOCK, QUESTION.replace(" ", "%20")),
             "points": [SEA]},
        ]
        wrong_three = QUESTION + (" point:%d,%d Space" % SEA) * 3 + " Esc"
        practice = {"query": "?mode=aanwijzen&clock=%s&keys=%s&continue=1" % (CLOCK, wrong_three.replace(" ", "%20"))}
        plan = {"url": "file://" + os.path.join(web_dir, "index.html"), "out": work, "layouts": layouts,
                "shots": os.environ.get("ZARV_WEB_SHOTS"), "practice": practice}
        result = drive("drive_pointing.mjs", plan, work)
        if result is None:
            return
        expected = {"phone": (right, "!!! GOED !!!", "Sanne"), "chromebook": (wrong, "Fout, daar ligt niets", "Daan")}
        for layout in layouts:
            name = layout["name"]
            seen = result["layouts"][name]
            shot, verdict, pupil = expected[name]
            check(seen["mode_pressed"] == "true", "%s: the switch Aanwijzen is on" % name)
            check(rgb_of(open(seen["question"], "rb").read()) == rgb_of(canvas_bytes(question)),
                  "%s: the question \"Waar ligt %s ?\" equals the headless screen" % (name, asked))
            tap = seen["taps"][0]
            check(verdict in tap["text"], "%s: a tap at %s (picture %.0f x %.0f) gives %s" %
                  (name, layout["points"][0], tap["box"]["width"], tap["box"]["height"], verdict))
            check(rgb_of(open(tap["canvas"], "rb").read()) == rgb_of(canvas_bytes(shot)),
                  "%s: the verdict's canvas equals the headless screen of the same point" % name)
            rows = "".join(quiz.get("csv") or "".join(row["csv"] for row in quiz["rows"])
                           for quiz in json.loads(seen["results"] or '{"quizzes": []}')["quizzes"])
            check(rows.rstrip("\r\n").endswith(",%s,aanwijzen" % pupil),
                  "%s: the results row ends with the Naam and the mode: %s" % (name, rows.strip()[-40:]))
        check_practice(result["practice"], binary, data, work)
        check(not result["errors"], "no error in the pages' consoles %s" % result["errors"][:3])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
    sys.exit(1 if failures else 0)
