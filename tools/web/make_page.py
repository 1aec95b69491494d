#!/usr/bin/env python3
"""Writes the browser build's index.html: the page's shell with the program in
it, so that the one file plays opened from the disk as well as from a server.

Usage: make_page.py SHELL CODE_JS OUT_HTML DATA_FILE...

CODE_JS is emscripten's output, with its WebAssembly module beside it (.wasm).
The module and the data files go in gzipped and in base64, the module first,
so that it compiles while emscripten's JavaScript is read and run, and the
data at the end, so that the first frame does not wait for the maps: the
shell's script unpacks both (its zarvPage).
"""
import base64
import gzip
import os
import re
import sys

MARK = "{{{ SCRIPT }}}"


def packed(data):
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")


def main():
    shell_path, code_path, out_path, *data_paths = sys.argv[1:]
    shell = open(shell_path, encoding="utf-8").read()
    code = open(code_path, encoding="utf-8").read()
    module = open(os.path.splitext(code_path)[0] + ".wasm", "rb").read()
    if re.search(r"</script", code, re.IGNORECASE):
        sys.exit("make_page.py: the code holds </script and cannot stand in the page")
    if shell.count(MARK) != 1:
        sys.exit("make_page.py: the shell must hold %s once" % MARK)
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
    page = shell.replace(MARK, script)
    with open(out_path + ".part", "w", encoding="utf-8") as out:
        out.write(page)
    os.replace(out_path + ".part", out_path)


if __name__ == "__main__":
    main()
