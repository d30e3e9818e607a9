#!/usr/bin/env python3
"""The service slots of the main form (TMainFormServices) and of the start-up
(TAppStartServices): each one is either set by the program (an assignment
".Slot =" in a source outside tests, bench and fuzz) or named in backticks in
docs/limitations.md as left unset on purpose. Lists them all; fails on a slot
that is neither.

  service_slots.py ROOT
"""
import os
import re
import subprocess
import sys

STRUCTS = [("ui/views/qt/MainFormServices.h", "TMainFormServices"),
           ("ui/shell/AppStartHandler.h", "TAppStartServices")]


def struct_body(text, name):
    start = re.search(r"struct\s+" + name + r"\s*\{", text)
    if not start:
        raise SystemExit("no struct %s" % name)
    depth, i = 1, start.end()
    while depth:
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[start.end():i - 1]


def slots(body):
    names = []
    for m in re.finditer(r"std::function<", body):
        depth, i = 1, m.end()
        while depth:
            depth += {"<": 1, ">": -1}.get(body[i], 0)
            i += 1
        tail = re.match(r"\s*(\w+)\s*;", body[i:])
        if tail:
            names.append(tail.group(1))
    return names


def program_sources(root):
    files = subprocess.run(["git", "-C", root, "ls-files", "*.cpp", "*.h"], capture_output=True, text=True,
                           check=True).stdout.split()
    return [f for f in files if not f.startswith(("tests/", "bench/", "fuzz/"))]


def main():
    root = sys.argv[1]
    texts = {}
    for path in program_sources(root):
        with open(os.path.join(root, path), errors="replace") as f:
            texts[path] = f.read()
    with open(os.path.join(root, "docs", "limitations.md")) as f:
        limitations = f.read()
    unfilled = []
    for header, struct in STRUCTS:
        with open(os.path.join(root, header)) as f:
            names = slots(struct_body(f.read(), struct))
        if not names:
            raise SystemExit("no slots found in %s" % struct)
        for name in names:
            # A Boolean or a number assigned is a field of the same name elsewhere, not this slot.
            assignment = re.compile(r"(\.|->)\s*" + name + r"\s*=(?!=)\s*(?!true\b|false\b|\d)")
            setters = sorted(p for p, t in texts.items() if assignment.search(t))
            listed = "`%s`" % name in limitations
            state = "set in " + ", ".join(setters) if setters else ("left unset (docs/limitations.md)" if listed
                                                                     else "NEITHER SET NOR LISTED")
            print("%s.%s: %s" % (struct, name, state))
            if not setters and not listed:
                unfilled.append("%s.%s" % (struct, name))
    if unfilled:
        print("slots neither set by the program nor listed in docs/limitations.md: " + ", ".join(unfilled))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
