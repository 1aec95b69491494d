#!/usr/bin/env python3
"""Writes the browser build's index.html: the page's shell with the program in
it, so that the one file plays opened from the disk as well as from a server.

Usage: make_page.py [--gazetteer JSON] SHELL CODE_JS OUT_HTML DATA_FILE...

With the gazetteer, the list editor's part is written beside OUT_HTML too
(editor.js): the editor's modules and the gazetteer, which the page loads
when the teacher first opens the editor, so that a pupil's visit does not
download them (see editor_part()).

CODE_JS is emscripten's output, with its WebAssembly module beside it (.wasm).
The module and the data files go in gzipped (by zopfli, the smallest gzip
there is) and in base64, the module first,
so that it compiles while emscripten's JavaScript is read and run, and the
data at the end, so that the first frame does not wait for the maps: the
shell's script unpacks both (its zarvPage).

The teacher's panels (teacher.html and .css beside the shell) go where the
shell marks them, and so does the page's script: the ES modules of page/
beside the shell, bundled from page/main.js into one classic script, so that
nothing else is loaded at run time but the editor's part (see bundle()).
The page's script and emscripten's go in as terser writes them (see
minified()): a pupil's first visit downloads about a tenth less.
"""
import base64
import json
import os
import re
import subprocess
import sys
import tempfile

MARK = "{{{ SCRIPT }}}"
TEACHER_MARK = "{{{ TEACHER }}}"
TEACHER_STYLE_MARK = "{{{ TEACHER_STYLE }}}"
PAGE_SCRIPT_MARK = "{{{ PAGE_SCRIPT }}}"

# The modules' own grammar of imports and exports, which bundle() takes: named
# and namespace imports of relative files, and exports of declarations.
IMPORT = re.compile(r'^import\s+(?:\{([^}]*)\}|\*\s+as\s+([A-Za-z_$][\w$]*))\s+from\s+"(\./[^"]+\.js)";[ \t]*$',
                    re.MULTILINE)
EXPORT = re.compile(r"^export\s+(?:async\s+)?(?:function\*?|const|class)\s+([A-Za-z_$][\w$]*)", re.MULTILINE)
NAME = re.compile(r"^[A-Za-z_$][\w$]*$")


def packed(data):
    """The bytes gzipped by zopfli (the same bytes every time), in base64."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "data")
        with open(path, "wb") as out:
            out.write(data)
        result = subprocess.run(["zopfli", "--gzip", "-c", path], capture_output=True)
    if result.returncode != 0 or not result.stdout:
        sys.exit("make_page.py: zopfli failed: %s" % result.stderr.decode(errors="replace").strip())
    return base64.b64encode(result.stdout).decode("ascii")


def minified(script):
    """A classic script as terser writes it: compressed, and its local names
    shortened; the names it shares with other scripts (its top level, and
    every property) stay as they are."""
    # Debian's terser keeps its modules where only Debian's Node.js looks.
    env = dict(os.environ, NODE_PATH=os.pathsep.join(filter(None, [os.environ.get("NODE_PATH"), "/usr/share/nodejs"])))
    result = subprocess.run(["terser", "--compress", "--mangle"], input=script, capture_output=True, text=True,
                            env=env)
    if result.returncode != 0 or not result.stdout.strip():
        sys.exit("make_page.py: terser failed: %s" % result.stderr.strip())
    if re.search(r"</script", result.stdout, re.IGNORECASE):
        sys.exit("make_page.py: the minified script holds </script and cannot stand in the page")
    return result.stdout.strip()


def script_text(path):
    text = open(path, encoding="utf-8").read()
    if re.search(r"</script", text, re.IGNORECASE):
        sys.exit("make_page.py: %s holds </script and cannot stand in the page" % path)
    return text


def module_name(path, folder):
    return "module_" + re.sub(r"[^A-Za-z0-9]", "_", os.path.relpath(path, folder)[:-3])


def imported_names(names, path):
    """`a, b as c` as the destructuring `a, b: c`."""
    out = []
    for item in names.split(","):
        parts = item.split()
        if not parts:
            continue
        if len(parts) == 1 and NAME.match(parts[0]):
            out.append(parts[0])
        elif len(parts) == 3 and parts[1] == "as" and NAME.match(parts[0]) and NAME.match(parts[2]):
            out.append("%s: %s" % (parts[0], parts[2]))
        else:
            sys.exit("make_page.py: %s: cannot import %r" % (path, item.strip()))
    return ", ".join(out)


def bundle(entry):
    """The page's script from its ES modules (see bundle_with())."""
    return bundle_with(entry)[0]


def bundle_with(entry, shared=(), wrapper="(() => {"):
    """The ES module `entry` and the modules it imports as one classic script:
    each module's body in a function of its own, run once, in the order of
    their imports, its exports returned; an import a constant taken from them.
    Exports are declarations (function, const, class), so that a constant
    stands for them as the live binding would; modules import one another
    without cycles. The modules in `shared` are not bundled: they are the
    page's own, which its script hands on (globalThis.zarvModules) to a part
    loaded later, so that both use the same module, state and all. Returns
    the script and the modules bundled."""
    folder = os.path.dirname(os.path.abspath(entry))
    order = []
    visiting = []

    def visit(path):
        if path in order or path in shared:
            return
        if path in visiting:
            sys.exit("make_page.py: modules import each other: %s" % " -> ".join(visiting + [path]))
        visiting.append(path)
        text = script_text(path)
        for match in IMPORT.finditer(text):
            visit(os.path.normpath(os.path.join(os.path.dirname(path), match.group(3))))
        visiting.pop()
        order.append(path)

    visit(os.path.abspath(entry))
    parts = ['"use strict";', wrapper]
    for path in order:
        text = script_text(path)

        def taken(match):
            imported = os.path.normpath(os.path.join(os.path.dirname(path), match.group(3)))
            source = module_name(imported, folder)
            if imported in shared:
                source = "globalThis.zarvModules." + source
            if match.group(2):
                return "const %s = %s;" % (match.group(2), source)
            return "const { %s } = %s;" % (imported_names(match.group(1), path), source)

        body = IMPORT.sub(taken, text)
        exports = EXPORT.findall(body)
        body = EXPORT.sub(lambda match: match.group(0)[len("export"):].lstrip(), body)
        left = re.search(r"^\s*(import|export)\b.*", body, re.MULTILINE)
        if left or re.search(r"\bimport\s*[.(]", body):
            sys.exit("make_page.py: %s: the page's modules cannot hold %r" %
                     (path, left.group(0).strip() if left else "import(...)"))
        name = os.path.relpath(path, folder)
        if path == order[-1]:
            parts.append("// %s\n%s" % (name, body.strip()))
        else:
            parts.append("// %s\nconst %s = (() => {\n%s\nreturn { %s };\n})();" %
                         (name, module_name(path, folder), body.strip(), ", ".join(exports)))
    if not shared:
        modules = [module_name(path, folder) for path in order[:-1]]
        parts.append("globalThis.zarvModules = { %s };" % ", ".join(modules))
    parts.append("})();")
    script = "\n".join(parts)
    if re.search(r"</script", script, re.IGNORECASE):
        sys.exit("make_page.py: the page's script holds </script and cannot stand in the page")
    return script, order


def editor_part(folder, shared, gazetteer):
    """The list editor's part, a file beside the page: its modules (those
    the page's script does not hold) and the gazetteer. Run, it registers the
    editor (globalThis.zarvEditorPart), and puts itself and the gazetteer
    into the page, where a copy of the page made from then on takes them
    along (page/sharing.js): such a copy needs no file beside it."""
    places = json.dumps(json.load(open(gazetteer, encoding="utf-8")), ensure_ascii=False, separators=(",", ":"))
    script, _ = bundle_with(os.path.join(folder, "page", "editor_part.js"), shared,
                       "(function zarvEditorPart() {\nif (globalThis.zarvEditorPart) return;\n"
                       "const zarvGazetteer = %s;" % json.dumps(packed(places.encode("utf-8"))))
    return script + "\n"


def page_script(folder):
    """The page's script, and the modules it holds."""
    return bundle_with(os.path.join(folder, "page", "main.js"))


def with_teacher(shell, folder):
    """The shell with the teacher's panels and the page's script in it."""
    for mark in (MARK, TEACHER_MARK, TEACHER_STYLE_MARK, PAGE_SCRIPT_MARK):
        if shell.count(mark) != 1:
            sys.exit("make_page.py: the shell must hold %s once" % mark)
    style = open(os.path.join(folder, "teacher.css"), encoding="utf-8").read()
    if re.search(r"</style", style, re.IGNORECASE):
        sys.exit("make_page.py: teacher.css holds </style")
    panels = open(os.path.join(folder, "teacher.html"), encoding="utf-8").read().strip()
    script, _ = page_script(folder)
    script = minified(script)
    shell = shell.replace(TEACHER_STYLE_MARK, "<style>\n%s\n</style>" % style.strip())
    shell = shell.replace(TEACHER_MARK, panels)
    return shell.replace(PAGE_SCRIPT_MARK, "<script>\n%s\n</script>" % script)


def main():
    args = sys.argv[1:]
    gazetteer = None
    if args[:1] == ["--gazetteer"]:
        gazetteer, args = args[1], args[2:]
    shell_path, code_path, out_path, *data_paths = args
    shell = with_teacher(open(shell_path, encoding="utf-8").read(), os.path.dirname(shell_path))
    code = minified(script_text(code_path))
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
    page = shell.replace(MARK, script)
    written = [(out_path, page)]
    if gazetteer:
        folder = os.path.dirname(shell_path)
        _, shared = page_script(folder)
        written.append((os.path.join(os.path.dirname(out_path), "editor.js"),
                        editor_part(folder, set(shared), gazetteer)))
    for path, text in written:
        with open(path + ".part", "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
