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
ALLOWED = {
    "platform": set(),
    "maps": {"platform"},
    "places": {"platform"},
    "program": {"platform", "places"},
    "quiz": {"platform", "places", "program"},
    "menus": {"platform", "places", "program", "maps"},
    "frame": {"platform", "places", "program", "maps", "menus", "quiz"},
    "hosts/common": {"platform"},
    "hosts/headless": {"platform", "hosts/common"},
    "hosts/sdl": {"platform", "hosts/common"},
    "hosts/web": {"platform", "hosts/common"},
    ".": set(),  # main.cpp: every folder, filled in below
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
    if len(parts) == 1:
        return "."
    if parts[0] == "hosts" and len(parts) > 2:
        return "hosts/" + parts[1]
    return parts[0]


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
    """The checker must see a wrong include: platform/ including menus/."""
    import tempfile

    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        (src / "platform").mkdir(parents=True)
        (src / "hosts" / "common").mkdir(parents=True)
        bad = src / "platform" / "bad.cpp"
        bad.write_text('#include "platform/text.h"\n#include "menus/main_menu.h"\n')
        sdl = src / "hosts" / "common" / "window.cpp"
        sdl.write_text("#include <SDL.h>\n")
        good = src / "main.cpp"
        good.write_text('#include "frame/screen_loop.h"\n#include "hosts/sdl/sdl_host.h"\n')
        found = [check(src, p) for p in (bad, sdl, good)]
        ok = len(found[0]) == 1 and len(found[1]) == 1 and not found[2]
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
