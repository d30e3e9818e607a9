/*
 * Turns the text of an ASCII DXF file into a Drawing, in a single forward pass. The tokenizer
 * pairs lines into groups, and the parser picks a reader for each section and gathers the groups
 * of one entity before it interprets them. Control passes between the loops through one
 * pushed-back group: a reader that meets a "0" group it does not own returns it, so that its
 * caller sees it next. Group values are views into the input text, which must outlive the parse;
 * what enters the drawing is copied. A broken group structure throws and ends the pass, while an
 * unusable value costs just its entity or vertex and is noted in the drawing.
 */
#include "DxfParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace qvx::dxf {

namespace dxf_parser {

// Values at or beyond this are refused: Open CASCADE treats 2e100 as infinite.
constexpr double MaxMagnitude = 1e100;
// Entity problems beyond this many are only counted.
constexpr std::size_t MaxProblemLines = 100;

// Lines are split at '\n' alone, so the '\r' of a CRLF file is removed here.
std::string_view trim(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r')) ++first;
  std::size_t last = text.size();
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r')) --last;
  return text.substr(first, last - first);
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  // The cast to unsigned char matters: toupper is undefined for the negative values that a signed
  // char gives for bytes above 127.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal with three iterators reads as much of b as a
  // is long.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The whole trimmed text must be one decimal number: " +12 " gives 12, while "12a" and "1.5" fail.
// After a false result the value may still have been overwritten ("12a" leaves 12), so callers
// must not use it then.
bool parseInteger(std::string_view text, long long& value) {
  text = trim(text);
  // from_chars accepts a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// A finite number below the magnitude limit; "nan" and "inf" are not numbers here.
bool parseReal(std::string_view text, double& value) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // from_chars also reads "inf" and "nan" successfully, which is why the result is tested again
  // below. The conversion ignores the locale, so the decimal separator is a point on every
  // machine.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value) &&
         std::fabs(value) < MaxMagnitude;
}

// Pairs of lines: a group code and its value.
class Tokenizer {
public:
  explicit Tokenizer(std::string_view text) : FText(text) {}

  // The next group; false at the end of the text. A code that is no integer or a code without a
  // value line breaks the file.
  bool next(Group& group) {
    // The group handed back is given out again before any more text is read.
    if (FPushedBack) {
      FPushedBack = false;
      group = FLast;
      return true;
    }
    std::string_view codeLine;
    // Blank lines are passed over before a group code, but not before a value: there an empty line
    // is the value. Skipping it would make the next code the value and shift every later pair.
    do {
      if (!nextLine(codeLine)) return false;
    } while (trim(codeLine).empty() && FPosition < FText.size());
    // The loop also ends on a blank last line; trailing blank lines are a normal end, not an
    // error.
    if (trim(codeLine).empty()) return false;
    const std::size_t codeLineNumber = FLine;
    long long code = 0;
    // The code is parsed as long long and then checked against int, so that the cast further down
    // cannot change it.
    if (!parseInteger(codeLine, code) || code < std::numeric_limits<int>::min() ||
        code > std::numeric_limits<int>::max())
      throw ParseError("Line " + std::to_string(codeLineNumber) + ": a group code was expected, found \"" +
                       std::string(trim(codeLine).substr(0, 40)) + "\"");
    std::string_view value;
    if (!nextLine(value))
      throw ParseError("Line " + std::to_string(codeLineNumber) + ": the file ends before the value of group " +
                       std::to_string(code));
    // The line number is that of the code, and blank lines count too, so it matches what a text
    // editor shows.
    group = Group{static_cast<int>(code), trim(value), codeLineNumber};
    FLast = group;
    return true;
  }

  // Holds one group. Call it after a next() that returned true; a second call before the following
  // next() has no further effect.
  void pushBack() { FPushedBack = true; }

private:
  bool nextLine(std::string_view& line) {
    if (FPosition >= FText.size()) return false;
    // A last line without '\n' still counts as a line, and a final '\n' does not open an empty one
    // after it.
    const std::size_t end = FText.find('\n', FPosition);
    const std::size_t stop = end == std::string_view::npos ? FText.size() : end;
    line = FText.substr(FPosition, stop - FPosition);
    FPosition = end == std::string_view::npos ? FText.size() : end + 1;
    ++FLine;
    return true;
  }

  std::string_view FText;
  std::size_t FPosition = 0;
  std::size_t FLine = 0;
  Group FLast;
  bool FPushedBack = false;
};

// The groups of one entity, from its "0" group up to the next "0" group.
struct EntityGroups {
  std::string_view type;
  std::size_t line = 0;
  std::vector<Group> groups;
};

// The start group must already have been taken from the tokenizer. The "0" group that ends the
// entity is handed back, since it begins the next entity or closes the section. Old groups are
// cleared, so one object can serve a whole loop.
void readEntityGroups(Tokenizer& tokens, const Group& start, EntityGroups& entity) {
  entity.type = start.value;
  entity.line = start.line;
  entity.groups.clear();
  Group group;
  while (tokens.next(group)) {
    if (group.code == 0) {
      tokens.pushBack();
      break;
    }
    entity.groups.push_back(group);
  }
}

class Parser {
public:
  Parser(std::string_view text, Drawing& drawing) : FTokens(text), FDrawing(drawing) {}

  void run() {
    Group group;
    while (FTokens.next(group)) {
      if (group.code != 0) continue;
      if (equalsIgnoringCase(group.value, "EOF")) break;
      if (!equalsIgnoringCase(group.value, "SECTION")) continue;
      Group name;
      if (!FTokens.next(name)) break;
      // A SECTION without a name group is passed over; the group goes back because it may itself
      // be the "0" group of the next section.
      if (name.code != 2) {
        FTokens.pushBack();
        continue;
      }
      if (equalsIgnoringCase(name.value, "HEADER")) readHeader();
      else if (equalsIgnoringCase(name.value, "ENTITIES")) readEntities(FDrawing.entities, "ENDSEC");
      else if (equalsIgnoringCase(name.value, "BLOCKS")) readBlocks();
      else skipSection();
    }
  }

private:
  void readHeader() {
    Group group;
    std::string_view variable;
    while (FTokens.next(group)) {
      if (group.code == 0) {
        if (equalsIgnoringCase(group.value, "ENDSEC")) return;
        FTokens.pushBack();
        return;
      }
      // A variable is a "9" group with its name, followed by groups with its value. The name is
      // remembered so that a "70" group counts under $INSUNITS alone: 9/$INSUNITS, 70/4 sets
      // insUnits to 4. A negative or oversized value leaves the field as it was.
      if (group.code == 9) {
        variable = group.value;
      } else if (group.code == 70 && equalsIgnoringCase(variable, "$INSUNITS")) {
        long long value = 0;
        if (parseInteger(group.value, value) && value >= 0 && value <= std::numeric_limits<int>::max())
          FDrawing.insUnits = static_cast<int>(value);
      }
    }
  }

  void skipSection() {
    Group group;
    while (FTokens.next(group))
      if (group.code == 0 && equalsIgnoringCase(group.value, "ENDSEC")) return;
  }

  void readBlocks() {
    Group group;
    while (FTokens.next(group)) {
      if (group.code != 0) continue;
      if (equalsIgnoringCase(group.value, "ENDSEC")) return;
      if (equalsIgnoringCase(group.value, "EOF")) {
        // EOF goes back so that run() meets it and stops.
        FTokens.pushBack();
        return;
      }
      if (!equalsIgnoringCase(group.value, "BLOCK")) continue;
      EntityGroups header;
      readEntityGroups(FTokens, group, header);
      Block block;
      for (const Group& g : header.groups) {
        double value = 0.0;
        if (g.code == 2) block.name = std::string(g.value);
        else if ((g.code == 10 || g.code == 20 || g.code == 30) && parseReal(g.value, value))
          block.base.SetCoord(g.code / 10, value);
      }
      // If ENDBLK is missing, this returns at ENDSEC or EOF with that group handed back, and the
      // loop above then ends the section.
      readEntities(block.entities, "ENDBLK");
      std::string key = upperCase(block.name);
      // The first block of a name wins and later ones are dropped. Keys are in upper case, as are
      // the block names that readInsert stores, so a lookup by that name ignores case.
      if (FDrawing.blocks.find(key) == FDrawing.blocks.end()) FDrawing.blocks.emplace(std::move(key), std::move(block));
    }
  }

  // Reads entities up to the end marker (consumed with its groups), the end of a section or the file.
  void readEntities(std::vector<Entity>& entities, std::string_view endMarker) {
    Group group;
    EntityGroups groups;
    // The polyline that VERTEX entities are added to, until SEQEND.
    std::size_t openPolyline = std::numeric_limits<std::size_t>::max();
    while (FTokens.next(group)) {
      if (group.code != 0) continue;
      // Tested before ENDSEC: for the ENTITIES section the marker is ENDSEC itself and must be
      // consumed, while inside a block ENDSEC belongs to readBlocks and is handed back.
      if (equalsIgnoringCase(group.value, endMarker)) {
        readEntityGroups(FTokens, group, groups);
        return;
      }
      if (equalsIgnoringCase(group.value, "ENDSEC") || equalsIgnoringCase(group.value, "EOF")) {
        FTokens.pushBack();
        return;
      }
      readEntityGroups(FTokens, group, groups);
      const std::string type = upperCase(groups.type);
      if (type == "VERTEX") {
        // Vertices of a polyline that was skipped or refused find none open and are dropped
        // without being counted.
        if (openPolyline < entities.size()) addVertex(entities[openPolyline], groups);
        continue;
      }
      if (type == "SEQEND") {
        openPolyline = std::numeric_limits<std::size_t>::max();
        continue;
      }
      // Any other entity closes the polyline, even without a SEQEND. Doing this before the checks
      // below keeps the vertices of a refused polyline from joining an earlier one.
      openPolyline = std::numeric_limits<std::size_t>::max();
      if (inPaperSpace(groups)) {
        skip("paper-space");
        continue;
      }
      Entity entity;
      entity.line = groups.line;
      bool read = false;
      if (type == "LINE") read = readLine(groups, entity);
      else if (type == "POINT") read = readPoint(groups, entity);
      else if (type == "CIRCLE" || type == "ARC") read = readArc(groups, entity, type == "ARC");
      else if (type == "3DFACE") read = readFace(groups, entity);
      else if (type == "LWPOLYLINE") read = readLightweightPolyline(groups, entity);
      else if (type == "POLYLINE") read = readPolylineHeader(groups, entity);
      else if (type == "INSERT") read = readInsert(groups, entity);
      else {
        skip(type);
        continue;
      }
      // The reader has already recorded why; the half-filled entity is discarded.
      if (!read) continue;
      entities.push_back(std::move(entity));
      if (type == "POLYLINE") openPolyline = entities.size() - 1;
    }
  }

  static bool inPaperSpace(const EntityGroups& groups) {
    long long value = 0;
    return std::any_of(groups.groups.begin(), groups.groups.end(),
                       [&](const Group& g) { return g.code == 67 && parseInteger(g.value, value) && value == 1; });
  }

  void skip(std::string_view type) {
    // A linear search keeps the types in the order in which they first appeared.
    for (auto& [name, count] : FDrawing.skippedTypes)
      if (name == type) {
        ++count;
        return;
      }
    FDrawing.skippedTypes.emplace_back(std::string(type), 1);
  }

  // The text says "skipped", so a caller must drop the entity or vertex after reporting it.
  void problem(const EntityGroups& groups, const std::string& text) {
    if (FDrawing.problems.size() < MaxProblemLines)
      FDrawing.problems.push_back(upperCase(groups.type) + " at line " + std::to_string(groups.line) +
                                  " skipped: " + text);
    ++FDrawing.problemCount;
  }

  // Reads a real value; false (with a problem line) when it is unusable.
  bool real(const EntityGroups& groups, const Group& g, double& value) {
    if (parseReal(g.value, value)) return true;
    // Just the first 40 characters are quoted, so that a damaged value cannot flood the message.
    problem(groups, "the value \"" + std::string(g.value.substr(0, 40)) + "\" of group " + std::to_string(g.code) +
                        " is not a usable number");
    return false;
  }

  bool integer(const EntityGroups& groups, const Group& g, long long& value) {
    if (parseInteger(g.value, value)) return true;
    problem(groups, "the value \"" + std::string(g.value.substr(0, 40)) + "\" of group " + std::to_string(g.code) +
                        " is not an integer");
    return false;
  }

  // Groups 210/220/230 into the extrusion direction; false when one is unusable.
  bool extrusion(const EntityGroups& groups, const Group& g, Entity& entity) {
    double value = 0.0;
    if (!real(groups, g, value)) return false;
    // SetCoord counts from 1: 210 gives 1 (X), 220 gives 2 (Y) and 230 gives 3 (Z).
    entity.extrusion.SetCoord((g.code - 200) / 10, value);
    return true;
  }

  // Point groups 1x/2x/3x into points[x].
  bool point(const EntityGroups& groups, const Group& g, Entity& entity) {
    double value = 0.0;
    if (!real(groups, g, value)) return false;
    // The last digit selects the point and the tens digit the coordinate: 21 sets Y of points[1].
    // Callers check isPointCode first, which keeps both indices in range.
    entity.points[static_cast<std::size_t>(g.code % 10)].SetCoord(g.code / 10, value);
    return true;
  }

  // With maxIndex 1, the codes 10, 11, 20, 21, 30 and 31 pass, while 12 and 39 do not.
  static bool isPointCode(int code, int maxIndex) { return code >= 10 && code <= 39 && code % 10 <= maxIndex; }

  static bool isExtrusionCode(int code) { return code == 210 || code == 220 || code == 230; }

  bool readLine(const EntityGroups& groups, Entity& entity) {
    entity.kind = EntityKind::Line;
    for (const Group& g : groups.groups)
      if (isPointCode(g.code, 1) && !point(groups, g, entity)) return false;
    return true;
  }

  bool readPoint(const EntityGroups& groups, Entity& entity) {
    entity.kind = EntityKind::Point;
    for (const Group& g : groups.groups)
      if (isPointCode(g.code, 0) && !point(groups, g, entity)) return false;
    return true;
  }

  // Serves both kinds. Angle groups on a CIRCLE are ignored, and angles are stored as the file
  // gives them, without conversion.
  bool readArc(const EntityGroups& groups, Entity& entity, bool arc) {
    entity.kind = arc ? EntityKind::Arc : EntityKind::Circle;
    for (const Group& g : groups.groups) {
      bool ok = true;
      if (isPointCode(g.code, 0)) ok = point(groups, g, entity);
      else if (g.code == 40) ok = real(groups, g, entity.radius);
      else if (arc && g.code == 50) ok = real(groups, g, entity.startAngle);
      else if (arc && g.code == 51) ok = real(groups, g, entity.endAngle);
      else if (isExtrusionCode(g.code)) ok = extrusion(groups, g, entity);
      if (!ok) return false;
    }
    return true;
  }

  bool readFace(const EntityGroups& groups, Entity& entity) {
    entity.kind = EntityKind::Face;
    std::array<bool, 4> given{};
    for (const Group& g : groups.groups)
      if (isPointCode(g.code, 3)) {
        if (!point(groups, g, entity)) return false;
        // One coordinate is enough to mark a corner as given.
        given[static_cast<std::size_t>(g.code % 10)] = true;
      }
    // A face of three corners may leave out the fourth: it is the third.
    if (!given[3]) entity.points[3] = entity.points[2];
    return true;
  }

  // The order of the groups carries meaning: each "10" opens a vertex, and a following "20" or
  // "42" completes the latest one. The groups 10/1, 20/2, 42/0.5, 10/3, 20/4 give (1, 2) with
  // bulge 0.5 and (3, 4) with bulge 0.
  bool readLightweightPolyline(const EntityGroups& groups, Entity& entity) {
    entity.kind = EntityKind::Polyline;
    double elevation = 0.0;
    for (const Group& g : groups.groups) {
      double value = 0.0;
      long long flags = 0;
      if (g.code == 10) {
        if (!real(groups, g, value)) return false;
        entity.vertices.push_back({gp_XYZ(value, 0.0, 0.0), 0.0});
      } else if (g.code == 20 || g.code == 42) {
        if (!real(groups, g, value)) return false;
        // A "20" or "42" ahead of the first "10" has no vertex to belong to.
        if (entity.vertices.empty()) continue;
        if (g.code == 20) entity.vertices.back().point.SetY(value);
        else entity.vertices.back().bulge = value;
      } else if (g.code == 38) {
        if (!real(groups, g, elevation)) return false;
      } else if (g.code == 70) {
        if (!integer(groups, g, flags)) return false;
        entity.closed = (flags & 1) != 0;
      } else if (isExtrusionCode(g.code) && !extrusion(groups, g, entity)) {
        return false;
      }
    }
    // Applied last, so that the elevation reaches all vertices wherever group 38 stood.
    for (PolylineVertex& vertex : entity.vertices) vertex.point.SetZ(elevation);
    return true;
  }

  // The POLYLINE entity itself; its VERTEX entities follow. Polygon meshes are left out.
  bool readPolylineHeader(const EntityGroups& groups, Entity& entity) {
    entity.kind = EntityKind::Polyline;
    long long flags = 0;
    for (const Group& g : groups.groups) {
      bool ok = true;
      if (isPointCode(g.code, 0)) ok = point(groups, g, entity);
      else if (g.code == 70) ok = integer(groups, g, flags);
      else if (isExtrusionCode(g.code)) ok = extrusion(groups, g, entity);
      if (!ok) return false;
    }
    // The flags are judged after the loop, when all groups are known. Bit 1 closes the polyline, 8
    // makes it non-planar, 16 marks a polygon mesh and 64 a polyface mesh: 9 gives a closed
    // polyline that is not planar.
    if ((flags & 16) != 0) {
      // Its vertices are not collected: they go to no open polyline.
      skip("POLYLINE (polygon mesh)");
      return false;
    }
    entity.closed = (flags & 1) != 0;
    entity.planar = (flags & 8) == 0;
    if ((flags & 64) != 0) entity.kind = EntityKind::PolyfaceMesh;
    return true;
  }

  // Gathers all groups before deciding, since the flags may follow the coordinates. An unusable
  // value loses this vertex alone; the polyline stays, without it.
  void addVertex(Entity& polyline, const EntityGroups& groups) {
    PolylineVertex vertex;
    long long flags = 0;
    std::array<int, 4> face{};
    for (const Group& g : groups.groups) {
      double value = 0.0;
      long long number = 0;
      if (g.code == 10 || g.code == 20 || g.code == 30) {
        if (!real(groups, g, value)) return;
        vertex.point.SetCoord(g.code / 10, value);
      } else if (g.code == 42) {
        if (!real(groups, g, vertex.bulge)) return;
      } else if (g.code == 70) {
        if (!integer(groups, g, flags)) return;
      } else if (g.code >= 71 && g.code <= 74) {
        if (!integer(groups, g, number)) return;
        // Codes 71 to 74 fill slots 0 to 3, and slots not given stay 0. The limits are symmetric,
        // so the sign survives and the number can be negated without overflow.
        face[static_cast<std::size_t>(g.code - 71)] = static_cast<int>(
            std::clamp<long long>(number, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
      }
    }
    if (polyline.kind == EntityKind::PolyfaceMesh) {
      // Bit 64 is tested first because a position may carry both bits: 192 is a point, 128 alone
      // is a face record. Vertices with neither bit are dropped.
      if ((flags & 64) != 0) polyline.vertices.push_back(vertex);
      else if ((flags & 128) != 0) polyline.faces.push_back(face);
      return;
    }
    // Spline frame control points are not on the curve.
    if ((flags & 16) != 0) return;
    // A planar polyline takes its height from the Z of its header point, whatever Z the vertex
    // gives.
    if (polyline.planar) vertex.point.SetZ(polyline.points[0].Z());
    polyline.vertices.push_back(vertex);
  }

  // Stores just the name of the block, so it does not matter whether that block has been read or
  // exists.
  bool readInsert(const EntityGroups& groups, Entity& entity) {
    entity.kind = EntityKind::Insert;
    for (const Group& g : groups.groups) {
      bool ok = true;
      long long count = 0;
      if (g.code == 2) entity.block = upperCase(g.value);
      else if (isPointCode(g.code, 0)) ok = point(groups, g, entity);
      else if (g.code >= 41 && g.code <= 43) ok = real(groups, g, entity.scale[static_cast<std::size_t>(g.code - 41)]);
      else if (g.code == 50) ok = real(groups, g, entity.rotation);
      else if (g.code == 44) ok = real(groups, g, entity.columnSpacing);
      else if (g.code == 45) ok = real(groups, g, entity.rowSpacing);
      else if (g.code == 70 || g.code == 71) {
        ok = integer(groups, g, count);
        // A count of zero or less becomes 1, so an insert has at least one row and one column.
        const int clamped = static_cast<int>(std::clamp<long long>(count, 1, std::numeric_limits<int>::max()));
        (g.code == 70 ? entity.columns : entity.rows) = clamped;
      } else if (isExtrusionCode(g.code)) ok = extrusion(groups, g, entity);
      if (!ok) return false;
    }
    return true;
  }

  Tokenizer FTokens;
  // Filled in place while reading: after a ParseError it keeps what was read up to then.
  Drawing& FDrawing;
};

}  // namespace dxf_parser

bool isBinaryDxf(std::string_view text) {
  constexpr std::string_view Sentinel = "AutoCAD Binary DXF";
  // substr shortens itself to the text, so a file shorter than the sentinel compares unequal
  // instead of throwing.
  return text.substr(0, Sentinel.size()) == Sentinel;
}

void parseDrawing(std::string_view text, Drawing& drawing) {
  // Checked ahead of parsing, so a file with a zero byte leaves the drawing untouched.
  if (text.find('\0') != std::string_view::npos)
    throw ParseError("The file holds binary data; it is no ASCII DXF file");
  dxf_parser::Parser(text, drawing).run();
}

}  // namespace qvx::dxf
