#!/usr/bin/env python3
"""Writes the Dutch messages that the page shows into a C++ source: the
translations of po/nl.po for the messages of the given source files. The
page is Dutch whatever the browser's language and has no gettext, so its
tr() looks them up in this table.

Usage: make_messages.py PO_FILE OUT_CPP SOURCE...
(SOURCE as the po file's #: lines name it, e.g. src/lists/list_file.cpp.)
"""
import ast
import os
import sys


def entries(path):
    """(references, flags, msgid, msgstr) of every entry of the po file."""
    entry = {"refs": [], "flags": [], "msgid": None, "msgstr": None}
    field = None
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        line = line.strip()
        if not line:
            if entry["msgid"] is not None:
                yield entry
            entry = {"refs": [], "flags": [], "msgid": None, "msgstr": None}
            field = None
        elif line.startswith("#:"):
            entry["refs"] += line[2:].split()
        elif line.startswith("#,"):
            entry["flags"] += [flag.strip() for flag in line[2:].split(",")]
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid "):
            field = "msgid"
            entry[field] = ast.literal_eval(line[6:])
        elif line.startswith("msgstr "):
            field = "msgstr"
            entry[field] = ast.literal_eval(line[7:])
        elif line.startswith('"') and field:
            entry[field] += ast.literal_eval(line)
        else:
            sys.exit("make_messages.py: %s: cannot read the line %r" % (path, line))


def c_string(text):
    out = '"'
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out += "\\" + char
        elif 32 <= byte < 127 and char != "?":  # no trigraphs
            out += char
        else:
            out += '\\%03o' % byte
    return out + '"'


def main():
    po_path, out_path, *sources = sys.argv[1:]
    wanted = set(sources)
    table = []
    for entry in entries(po_path):
        files = {ref.split(":")[0] for ref in entry["refs"]}
        if entry["msgid"] and files & wanted and entry["msgstr"] and "fuzzy" not in entry["flags"]:
            table.append((entry["msgid"], entry["msgstr"]))
    if not table:
        sys.exit("make_messages.py: %s has no translated message of %s" % (po_path, ", ".join(sources)))
    rows = "".join("    {%s,\n     %s},\n" % (c_string(msgid), c_string(msgstr)) for msgid, msgstr in table)
    text = ("// Made by tools/web/make_messages.py from %s: do not edit.\n"
            '#include "hosts/text/built_in_messages.h"\n\n'
            "namespace zarv {\n\n"
            "std::span<const BuiltInMessage> built_in_messages()\n{\n"
            "    static const BuiltInMessage table[] = {\n%s    };\n    return table;\n}\n\n"
            "} // namespace zarv\n" % (os.path.basename(po_path), rows))
    with open(out_path + ".part", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(out_path + ".part", out_path)


if __name__ == "__main__":
    main()
