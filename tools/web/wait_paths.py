#!/usr/bin/env python3
"""Writes the page's Asyncify list: every function that can be on the stack
when the program waits for a frame (or sleeps), and no other. Asyncify then
instruments only these (-sASYNCIFY_ONLY) instead of every function that makes
a call through a pointer, which halves what it adds to the module.

Usage: wait_paths.py MODULE_WAT OUT_LIST --wait NAME... [--through PATTERN...]

MODULE_WAT is the page linked exactly as the page is (same objects, flags and
optimisation) but with names and Asyncify on main alone, in wasm-dis's text
form: its functions are those Asyncify sees when the page is linked.

A function can wait when it calls a waiting import (--wait: page_next_frame,
emscripten_sleep, ...), or a function that can wait: directly, through a
C++-exception trampoline (invoke_*(index, ...), whose constant index names
the function in the table), or through a pointer. A call through a pointer is
taken to reach every function of its signature that a --through pattern
names, and no other: on the way to a wait the program calls nothing through a
pointer (poll_key calls the page's host directly). A new way to a wait through
a pointer needs its target named with --through (CMakeLists.txt), or the call
made direct. Under a trampoline the JavaScript calls the module's dynCall_*
of that signature, which is then on the stack too: it is listed with them.

Names go in the list as the module holds them, with the characters that
emcc's list syntax or binaryen's splitting would change turned into the
wildcard *: a pattern then matches its own function (and at worst a few more,
which costs a little size and nothing else).
"""
import collections
import fnmatch
import os
import re
import sys

TYPE = re.compile(r"^ \(type \$(\S+) \(func(.*)\)\)$")
IMPORT = re.compile(r"^ \(import .*\(func \$(\S+)(.*)\)\)$")
FUNC = re.compile(r"^ \(func \$(\S+)(.*)$")
ELEM = re.compile(r"^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\) (.*)\)$")
CALL = re.compile(r"^\((?:return_)?call \$([^\s)]+)")
CALL_INDIRECT = re.compile(r"^\((?:return_)?call_indirect\b.*\(type \$([^\s)]+)\)")
CONST = re.compile(r"^\(i32\.const (\d+)\)$")
BRACKETS = {"(": ")", "<": ">", "[": "]", "{": "}"}


def unescaped(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = [t for group in re.findall(r"\(param ([^)]*)\)", text) for t in group.split() if not t.startswith("$")]
    results = [t for group in re.findall(r"\(result ([^)]*)\)", text) for t in group.split()]
    return tuple(params), tuple(results)


def read_module(lines):
    """Each function's calls, each function's signature, the imports and the table."""
    types, signatures, calls = {}, {}, {}
    imports, table = set(), []
    current = None
    for number, line in enumerate(lines):
        if current is None or line.startswith(" ("):
            match = TYPE.match(line)
            if match:
                types[match.group(1)] = signature(match.group(2))
                continue
            match = IMPORT.match(line)
            if match:
                name = unescaped(match.group(1))
                imports.add(name)
                signatures[name] = signature(match.group(2))
                continue
            match = FUNC.match(line)
            if match:
                current = unescaped(match.group(1))
                signatures[current] = signature(match.group(2))
                calls[current] = []
                continue
            match = ELEM.match(line)
            if match:
                table = [None] * int(match.group(1)) + [unescaped(n[1:]) for n in match.group(2).split()]
                continue
        if current is None:
            continue
        text = line.strip()
        match = CALL_INDIRECT.match(text)
        if match:
            calls[current].append(("pointer", types[match.group(1)]))
            continue
        match = CALL.match(text)
        if not match:
            continue
        target = unescaped(match.group(1))
        if re.match(r"^(legalimport\$)?invoke_", target):
            # invoke_*(index, args...): a constant index is a direct call,
            # made through the matching dynCall_* (out of the JavaScript).
            params, results = signatures[target]
            index = CONST.match(lines[number + 1].strip()) if number + 1 < len(lines) else None
            if index and int(index.group(1)) < len(table) and table[int(index.group(1))]:
                calls[current].append(("invoke", (table[int(index.group(1))], target.split("invoke_")[1])))
            else:
                calls[current].append(("pointer", (params[1:], results)))
        else:
            calls[current].append(("direct", target))
    return signatures, calls, imports, table


def waiting_functions(signatures, calls, imports, table, waits, throughs):
    roots = {name for name in imports if any(fnmatch.fnmatchcase(name, w) for w in waits)}
    missing = [w for w in waits if "*" not in w and w not in roots]
    if missing:
        sys.exit("wait_paths.py: the module imports no %s" % ", ".join(missing))
    targets = collections.defaultdict(list)
    for pattern in throughs:
        named = [n for n in table if n and fnmatch.fnmatchcase(n, pattern)]
        if not named:
            sys.exit("wait_paths.py: no function in the table matches %s" % pattern)
        for name in named:
            targets[signatures[name]].append(name)
    callers = collections.defaultdict(set)
    trampolines = collections.defaultdict(set)
    for caller, sites in calls.items():
        for kind, target in sites:
            if kind == "invoke":
                target, suffix = target
                trampolines[target].update(name for name in ("dynCall_" + suffix, "legalstub$dynCall_" + suffix)
                                           if name in calls)
            for callee in targets.get(target, []) if kind == "pointer" else [target]:
                callers[callee].add(caller)
    waiting, work = set(), list(roots)
    while work:
        for caller in callers[work.pop()]:
            if caller not in waiting:
                waiting.add(caller)
                work.append(caller)
    # Each function that waits under an invoke_ has that invoke's dynCall_
    # beneath its caller on the stack.
    for name in list(waiting):
        waiting |= trampolines[name]
    return waiting - imports


def pattern(name):
    """The name in emcc's list syntax: '.', '#' and '?' stand for other
    characters there, and a bracket left open splits the list wrongly."""
    name = re.sub(r"[.#?*,]", "*", name)
    depth = 0
    for c in name:
        if c in BRACKETS:
            depth += 1
        elif c in BRACKETS.values():
            depth -= 1
            if depth < 0:
                break
    if depth != 0 or name.count("(") != name.count(")"):
        name = re.sub(r"[()<>\[\]{}]", "*", name)
    return name


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    module_path, out_path = args[:2]
    waits, throughs, into = [], [], None
    for arg in args[2:]:
        if arg == "--wait":
            into = waits
        elif arg == "--through":
            into = throughs
        elif into is None:
            sys.exit(__doc__)
        else:
            into.append(arg)
    lines = open(module_path, encoding="utf-8", errors="replace").read().split("\n")
    waiting = waiting_functions(*read_module(lines), waits, throughs)
    if "main" not in waiting:
        sys.exit("wait_paths.py: main does not wait: the module is not the page's")
    # wasm-dis names a function that the module leaves unnamed (one that
    # binaryen made) by its index, which the page's own link does not know.
    unnamed = sorted(name for name in waiting if name.isdigit())
    if unnamed:
        sys.exit("wait_paths.py: functions without a name can wait (%s): Asyncify could not find them"
                 % ", ".join(unnamed))
    with open(out_path + ".part", "w", encoding="utf-8") as out:
        out.write("".join(pattern(name) + "\n" for name in sorted(waiting)))
    os.replace(out_path + ".part", out_path)


if __name__ == "__main__":
    main()
