"""Writing a generated file, or checking the checked-in one against it.

Shared by the generators under tools/: each makes the text of its file from the
data beside it; run_generator reads their common command line (--root, --check,
--summary, --output) and calls write_or_check.
"""

import argparse
import difflib
import os
import sys


def write_or_check(tool, target, text, check, write):
    """Compares the file at target with text (check) or writes text there (write).

    tool names the generator in messages ("generate_x", run as "tools/.../generate_x.py").
    Returns the exit status: 0, or 1 when the file cannot be read or differs (a diff goes
    to stderr).
    """
    name = tool.rsplit("/", 1)[-1].removesuffix(".py")
    if check:
        try:
            with open(target, encoding="utf-8") as f:
                current = f.read()
        except OSError as e:
            print(f"{name}: {e}", file=sys.stderr)
            return 1
        if current != text:
            diff = difflib.unified_diff(current.splitlines(True), text.splitlines(True), target, "generated", n=1)
            sys.stderr.writelines(list(diff)[:200])
            print(f"{name}: {target} differs from what the data gives; run {tool}", file=sys.stderr)
            return 1
        return 0
    if write:
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


def run_generator(tool, description, output, figures_of, make, errors):
    """Runs a generator from its command line and returns its exit status.

    tool is the generator's path from the repository root ("tools/.../generate_x.py"),
    description its --help text, output the generated file's path from the root and
    figures_of what --summary prints the figures of ("the table"). make(root) reads the
    data under root and returns the file's text and a function that gives its summary; it
    raises one of errors (exit status 2) when the data is wrong. The status is otherwise
    that of write_or_check: with --check, 1 when the checked-in file differs.
    """
    name = tool.rsplit("/", 1)[-1].removesuffix(".py")
    parser = argparse.ArgumentParser(description=description)
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--root", default=root, help="the repository root")
    parser.add_argument("--check", action="store_true", help="compare with the checked-in rows")
    parser.add_argument("--summary", action="store_true", help=f"print the figures of {figures_of}")
    parser.add_argument("--output", help="where to write the rows (default: the checked-in file)")
    args = parser.parse_args()
    try:
        text, summary = make(args.root)
    except errors as e:
        print(f"{name}: {e}", file=sys.stderr)
        return 2
    if args.summary:
        print(summary())
    target = args.output or os.path.join(args.root, output)
    return write_or_check(tool, target, text, args.check, not args.summary or args.output)
