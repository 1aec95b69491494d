#!/usr/bin/env python3
"""Fails when a package pinned by an npm lock file would not run on the
Node.js that Debian 12 ships, so that an upgrade of the browser tests' packages
cannot quietly break `make test` on a fresh machine.

Usage: check_node_engines.py LOCKFILE...   (or --self-test)
"""
import json
import re
import sys

# Debian 12's nodejs (bookworm and bookworm-security).
DEBIAN_NODE = "18.20.4"

PART = r"(?:\d+|[xX*])"
VERSION = re.compile(r"^v?(%s)(?:\.(%s))?(?:\.(%s))?(?:[-+][0-9A-Za-z.+-]*)?$" % (PART, PART, PART))


def parse_version(text):
    """A version with x-ranges: (major, minor, patch), None where a part is open."""
    match = VERSION.match(text)
    if not match:
        raise ValueError("not a version: %r" % text)
    parts = []
    for part in match.groups():
        if part is None or part in "xX*":
            break
        parts.append(int(part))
    return tuple(parts)


def bounds(op, parts):
    """The comparator as a list of (op, full version) with op in >=, >, <, <=."""
    low = parts + (0,) * (3 - len(parts))
    if len(parts) == 0:
        return [(">=", (0, 0, 0))] if op in ("", "=", ">=", "<=", "^", "~") else [("<", (0, 0, 0))]
    up = list(parts[:-1]) + [parts[-1] + 1] + [0] * (3 - len(parts))
    if op in ("", "="):
        return [("=", low)] if len(parts) == 3 else [(">=", low), ("<", tuple(up))]
    if op == ">=":
        return [(">=", low)]
    if op == "<":
        return [("<", low)]
    if op == ">":
        return [(">", low)] if len(parts) == 3 else [(">=", tuple(up))]
    if op == "<=":
        return [("<=", low)] if len(parts) == 3 else [("<", tuple(up))]
    if op == "~":
        top = (low[0] + 1, 0, 0) if len(parts) == 1 else (low[0], low[1] + 1, 0)
        return [(">=", low), ("<", top)]
    if op == "^":
        if low[0] > 0 or len(parts) == 1:
            top = (low[0] + 1, 0, 0)
        elif low[1] > 0 or len(parts) == 2:
            top = (0, low[1] + 1, 0)
        else:
            top = (0, 0, low[2] + 1)
        return [(">=", low), ("<", top)]
    raise ValueError("unknown operator %r" % op)


def satisfies(version, comparators):
    tests = {">=": lambda a, b: a >= b, ">": lambda a, b: a > b, "<": lambda a, b: a < b,
             "<=": lambda a, b: a <= b, "=": lambda a, b: a == b}
    return all(tests[op](version, bound) for op, bound in comparators)


def accepts(range_text, version_text):
    """Whether an npm `engines` range accepts a version (the usual semver forms)."""
    version = parse_version(version_text)
    for alternative in range_text.split("||"):
        alternative = alternative.strip()
        hyphen = re.match(r"^(\S+)\s+-\s+(\S+)$", alternative)
        if hyphen:
            comparators = bounds(">=", parse_version(hyphen.group(1))) + bounds("<=", parse_version(hyphen.group(2)))
        else:
            comparators = []
            for token in re.findall(r"(>=|<=|>|<|=|\^|~)?\s*([^\s<>=^~]+)", alternative):
                comparators += bounds(token[0], parse_version(token[1]))
            if not comparators:
                comparators = bounds("", ())
        if satisfies(version, comparators):
            return True
    return False


def check(lock_path):
    with open(lock_path) as lock:
        packages = json.load(lock).get("packages", {})
    refused = []
    for path, package in sorted(packages.items()):
        wanted = package.get("engines", {})
        wanted = wanted.get("node") if isinstance(wanted, dict) else None
        if wanted and not accepts(wanted, DEBIAN_NODE):
            refused.append("%s %s wants Node.js %s" % (path.replace("node_modules/", ""), package.get("version", "?"),
                                                       wanted))
    return refused


def self_test():
    cases = [(">=18", True), (">=20", False), ("^18.12.0 || >=20", True), ("^16 || ^20", False),
             ("18.x", True), ("~18.20.0", True), ("~18.21", False), ("16 - 18", True), (">16 <18.20", False),
             (">18.20.4", False), ("<=18.20.4", True), ("*", True), ("", True), ("^18.20.5", False),
             (">=14.17.0", True), ("18", True), ("=18.20.4", True)]
    wrong = [(r, want) for r, want in cases if accepts(r, DEBIAN_NODE) != want]
    for r, want in wrong:
        print("engines %r: expected %s for Node.js %s" % (r, "yes" if want else "no", DEBIAN_NODE))
    return 1 if wrong else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    status = 0
    for lock_path in sys.argv[1:]:
        try:
            refused = check(lock_path)
        except (OSError, ValueError) as error:
            refused = ["cannot be read: %s" % error]
        for line in refused:
            print("%s: %s; Debian 12 has Node.js %s. Pin a version that runs on it." % (lock_path, line, DEBIAN_NODE),
                  file=sys.stderr)
            status = 1
    sys.exit(status)


if __name__ == "__main__":
    main()
