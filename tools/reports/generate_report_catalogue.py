#!/usr/bin/env python3
"""Turns the compact report catalogue into the rows the program builds it from.

Reads features/reports/ReportCatalogue.txt (the category tree, the items in the
order the catalogue adds them, the named items, shortcuts, alternative links,
flags, call types and the availability of the items by category), checks every
name against the enumerations of the program and the catalogue against itself,
and writes features/reports/ReportCatalogueRows.inc: one QVX_REPORT_CATEGORY,
QVX_REPORT_ITEM or QVX_REPORT_TEMPLATE row per category and item in the order
in which the catalogue adds them, each item's contour types in a
QVX_REPORT_CONTOURS row before it, then one QVX_REPORT_ALTERNATIVE row per link.

    generate_report_catalogue.py              write the rows
    generate_report_catalogue.py --check      fail (exit 1, with a diff) when the
                                              checked-in rows differ
    generate_report_catalogue.py --summary    print the catalogue's figures

Python 3 standard library only, so that CI runs it as it is.
"""

import collections
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generated_file import run_generator  # noqa: E402

DATA = "features/reports/ReportCatalogue.txt"
OUTPUT = "features/reports/ReportCatalogueRows.inc"
CONTOUR_TYPES = "project/GlobalDataModelContourTypes.inc"
DEFINITIONS = "project/GlobalDataModelDefinitions.h"
ENVIRONMENT = "project/ProjectEnvironmentDefinitions.h"
FLAGS = "visualization/core/FlagManager.h"

# The template builders, with the parameters an item line gives them.
TEMPLATES = {
    "InitEffectiveNormalStresses": "structures",
    "InitTotalNormalStresses": "structures",
    "InitShearStress": "structures texts",
    "InitMaximumShearStress": "structures",
    "InitPoreWaterPressures": "structures",
    "InitExcessPorePressures": "structures",
    "InitSteadyStatePorePressures": "structures",
    "InitPlasticPoints": "structures",
    "InitNodeValuesTable": "structures description",
    "InitStressPointValuesTable": "structures description",
    "InitGroundwaterHead": "structures",
    "InitGroundwaterFlow": "structures",
    "InitGroundwaterDischarge1": "structures",
    "InitGroundwaterDischarge2": "structures",
    "InitLoadComponent": "calls description sort",
}
PLASTIC_POINT_FLAGS = [40, 41, 42, 43, 44, 76, 77, 78, 79, 80, 85, 88, 89, 90, 92, 93]
KINDS = {"I": "otImage", "T": "otTable", "N": "otNameValuePair"}
FIELDS = ("projects", "calls", "structures", "locations", "default", "soil models", "cross sections",
          "calculations", "scale")


class DataError(Exception):
    pass


def fail(where, message):
    raise DataError(f"{where}: {message}")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# ---------------------------------------------------------------------------
# The program's enumerations


def enum_names(text, macro, pattern=r"X\((\w+)"):
    m = re.search(r"#define " + macro + r"\(X\)(.*?)\n(?:// clang-format on\n)?QVX_ENUM", text, re.S)
    if not m:
        raise DataError(f"{macro} not found")
    return re.findall(pattern, m[1])


class Vocabulary:
    def __init__(self, root):
        self.contour_names = {}  # ordinal -> enumerator
        self.contour_by_identifier = collections.defaultdict(list)  # identifier text -> [ordinals]
        with open(os.path.join(root, CONTOUR_TYPES), encoding="utf-8") as f:
            for line in f:
                m = re.match(r'QVX_CONTOUR_TYPE\((\d+), (\w+), "([^"]*)"', line)
                if m:
                    self.contour_names[int(m[1])] = m[2]
                    if m[3]:
                        self.contour_by_identifier[m[3]].append(int(m[1]))
        with open(os.path.join(root, DEFINITIONS), encoding="utf-8") as f:
            text = f.read()
        self.structures = enum_names(text, "QVX_STRUCTURE_TYPE")
        self.locations = enum_names(text, "QVX_NSPMP_TYPE")
        self.soil_models = enum_names(text, "QVX_SOIL_MODEL_TYPE")
        self.cross_sections = enum_names(text, "QVX_CROSS_SECTION_TYPE")
        self.calculations = enum_names(text, "QVX_TESTABLE_CALCULATION_TYPE")
        self.scale_groups = enum_names(text, "QVX_SCALE_GROUP")
        self.call_texts = enum_names(text, "QVX_CALL_TYPE", r'X\(\w+, "([^"]*)"')
        with open(os.path.join(root, ENVIRONMENT), encoding="utf-8") as f:
            text = f.read()
        self.project_types = enum_names(text, "QVX_PROJECT_TYPE")
        m = re.search(r"#define QVX_PROJECT_MODE\(X\)(.*)", text)
        self.project_modes = re.findall(r"X\((\w+)\)", m[1])
        with open(os.path.join(root, FLAGS), encoding="utf-8") as f:
            text = f.read()
        self.view_flags = enum_names(text, "QVX_VIEW_FLAG")

    def contour(self, where, identifier, ordinal):
        ordinals = self.contour_by_identifier.get(identifier)
        if not ordinals:
            fail(where, f"unknown contour type {identifier}")
        if ordinal is None:
            if len(ordinals) > 1:
                fail(where, f"{identifier} names the ordinals {ordinals}: give one in brackets")
            return ordinals[0]
        if ordinal not in ordinals:
            fail(where, f"{identifier} is not the identifier of ordinal {ordinal}")
        return ordinal


def bits(where, names, table, what):
    mask = 0
    for name in names:
        if name not in table:
            fail(where, f"unknown {what} {name}")
        mask |= 1 << table.index(name)
    return mask


# ---------------------------------------------------------------------------
# Reading the data


def sections(path):
    result = collections.OrderedDict()
    current = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            m = re.fullmatch(r"\[([a-z ]+)\]", line)
            if m:
                current = result.setdefault(m[1], [])
                continue
            if current is None:
                fail(f"{os.path.basename(path)}:{number}", "text before the first section")
            current.append((f"{os.path.basename(path)}:{number}", line))
    return result


def split_outside_braces(text, separator):
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif depth == 0 and text.startswith(separator, i):
            parts.append(text[start:i])
            start = i + len(separator)
    parts.append(text[start:])
    return [p.strip() for p in parts]


Category = collections.namedtuple("Category", "index level name description menu sort main spawner parent items where")


class Catalogue:
    def __init__(self, root):
        self.v = Vocabulary(root)
        data = sections(os.path.join(root, DATA))
        for name in ("categories", "references", "shortcuts", "alternatives", "geometry flags", "call types",
                     "availability", "model contour off", "items"):
            if name not in data:
                raise DataError(f"section [{name}] missing")
        self.read_categories(data["categories"])
        self.read_items(data["items"])
        self.read_references(data["references"])
        self.read_shortcuts(data["shortcuts"])
        self.read_alternatives(data["alternatives"])
        self.read_geometry_flags(data["geometry flags"])
        self.read_call_types(data["call types"])
        self.read_availability(data["availability"])
        self.read_model_contour(data["model contour off"])
        self.check()

    # --- categories ---

    def read_categories(self, lines):
        self.categories = []
        last_at_level = {}
        pattern = (r'(\s*)- (\d) (?:`(\w+)`|\(no name\)) "([^"]*)"(?:, menu "([^"]*)"|(, no menu text))? '
                   r'\(sort (-?\d+)((?:, [a-z ]+)*)\) · (\d+) items?')
        for where, line in lines:
            m = re.fullmatch(pattern, line)
            if not m:
                fail(where, "cannot read the category")
            level = int(m[2])
            if len(m[1]) != 2 * level:
                fail(where, "the indentation does not match the level")
            flags = [f.strip() for f in m[8].split(",") if f.strip()]
            for flag in flags:
                if flag not in ("main menu", "no child menu"):
                    fail(where, f"unknown flag '{flag}'")
            parent = last_at_level.get(level - 1) if level > 0 else None
            if level > 0 and parent is None:
                fail(where, "no category one level up")
            menu = "" if m[6] else (m[5] if m[5] is not None else m[4])
            c = Category(len(self.categories), level, m[3] or "", m[4], menu, int(m[7]), "main menu" in flags,
                         "no child menu" not in flags, parent, int(m[9]), where)
            self.categories.append(c)
            last_at_level[level] = c.index
            for deeper in [k for k in last_at_level if k > level]:
                del last_at_level[deeper]

    def children(self, parent):
        return [c for c in self.categories if c.parent == parent]

    def resolve(self, where, path_text, description=None):
        """A heading path "`A` › `B` ("desc") › (no name)" -> category index."""
        steps = []
        for part in path_text.split(" › "):
            m = re.fullmatch(r'(?:`(\w+)`|\(no name\))(?: \("([^"]*)"\))?', part.strip())
            if not m:
                fail(where, f"cannot read the path step '{part}'")
            steps.append((m[1] or "", m[2]))
        parent = None
        for i, (name, bracket) in enumerate(steps):
            found = [c for c in self.children(parent) if c.name == name and (bracket is None or c.description == bracket)]
            if len(found) > 1 and i == len(steps) - 1 and description is not None:
                found = [c for c in found if c.description == description]
            if len(found) != 1:
                fail(where, f"the path '{path_text}' names {len(found)} categories at '{name}'")
            parent = found[0].index
        if description is not None and self.categories[parent].description != description:
            fail(where, f"the category is described \"{self.categories[parent].description}\", not \"{description}\"")
        return parent

    # --- items ---

    def read_items(self, lines):
        self.items = []
        category = None
        for where, line in lines:
            if line.startswith("`"):
                m = re.fullmatch(r'(.*) — "([^"]*)"', line)
                if not m:
                    fail(where, "cannot read the heading")
                category = self.resolve(where, m[1], m[2])
                continue
            if not line.startswith("- "):
                fail(where, "neither a heading nor an item")
            if category is None:
                fail(where, "an item before the first heading")
            body = line[2:]
            if re.match(r"I [\"(]", body):
                self.read_group(where, body, category)
            else:
                self.read_item(where, body, category)

    def texts(self, where, text):
        if text == "(no description) / —":
            return "", ""
        m = re.fullmatch(r'"([^"]*)"(?: / (?:"([^"]*)"|(—)))?', text)
        if not m:
            fail(where, f"cannot read the texts '{text}'")
        if m[3]:
            return m[1], ""
        return m[1], m[2] if m[2] is not None else m[1]

    def contours(self, where, text):
        vector = text.startswith("vector ")
        if vector:
            text = text[len("vector "):]
        scalars = []
        if " + " in text:
            text, rest = text.split(" + ", 1)
            scalars = rest.split(", ")
        result = []
        for entry in text.split(", ") + scalars:
            m = re.fullmatch(r"`(\w+)`(?: \((\d+)\))?", entry.strip())
            if not m:
                fail(where, f"cannot read the contour type '{entry}'")
            result.append(self.v.contour(where, m[1], int(m[2]) if m[2] else None))
        if vector and len(result) < 3:
            fail(where, "a vector of fewer than three contour types")
        return vector, result

    def new_item(self, where, ident, kind, sort, description, menu, category):
        return {"where": where, "id": ident, "kind": KINDS[kind], "sort": sort, "description": description,
                "menu": menu, "category": category, "vector": False, "contours": [], "marks": [],
                "template": None}

    def read_item(self, where, body, category):
        fields = split_outside_braces(body, " · ")
        m = re.fullmatch(r"(\d+) ([ITN]) s(-?\d+)", fields[0])
        if not m or len(fields) < 2:
            fail(where, "cannot read the item")
        description, menu = self.texts(where, fields[1])
        item = self.new_item(where, int(m[1]), m[2], int(m[3]), description, menu, category)
        rest = fields[2:]
        if rest and (rest[0].startswith("`ct") or rest[0].startswith("vector ")):
            item["vector"], item["contours"] = self.contours(where, rest.pop(0))
        if len(rest) > 1:
            fail(where, "too many fields")
        if rest:
            item["marks"] = split_outside_braces(rest[0], ", ")
        self.read_marks(item)
        self.items.append(item)

    def read_group(self, where, body, category):
        m = re.fullmatch(r'I ("[^"]*"(?: / (?:"[^"]*"|—))?)(?: \(s(-?\d+)\.\.(-?\d+) in this order\))?: (.*)', body)
        if not m:
            fail(where, "cannot read the group of items")
        description, menu = self.texts(where, m[1])
        entries = m[4].split(", ")
        sorts = None
        if m[2] is not None:
            first, last = int(m[2]), int(m[3])
            if last - first + 1 != len(entries):
                fail(where, "the sort range does not match the number of items")
            sorts = list(range(first, last + 1))
        for i, entry in enumerate(entries):
            e = re.fullmatch(r"(\d+)(?: s(-?\d+))? (`\w+`(?: \(\d+\))?)", entry.strip())
            if not e or (sorts is None) == (e[2] is None):
                fail(where, f"cannot read the entry '{entry}'")
            sort = sorts[i] if sorts is not None else int(e[2])
            item = self.new_item(where, int(e[1]), "I", sort, description, menu, category)
            item["contours"] = self.contours(where, e[3])[1]
            self.items.append(item)

    def read_marks(self, item):
        where = item["where"]
        for mark in item["marks"]:
            m = re.fullmatch(r"template `(\w+)` with (structure|call) types \{([^}]*)\}", mark)
            if m:
                if m[1] not in TEMPLATES:
                    fail(where, f"unknown template {m[1]}")
                wants = "calls" if "calls" in TEMPLATES[m[1]] else "structures"
                if (m[2] == "call") != (wants == "calls"):
                    fail(where, f"{m[1]} takes {wants}")
                names = [n.strip() for n in m[3].split(",")]
                item["template"] = m[1]
                if m[2] == "call":
                    item["template calls"] = self.call_bits(where, names)
                else:
                    item["template structures"] = bits(where, names, self.v.structures, "structure type")
            elif not (re.fullmatch(r"Ctrl\+\d|map key `ct\w+`|`\w+ReportInformation`", mark)
                      or mark in ("axisymmetric-dependent", "step-independent", "not for MPM", "no project type",
                                  "development only", "no project mode")):
                fail(where, f"unknown mark '{mark}'")
        if item["template"] and len(item["marks"]) > 1:
            fail(where, "a template item has further marks")

    # --- the tables ---

    def by_id(self, where, ident):
        found = [i for i in self.items if i["id"] == ident]
        if len(found) != 1:
            fail(where, f"{len(found)} items have the ID {ident}")
        return found[0]

    def read_references(self, lines):
        self.references = collections.OrderedDict()
        for where, line in lines:
            m = re.fullmatch(r'`(\w+ReportInformation)` \| (\d+) "[^"]*".*', line)
            if not m:
                fail(where, "cannot read the reference")
            self.references[m[1]] = int(m[2])
            self.by_id(where, int(m[2]))

    def read_shortcuts(self, lines):
        self.shortcuts = {}
        for where, line in lines:
            m = re.fullmatch(r'Ctrl\+(\d) \| (\d+) \| (\d+) ".*', line)
            if not m:
                fail(where, "cannot read the shortcut")
            value = 0x4000 + ord("0") + int(m[1])
            if value != int(m[2]):
                fail(where, f"Ctrl+{m[1]} is {value}, not {m[2]}")
            self.shortcuts[int(m[3])] = (f"Ctrl+{m[1]}", value)

    def read_alternatives(self, lines):
        self.alternatives = []
        for where, line in lines:
            for pair in line.split(","):
                m = re.fullmatch(r"(\d+)→(\d+)", pair.strip())
                if not m:
                    fail(where, f"cannot read the link '{pair}'")
                self.by_id(where, int(m[1]))
                self.by_id(where, int(m[2]))
                self.alternatives.append((int(m[1]), int(m[2])))

    def flag_list(self, where, text, enabled):
        text = text.strip()
        if text == "none":
            return []
        m = re.fullmatch(r"the other plastic-point flags except ([\d, and]+)", text)
        if m:
            keep = [int(n) for n in re.findall(r"\d+", m[1])]
            return [f for f in PLASTIC_POINT_FLAGS if f not in enabled and f not in keep]
        flags = []
        for part in text.split(","):
            part = re.sub(r" \(\w+\)$", "", part.strip())
            r = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
            if not r:
                fail(where, f"cannot read the flags '{part}'")
            flags += list(range(int(r[1]), int(r[2] or r[1]) + 1))
        return flags

    def read_geometry_flags(self, lines):
        self.geometry = {}
        for where, line in lines:
            cells = [c.strip() for c in line.split("|")]
            if len(cells) != 4:
                fail(where, "a row of four columns expected")
            ids = re.match(r"([\d, ]+) \"", cells[0])
            if not ids:
                fail(where, "cannot read the items")
            enabled = self.flag_list(where, cells[1], [])
            flags = (enabled, self.flag_list(where, cells[2], enabled), self.flag_list(where, cells[3], enabled))
            for ident in re.findall(r"\d+", ids[1]):
                self.by_id(where, int(ident))
                self.geometry[int(ident)] = flags

    def call_bits(self, where, names):
        mask = 0
        for name in names:
            if name == "none":
                continue
            if name.isdigit():
                mask |= 1 << int(name)
            elif name in self.v.call_texts:
                mask |= 1 << self.v.call_texts.index(name)
            else:
                fail(where, f"unknown call type {name}")
        return mask

    def read_call_types(self, lines):
        self.call_types = {}
        for where, line in lines:
            names, ids = line.split(":", 1)
            mask = self.call_bits(where, names.split())
            for ident in ids.split():
                self.by_id(where, int(ident))
                if int(ident) in self.call_types:
                    fail(where, f"the call types of {ident} are given twice")
                self.call_types[int(ident)] = mask

    # --- availability ---

    def read_availability(self, lines):
        self.aliases = {}
        self.category_rules = []  # (depth, category, fields)
        self.item_rules = collections.defaultdict(dict)
        for where, line in lines:
            m = re.fullmatch(r"([A-Z0-9]+) = (.*)", line)
            if m:
                self.aliases[m[1]] = m[2].split()
                continue
            head, _, body = line.rpartition(": ")
            if not head:
                fail(where, "cannot read the rule")
            fields = self.read_fields(where, body)
            if head.startswith("items "):
                for ident in head.split()[1:]:
                    self.by_id(where, int(ident))
                    self.item_rules[int(ident)].update(fields)
            elif head == "*":
                self.category_rules.append((-1, None, fields))
            else:
                index = self.resolve(where, head)
                self.category_rules.append((self.categories[index].level, index, fields))
        self.category_rules.sort(key=lambda r: r[0])
        root = [r for r in self.category_rules if r[1] is None]
        if len(root) != 1 or set(root[0][2]) != set(FIELDS):
            raise DataError("[availability] needs one rule '*' that sets every field")

    def expand(self, words):
        result = []
        for w in words:
            result += self.expand(self.aliases[w]) if w in self.aliases else [w]
        return result

    def read_fields(self, where, body):
        fields = {}
        for part in body.split(";"):
            part = part.strip()
            name = next((f for f in FIELDS if part.startswith(f + " ")), None)
            if not name:
                fail(where, f"unknown field in '{part}'")
            words = self.expand(part[len(name) + 1:].split())
            fields[name] = self.field_value(where, name, words)
        return fields

    def field_value(self, where, name, words):
        v = self.v
        if words == ["none"]:
            return 0 if name != "default" else fail(where, "a default value location is needed")
        if name == "projects":
            mask = 0
            for w in words:
                if not w.isdigit() or int(w) >= len(v.project_types):
                    fail(where, f"unknown project type {w}")
                mask |= 1 << int(w)
            return mask
        if name == "calls":
            return self.call_bits(where, words)
        if name == "structures":
            return bits(where, words, v.structures, "structure type")
        if name == "locations":
            return bits(where, words, v.locations, "value location")
        if name == "default":
            if len(words) != 1 or words[0] not in v.locations:
                fail(where, "one value location expected")
            return words[0]
        if name == "scale":
            if len(words) != 1 or words[0] not in v.scale_groups:
                fail(where, "one scale group expected")
            return words[0]
        table = {"soil models": v.soil_models, "cross sections": v.cross_sections,
                 "calculations": v.calculations}[name]
        everything = (1 << len(table)) - 1
        if words == ["all"]:
            return everything
        if len(words) == 3 and words[:2] == ["all", "but"]:
            return everything & ~bits(where, words[2:], table, name)
        return bits(where, words, table, name)

    def read_model_contour(self, lines):
        self.contour_off = set()
        self.contour_off_categories = set()
        excepted = set()
        for where, line in lines:
            if line.startswith("items "):
                for ident in line.split()[1:]:
                    self.by_id(where, int(ident))
                    self.contour_off.add(int(ident))
            elif line.startswith("except "):
                for ident in line.split()[1:]:
                    self.by_id(where, int(ident))
                    excepted.add(int(ident))
            else:
                self.contour_off_categories.add(self.resolve(where, line))
        self.contour_off_excepted = excepted

    def ancestors(self, index):
        chain = []
        while index is not None:
            chain.append(index)
            index = self.categories[index].parent
        return chain[::-1]

    def availability(self, item):
        chain = self.ancestors(item["category"])
        values = {}
        for _, category, fields in self.category_rules:
            if category is None or category in chain:
                values.update(fields)
        values.update(self.item_rules.get(item["id"], {}))
        marks = item["marks"]
        v = self.v
        full_modes = bits("", ["pmFull", "pmBeta", "pmDevelopment"], v.project_modes, "")
        a = {
            "step": "step-independent" not in marks,
            "axisymmetric": "axisymmetric-dependent" in marks,
            "mpm": "not for MPM" not in marks,
            "projects": 0 if "no project type" in marks else values["projects"],
            "modes": 0 if "no project mode" in marks else (
                bits("", ["pmDevelopment"], v.project_modes, "") if "development only" in marks else full_modes),
            "calls": self.call_types.get(item["id"], values["calls"]),
            "structures": values["structures"],
            "locations": values["locations"],
            "default": values["default"],
            "soil models": values["soil models"],
            "cross sections": values["cross sections"],
            "calculations": values["calculations"],
            "scale": values["scale"] if item["kind"] == "otImage" else "sgUndefined",
        }
        geometry = self.geometry.get(item["id"], ([], [], []))
        a["geometry"] = [sum(1 << f for f in flags) for flags in geometry]
        off = (item["id"] in self.contour_off or item["category"] in self.contour_off_categories) and \
            item["id"] not in self.contour_off_excepted
        a["disabled view"] = 1 << v.view_flags.index("vfModelContour") if off else 0
        shortcut = [m for m in marks if m.startswith("Ctrl+")]
        a["shortcut"] = 0x4000 + ord("0") + int(shortcut[0][5:]) if shortcut else 0
        key = [m for m in marks if m.startswith("map key ")]
        a["map key"] = v.contour(item["where"], key[0][9:-1], None) if key else None
        reference = [m.strip("`") for m in marks if m.endswith("ReportInformation`")]
        a["reference"] = reference[0] if reference else None
        return a

    # --- consistency ---

    def check(self):
        ids = collections.Counter(i["id"] for i in self.items)
        twice = [i for i, n in ids.items() if n > 1]
        if twice:
            raise DataError(f"IDs given twice: {twice}")
        counts = collections.Counter(i["category"] for i in self.items)
        for c in self.categories:
            if counts[c.index] != c.items:
                fail(c.where, f"{c.items} items announced, {counts[c.index]} listed")
        marked = {i["id"]: m.strip("`") for i in self.items for m in i["marks"] if m.endswith("ReportInformation`")}
        if marked != {ident: name for name, ident in self.references.items()}:
            raise DataError("the references of [references] and those of the item marks differ")
        marked = {i["id"]: m for i in self.items for m in i["marks"] if m.startswith("Ctrl+")}
        if marked != {ident: s[0] for ident, s in self.shortcuts.items()}:
            raise DataError("the shortcuts of [shortcuts] and those of the item marks differ")
        keys = [m for i in self.items for m in i["marks"] if m.startswith("map key ")]
        if len(keys) != len(set(keys)):
            raise DataError("a map key is given twice")
        for ident in self.geometry:
            flags = self.geometry[ident]
            if set(flags[0]) & set(flags[1]):
                raise DataError(f"item {ident} switches a geometry flag on and off")
        self.build_order()

    def build_order(self):
        """Categories and items in the order the catalogue adds them; each item after
        its category and before the next category at the same level or above it."""
        self.order = []
        added = -1
        for item in self.items:
            category = self.categories[item["category"]]
            while added < category.index:
                added += 1
                self.order.append(("category", self.categories[added]))
            for later in self.categories[category.index + 1:added + 1]:
                if later.level <= category.level:
                    fail(item["where"], f"the item comes after the category '{later.description}'")
            self.order.append(("item", item))
        while added + 1 < len(self.categories):
            added += 1
            self.order.append(("category", self.categories[added]))


# ---------------------------------------------------------------------------
# Output


def render(cat):
    lines = [
        "// Generated by tools/reports/generate_report_catalogue.py from ReportCatalogue.txt in",
        "// this folder: change that and run the generator again.",
        "//",
        "// QVX_REPORT_CATEGORY(level, name, description, menu text, sort order, main menu entry,",
        "//   holds a submenu)",
        "// QVX_REPORT_CONTOURS(contour types of the next item)",
        "// QVX_REPORT_ITEM(ID, output type, level, category index, sort order, description,",
        "//   menu text, first and count of its contour types, vector, step-dependent,",
        "//   axisymmetric-dependent, for MPM, then the bit sets of project types, call types,",
        "//   structure types, value locations, the default value location, the bit sets of",
        "//   project modes, soil models, cross sections and testable calculation kinds, the",
        "//   scale group, the enabled, disabled and read-only geometry flags (two words each),",
        "//   the enabled, disabled and read-only view flags, the shortcut, the map key and",
        "//   the global reference)",
        "// QVX_REPORT_TEMPLATE(ID, template, level, category index, sort order, description,",
        "//   menu text, first and count of its contour types, structure types, call types)",
        "// QVX_REPORT_ALTERNATIVE(ID, ID of its alternative)",
        "// clang-format off",
    ]
    first = 0
    for kind, entry in cat.order:
        if kind == "category":
            c = entry
            lines.append(f"QVX_REPORT_CATEGORY({c.level}, {c_string(c.name)}, {c_string(c.description)}, "
                         f"{c_string(c.menu)}, {c.sort}, {str(c.main).lower()}, {str(c.spawner).lower()})")
            continue
        item = entry
        level = cat.categories[item["category"]].level + 1
        contours = item["contours"]
        lines.append("QVX_REPORT_CONTOURS(" + ", ".join(cat.v.contour_names[o] for o in contours) + ")")
        head = (f"{item['id']}, {{}}, {level}, {item['category']}, {item['sort']}, {c_string(item['description'])}, "
                f"{c_string(item['menu'])}, {first}, {len(contours)}")
        first += len(contours)
        if item["template"]:
            lines.append(f"QVX_REPORT_TEMPLATE({head.format(item['template'])}, "
                         f"0x{item.get('template structures', 0):x}, 0x{item.get('template calls', 0):x})")
            continue
        a = cat.availability(item)
        geometry = ", ".join(f"0x{g & (2**64 - 1):x}, 0x{g >> 64:x}" for g in a["geometry"])
        key = cat.v.contour_names[a["map key"]] if a["map key"] is not None else "ctNone"
        lines.append(
            f"QVX_REPORT_ITEM({head.format(item['kind'])}, {str(item['vector']).lower()}, "
            f"{str(a['step']).lower()}, {str(a['axisymmetric']).lower()}, {str(a['mpm']).lower()}, "
            f"0x{a['projects']:x}, 0x{a['calls']:x}, 0x{a['structures']:x}, 0x{a['locations']:x}, {a['default']}, "
            f"0x{a['modes']:x}, 0x{a['soil models']:x}, 0x{a['cross sections']:x}, 0x{a['calculations']:x}, "
            f"{a['scale']}, {geometry}, 0x0, 0x{a['disabled view']:x}, 0x0, {a['shortcut']}, {key}, "
            f"{a['reference'] or 'None'})")
    for a, b in cat.alternatives:
        lines.append(f"QVX_REPORT_ALTERNATIVE({a}, {b})")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def summary(cat):
    kinds = collections.Counter(i["kind"] for i in cat.items)
    marks = collections.Counter(m for i in cat.items for m in i["marks"] if not m.startswith(("template", "`")))
    templates = collections.Counter(i["template"] for i in cat.items if i["template"])
    out = [f"categories {len(cat.categories)}, items {len(cat.items)} "
           f"({', '.join(f'{k} {n}' for k, n in sorted(kinds.items()))})",
           f"references {len(cat.references)}, shortcuts {len(cat.shortcuts)}, alternatives {len(cat.alternatives)}",
           f"template items {sum(templates.values())} by {len(templates)} templates",
           "marks: " + ", ".join(f"{m} {n}" for m, n in sorted(marks.items()))]
    plain = [cat.availability(i) for i in cat.items if not i["template"]]
    for field in ("calls", "projects", "structures", "cross sections", "calculations", "soil models", "scale",
                  "default"):
        values = collections.Counter(a[field] for a in plain)
        out.append(f"{field}: {len(values)} values; most common " +
                   ", ".join(f"{v if isinstance(v, str) else hex(v)} x{n}" for v, n in values.most_common(4)))
    out.append(f"model contour off: {sum(1 for a in plain if a['disabled view'])} (items without a template)")
    return "\n".join(out)


def make(root):
    catalogue = Catalogue(root)
    return render(catalogue), lambda: summary(catalogue)


def main():
    return run_generator("tools/reports/generate_report_catalogue.py", __doc__.split("\n\n")[0], OUTPUT,
                         "the catalogue", make, DataError)


if __name__ == "__main__":
    sys.exit(main())
