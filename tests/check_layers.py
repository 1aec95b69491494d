#!/usr/bin/env python3
"""The design, guarded: which folders of src/ may include which.

Usage: check_layers.py SOURCE_DIR [FILE...] | --self-test
Checks every file under SOURCE_DIR/src (or only the given files) and fails
naming each include that goes the wrong way. SDL and the browser's headers
belong to their own hosts alone.
"""
import pathlib
import re
import sys

# folder: the folders its files may include (itself always).
QUIZ = {"platform", "places", "program", "maps", "menus", "quiz", "quiz/report", "frame"}
# The host toolkit, one folder per kind, each on the ones before it.
TOOLKIT = {
    "hosts/text": set(),
    "hosts/running": set(),
    "hosts/pictures": set(),
    "hosts/keys": {"hosts/text", "hosts/running"},
    "hosts/files": {"hosts/text", "hosts/pictures"},
    "hosts/results": {"hosts/text", "hosts/files", "quiz/report"},
}
HOST_SEES = {"platform", "quiz/report"} | set(TOOLKIT)
ALLOWED = {
    "platform": set(),
    "maps": {"platform"},
    "places": {"platform"},
    "program": {"platform", "places"},
    # What a run reports: plain types beside the quiz, which hosts may see.
    "quiz/report": {"platform"},
    "quiz": {"platform", "places", "program", "quiz/report"},
    "menus": {"platform", "places", "program", "maps"},
    "frame": {"platform", "places", "program", "maps", "menus", "quiz", "quiz/report"},
    **{folder: {"platform"} | below for folder, below in TOOLKIT.items()},
    "hosts/headless": HOST_SEES,
    "hosts/sdl": HOST_SEES,
    "hosts/web": HOST_SEES,
    # A teacher's list from a file or bytes: the item reader, UTF-8 at the edge.
    "lists": {"platform", "places", "program", "hosts/text"},
    # What the page's script asks the program (lists, the editor's maps).
    "page": QUIZ | {"lists", "hosts/text", "hosts/pictures", "hosts/web"},
    # The program's options: a table of plain rows.
    "options": set(),
    # The icons' screen: the program under Node.js.
    "icon_tool": QUIZ | HOST_SEES,
    ".": set(),  # main.cpp and web_main.cpp: every folder, filled in below
}
FOLDERS = [f for f in ALLOWED if f != "."]
ALLOWED["."] = set(FOLDERS)

# System headers that only one host may include.
OWNED_HEADERS = {
    re.compile(r"SDL"): "hosts/sdl",
    re.compile(r"emscripten"): "hosts/web",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    for depth in (2, 1):
        folder = "/".join(parts[:depth])
        if len(parts) > depth and folder in ALLOWED:
            return folder
    return "." if len(parts) == 1 else "/".join(parts[:-1])


def included_folder(header):
    for folder in sorted(FOLDERS, key=len, reverse=True):
        if header.startswith(folder + "/"):
            return folder
    return None


def check(src, path):
    relative = path.relative_to(src).as_posix()
    folder = folder_of(relative)
    if folder not in ALLOWED:
        return [f"{relative}: folder {folder} is not in the layer table"]
    faults = []
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, header = match.groups()
        for pattern, owner in OWNED_HEADERS.items():
            if kind == "<" and pattern.match(header) and folder != owner:
                faults.append(f"{relative}:{number}: {header} belongs to {owner} alone")
        target = included_folder(header) if kind == '"' else None
        if target and target != folder and target not in ALLOWED[folder]:
            faults.append(f"{relative}:{number}: {folder} may not include {target} ({header})")
    return faults


def self_test():
    """The checker must see each wrong include: platform/ including menus/,
    SDL outside its host, a host reaching into the quiz past its reports, and
    the toolkit's text including its keys."""
    import tempfile

    cases = [
        ("platform/bad.cpp", '#include "platform/text.h"\n#include "menus/main_menu.h"\n', 1),
        ("hosts/text/window.cpp", "#include <SDL.h>\n", 1),
        ("hosts/sdl/quiz.cpp", '#include "quiz/report/quiz_observer.h"\n#include "quiz/quiz_run.h"\n', 1),
        ("hosts/text/keys.cpp", '#include "hosts/keys/key_table.h"\n', 1),
        ("main.cpp", '#include "frame/screen_loop.h"\n#include "hosts/sdl/sdl_host.h"\n', 0),
        ("hosts/results/table.cpp", '#include "hosts/files/output_file.h"\n#include "quiz/report/quiz_observer.h"\n', 0),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        found = []
        for relative, text, _ in cases:
            path = src / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            found.append(check(src, path))
        ok = all(len(faults) == expected for faults, (_, _, expected) in zip(found, cases))
        print("self-test:", "caught" if ok else "MISSED", found)
        return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    source = pathlib.Path(sys.argv[1]).resolve()
    src = source / "src"
    files = [pathlib.Path(p) for p in sys.argv[2:]] or sorted(
        p for p in src.rglob("*") if p.suffix in (".cpp", ".h")
    )
    faults = [fault for path in files for fault in check(src, path.resolve())]
    for fault in faults:
        print(fault)
    print(f"{len(files)} files checked, {len(faults)} wrong includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
