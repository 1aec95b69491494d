#!/usr/bin/python3
"""The page's Asyncify list (tools/web/wait_paths.py): from a small module in
wasm-dis's text form, every function that can be on the stack at a wait and
no other, through direct calls, exception trampolines with a constant index
and, where named, calls through a pointer; names written so that emcc and
binaryen find them; and a module it cannot read right is refused."""
import fnmatch
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "web", "wait_paths.py")

# main -> invoke_vi(1: menu) -> ask(char const*, ...) -> page_next_frame;
# main -> quiz -> a pointer of signature (i32) -> Host::poll(int) -> emscripten_sleep;
# main -> invoke_vi(2: operator<) -> wait_again().1 -> page_next_frame.
# draw calls a pointer and an invoke_ of unknown index, both of another
# signature than poll's, redraw calls draw: neither waits. The JavaScript
# calls dynCall_vi for invoke_vi (on the stack under menu, so it waits) and
# dynCall_ii for invoke_ii.
MODULE = r"""(module
 (type $0 (func (param i32)))
 (type $1 (func (param i32 i32) (result i32)))
 (import "env" "a" (func $page_next_frame))
 (import "env" "b" (func $emscripten_sleep (param i32)))
 (import "env" "c" (func $invoke_vi (param i32 i32)))
 (import "env" "d" (func $invoke_ii (param i32 i32) (result i32)))
 (table $0 5 5 funcref)
 (elem $0 (i32.const 1) $zarv::menu\28int\29 $bool\20zarv::operator<\28zarv::A\20const&\2c\20int\29 $zarv::Host::poll\28int\29 $zarv::draw\28int\29)
 (func $main (param $0 i32) (param $1 i32) (result i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
  (call $zarv::quiz\28int\29
   (local.get $0)
  )
  (call $invoke_vi
   (i32.const 2)
   (local.get $0)
  )
  (call $zarv::redraw\28\29)
  (i32.const 0)
 )
 (func $zarv::menu\28int\29 (param $0 i32)
  (call $zarv::ask\28char\20const*\2c\20...\29
   (i32.const 1024)
  )
 )
 (func $zarv::ask\28char\20const*\2c\20...\29 (param $0 i32)
  (call $page_next_frame)
 )
 (func $bool\20zarv::operator<\28zarv::A\20const&\2c\20int\29 (param $0 i32)
  (call $zarv::wait_again\28\29.1)
 )
 (func $zarv::wait_again\28\29.1
  (call $page_next_frame)
 )
 (func $zarv::quiz\28int\29 (param $0 i32)
  (call_indirect (type $0)
   (local.get $0)
   (i32.load offset=8
    (local.get $0)
   )
  )
 )
 (func $zarv::Host::poll\28int\29 (param $0 i32)
  (call $emscripten_sleep
   (i32.const 0)
  )
 )
 (func $zarv::draw\28int\29 (param $0 i32)
  (drop
   (call_indirect (type $1)
    (local.get $0)
    (local.get $0)
    (local.get $0)
   )
  )
  (drop
   (call $invoke_ii
    (local.get $0)
    (local.get $0)
   )
  )
 )
 (func $zarv::redraw\28\29
  (call $zarv::draw\28int\29
   (i32.const 0)
  )
 )
 (func $dynCall_vi (param $0 i32) (param $1 i32)
  (call_indirect (type $0)
   (local.get $1)
   (local.get $0)
  )
 )
 (func $dynCall_ii (param $0 i32) (param $1 i32) (result i32)
  (call_indirect (type $1)
   (local.get $1)
   (local.get $1)
   (local.get $0)
  )
 )
)
"""
WAITS = ["--wait", "page_next_frame", "emscripten_sleep", "__asyncjs__*"]
THROUGH = ["--through", "*::Host::poll(int)"]
DIRECT = {"main", "zarv::menu(int)", "zarv::ask(char const*, ...)", "bool zarv::operator<(zarv::A const&, int)",
          "zarv::wait_again().1", "dynCall_vi"}
NOT_WAITING = {"zarv::draw(int)", "zarv::redraw()", "dynCall_ii"}

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def listed(module, args):
    """The list written, or the script's message."""
    with tempfile.TemporaryDirectory() as work:
        wat, out = os.path.join(work, "page.wat"), os.path.join(work, "waits.txt")
        with open(wat, "w", encoding="utf-8") as f:
            f.write(module)
        result = subprocess.run([sys.executable, SCRIPT, wat, out] + args, capture_output=True, text=True)
        if result.returncode != 0:
            return None, result.stderr
        return open(out, encoding="utf-8").read().split("\n")[:-1], ""


def matched(patterns, names):
    return {name for name in names if any(fnmatch.fnmatchcase(name, p) for p in patterns)}


def main():
    everything = DIRECT | NOT_WAITING | {"zarv::quiz(int)", "zarv::Host::poll(int)"}
    for what, args, waiting in [
            ("without a pointer named, only direct ways", WAITS, DIRECT | {"zarv::Host::poll(int)"}),
            ("with the host's poll named, the call through a pointer too", WAITS + THROUGH,
             DIRECT | {"zarv::quiz(int)", "zarv::Host::poll(int)"})]:
        patterns, said = listed(MODULE, args)
        check(patterns is not None and matched(patterns, everything) == waiting,
              "%s: %s" % (what, sorted(matched(patterns or [], everything)) or said))
        check(patterns == sorted(patterns or [None]), "%s: the list is sorted" % what)
        # emcc reads '.', '#' and '?' as other characters; binaryen splits at
        # commas and joins pieces until their brackets close.
        check(all(not set(p) & set(".#?,") and p.count("(") == p.count(")") and p.count("<") == p.count(">")
                  for p in patterns or []), "%s: no name is changed or split on its way: %s" % (what, patterns))
    for what, module, args, message in [
            ("a module without the wait import", MODULE.replace("$emscripten_sleep", "$other_sleep"), WAITS,
             "imports no emscripten_sleep"),
            ("a pointer target not in the table", MODULE, WAITS + ["--through", "*::Host::wait(int)"],
             "no function in the table matches"),
            ("a module whose main never waits", MODULE.replace("(func $main", "(func $start"), WAITS,
             "main does not wait"),
            ("a waiting function without a name", MODULE.replace("$zarv::wait_again\\28\\29.1", "$41"), WAITS,
             "without a name can wait (41)")]:
        patterns, said = listed(module, args)
        check(patterns is None and message in said, "%s is refused: %s" % (what, said.strip()))


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
