#!/usr/bin/env python3
"""Checks that the program's start reaches every Install.../Register... function
of the Qt folders (and the few named below that the windows rely on): a slot a
window looks up stays empty, and its menu item hidden, when only tests install it.

The check reads the program's sources (tests, fuzz targets and benchmarks left
out), takes each function defined at namespace or class level with the names its
body mentions, and follows the names from the program's entry (RunProgramStart
and main of apps/ResultViewer3D). A name stands for every function of that name,
so the walk errs towards reaching too much, never too little. With --print, it
prints the chain of calls that reaches each function."""
import argparse
import pathlib
import re
import sys
from collections import deque

# The program's sources; tools/ holds other programs.
FOLDERS = ["apps", "commands", "core", "features", "geombridge", "loaders", "materials", "model", "objects", "platform",
           "project", "projectdb", "results", "runtime", "scripting", "selftest", "storage", "ui", "visualization"]
ENTRIES = ["RunProgramStart", "main"]
# Outside the Qt folders, but registered for the windows' sake.
EXTRA = ["RegisterCsCurvesStoredViewData"]
# Functions of the Qt folders the program rightly never calls, each with its reason.
TEST_ONLY = {
}

CANDIDATE = re.compile(r"^(?:Install|Register)[A-Z][A-Za-z0-9_]*$")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
KEYWORDS = {"if", "for", "while", "switch", "return", "catch", "sizeof", "alignof", "decltype", "static_assert",
            "noexcept", "requires", "operator"}


def strip(text):
    """The text without comments, string and character literals (their places kept as spaces)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delimiter = text[i + 2:k]
            j = text.find(")" + delimiter + '"', k)
            i = n if j < 0 else j + len(delimiter) + 2
            out.append('""')
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(c + c)
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            # A preprocessor line (with its continuations) declares no function.
            while True:
                j = text.find("\n", i)
                if j < 0:
                    i = n
                    break
                if text[j - 1] != "\\":
                    i = j
                    break
                i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def function_name(head):
    """The name a block's head defines, when the head is a function's; None for a namespace, class or initializer."""
    head = head.strip()
    if not head or re.match(r"(?:template\s*<.*>\s*)?(?:namespace|class|struct|union|enum|extern)\b", head, re.S):
        return None
    if head.endswith("=") or head.endswith(",") or head.endswith("(") or "(" not in head:
        return None
    # The top-level parenthesis that opens the parameters: the first one outside template brackets.
    depth = 0
    for i, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">":
            depth = max(0, depth - 1)
        elif c == "(" and depth == 0:
            match = re.search(r"((?:[A-Za-z_][A-Za-z0-9_]*\s*(?:<[^()]*>)?\s*::\s*)*~?[A-Za-z_][A-Za-z0-9_]*)\s*$",
                              head[:i])
            if not match:
                return None
            name = re.sub(r"\s+", "", match.group(1))
            last = name.split("::")[-1].lstrip("~")
            return None if last in KEYWORDS else name
    return None


def definitions(text):
    """(name, body) of each function defined outside function bodies; class bodies are looked into."""
    found = []
    stack = []  # per open brace: True when it is a scope whose blocks are looked at (namespace, class)
    head_start = 0
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "{":
            if all(stack):
                name = function_name(text[head_start:i])
                if name:
                    # The body up to its matching brace.
                    depth, j = 1, i + 1
                    while j < n and depth:
                        if text[j] == "{":
                            depth += 1
                        elif text[j] == "}":
                            depth -= 1
                        j += 1
                    found.append((name, text[i + 1:j - 1]))
                    i = j
                    head_start = j
                    continue
                head = text[head_start:i].strip()
                scope = bool(re.match(r"(?:template\s*<.*>\s*)?(?:namespace|class|struct|union|extern)\b", head,
                                      re.S)) or head.endswith("namespace")
                stack.append(scope)
            else:
                stack.append(False)
            head_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            head_start = i + 1
        elif c == ";" or (c == ":" and all(stack) and text[i - 1:i + 1] != "::" and text[i:i + 2] != "::"
                          and re.search(r"\b(?:public|private|protected)\s*$", text[head_start:i])):
            head_start = i + 1
        i += 1
    return found


def call_graph(root):
    bodies = {}  # qualified name -> set of identifiers its bodies mention
    by_last = {}  # last component -> qualified names
    candidates = {}  # candidate name -> file defining it
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            text = strip(path.read_text(encoding="utf-8", errors="replace"))
            in_qt = "qt" in path.relative_to(root).parts[:-1]
            for name, body in definitions(text):
                last = name.split("::")[-1]
                bodies.setdefault(name, set()).update(IDENTIFIER.findall(body))
                by_last.setdefault(last, set()).add(name)
                if (in_qt and CANDIDATE.match(last) and "::" not in name) or last in EXTRA:
                    candidates.setdefault(last, str(path.relative_to(root)))
    return bodies, by_last, candidates


def reach(bodies, by_last, entry_file_names):
    parent = {}
    queue = deque()
    for name in entry_file_names:
        parent[name] = None
        queue.append(name)
    while queue:
        name = queue.popleft()
        for word in bodies.get(name, ()):
            for callee in by_last.get(word, ()):
                if callee not in parent:
                    parent[callee] = name
                    queue.append(callee)
    return parent


def chain(parent, name):
    steps = []
    while name is not None:
        steps.append(name)
        name = parent[name]
    return " <- ".join(steps)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--print", action="store_true")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    bodies, by_last, candidates = call_graph(root)
    missing_entries = [name for name in ENTRIES if name not in by_last]
    if missing_entries:
        print("the program's entry is not found: " + ", ".join(missing_entries))
        return 1
    parent = reach(bodies, by_last, [q for name in ENTRIES for q in by_last[name]])
    failures = []
    for extra in EXTRA:
        if extra not in candidates:
            failures.append(f"{extra}: no longer defined (drop it from the list)")
    for name, file in sorted(candidates.items()):
        reached = [q for q in by_last[name] if q in parent]
        if args.print:
            print(f"{name} ({file}): " + (chain(parent, reached[0]) if reached else "never called"))
        if name in TEST_ONLY:
            if reached:
                failures.append(f"{name}: the start calls it now (drop it from the test-only list)")
        elif not reached:
            failures.append(f"{name} ({file}): the program's start never calls it")
    for name in TEST_ONLY:
        if name not in candidates:
            failures.append(f"{name}: no longer defined (drop it from the test-only list)")
    if len(candidates) < 10:
        failures.append(f"only {len(candidates)} functions found: the sources' layout changed under the check")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
