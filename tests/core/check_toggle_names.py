#!/usr/bin/env python3
"""Checks that every hidden toggle the program's sources read is in the list of
known toggles (KnownHiddenSettingNames in core/HiddenSettings.cpp), which the
program's command line accepts; with --print, prints the names the sources read."""
import argparse
import pathlib
import re
import sys

FOLDERS = ["apps", "commands", "core", "features", "loaders", "materials", "model", "objects", "platform",
           "project", "projectdb", "results", "runtime", "storage", "ui", "visualization"]
# A literal handed to the toggle calls, or a constant whose name says it is a toggle.
READ = re.compile(r'(?:(?:Get|Read|Set)HiddenSetting|TCachedHiddenSetting\s+\w+)\(\s*"([A-Za-z0-9_]+)"')
CONSTANT = re.compile(r'\b\w*(?:Toggle|Setting)\s*=\s*"([A-Za-z0-9_]+)"')
LIST = re.compile(r'// known toggles: begin(.*?)// known toggles: end', re.S)


def names_read(root):
    names = set()
    for folder in FOLDERS:
        for path in (root / folder).rglob("*"):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            # Comments name toggles by way of example.
            text = re.sub(r"//[^\n]*", "", text)
            names.update(READ.findall(text))
            names.update(CONSTANT.findall(text))
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--print", action="store_true")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    read = names_read(root)
    if args.print:
        print("\n".join(sorted(read, key=str.upper)))
        return 0
    source = (root / "core" / "HiddenSettings.cpp").read_text(encoding="utf-8")
    block = LIST.search(source)
    if not block:
        print("core/HiddenSettings.cpp holds no list of known toggles", file=sys.stderr)
        return 1
    known = {name.upper() for name in re.findall(r'"([A-Za-z0-9_]+)"', block.group(1))}
    missing = sorted(name for name in read if name.upper() not in known)
    if missing:
        print("toggles read but not in the list of known toggles (core/HiddenSettings.cpp): " + ", ".join(missing),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
