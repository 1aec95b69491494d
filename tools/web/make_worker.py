#!/usr/bin/env python3
"""Writes the page's service worker: the list of the page's own files, with
the build's version and each file's SHA-256, in front of the worker's script.

Usage: make_worker.py SCRIPT OUT_JS FOLDER INSTALL_FILE... [-- LATER_FILE...]

The files are named relative to FOLDER, where the page's build lies. The
worker downloads the INSTALL_FILEs when it is installed, the LATER_FILEs
(the list editor's) when the page first asks for them. The version is made
of the files' contents, so that every build with a changed file is a new
worker to the browser.
"""
import hashlib
import json
import os
import re
import sys


def main():
    script_path, out_path, folder, *names = sys.argv[1:]
    later = []
    if "--" in names:
        at = names.index("--")
        names, later = names[:at], names[at + 1:]
    files = {}
    for name in names + later:
        if not re.fullmatch(r"[A-Za-z0-9._-]+", name):
            sys.exit("make_worker.py: %s is not a plain file name" % name)
        with open(os.path.join(folder, name), "rb") as data:
            files[name] = hashlib.sha256(data.read()).hexdigest()
    version = hashlib.sha256("".join("%s %s\n" % item for item in sorted(files.items())).encode()).hexdigest()[:16]
    build = {"version": version, "install": names, "files": files}
    text = '"use strict";\nself.zarvBuild = %s;\n%s' % (json.dumps(build, indent=1),
                                                     open(script_path, encoding="utf-8").read())
    with open(out_path + ".part", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(out_path + ".part", out_path)


if __name__ == "__main__":
    main()
