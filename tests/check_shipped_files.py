#!/usr/bin/env python3
"""Shipped files that are made or said twice, held to their source:
the help files are what tools/make_help.py writes, byte for byte; the menu
entry's categories are the metainfo's, in a menu place the desktop's menu
standard allows (Geography only under Education or Science).

Usage: check_shipped_files.py SOURCE_DIR
"""
import pathlib
import re
import subprocess
import sys
import tempfile

APP_ID = "nl.zoq_software.ZarvQuiz"
# The desktop menu's main categories.
MAIN_CATEGORIES = {"AudioVideo", "Audio", "Video", "Development", "Education", "Game", "Graphics", "Network",
                   "Office", "Science", "Settings", "System", "Utility"}


def help_files_are_made(source):
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, str(source / "tools/make_help.py"), tmp], check=True, cwd=source)
        for name in ("zarv1dat.hlp", "page-zarv1dat.hlp"):
            made = (pathlib.Path(tmp) / name).read_bytes()
            if made != (source / "data" / name).read_bytes():
                faults.append(f"data/{name} is not what tools/make_help.py writes (run it and commit the result)")
    return faults


def menu_categories_agree(source):
    entry = (source / "dist" / f"{APP_ID}.desktop").read_text(encoding="utf-8")
    metainfo = (source / "dist" / f"{APP_ID}.metainfo.xml").read_text(encoding="utf-8")
    line = re.search(r"^Categories=(.*)$", entry, re.M)
    if not line:
        return ["the menu entry has no Categories line"]
    listed = [c for c in line.group(1).split(";") if c]
    described = re.findall(r"<category>([^<]*)</category>", metainfo)
    faults = []
    if listed != described:
        faults.append(f"the menu entry's categories {listed} are not the metainfo's {described}")
    if not MAIN_CATEGORIES & set(listed):
        faults.append(f"the menu entry's categories {listed} hold no main category")
    if "Geography" in listed and not {"Education", "Science"} & set(listed):
        faults.append("Geography belongs under Education or Science")
    if "Education" not in listed:
        faults.append("a quiz for school belongs under Education")
    return faults


def main():
    source = pathlib.Path(sys.argv[1]).resolve()
    checks = [help_files_are_made, menu_categories_agree]
    failed = 0
    for check in checks:
        faults = check(source)
        for fault in faults:
            print(f"FAILED: {check.__name__}: {fault}")
        if faults:
            failed += 1
        else:
            print(f"ok: {check.__name__}")
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
