#!/usr/bin/env python3
"""Writes the browser build's index.html: the page's shell with the program in
it, so that the one file plays opened from the disk as well as from a server.

Usage: make_page.py [--gazetteer JSON] SHELL CODE_JS OUT_HTML DATA_FILE...

CODE_JS is emscripten's output, with its WebAssembly module beside it (.wasm).
The module and the data files go in gzipped and in base64, the module first,
so that it compiles while emscripten's JavaScript is read and run, and the
data at the end, so that the first frame does not wait for the maps: the
shell's script unpacks both (its zarvPage).

The teacher's panels (teacher.html, .css and .js beside the shell) go where
the shell marks them; the list editor's gazetteer, packed the same way,
after the data, unpacked when the editor first needs it.
"""
import base64
import gzip
import json
import os
import re
import sys

MARK = "{{{ SCRIPT }}}"
TEACHER_MARK = "{{{ TEACHER }}}"
TEACHER_STYLE_MARK = "{{{ TEACHER_STYLE }}}"


def packed(data):
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")


def script_text(path):
    text = open(path, encoding="utf-8").read()
    if re.search(r"</script", text, re.IGNORECASE):
        sys.exit("make_page.py: %s holds </script and cannot stand in the page" % path)
    return text


def with_teacher(shell, folder):
    """The shell with the teacher's panels in it."""
    for mark in (MARK, TEACHER_MARK, TEACHER_STYLE_MARK):
        if shell.count(mark) != 1:
            sys.exit("make_page.py: the shell must hold %s once" % mark)
    style = open(os.path.join(folder, "teacher.css"), encoding="utf-8").read()
    if re.search(r"</style", style, re.IGNORECASE):
        sys.exit("make_page.py: teacher.css holds </style")
    panels = open(os.path.join(folder, "teacher.html"), encoding="utf-8").read().strip()
    script = script_text(os.path.join(folder, "teacher.js")).strip()
    shell = shell.replace(TEACHER_STYLE_MARK, "<style>\n%s\n</style>" % style.strip())
    return shell.replace(TEACHER_MARK, "%s\n<script>\n%s\n</script>" % (panels, script))


def main():
    args = sys.argv[1:]
    gazetteer = None
    if args[:1] == ["--gazetteer"]:
        gazetteer, args = args[1], args[2:]
    shell_path, code_path, out_path, *data_paths = args
    shell = with_teacher(open(shell_path, encoding="utf-8").read(), os.path.dirname(shell_path))
    code = script_text(code_path)
    module = open(os.path.splitext(code_path)[0] + ".wasm", "rb").read()
    files = []
    data = b""
    for path in sorted(data_paths, key=os.path.basename):
        name = os.path.basename(path)
        if not re.fullmatch(r"[A-Za-z0-9._-]+", name):
            sys.exit("make_page.py: %s is not a plain file name" % name)
        content = open(path, "rb").read()
        files.append("%s %d" % (name, len(content)))
        data += content
    script = ('<script type="application/octet-stream" id="zarv-code">%s</script>\n'
              '<script>zarvPage.codeArrived();</script>\n'
              '<script>\n%s\n</script>\n'
              '<script type="application/octet-stream" id="zarv-data" data-files="%s">%s</script>'
              % (packed(module), code.strip(), " ".join(files), packed(data)))
    if gazetteer:
        # Compact JSON: the editor reads it whole.
        places = json.dumps(json.load(open(gazetteer, encoding="utf-8")), ensure_ascii=False, separators=(",", ":"))
        script += ('\n<script type="application/octet-stream" id="zarv-gazetteer">%s</script>'
                   % packed(places.encode("utf-8")))
    page = shell.replace(MARK, script)
    with open(out_path + ".part", "w", encoding="utf-8") as out:
        out.write(page)
    os.replace(out_path + ".part", out_path)


if __name__ == "__main__":
    main()
