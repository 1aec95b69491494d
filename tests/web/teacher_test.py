#!/usr/bin/python3
"""The page's teacher's panels in Debian's chromium, against the headless host.

Usage: teacher_test.py WEB_DIR CODE_JS ZARV_BINARY DATA_DIR
(as web_test.py). Set ZARV_WEB_SHOTS to a folder to keep screenshots.

1. Results: a script of right and wrong answers, a quiz left with Esc and a
   completed one, replayed by the page, shows in the Resultaten panel the
   places that the headless host's --results file of the same script has as
   wrong, with their counts; the panel's CSV download is that file byte for
   byte but for the date and time. The results outlive a reload, print
   alone, and Wissen empties them. Stored entries of a wrong shape are
   passed over; with the storage full, the quizzes are kept in the page,
   export whole, and the oldest stored ones make room, as the panel says.
2. A list made in the editor by name (from the gazetteer) and by clicks on
   the map, with warnings for a marker in the sea and two too near, is saved
   as the list file expected, opened again from that file, and then played
   from its #lijst= link and from a page copy made with "Download als
   pagina": every canvas equals the headless screen of --list with that
   file, the same clock and the same keys.
   Searches of the gazetteer find a place by an other name (Den Bosch),
   tell equal names apart (Valkenburg) and fold letters (Łódź, lodz).
3. Lists that cannot be used refuse to start, with the reader's message.
4. The panels lie beside or below the picture, never over it, with controls
   of 44 CSS pixels, on a phone, tablets and a Chromebook.
5. The page's code stays within 161 KB gzipped, the gazetteer within 300 KB.
"""
import base64
import gzip
import json
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from web_test import CLOCK, check, drive, expected_canvas, failures, headless, same_screen  # noqa: E402

# Zuid-Amerika's countries: three answers and Esc, then a whole quiz of a's,
# then the farewell.
RESULTS_KEYS = "Space 6 1 a Space b Space c Space Esc 6 1" + " a Space" * 15 + " Space E"
FACTS = json.load(open(os.path.join(HERE, "..", "..", "src", "quiz_facts.json"), encoding="utf-8"))
MAP_AREA = {side: FACTS["map_area"][side + "_px"] for side in ("left", "top", "right", "bottom")}
LIST = {"region": "1", "question": "Welk eiland is dit ?", "name": "wadden", "area": MAP_AREA,
        "places": [{"by": "name", "name": "Den Burg"}, {"by": "name", "name": "Oost-Vlieland"},
                   {"by": "click", "name": "Ameland", "x": 515, "y": 36},
                   {"by": "click", "name": "Schiermonnikoog", "x": 550, "y": 30}],
        "sea": {"name": "Noordzee", "x": 350, "y": 30},
        "near": {"name": "Den Burg-Zuid", "x": 443, "y": 86, "other": 0},
        "bad_file": '"Welk eiland is dit ?",1\n3\n"Texel",447,95\n"Texel",458,76\n"Vlieland",478,66\n',
        # Searches of the gazetteer: what is typed on which map, and the buttons it must give first or among
        # the others; "add": the first button's place joins the list under this name.
        "searches": [{"region": "1", "typed": "Valkenburg", "shot": "editor-equal-names",
                      "among": ["Valkenburg (Limburg)", "Valkenburg (Zuid-Holland)"]},
                     {"region": "1", "typed": "Den Bosch", "first": "Den Bosch ('s-Hertogenbosch)", "add": "Den Bosch"},
                     {"region": "1", "typed": "Rijssen", "first": "Rijssen"},
                     {"region": "2", "typed": "\u0141\u00f3d\u017a", "first": "L\u00f3dz"},
                     {"region": "2", "typed": "lodz", "first": "L\u00f3dz", "shot": "editor-folded"}]}
MARKER_CENTRE = FACTS["marker"]["centre_offset_px"]  # the marker's centre, from its top-left corner
REPLAYS = [("question", "link", "Space 1", "list-played"), ("verdict", "link", "Space 1 a", None),
           ("tally", "link", "Space 1" + " a Space" * 4, None), ("copy-verdict", "copy", "Space 1 b", None),
           ("copy-tally", "copy", "Space 1" + " c Space" * 4, None)]
REFUSALS = [("too-few-names", LIST["bad_file"], "verschillende namen"),
            ("unshowable", '"Welke stad is dit ?",2\n3\n"Łódź",500,200\n"Praag",480,220\n"Wenen",490,240\n',
             "Ł"),
            ("four-bytes", '"Welk eiland is dit ?",1\n3\n"Texel \U0001F600",447,95\n"Vlieland",458,76\n'
             '"Terschelling",478,66\n', '"\U0001F600" (U+1F600)'),
            ("too-long", '"Welk eiland is dit ?",1\n3\nTexel,447,95\nVlieland,458,76\nAmeland,515,36\n' +
             " " * (1 << 20), "veel groter dan een lijst"),
            ("cut-off", None, "niet compleet")]
DEVICES = [("phone", 390, 844, True), ("tablet-portrait", 768, 1024, True), ("tablet-landscape", 1024, 768, True),
           ("chromebook", 1366, 768, False)]
GAZETTEER_BUDGET = 300 * 1024
# The program, the page's script and the panels a pupil's first visit loads.
# 150 KB held the classic quiz; the pointing quiz (its questions, cursor and
# judge: about 8 KB of WebAssembly gzipped) and the page's Aanwijzen, Oefen
# je fouten and every question in Resultaten (about 2 KB) made it 161.
# Asyncify only where the program can wait for a frame (about 36 KB less)
# made it 130. The first visit as a whole, the maps included, is weighed by
# measure_load.mjs against its own goal.
PAGE_CODE_BUDGET = 130 * 1024
# The list editor's modules and the Klasoverzicht's, in a file of their own
# beside the page (editor.js), loaded when the teacher first opens either.
EDITOR_PART = ["editor.js", "editor_rules.js", "editor_part.js", "class_panel.js", "class_results.js"]


def link_text(data):
    return base64.urlsafe_b64encode(data.encode("utf-8")).decode("ascii").rstrip("=")


def expected_list(data):
    """The file the editor should save: names from the gazetteer at its
    pixels, clicked places at the pixels clicked, each less the centre."""
    gazetteer = json.load(open(os.path.join(data, "gazetteer.json"), encoding="utf-8"))[LIST["region"]]
    lines = ['"%s",%s' % (LIST["question"], LIST["region"]), str(len(LIST["places"]))]
    for place in LIST["places"]:
        x, y = place.get("x"), place.get("y")
        if place["by"] == "name":
            x, y = next((px, py) for name, px, py, *_ in gazetteer if name == place["name"])
        lines.append('"%s",%d,%d' % (place["name"], x - MARKER_CENTRE, y - MARKER_CENTRE))
    return "\r\n".join(lines) + "\r\n"


def csv_rows(path):
    return open(path, "rb").read().split(b"\r\n")[:-1]


def without_date(row):
    return row.split(b",", 1)[1]


def check_storage(cases, expected_csv):
    """Whatever the page finds in its storage, the script plays and its two
    quizzes show and export whole; the quizzes dropped to make room are
    said."""
    expected = [without_date(r) for r in csv_rows(expected_csv)[1:]]
    for case in cases:
        rows = case["csv"].encode("latin1").split(b"\r\n")[:-1]
        ours = [without_date(r) for r in rows[1:] if b",ZUID-AMERIKA," in r]
        check(case["state"] == "ended" and ours == expected,
              "storage, %s: the page plays, and exports the script's quizzes whole (%s, %d of %d rows)" %
              (case["name"], case["state"], len(ours), len(expected)))
        kept = case["quizzes"] - 2
        if case["name"].endswith("earlier quizzes"):
            several = re.search(r"de (\d+) oudste quizzen", case["dropped"])
            count = int(several.group(1)) if several else 1 if "de oudste quiz is" in case["dropped"] else 0
            check(count > 0 and kept == case["keeps"] - count,
                  "storage, %s: the oldest make room, and the panel says how many (%r, %d kept)" %
                  (case["name"], case["dropped"], kept))
        else:
            check(kept == case["keeps"], "storage, %s: the panel shows the script's quizzes and %d kept (%d)" %
                  (case["name"], case["keeps"], kept))
        if case["name"].endswith("other data"):
            check(case["unsaved"], "storage, %s: the panel says the browser cannot keep them" % case["name"])


def check_results(seen, work, binary, data):
    table = os.path.join(work, "headless-results.csv")
    headless(binary, data, work, RESULTS_KEYS, options=["--results", table])
    expected = csv_rows(table)
    got = csv_rows(seen["csv"]["path"])
    check(seen["state"] == "ended", "results: the script plays to the farewell (%s)" % seen["state"])
    check(len(got) == len(expected) and got[0] == expected[0] and
          [without_date(r) for r in got[1:]] == [without_date(r) for r in expected[1:]],
          "results: the CSV download is the --results file of the same script, row for row (%d rows)" %
          (len(got) - 1))
    check(all(re.fullmatch(rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", r.split(b",", 1)[0]) for r in got[1:]),
          "results: each row starts with the date and time")
    check(re.fullmatch(r"resultaten-Sanne-\d{4}-\d\d-\d\d\.csv", seen["csv"]["name"]),
          "results: the download is named after the pupil (%s)" % seen["csv"]["name"])
    # The runs of the file, each from its question 1.
    runs = []
    for row in expected[1:]:
        fields = row.decode("utf-8").split(",")
        if fields[3] == "1":
            runs.append([])
        runs[-1].append(fields)
    count = int(open(os.path.join(data, "zarvlan2.dat"), "rb").read().split(b"\r\n")[0])
    panel = list(reversed(seen["panel"]))
    check(len(panel) == len(runs), "results: the panel shows the %d quizzes of the script" % len(runs))
    for i, (quiz, rows) in enumerate(zip(panel, runs)):
        answers = [[f[4], f[8], f[9]] for f in rows]
        right = sum(1 for f in rows if f[9] == "goed")
        ending = {"afgemaakt": "", "gestopt met Esc": " · gestopt met Esc"}[rows[0][10]]
        check(quiz["answers"] == answers, "results: quiz %d shows every question, right or wrong, as the file: %s" %
              (i + 1, quiz["answers"][:3]))
        check(quiz["score"] == "%d goed, %d fout van %d%s" % (right, len(rows) - right, count, ending),
              "results: quiz %d says %s" % (i + 1, quiz["score"]))
        check(quiz["head"].startswith("ZUID-AMERIKA · landen · "), "results: quiz %d is named %s" %
              (i + 1, quiz["head"]))
    check(seen["after_reload"] == seen["panel"] and seen["name_after_reload"] == "Sanne",
          "results: a new visit shows the same results and name")
    printed = seen["printed"]
    check(printed["results"] and not printed["picture"] and not printed["lists"] and not printed["buttons"] and
          printed["name"] == "Naam: Sanne", "results: printed, the panel stands alone, with the name %s" % printed)
    cleared = seen["cleared"]
    check(cleared["quizzes"] == 0 and cleared["empty_shown"] and cleared["stored"] is None,
          "results: Wissen empties the panel and the browser's storage")


def check_editor(made, data):
    wanted = expected_list(data)
    rows = [[r["name"], r["x"], r["y"]] for r in made["rows_after"]]
    check(open(made["file"]["path"], encoding="utf-8", newline="").read() == wanted and
          made["file"]["name"] == "wadden.txt",
          "editor: the saved list is the file expected, named wadden.txt (%s)" % rows)
    check(made["rows"] == made["rows_after"] and not any(r["warnings"] for r in made["rows"]),
          "editor: the four places have no warnings, and removing places restores them")
    check(made["sea"]["warnings"] == ["ligt in het water"], "editor: a marker in the sea is warned of %s" %
          made["sea"]["warnings"])
    for search in made["searches"]:
        labels = search["labels"]
        check(labels[:1] == [search["first"]] if "first" in search else set(search["among"]) <= set(labels),
              "editor: %r on map %s finds %s (%s)" % (search["typed"], search["region"],
                                                     search.get("first") or " and ".join(search["among"]), labels))
        if "add" in search:
            check(search["added"] == search["add"], "editor: %r joins the list as %r (%r)" %
                  (search["typed"], search["add"], search["added"]))
    near = [w for w in made["near"]["warnings"] if w.startswith("te dicht bij Den Burg (2,0 punten")]
    other = [w for w in made["near_other"]["warnings"] if w.startswith("te dicht bij Den Burg-Zuid")]
    check(near and other, "editor: two markers 2 px apart are both warned of %s" % made["near"]["warnings"])
    check(made["status"].startswith("4 plaatsen"), "editor: the status counts the places (%s)" % made["status"])
    check(made["opened_url"] == made["link"] and made["link"].split("#")[1] ==
          "lijst=%s&naam=wadden.txt" % link_text(wanted),
          "editor: the file opened again plays from the address that Link maken gives (%s, %s)" %
          (made["opened_url"][-60:], made["link"][-60:]))
    check(made["link_shown"], "editor: Link maken shows the link in the panel it was made from")
    check(made["ids_twice"] == [], "the page names no element twice (%s)" % made["ids_twice"])
    check(made["in_use"].startswith("De quiz speelt nu met de lijst wadden.txt: „Welk eiland is dit ?”, 4 plaatsen"),
          "editor: the panel says which list plays: %s" % made["in_use"])
    check([[r["name"], r["x"], r["y"]] for r in made["edited"]] == rows, "editor: Bewerken opens the list playing")
    check(made["bad_file"]["problem"].startswith("De lijst bad-list.txt: er staan 2 verschillende namen in") and
          "#" not in made["bad_file"]["url"], "editor: a bad file is refused in Dutch: %s" % made["bad_file"])
    return wanted


def check_replays(result, work, binary, data, list_text):
    list_path = os.path.join(work, "wadden.txt")
    open(list_path, "w", encoding="utf-8", newline="").write(list_text)
    for name, source, keys, _ in REPLAYS:
        seen = result["replays"][name]
        expected = expected_canvas(binary, data, work, "list-" + name, keys, options=["--list", list_path])
        check(same_screen(seen["path"], open(expected, "rb").read()),
              "list: %s from the %s equals --list with the same clock and keys (%s)" % (name, source, seen["state"]))


def check_layouts(layouts):
    for name, *_ in DEVICES:
        seen = layouts[name]
        view, picture, side = seen["viewport"], seen["picture"], seen["side"]
        inside = picture["left"] >= 0 and picture["top"] >= 0 and picture["right"] <= view["width"] + 0.5 and \
            picture["bottom"] <= view["height"] + 0.5 and picture["width"] > 100
        check(inside and seen["scrolled"] == [0, 0], "%s: the picture lies inside the viewport, %.0f wide" %
              (name, picture["width"]))
        apart = side["left"] >= picture["right"] - 0.5 or side["top"] >= picture["bottom"] - 0.5
        check(seen["inSide"] and apart, "%s: the panels lie %s the picture, never over it" %
              (name, "below" if view["width"] < view["height"] else "beside"))
        small = ["%s %.0fx%.0f" % (c["id"], c["box"]["width"], c["box"]["height"]) for c in seen["controls"]
                 if c["tag"] != "CANVAS" and
                 (c["box"]["height"] < 44 or (c["tag"] == "BUTTON" and c["box"]["width"] < 44))]
        check(seen["controls"] and not small, "%s: every control of the panels is 44 CSS pixels or more %s" %
              (name, small[:3]))


def main():
    web_dir, code_js, binary, data = (os.path.abspath(p) for p in sys.argv[1:5])
    index = os.path.join(web_dir, "index.html")
    if not os.path.exists(index) or not os.path.isdir(os.path.join(HERE, "node_modules", "playwright-core")):
        print("cannot test the page: %s or playwright-core is missing" % index)
        sys.exit(1)
    work = tempfile.mkdtemp(prefix="zarv-teacher-")
    try:
        refusals = [{"name": name, "hash": "#lijst=" + (link_text(text) if text else "%%%%") + "&naam=proef.txt"}
                    for name, text, _ in REFUSALS]
        plan = {
            "url": "file://" + index, "out": work, "shots": os.environ.get("ZARV_WEB_SHOTS"),
            "results": {"query": "?clock=%s&keys=%s" % (CLOCK, RESULTS_KEYS.replace(" ", "%20"))},
            "list": LIST,
            "replays": [{"name": n, "from": f, "clock": CLOCK, "keys": k, "shot": s} for n, f, k, s in REPLAYS],
            "refusals": refusals,
            "layouts": [{"name": n, "viewport": {"width": w, "height": h}, "touch": t} for n, w, h, t in DEVICES],
            "layout_query": "?clock=%s&keys=Space%%201&continue=1" % CLOCK,
        }
        result = drive("drive_teacher.mjs", plan, work)
        if result is None:
            return

        check_results(result["results"], work, binary, data)
        check_storage(result["storage"], os.path.join(work, "headless-results.csv"))
        list_text = check_editor(result["editor"], data)
        check(result["suggested"] == "Nes", "editor: a click names the gazetteer's place there (%s)" %
              result["suggested"])
        check_replays(result, work, binary, data, list_text)
        for name, _, words in REFUSALS:
            seen = result["refusals"][name]
            check(seen["state"] == "error" and seen["message"].startswith("Deze link klopt niet.") and
                  words in seen["message"], "%s: the link's list refuses to start: %s" % (name, seen["message"]))
        check_layouts(result["layouts"])
        check(not result["errors"], "no error in the pages' consoles %s" % result["errors"][:3])

        code = sum(len(gzip.compress(open(path, "rb").read(), 9)) for path in
                   [code_js, os.path.splitext(code_js)[0] + ".wasm"] +
                   [os.path.join(HERE, "..", "..", "src", "hosts", "web", name) for name in
                    ["shell.html", "teacher.html", "teacher.css"] +
                    ["page/" + module for module in os.listdir(os.path.join(HERE, "..", "..", "src", "hosts", "web",
                                                                             "page")) if module.endswith(".js")
                     and module not in EDITOR_PART]])
        places = json.load(open(os.path.join(data, "gazetteer.json"), encoding="utf-8"))
        gazetteer = len(gzip.compress(json.dumps(places, ensure_ascii=False, separators=(",", ":")).encode(), 9))
        print("sizes gzipped: the page's code %d bytes (program, page and panels), the gazetteer %d" %
              (code, gazetteer))
        check(code <= PAGE_CODE_BUDGET, "the page's code is at most 130 KB gzipped")
        check(gazetteer <= GAZETTEER_BUDGET, "the gazetteer is at most 300 KB gzipped")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)
