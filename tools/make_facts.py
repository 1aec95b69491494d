#!/usr/bin/env python3
"""Writes the quiz's facts (src/quiz_facts.json) out for the program and the
page, or with --check fails when any copy of them differs: the two files it
writes, and the copies it cannot write (the atlas's region table, the help
files' width in tools/make_help.py).

Usage: make_facts.py [--check]
"""
import importlib.util
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE = os.path.join(ROOT, "src", "quiz_facts.json")
HEADER = os.path.join(ROOT, "src", "platform", "quiz_facts.h")
MODULE = os.path.join(ROOT, "src", "hosts", "web", "page", "facts.js")
WRITTEN = "Written by tools/make_facts.py from src/quiz_facts.json: change them there."


def cpp_text(text):
    """A C++ string literal of a UTF-8 text, in code page 437 as the program holds it."""
    out = ""
    escaped = False  # a hex escape goes on through the hex digits after it
    for byte in text.encode("cp437"):
        plain = 32 <= byte < 127 and chr(byte) not in '"\\'
        if plain and escaped and chr(byte) in "0123456789abcdefABCDEF":
            out += '""'
        out += chr(byte) if plain else "\\x%02x" % byte
        escaped = not plain
    return '"%s"' % out


def header(facts):
    area, marker = facts["map_area"], facts["marker"]
    numbers = [
        ("screen_width_px", facts["screen"]["width_px"]), ("screen_height_px", facts["screen"]["height_px"]),
        ("map_left_px", area["left_px"]), ("map_top_px", area["top_px"]), ("map_right_px", area["right_px"]),
        ("map_bottom_px", area["bottom_px"]), ("marker_size_px", marker["size_px"]),
        ("marker_centre_offset_px", marker["centre_offset_px"]), ("marker_xor_colour", marker["xor_colour"]),
        ("marker_spacing_px", facts["marker_spacing_px"]), ("largest_shift_px", facts["largest_shift_px"]),
        ("water_colour", facts["water_colour"]), ("help_columns", facts["help_columns"]),
    ]
    lines = ["// The quiz's facts. %s" % WRITTEN, "#pragma once", "", "#include <cstdint>", "",
             "namespace zarv::facts {", ""]
    lines += ["inline constexpr int16_t %s = %d;" % pair for pair in numbers]
    lines += ["", "struct RegionFacts {", "    const char* key;", "    const char* label; // as the map's screen shows it",
              "    const char* picture;", "    const char* country_file;", "    const char* city_file;", "};", "",
              "inline constexpr RegionFacts regions[] = {"]
    for region in facts["regions"]:
        lines.append("    {%s}," % ", ".join(cpp_text(region[field]) for field in
                                            ("key", "label", "picture", "country_file", "city_file")))
    lines += ["};", "", "} // namespace zarv::facts", ""]
    return "\n".join(lines)


def module(facts):
    area, marker = facts["map_area"], facts["marker"]
    lines = ["// The quiz's facts that the page needs before the program runs.", "// " + WRITTEN,
             "export const screen = { width: %d, height: %d };" % (facts["screen"]["width_px"],
                                                                    facts["screen"]["height_px"]),
             "export const mapArea = { left: %d, top: %d, right: %d, bottom: %d };" % (
                 area["left_px"], area["top_px"], area["right_px"], area["bottom_px"]),
             "export const marker = { size: %d, centreOffset: %d, xorColour: %d };" % (
                 marker["size_px"], marker["centre_offset_px"], marker["xor_colour"]),
             "export const markerSpacing = %d;" % facts["marker_spacing_px"],
             "export const water = %d;" % facts["water_colour"],
             "// Each region as the results file names it, with its place files.",
             "export const regions = ["]
    for region in facts["regions"]:
        lines.append("  { label: %s, countryFile: %s, cityFile: %s }," % tuple(
            json.dumps(region[field], ensure_ascii=False) for field in ("label", "country_file", "city_file")))
    lines += ["];", ""]
    return "\n".join(lines)


def copies_differing(facts):
    """What differs in the copies that are not written from the facts."""
    problems = []
    help_tool = open(os.path.join(ROOT, "tools", "make_help.py"), encoding="utf-8").read()
    columns = re.search(r"^COLUMNS = (\d+)$", help_tool, re.MULTILINE)
    if not columns or int(columns.group(1)) != facts["help_columns"]:
        problems.append("tools/make_help.py: COLUMNS is not %d" % facts["help_columns"])
    spec = importlib.util.spec_from_file_location("regions", os.path.join(ROOT, "tools", "atlas", "regions.py"))
    regions = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(regions)
    atlas = [{"key": r["key"], "name": r["name"], "picture": r["picture"], "country_file": r["country_file"] or "",
              "city_file": r["city_file"]} for r in regions.REGIONS]
    wanted = [{field: r[field] for field in ("key", "name", "picture", "country_file", "city_file")}
              for r in facts["regions"]]
    if atlas != wanted:
        problems.append("tools/atlas/regions.py: REGIONS differ from the facts' regions")
    return problems


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__.strip())
    facts = json.load(open(SOURCE, encoding="utf-8"))
    problems = []
    for path, text in ((HEADER, header(facts)), (MODULE, module(facts))):
        if not check:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        elif not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            problems.append("%s is not as written from the facts (make facts)" % os.path.relpath(path, ROOT))
    problems += copies_differing(facts)
    for problem in problems:
        print("make_facts.py: " + problem, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
