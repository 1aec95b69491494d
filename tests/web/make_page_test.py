#!/usr/bin/python3
"""The page build's bundler: modules bundled into one classic script do what
the same modules do loaded as ES modules by Node.js, and what the bundler
cannot stand for is refused with a message, not bundled wrong."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import make_page  # noqa: E402

MODULES = {
    "main.js": 'import { twice, Counter } from "./numbers.js";\n'
               'import * as words from "./words.js";\n'
               'import { shout as loud } from "./words.js";\n'
               'const counter = new Counter();\n'
               'counter.add(twice(3));\n'
               'console.log(JSON.stringify([counter.total, words.greeting, loud("hoi"), words.later()]));\n',
    "numbers.js": '// Numbers.\nexport const base = 1;\n'
                  'export function twice(n) {\n  return 2 * n + base - 1;\n}\n'
                  'export class Counter {\n  constructor() {\n    this.total = 0;\n  }\n'
                  '  add(n) {\n    this.total += n;\n  }\n}\n',
    "words.js": 'import {\n  base,\n  twice,\n} from "./numbers.js";\n'
                'export const greeting = "dag " + twice(base);\n'
                'export function shout(text) {\n  return text.toUpperCase() + "!";\n}\n'
                'export async function pending() {\n  return 1;\n}\n'
                'export const later = () => typeof pending;\n',
}
REFUSED = [
    ("a default export", {"main.js": "export default 1;\n"}, "cannot hold"),
    ("a live binding", {"main.js": "export let n = 1;\n"}, "cannot hold"),
    ("an export list", {"main.js": "const n = 1;\nexport { n };\n"}, "cannot hold"),
    ("a default import", {"main.js": 'import x from "./a.js";\n', "a.js": "export const x = 1;\n"}, "cannot hold"),
    ("a module loaded at run time", {"main.js": 'const a = import("./a.js");\n', "a.js": ""}, "import(...)"),
    ("modules importing each other", {"main.js": 'import { a } from "./a.js";\n',
                                      "a.js": 'import { b } from "./b.js";\nexport const a = 1;\n',
                                      "b.js": 'import { a } from "./a.js";\nexport const b = a;\n'}, "each other"),
    ("a module that closes the page's script", {"main.js": 'const s = "</script>";\n'}, "</script"),
    ("an import name that is no name", {"main.js": 'import { a-b } from "./a.js";\n', "a.js": ""}, "cannot import"),
]
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def written(folder, modules):
    # Node.js takes the .js files of this folder as ES modules.
    with open(os.path.join(folder, "package.json"), "w", encoding="utf-8") as out:
        out.write('{"type": "module"}\n')
    for name, text in modules.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(text)
    return os.path.join(folder, "main.js")


def bundled(entry):
    """The bundle, or the bundler's message."""
    result = subprocess.run([sys.executable, "-c", "import sys; sys.path.insert(0, %r); import make_page; "
                             "print(make_page.bundle(%r))" % (os.path.dirname(make_page.__file__), entry)],
                            capture_output=True, text=True)
    return result.returncode == 0, result.stdout if result.returncode == 0 else result.stderr


def main():
    with tempfile.TemporaryDirectory() as work:
        entry = written(work, MODULES)
        as_modules = subprocess.run(["node", entry], capture_output=True, text=True, check=True).stdout
        ok, script = bundled(entry)
        check(ok, "the modules are bundled")
        script_path = os.path.join(work, "bundle.cjs")
        with open(script_path, "w", encoding="utf-8") as out:
            out.write(script)
        # A classic script, as the page runs it (.cjs: not a module).
        as_script = subprocess.run(["node", script_path], capture_output=True, text=True)
        check(as_script.returncode == 0 and as_script.stdout == as_modules,
              "the bundle does what the modules do: %r, %r %s" % (as_script.stdout, as_modules, as_script.stderr))
        check(script.startswith('"use strict";'), "the bundle is strict, as modules are")
        check(bundled(entry)[1] == script, "the bundle is the same every time")
        check(script.index("// numbers.js") < script.index("// words.js") < script.index("// main.js"),
              "modules come before those that import them")
    for what, modules, message in REFUSED:
        with tempfile.TemporaryDirectory() as work:
            ok, said = bundled(written(work, modules))
            check(not ok and message in said, "%s is refused: %s" % (what, said.strip()))


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
