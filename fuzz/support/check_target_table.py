#!/usr/bin/env python3
"""Checks that every fuzz target fuzz/CMakeLists.txt registers (qvx_add_fuzzer) has its row in the table of
fuzz/README.md, and that the table names no target that is not registered."""
import argparse
import pathlib
import re
import sys

REGISTERED = re.compile(r"^\s*qvx_add_fuzzer\(\s*(\w+)", re.M)
ROW = re.compile(r"^\|\s*`(\w+)`\s*\|", re.M)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the repository's root")
    args = parser.parse_args()
    cmake = (args.root / "fuzz" / "CMakeLists.txt").read_text(encoding="utf-8")
    # The comment at the head of the file shows the call's form, not a target.
    cmake = re.sub(r"#[^\n]*", "", cmake)
    registered = set(REGISTERED.findall(cmake))
    rows = ROW.findall((args.root / "fuzz" / "README.md").read_text(encoding="utf-8"))
    problems = [f"{name}: registered in fuzz/CMakeLists.txt, but no row of fuzz/README.md's table names it"
                for name in sorted(registered - set(rows))]
    problems += [f"{name}: a row of fuzz/README.md's table, but no registered target"
                 for name in sorted(set(rows) - registered)]
    problems += [f"{name}: more than one row of fuzz/README.md's table"
                 for name in sorted({n for n in rows if rows.count(n) > 1})]
    for problem in problems:
        print(problem)
    if not registered:
        print("no registered target found in fuzz/CMakeLists.txt")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
