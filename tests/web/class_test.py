#!/usr/bin/python3
"""The page's Klasoverzicht in Debian's chromium, with the files of a class.

Usage: class_test.py WEB_DIR CODE_JS ZARV_BINARY DATA_DIR
(as web_test.py). Set ZARV_WEB_SHOTS to a folder to keep screenshots and the
printed panel as a PDF.

Three pupils hand in their files: Sanne's from the window's --results (with
--naam), Daan's downloaded from the page's Resultaten panel, and Noor's, an
old file without the naam and modus columns and without the byte-order mark,
told by its file name. The panel, given two by its file picker and one
dropped on it, shows the quizzes of each pupil and the places asked with how
many pupils had them wrong, as this test works them out from the files' rows;
its merged file holds every row once, under the program's header byte for
byte, and opening a file again adds nothing. Printed from its button, the
panel stands alone on the paper.
"""
import csv
import io
import json
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from web_test import check, drive, failures, headless  # noqa: E402

FACTS = json.load(open(os.path.join(HERE, "..", "..", "src", "quiz_facts.json"), encoding="utf-8"))
# Europa's countries for all three, so that places meet; Sanne and Noor stop
# with Esc, Sanne also plays Zuid-Amerika's whole quiz.
WINDOW_KEYS = "Space 2 1" + " a Space" * 6 + " Esc 6 1" + " b Space" * 15 + " Space E"
OLD_KEYS = "Space 2 1" + " c Space" * 8 + " Esc E"
PAGE_KEYS = "Space 2 1" + " b Space" * 7 + " Esc"
PUPILS = {"window": "Sanne", "page": "Daan", "old": "Noor"}
OLD_NAME = "resultaten-Noor-2026-12-01.csv"
HARDEST = 10


def rows_of(path, pupil):
    """The file's rows as the thirteen values the panel reckons with: the name
    from the file where it has one, kiezen where it has no mode, and the
    apostrophe that guards a formula taken off."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        table = list(csv.reader(f))
    names = table[0]
    rows = []
    for fields in table[1:]:
        record = dict(zip(names, fields))
        values = [record.get(name, "") for name in names[:11]]
        values = [v[1:] if len(v) > 1 and v[0] == "'" and v[1] in "=+-@" else v for v in values]
        rows.append(values + [record.get("naam") or pupil, record.get("modus") or "kiezen"])
    return rows


def kind(region, place_file):
    for r in FACTS["regions"]:
        if r["label"] == region and place_file == r["country_file"]:
            return "landen"
        if r["label"] == region and place_file == r["city_file"]:
            return "steden"
    return "eigen lijst " + place_file


def shown_time(date_time):
    day, time = date_time.split(" ")
    year, month, date = day.split("-")
    return "%d-%d-%s %s" % (int(date), int(month), year, time[:5])


def expected_pupils(rows):
    pupils = {}
    for v in sorted(rows, key=lambda v: v[0]):
        quizzes = pupils.setdefault(v[11], {})
        quiz = quizzes.setdefault((v[0], v[1], v[2], v[12]), {"right": 0, "asked": 0, "ending": v[10]})
        quiz["asked"] += 1
        quiz["right"] += v[9] == "goed"
    table = []
    for name in sorted(pupils, key=str.lower):
        quizzes = pupils[name]
        lines = []
        for i, ((date_time, region, place_file, mode), q) in enumerate(quizzes.items()):
            score = "%d van %d goed" % (q["right"], q["asked"])
            if q["ending"] != "afgemaakt":
                score += " · " + q["ending"]
            count = "1 quiz" if len(quizzes) == 1 else "%d quizzen" % len(quizzes)
            lines.append(([name, count] if i == 0 else []) +
                         [shown_time(date_time), "%s · %s" % (region, kind(region, place_file)), mode, score])
        table.append(lines)
    return table


def expected_places(rows):
    places = {}
    for v in rows:
        place = places.setdefault((v[1], v[2], v[4]), [set(), set()])
        place[0].add(v[11])
        if v[9] == "fout":
            place[1].add(v[11])
    table = [[p, "%s · %s" % (region, kind(region, f)), len(asked), len(wrong)]
             for (region, f, p), (asked, wrong) in places.items()]
    return table


def hardest_first(table):
    """Whether the places stand hardest first: most pupils wrong, then the
    larger part of those asked."""
    return all(a[3] > b[3] or (a[3] == b[3] and a[3] * b[2] >= b[3] * a[2]) for a, b in zip(table, table[1:]))


def write_old(source, target):
    """The file as an older version wrote it: eleven columns, no mark."""
    with open(source, encoding="utf-8-sig", newline="") as f:
        table = list(csv.reader(f))
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(fields[:11] for fields in table)
    with open(target, "w", encoding="utf-8", newline="") as f:
        f.write(out.getvalue())


def main():
    web_dir, _, binary, data = (os.path.abspath(p) for p in sys.argv[1:5])
    if not shutil.which("chromium") and not shutil.which("chromium-browser"):
        print("cannot test the page: chromium is missing (scripts/install-deps.sh test installs it)")
        sys.exit(1)
    work = tempfile.mkdtemp(prefix="zarv-class-")
    try:
        window_file = os.path.join(work, "sanne.csv")
        headless(binary, data, work, WINDOW_KEYS, options=["--results", window_file, "--naam", PUPILS["window"]])
        newer = os.path.join(work, "noor-newer.csv")
        headless(binary, data, work, OLD_KEYS, options=["--results", newer])
        old_file = os.path.join(work, OLD_NAME)
        write_old(newer, old_file)
        plan = {"url": "file://" + os.path.join(web_dir, "index.html"), "out": work,
                "shots": os.environ.get("ZARV_WEB_SHOTS"), "page_pupil": PUPILS["page"],
                "page_query": "?clock=00:00:04.10&keys=" + PAGE_KEYS.replace(" ", "%20"),
                "window_file": window_file, "old_file": old_file}
        result = drive("drive_class.mjs", plan, work)
        if result is None:
            return

        rows = (rows_of(window_file, PUPILS["window"]) + rows_of(result["page_file"], PUPILS["page"]) +
                rows_of(old_file, PUPILS["old"]))
        check(sorted({v[11] for v in rows}) == sorted(PUPILS.values()),
              "the files are of the three pupils, the old one by its file name (%s)" % sorted({v[11] for v in rows}))
        check(result["empty"], "the panel opens empty")
        shown = result["shown"]
        check(len(shown["files"]) == 3 and not any("geen bestand" in f for f in shown["files"]),
              "the three files are read: %s" % shown["files"])
        want_pupils = expected_pupils(rows)
        check(shown["pupils"] == want_pupils, "per pupil, each quiz with its date, quiz, mode and score%s" %
              ("" if shown["pupils"] == want_pupils else ":\n%s\nexpected\n%s" % (shown["pupils"], want_pupils)))
        want_places = expected_places(rows)
        got_places = [[p, k, int(a), int(w)] for p, k, a, w in shown["hardest"] + shown["others"]]
        same = sorted(got_places) == sorted(want_places)
        check(same and len(shown["hardest"]) == min(HARDEST, len(want_places)),
              "per place, the pupils asked and the pupils wrong, %d of the %d first%s" %
              (len(shown["hardest"]), len(want_places),
               "" if same else ":\n%s\nexpected\n%s" % (sorted(got_places), sorted(want_places))))
        check(hardest_first(got_places) and got_places[0][3] == max(p[3] for p in want_places),
              "the hardest places first: %s" % got_places[:3])

        merged = open(result["merged"]["path"], "rb").read()
        header = open(window_file, "rb").read().split(b"\r\n")[0] + b"\r\n"
        check(merged.startswith(header) and merged.count(b"datum en tijd") == 1 and header.startswith(b"\xef\xbb\xbf"),
              "the merged file starts with the program's header, byte for byte, once: %r" % merged[:40])
        merged_rows = rows_of(result["merged"]["path"], "")
        check(sorted(merged_rows) == sorted(rows) and len(merged_rows) == len({tuple(v) for v in merged_rows}),
              "the merged file holds every row of the three files once (%d rows)" % len(merged_rows))
        window_lines = open(window_file, "rb").read().split(b"\r\n")[1:-1]
        check(all(merged.count(line + b"\r\n") == 1 for line in window_lines),
              "the window's rows stand in the merged file byte for byte")
        check(result["merged"]["name"].startswith("klasoverzicht-"),
              "the merged file is named klasoverzicht-DATE.csv (%s)" % result["merged"]["name"])
        again = result["again"]
        check(open(result["merged_again"]["path"], "rb").read() == merged and again["pupils"] == shown["pupils"] and
              again["files"][3].startswith("sanne.csv: ") and "al in een ander bestand" in again["files"][3],
              "a file opened again adds nothing, as the panel says: %s" % again["files"][3])
        printed = result["printed"]
        check(printed["klas"] and printed["hardest"] and not printed["results"] and not printed["picture"] and
              not printed["buttons"], "printed from its button, the panel stands alone: %s" % printed)
        check(not result["printed_after"]["klas"] and result["printed_after"]["results"],
              "after printing, the page prints the Resultaten panel again as before")
        check(not result["errors"], "no error in the page's console %s" % result["errors"][:3])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)
