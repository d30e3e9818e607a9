#!/usr/bin/env python3
"""Expands the compact result-variable mapping table into its rows.

Reads results/varmapping/MappingTable.txt (component counts, forms, rows the
forms do not give, rows by structure kind, the key list) and
results/varmapping/SharedIdentifiers.txt (which contour type an identifier
that names several stands for), checks every name against the enumerations of
the program, and writes results/varmapping/MappingTableRows.inc: one
QVX_MAPPING_ROW per entry, the rows of a key together and in the order their
entries are tried.

    generate_mapping_table.py              write the rows
    generate_mapping_table.py --check      fail (exit 1, with a diff) when the
                                           checked-in rows differ
    generate_mapping_table.py --summary    print the table's figures

Python 3 standard library only, so that CI runs it as it is.
"""

import collections
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generated_file import run_generator  # noqa: E402

DATA = "results/varmapping/MappingTable.txt"
SHARED = "results/varmapping/SharedIdentifiers.txt"
OUTPUT = "results/varmapping/MappingTableRows.inc"
CONTOUR_TYPES = "project/GlobalDataModelContourTypes.inc"
DEFINITIONS = "project/GlobalDataModelDefinitions.h"
VOCABULARY = "platform/tabulon/ProjectDBVocabulary.h"

COPY = "mvoSimpleCopy"
LENGTH = "mvoComputeLength"
DIMENSIONS = {"3D": 3, "2D": 2}
TENSOR = {"xx": 0, "yy": 1, "zz": 2, "xy": 3, "yz": 4, "zx": 5}
STRAIN_LAYOUT_3 = {"xx": 0, "yy": 1, "xy": 2}
STRAIN_LAYOUT_4 = {"xx": 0, "yy": 1, "zz": 2, "xy": 3}
AXES = {"x": 0, "X": 0, "y": 1, "Y": 1, "z": 2, "Z": 2, "1": 0, "2": 1, "3": 2}


class DataError(Exception):
    pass


Entry = collections.namedtuple("Entry", "variable size offset expected operation")


def fail(where, message):
    raise DataError(f"{where}: {message}")


# ---------------------------------------------------------------------------
# The program's enumerations


def read_enumerations(root):
    contour = collections.OrderedDict()  # identifier text -> [enumerator names]
    enumerators = set()
    with open(os.path.join(root, CONTOUR_TYPES), encoding="utf-8") as f:
        for line in f:
            m = re.match(r'QVX_CONTOUR_TYPE\((\d+), (\w+), "([^"]*)"', line)
            if m:
                enumerators.add(m[2])
                if m[3]:
                    contour.setdefault(m[3], []).append(m[2])
    with open(os.path.join(root, DEFINITIONS), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"#define QVX_STRUCTURE_TYPE\(X\)(.*?)\nQVX_ENUM", text, re.S)
    structures = set(re.findall(r"X\((fs\w+),", m[1]))
    with open(os.path.join(root, VOCABULARY), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"#define TABULON_RESULT_VARIABLE\(X\)(.*?)\n\n", text, re.S)
    variables = set(re.findall(r"X\((rv\w+)\)", m[1]))
    return contour, enumerators, structures, variables


# ---------------------------------------------------------------------------
# Reading the data


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                yield f"{os.path.basename(path)}:{number}", line


def split_head(text):
    """'<head> [3D|2D] [@ kinds]' -> (head, dimension or None, kinds or None)."""
    kinds = None
    if "@" in text:
        text, kinds_text = text.split("@", 1)
        kinds = kinds_text.split()
    words = text.split()
    dimension = None
    if len(words) > 1 and words[-1] in DIMENSIONS:
        dimension = DIMENSIONS[words.pop()]
    return words, dimension, kinds


def parse_entries(where, text):
    """'copy 0..2 [of 9] rvX, length 1 rvY' or 'rvX then rvY' -> ('entries'|'chain', list)."""
    text = text.strip()
    if not text.startswith(("copy ", "length ")):
        return "chain", [v.strip() for v in text.split(" then ")]
    entries = []
    for part in text.split(","):
        m = re.fullmatch(r"(copy|length) (\d+)(?:\.\.(\d+))? (?:of (\d+) )?(rv\w+)", part.strip())
        if not m:
            fail(where, f"cannot read the entry '{part.strip()}'")
        first = int(m[2])
        last = int(m[3]) if m[3] else first
        expected = int(m[4]) if m[4] else None
        entries.append((COPY if m[1] == "copy" else LENGTH, first, last, expected, m[5]))
    return "entries", entries


class Table:
    def __init__(self, root):
        self.contour, self.enumerators, self.structures, self.variables = read_enumerations(root)
        self.kinds = {}
        self.components = {}
        self.context = []  # [variable, dimension, n, contour types or ['*'], kinds or None, used]
        self.forms = {}
        self.state = {}  # variable -> {contour: index}
        self.rows = []  # [identifier, dimension, kinds, kind of text, list, where, used]
        self.groups = []
        self.shared = []  # [identifier, dimension, kinds, enumerators, where, used]
        self.read_data(os.path.join(root, DATA))
        self.read_shared(os.path.join(root, SHARED))

    def check_variable(self, where, name):
        if name not in self.variables:
            fail(where, f"unknown result variable {name}")

    def check_kinds(self, where, kinds):
        for kind in kinds or []:
            if kind not in self.structures:
                fail(where, f"unknown structure type {kind}")

    def read_data(self, path):
        section = None
        for where, line in data_lines(path):
            m = re.fullmatch(r"\[(.*)\]", line)
            if m:
                section = m[1]
                if section.startswith("keys"):
                    self.groups.append((where, self.group_kinds(where, section[4:]), []))
                    section = "keys"
                continue
            head, _, tail = line.partition(":")
            if not _:
                fail(where, "a line of data needs a ':'")
            tail = tail.strip()
            if section == "kinds":
                kinds = tail.split()
                self.check_kinds(where, kinds)
                self.kinds[DIMENSIONS[head.strip()]] = kinds
            elif section == "components":
                n3, n2 = head.split()
                for variable in tail.split():
                    self.check_variable(where, variable)
                    if variable in self.components:
                        fail(where, f"{variable} has its counts twice")
                    self.components[variable] = {3: self.counts(n3), 2: self.counts(n2)}
            elif section == "component context":
                variable, dimension, n = head.split()
                self.check_variable(where, variable)
                contours, _, kinds = tail.partition("@")
                kinds = kinds.split() or None
                self.check_kinds(where, kinds)
                self.context.append([variable, DIMENSIONS[dimension], int(n), contours.split(), kinds, where, False])
            elif section == "forms":
                self.forms[head.strip()] = tail.split()
            elif section == "state parameters":
                variable = head.strip()
                self.check_variable(where, variable)
                self.state[variable] = {}
                for item in tail.split(","):
                    contour, index = item.split()
                    self.state[variable][contour] = int(index)
            elif section in ("rows", "by kind"):
                words, dimension, kinds = split_head(head)
                if len(words) != 1:
                    fail(where, "a row names one contour type")
                self.check_kinds(where, kinds)
                form, items = parse_entries(where, tail)
                for variable in items if form == "chain" else [e[4] for e in items]:
                    self.check_variable(where, variable)
                self.rows.append([words[0], dimension, kinds, form, items, where, False])
            elif section == "keys":
                self.groups[-1][2].append((where, self.clause(where, head, tail)))
            else:
                fail(where, f"line outside a known section ({section})")

    @staticmethod
    def counts(text):
        return None if text == "-" else [int(n) for n in text.split("|")]

    def group_kinds(self, where, text):
        kinds = {}
        for part in text.split(";"):
            dimension, _, names = part.strip().partition(":")
            names = names.split()
            if names[:1] == ["all"]:
                excluded = names[2:] if names[1:2] == ["but"] else []
                self.check_kinds(where, excluded)
                names = [k for k in self.kinds[DIMENSIONS[dimension]] if k not in excluded]
            self.check_kinds(where, names)
            kinds[DIMENSIONS[dimension]] = names
        return kinds

    def clause(self, where, head, tail):
        """'<variables>' or '3D <variables>; 2D <variables>' -> {dimension or None: reading}."""
        readings = {}
        for part in head.split(";"):
            part = part.strip()
            dimension = None
            if part[:3] in ("3D ", "2D "):
                dimension, part = DIMENSIONS[part[:2]], part[3:]
            if part == "by kind":
                readings[dimension] = "by kind"
            else:
                chain = [v.strip() for v in part.split(" then ")]
                for variable in chain:
                    self.check_variable(where, variable)
                readings[dimension] = chain
        return readings, tail.split()

    def read_shared(self, path):
        for where, line in data_lines(path):
            head, _, tail = line.partition(":")
            words, dimension, kinds = split_head(head)
            self.check_kinds(where, kinds)
            enumerators = tail.split()
            for name in enumerators:
                if name not in self.enumerators:
                    fail(where, f"unknown contour type {name}")
            self.shared.append([words[0], dimension, kinds, enumerators, where, False])

    # -----------------------------------------------------------------------
    # Expansion

    def count(self, variable, dimension, contour, kind):
        """The component count(s) of a variable for one key: an int, or a pair of layouts."""
        counts = self.components.get(variable, {3: [1], 2: [1]})[dimension]
        if counts is None:
            raise DataError(f"{variable} has no entries in {dimension}D ({contour}, {kind})")
        if len(counts) == 1:
            return counts[0]
        fallback = None
        for rule in self.context:
            if rule[0] != variable or rule[1] != dimension or (rule[4] and kind not in rule[4]):
                continue
            if contour in rule[3]:
                rule[6] = True
                return rule[2]
            if rule[3] == ["*"]:
                fallback = rule
        if fallback:
            fallback[6] = True
            return fallback[2]
        if variable in self.forms["strain layouts"] + self.forms["stress layouts"]:
            return tuple(counts)
        raise DataError(f"no count of {variable} in {dimension}D for {contour} on {kind}")

    def is_total(self, contour):
        f = self.forms
        if contour in f["totals"]:
            return True
        if contour in f["total exceptions"]:
            return False
        if any(contour.endswith(e) for e in f["total endings"]):
            return True
        if any(contour.startswith(p) for p in f["total prefixes"]):
            return True
        for load in f["total loads"]:
            if contour == load or contour in (load + e for e in f["total load endings"]):
                return True
        return False

    def stripped(self, contour):
        endings = sorted(self.forms["component endings"], key=len, reverse=True)
        name = contour
        changed = True
        while changed:
            changed = False
            for ending in endings:
                if name.endswith(ending) and len(name) > len(ending) + 2:
                    name = name[: -len(ending)]
                    changed = True
                    break
        return name

    def axis(self, contour):
        index = AXES.get(self.stripped(contour)[-1])
        if index is None:
            raise DataError(f"no component index in the name {contour}")
        return index

    def tensor(self, contour):
        index = TENSOR.get(self.stripped(contour)[-2:])
        if index is None:
            raise DataError(f"no tensor component in the name {contour}")
        return index

    def form(self, contour, kind, dimension, variable):
        if variable in self.state:
            if contour not in self.state[variable]:
                raise DataError(f"{contour} has no index in {variable}")
            index = self.state[variable][contour]
            return [Entry(variable, 1, index, 0, COPY)]
        n = self.count(variable, dimension, contour, kind)
        if isinstance(n, tuple):
            return self.layouts(contour, variable, *n)
        if n == 1:
            return [Entry(variable, 1, 0, 1, COPY)]
        if variable in self.forms["whole variables"] or contour in self.forms["wholes"]:
            return [Entry(variable, n, 0, n, COPY)]
        if self.is_total(contour):
            return [Entry(variable, n, 0, n, LENGTH), Entry(variable, n, 0, n, COPY)]
        if variable in self.forms["block variables"]:
            block = 3 if dimension == 3 else 2
            index = self.axis(contour)
            entry = Entry(variable, block, index * block, n, COPY)
        elif n == 6:
            entry = Entry(variable, 1, self.tensor(contour), n, COPY)
        else:
            entry = Entry(variable, 1, self.axis(contour), n, COPY)
        if entry.offset + entry.size > n:
            raise DataError(f"{contour} reads past the {n} components of {variable}")
        return [entry]

    def layouts(self, contour, variable, small, large):
        if contour in self.forms["wholes"]:
            return [Entry(variable, small, 0, small, COPY), Entry(variable, large, 0, large, COPY)]
        component = self.stripped(contour)[-2:]
        if variable in self.forms["stress layouts"]:
            return [Entry(variable, 1, self.tensor(contour), large, COPY)]
        entries = []
        for layout, n in ((STRAIN_LAYOUT_3, small), (STRAIN_LAYOUT_4, large)):
            if component in layout:
                entries.append(Entry(variable, 1, layout[component], n, COPY))
        if not entries:
            raise DataError(f"no strain component in the name {contour}")
        return entries

    def row_for(self, identifier, kind, dimension):
        found = [
            r for r in self.rows
            if r[0] == identifier and r[1] in (None, dimension) and (r[2] is None or kind in r[2])
        ]
        if len(found) > 1:
            raise DataError(f"several rows fit {identifier} on {kind} in {dimension}D: {found[0][5]}, {found[1][5]}")
        return found[0] if found else None

    def row_entries(self, row, identifier, kind, dimension):
        row[6] = True
        if row[3] == "chain":
            return [e for variable in row[4] for e in self.form(identifier, kind, dimension, variable)]
        entries = []
        for operation, first, last, expected, variable in row[4]:
            n = expected if expected is not None else self.count(variable, dimension, identifier, kind)
            if isinstance(n, tuple):
                raise DataError(f"{row[5]}: say which layout of {variable} ('of N')")
            if last >= n:
                raise DataError(f"{row[5]}: components {first}..{last} lie outside the {n} of {variable}")
            entries.append(Entry(variable, last - first + 1, first, n, operation))
        return entries

    def entries(self, where, identifier, kind, dimension, reading):
        row = self.row_for(identifier, kind, dimension)
        if reading == "by kind":
            if not row:
                raise DataError(f"{where}: no row by kind for {identifier} on {kind} in {dimension}D")
            return self.row_entries(row, identifier, kind, dimension)
        if row:
            entries = self.row_entries(row, identifier, kind, dimension)
            read = [e.variable for i, e in enumerate(entries) if i == 0 or entries[i - 1].variable != e.variable]
            if read != reading:
                raise DataError(f"{row[5]}: {identifier} reads {read}, the key list says {reading}")
            return entries
        return [e for variable in reading for e in self.form(identifier, kind, dimension, variable)]

    def resolve(self, identifier, kind, dimension):
        for line in self.shared:
            if line[0] == identifier and line[1] in (None, dimension) and (line[2] is None or kind in line[2]):
                line[5] = True
                return line[3]
        names = self.contour.get(identifier)
        if not names:
            raise DataError(f"unknown contour type {identifier}")
        if len(names) > 1:
            raise DataError(f"{identifier} names {len(names)} contour types; {SHARED} must say which")
        return names

    def expand(self):
        """[(identifier, kind, dimension, [enumerators], [entries])] in registration order."""
        keys = []
        seen = {}
        for _, group, clauses in self.groups:
            for where, (readings, contours) in clauses:
                for identifier in contours:
                    for dimension in (3, 2):
                        if dimension not in group:
                            continue
                        reading = readings.get(dimension, readings.get(None))
                        if reading is None:
                            raise DataError(f"{where}: no variables for {dimension}D")
                        for kind in group[dimension]:
                            try:
                                entries = self.entries(where, identifier, kind, dimension, reading)
                                enumerators = self.resolve(identifier, kind, dimension)
                            except DataError as e:
                                raise DataError(f"{where}: {e}") from None
                            key = (identifier, kind, dimension)
                            if key in seen:
                                raise DataError(f"{where}: key {key} given twice (first at {seen[key]})")
                            seen[key] = where
                            keys.append((identifier, kind, dimension, enumerators, entries))
        unused = [r[5] for r in self.rows if not r[6]] + [r[5] for r in self.context if not r[6]]
        unused += [s[4] for s in self.shared if not s[5]]
        if unused:
            raise DataError("lines that no key uses: " + ", ".join(unused))
        return keys


# ---------------------------------------------------------------------------
# Output


def render(keys):
    lines = [
        "// Generated by tools/varmapping/generate_mapping_table.py from MappingTable.txt and",
        "// SharedIdentifiers.txt in this folder: change those and run the generator again.",
        "//",
        "// One row per entry: contour type, structure type, dimension; result variable, size,",
        "// offset, expected component size, operation. The rows of a key stand together, in",
        "// the order in which its entries are tried.",
        "// clang-format off",
    ]
    for _, kind, dimension, enumerators, entries in keys:
        for enumerator in enumerators:
            for e in entries:
                lines.append(
                    f"QVX_MAPPING_ROW({enumerator}, {kind}, {dimension}, {e.variable}, {e.size}, {e.offset}, "
                    f"{e.expected}, {e.operation})"
                )
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def summary(keys):
    by_dimension = collections.Counter(k[2] for k in keys)
    entries = collections.Counter()
    for k in keys:
        entries[k[2]] += len(k[4])
    sizes = collections.Counter(len(k[4]) for k in keys)
    operations = collections.Counter(e.operation for k in keys for e in k[4])
    contours = {d: {k[0] for k in keys if k[2] == d} for d in (3, 2)}
    variables = {e.variable for k in keys for e in k[4]}
    kinds = {d: {k[1] for k in keys if k[2] == d} for d in (3, 2)}
    registered = sum(len(k[3]) for k in keys)
    return "\n".join([
        f"entries {sum(entries.values())} (3D {entries[3]}, 2D {entries[2]})",
        f"keys {len(keys)} (3D {by_dimension[3]}, 2D {by_dimension[2]}); registered {registered}",
        "keys by entry count " + ", ".join(f"{n}: {sizes[n]}" for n in sorted(sizes)),
        f"copies {operations[COPY]}, lengths {operations[LENGTH]}",
        f"contour types {len(contours[3] | contours[2])} (3D {len(contours[3])}, 2D {len(contours[2])}, "
        f"both {len(contours[3] & contours[2])})",
        f"result variables {len(variables)}",
        f"structure kinds 3D {len(kinds[3])}, 2D {len(kinds[2])}",
    ])


def make(root):
    keys = Table(root).expand()
    return render(keys), lambda: summary(keys)


def main():
    return run_generator("tools/varmapping/generate_mapping_table.py", __doc__.split("\n\n")[0], OUTPUT, "the table",
                         make, DataError)


if __name__ == "__main__":
    sys.exit(main())
