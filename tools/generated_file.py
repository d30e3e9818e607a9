"""Writing a generated file, or checking the checked-in one against it.

Shared by the generators under tools/: each makes the text of its file from the
data beside it, then calls write_or_check.
"""

import difflib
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
