#include "BRepTextCheck.h"

#include "geombridge/QvxGeometry.h"
#include "geombridge/Tolerances.h"

#include <BRep_CurveRepresentation.hxx>
#include <Bnd_Box.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <GeomTools_Curve2dSet.hxx>
#include <GeomTools_CurveSet.hxx>
#include <GeomTools_SurfaceSet.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <exception>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace qvx {

namespace brep_text_check_detail {

// The kernel reads words into buffers of 255 characters and lines into buffers of 256 (100 for
// the header); longer ones overrun them or fail the stream.
constexpr std::size_t MaxWordLength = 200;
constexpr std::size_t MaxLineLength = 250;
constexpr std::size_t MaxHeaderLineLength = 98;
// A trimmed or offset curve (or surface) holds its basis as a nested record; the kernel reads
// them recursively.
constexpr int MaxGeometryNesting = 8;
// The kernel's largest Bezier and B-spline degree.
constexpr int MaxDegree = 25;
// A composed location is a product of earlier ones raised to powers; the kernel expands such a
// product item by item and recursively, so powers and the length of the product stay small.
constexpr int MaxLocationFactorPower = 16;
constexpr long long MaxLocationPower = 1 << 20;
constexpr long long MaxLocationItems = 4096;

constexpr const char* VersionLines[] = {"CASCADE Topology V1, (c) Matra-Datavision",
                                        "CASCADE Topology V2, (c) Matra-Datavision",
                                        "CASCADE Topology V3, (c) Open Cascade"};

// Curve and surface type codes of the kernel's BRep text.
namespace code {
constexpr int Line = 1, Circle = 2, Ellipse = 3, Parabola = 4, Hyperbola = 5, Bezier = 6, BSpline = 7, Trimmed = 8,
              Offset = 9;
constexpr int Plane = 1, Cylinder = 2, Cone = 3, Sphere = 4, Torus = 5, LinearExtrusion = 6, Revolution = 7,
              BezierSurface = 8, BSplineSurface = 9, RectangularTrimmed = 10, OffsetSurface = 11;
}  // namespace code

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads a text as the kernel's stream does: words separated by white space, with a few reads of
// whole lines. Every read checks what it reads; the first failure ends the check.
class Scanner {
public:
  explicit Scanner(std::string_view text) : FText(text) {}

  std::size_t position() const { return FPosition; }

  void skipSpace() {
    while (FPosition < FText.size() && isSpace(FText[FPosition])) ++FPosition;
  }

  bool atEnd() {
    skipSpace();
    return FPosition >= FText.size();
  }

  bool word(std::string_view& result) {
    skipSpace();
    const std::size_t start = FPosition;
    while (FPosition < FText.size() && !isSpace(FText[FPosition])) ++FPosition;
    result = FText.substr(start, FPosition - start);
    return !result.empty() && result.size() <= MaxWordLength;
  }

  bool keyword(std::string_view expected) {
    std::string_view found;
    return word(found) && found == expected;
  }

  // An integer as the stream reads one: a sign and digits, ending at the first other character,
  // which the next read starts with (the kernel writes "2C0" for curve 2 of regularity C0).
  bool integer(int& value) {
    skipSpace();
    std::size_t end = FPosition;
    if (end < FText.size() && (FText[end] == '+' || FText[end] == '-')) ++end;
    const std::size_t digits = end;
    while (end < FText.size() && FText[end] >= '0' && FText[end] <= '9') ++end;
    if (end == digits) return false;
    const char* first = FText.data() + FPosition + (FText[FPosition] == '+' ? 1 : 0);
    const auto result = std::from_chars(first, FText.data() + end, value);
    if (result.ec != std::errc() || result.ptr != FText.data() + end) return false;
    FPosition = end;
    return true;
  }

  bool integerIn(int low, int high, int& value) { return integer(value) && value >= low && value <= high; }
  bool integerIn(int low, int high) {
    int value = 0;
    return integerIn(low, high, value);
  }

  // A yes/no value: the kernel reads it into a bool, which takes only 0 and 1.
  bool flag(bool& value) {
    std::string_view token;
    if (!word(token) || (token != "0" && token != "1")) return false;
    value = token == "1";
    return true;
  }
  bool flag() {
    bool value = false;
    return flag(value);
  }

  // A finite real; a value too small for a double reads as zero, as the kernel reads it.
  bool real() {
    std::string_view token;
    if (!word(token)) return false;
    if (token.front() == '+') token.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ptr != token.data() + token.size()) return false;
    if (result.ec == std::errc::result_out_of_range) return isUnderflow(token);
    return result.ec == std::errc() && std::isfinite(value);
  }

  bool reals(long long count) {
    for (long long i = 0; i < count; ++i)
      if (!real()) return false;
    return true;
  }

  // The rest of the current line, as getline reads it: up to the line feed, which is consumed.
  bool line(std::string_view& result) {
    const std::size_t end = FText.find('\n', FPosition);
    if (end == std::string_view::npos || end - FPosition > MaxLineLength) return false;
    result = FText.substr(FPosition, end - FPosition);
    FPosition = end + 1;
    return true;
  }

private:
  static bool isUnderflow(std::string_view token) {
    const std::size_t exponent = token.find_first_of("eE");
    return exponent != std::string_view::npos && exponent + 1 < token.size() && token[exponent + 1] == '-';
  }

  std::string_view FText;
  std::size_t FPosition = 0;
};

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return isSpace(c); });
}

enum class RecordKind { Curve2d, Curve, Surface };

// The text of one curve or surface, for the kernel to make on its own.
struct GeometryRecord {
  RecordKind kind;
  std::size_t begin;
  std::size_t end;
};

struct Tables {
  int version = 0;
  int locations = 0;
  int curves2d = 0;
  int curves = 0;
  int polygons3d = 0;
  int surfaces = 0;
  int shapes = 0;
  // The largest node number of each polygon on a triangulation, and the node count of each
  // triangulation: an edge may only tie a polygon to a triangulation that has its nodes.
  std::vector<int> polygonLargestNode;
  std::vector<int> triangulationNodes;
  // Every curve and surface, a nested basis before the record that holds it.
  std::vector<GeometryRecord> records;
};

// Poles (each with a weight when rational) of a Bezier curve of the given dimension.
bool bezierCurve(Scanner& scanner, int dimension) {
  bool rational = false;
  int degree = 0;
  return scanner.flag(rational) && scanner.integerIn(1, MaxDegree, degree) &&
         scanner.reals(static_cast<long long>(degree + 1) * (dimension + (rational ? 1 : 0)));
}

// Knots, each with its multiplicity.
bool knots(Scanner& scanner, int count) {
  for (int i = 0; i < count; ++i)
    if (!scanner.real() || !scanner.integerIn(1, MaxDegree + 1)) return false;
  return true;
}

bool bsplineCurve(Scanner& scanner, int dimension) {
  bool rational = false;
  int poles = 0, knotCount = 0;
  return scanner.flag(rational) && scanner.flag() && scanner.integerIn(1, MaxDegree) &&
         scanner.integerIn(2, INT_MAX, poles) && scanner.integerIn(2, INT_MAX, knotCount) &&
         scanner.reals(static_cast<long long>(poles) * (dimension + (rational ? 1 : 0))) && knots(scanner, knotCount);
}

// Our own poly-line: a point count and, per point, its coordinates and parameter.
bool polyLine(Scanner& scanner, int numbersPerPoint) {
  int count = 0;
  return scanner.integerIn(2, INT_MAX, count) && scanner.reals(static_cast<long long>(count) * numbersPerPoint);
}

bool curve(Scanner& scanner, Tables& tables, int depth);

bool curve2d(Scanner& scanner, Tables& tables, int depth) {
  if (depth > MaxGeometryNesting) return false;
  scanner.skipSpace();
  const std::size_t begin = scanner.position();
  int type = 0;
  if (!scanner.integer(type)) return false;
  bool read = false;
  switch (type) {
    case code::Line:
      read = scanner.reals(4);  // location, direction
      break;
    case code::Circle:
    case code::Parabola:
      read = scanner.reals(7);  // centre, X and Y axes, radius or focal length
      break;
    case code::Ellipse:
    case code::Hyperbola:
      read = scanner.reals(8);  // centre, X and Y axes, two radii
      break;
    case code::Bezier: read = bezierCurve(scanner, 2); break;
    case code::BSpline: read = bsplineCurve(scanner, 2); break;
    case code::Trimmed: read = scanner.reals(2) && curve2d(scanner, tables, depth + 1); break;
    case code::Offset: read = scanner.reals(1) && curve2d(scanner, tables, depth + 1); break;
    case qvx_geometry_code::PolyLine2d: read = polyLine(scanner, 3); break;
    default: return false;
  }
  if (!read) return false;
  tables.records.push_back({RecordKind::Curve2d, begin, scanner.position()});
  return true;
}

bool curve(Scanner& scanner, Tables& tables, int depth) {
  if (depth > MaxGeometryNesting) return false;
  scanner.skipSpace();
  const std::size_t begin = scanner.position();
  int type = 0;
  if (!scanner.integer(type)) return false;
  bool read = false;
  switch (type) {
    case code::Line:
      read = scanner.reals(6);  // location, direction
      break;
    case code::Circle:
    case code::Parabola:
      read = scanner.reals(13);  // centre, main, X and Y directions, radius or focal length
      break;
    case code::Ellipse:
    case code::Hyperbola:
      read = scanner.reals(14);  // centre, main, X and Y directions, two radii
      break;
    case code::Bezier: read = bezierCurve(scanner, 3); break;
    case code::BSpline: read = bsplineCurve(scanner, 3); break;
    case code::Trimmed: read = scanner.reals(2) && curve(scanner, tables, depth + 1); break;
    case code::Offset:
      read = scanner.reals(4) && curve(scanner, tables, depth + 1);  // distance, direction
      break;
    case qvx_geometry_code::PolyLine: read = polyLine(scanner, 4); break;
    default: return false;
  }
  if (!read) return false;
  tables.records.push_back({RecordKind::Curve, begin, scanner.position()});
  return true;
}

bool bezierSurface(Scanner& scanner) {
  bool uRational = false, vRational = false;
  int uDegree = 0, vDegree = 0;
  if (!scanner.flag(uRational) || !scanner.flag(vRational) || !scanner.integerIn(1, MaxDegree, uDegree) ||
      !scanner.integerIn(1, MaxDegree, vDegree))
    return false;
  const long long poles = static_cast<long long>(uDegree + 1) * (vDegree + 1);
  return scanner.reals(poles * ((uRational || vRational) ? 4 : 3));
}

bool bsplineSurface(Scanner& scanner) {
  bool uRational = false, vRational = false;
  int uPoles = 0, vPoles = 0, uKnots = 0, vKnots = 0;
  if (!scanner.flag(uRational) || !scanner.flag(vRational) || !scanner.flag() || !scanner.flag() ||
      !scanner.integerIn(1, MaxDegree) || !scanner.integerIn(1, MaxDegree) || !scanner.integerIn(2, INT_MAX, uPoles) ||
      !scanner.integerIn(2, INT_MAX, vPoles) || !scanner.integerIn(2, INT_MAX, uKnots) ||
      !scanner.integerIn(2, INT_MAX, vKnots))
    return false;
  const long long poles = static_cast<long long>(uPoles) * vPoles;
  return scanner.reals(poles * ((uRational || vRational) ? 4 : 3)) && knots(scanner, uKnots) && knots(scanner, vKnots);
}

// Our own discrete surface: counts of triangles, nodes and real triangles; per node its UV and 3D
// coordinates; per triangle three node numbers.
bool discreteSurface(Scanner& scanner) {
  int triangles = 0, nodes = 0;
  if (!scanner.integerIn(1, INT_MAX, triangles) || !scanner.integerIn(3, INT_MAX, nodes) ||
      !scanner.integerIn(0, triangles) || !scanner.reals(static_cast<long long>(nodes) * 5))
    return false;
  for (long long i = 0; i < static_cast<long long>(triangles) * 3; ++i)
    if (!scanner.integerIn(1, nodes)) return false;
  return true;
}

bool surface(Scanner& scanner, Tables& tables, int depth) {
  if (depth > MaxGeometryNesting) return false;
  scanner.skipSpace();
  const std::size_t begin = scanner.position();
  int type = 0;
  if (!scanner.integer(type)) return false;
  bool read = false;
  switch (type) {
    case code::Plane:
      read = scanner.reals(12);  // location, main, X and Y directions
      break;
    case code::Cylinder:
    case code::Sphere:
      read = scanner.reals(13);  // placement, radius
      break;
    case code::Cone:
    case code::Torus:
      read = scanner.reals(14);  // placement, radius and angle, or two radii
      break;
    case code::LinearExtrusion: read = scanner.reals(3) && curve(scanner, tables, depth + 1); break;
    case code::Revolution: read = scanner.reals(6) && curve(scanner, tables, depth + 1); break;
    case code::BezierSurface: read = bezierSurface(scanner); break;
    case code::BSplineSurface: read = bsplineSurface(scanner); break;
    case code::RectangularTrimmed: read = scanner.reals(4) && surface(scanner, tables, depth + 1); break;
    case code::OffsetSurface: read = scanner.reals(1) && surface(scanner, tables, depth + 1); break;
    case qvx_geometry_code::DiscreteSurface: read = discreteSurface(scanner); break;
    default: return false;
  }
  if (!read) return false;
  tables.records.push_back({RecordKind::Surface, begin, scanner.position()});
  return true;
}

bool header(Scanner& scanner, Tables& tables) {
  std::string_view line;
  do {
    if (!scanner.line(line) || line.size() > MaxHeaderLineLength) return false;
  } while (isBlank(line));
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  for (int i = 0; i < 3; ++i)
    if (line == VersionLines[i]) {
      tables.version = i + 1;
      return true;
    }
  return false;
}

bool locations(Scanner& scanner, Tables& tables) {
  if (!scanner.keyword("Locations") || !scanner.integerIn(0, INT_MAX, tables.locations)) return false;
  // Upper bounds of the items and of the power of any location read so far.
  long long largestItems = 1, largestPower = 1;
  for (int i = 1; i <= tables.locations; ++i) {
    int type = 0;
    if (!scanner.integerIn(1, 2, type)) return false;
    if (type == 1) {
      if (!scanner.reals(12)) return false;  // a 3 x 4 matrix
      continue;
    }
    long long items = 0, power = 0;
    for (int factor = 0;; ++factor) {
      int index = 0;
      if (!scanner.integerIn(0, i - 1, index)) return false;
      if (index == 0) {
        if (factor == 0) return false;
        break;
      }
      int exponent = 0;
      if (!scanner.integerIn(-MaxLocationFactorPower, MaxLocationFactorPower, exponent) || exponent == 0) return false;
      items += largestItems * std::abs(exponent);
      power = std::max(power, largestPower * std::abs(exponent));
      if (items > MaxLocationItems || power > MaxLocationPower) return false;
    }
    largestItems = std::max(largestItems, items);
    largestPower = std::max(largestPower, power);
  }
  return true;
}

bool geometryTable(Scanner& scanner, Tables& tables, const char* key, int& count,
                   bool (*record)(Scanner&, Tables&, int)) {
  if (!scanner.keyword(key) || !scanner.integerIn(0, INT_MAX, count)) return false;
  for (int i = 0; i < count; ++i)
    if (!record(scanner, tables, 0)) return false;
  return true;
}

bool polygons3d(Scanner& scanner, Tables& tables) {
  if (!scanner.keyword("Polygon3D") || !scanner.integerIn(0, INT_MAX, tables.polygons3d)) return false;
  for (int i = 0; i < tables.polygons3d; ++i) {
    int nodes = 0;
    bool parameters = false;
    if (!scanner.integerIn(1, INT_MAX, nodes) || !scanner.flag(parameters) || !scanner.real() ||
        !scanner.reals(static_cast<long long>(nodes) * 3) || (parameters && !scanner.reals(nodes)))
      return false;
  }
  return true;
}

bool polygonsOnTriangulations(Scanner& scanner, Tables& tables) {
  int count = 0;
  if (!scanner.keyword("PolygonOnTriangulations") || !scanner.integerIn(0, INT_MAX, count)) return false;
  for (int i = 0; i < count; ++i) {
    int nodes = 0;
    if (!scanner.integerIn(1, INT_MAX, nodes)) return false;
    int largest = 0;
    for (int j = 0; j < nodes; ++j) {
      int node = 0;
      if (!scanner.integerIn(1, INT_MAX, node)) return false;
      largest = std::max(largest, node);
    }
    bool parameters = false;
    if (!scanner.keyword("p") || !scanner.real() || !scanner.flag(parameters) || (parameters && !scanner.reals(nodes)))
      return false;
    tables.polygonLargestNode.push_back(largest);
  }
  return true;
}

bool triangulations(Scanner& scanner, Tables& tables) {
  int count = 0;
  if (!scanner.keyword("Triangulations") || !scanner.integerIn(0, INT_MAX, count)) return false;
  for (int i = 0; i < count; ++i) {
    int nodes = 0, triangles = 0;
    bool uv = false, normals = false;
    if (!scanner.integerIn(3, INT_MAX, nodes) || !scanner.integerIn(1, INT_MAX, triangles) || !scanner.flag(uv) ||
        (tables.version >= 3 && !scanner.flag(normals)) || !scanner.real() ||
        !scanner.reals(static_cast<long long>(nodes) * 3) || (uv && !scanner.reals(static_cast<long long>(nodes) * 2)))
      return false;
    for (long long j = 0; j < static_cast<long long>(triangles) * 3; ++j)
      if (!scanner.integerIn(1, nodes)) return false;
    if (normals && !scanner.reals(static_cast<long long>(nodes) * 3)) return false;
    tables.triangulationNodes.push_back(nodes);
  }
  return true;
}

// An index into a table of the given size (1-based).
bool tableIndex(Scanner& scanner, int size, int& index) { return scanner.integerIn(1, size, index); }
bool tableIndex(Scanner& scanner, int size) { return scanner.integerIn(1, size); }
bool location(Scanner& scanner, const Tables& tables) { return scanner.integerIn(0, tables.locations); }

bool regularity(Scanner& scanner) {
  std::string_view token;
  if (!scanner.word(token)) return false;
  for (const char* name : {"C0", "C1", "C2", "C3", "CN", "G1", "G2"})
    if (token == name) return true;
  return false;
}

bool vertexGeometry(Scanner& scanner, const Tables& tables) {
  if (!scanner.reals(4)) return false;  // tolerance, point
  for (;;) {
    int kind = 0;
    if (!scanner.real() || !scanner.integerIn(0, 3, kind)) return false;  // parameter, kind
    if (kind == 0) return true;
    bool read = false;
    switch (kind) {
      case 1:  // on a curve
        read = tableIndex(scanner, tables.curves);
        break;
      case 2:  // on a curve on a surface
        read = tableIndex(scanner, tables.curves2d) && tableIndex(scanner, tables.surfaces);
        break;
      default:  // on a surface
        read = scanner.real() && tableIndex(scanner, tables.surfaces);
        break;
    }
    if (!read || !location(scanner, tables)) return false;
  }
}

// A polygon on a triangulation, tied to the triangulation by an edge.
bool polygonOnTriangulation(Scanner& scanner, const Tables& tables, int& polygon) {
  return tableIndex(scanner, static_cast<int>(tables.polygonLargestNode.size()), polygon);
}

bool edgeGeometry(Scanner& scanner, const Tables& tables) {
  // Tolerance, same parameter, same range, degenerated.
  if (!scanner.real() || !scanner.flag() || !scanner.flag() || !scanner.flag()) return false;
  const int uvPoints = tables.version == 2 ? 4 : 0;
  for (;;) {
    int kind = 0;
    if (!scanner.integerIn(0, 7, kind)) return false;
    bool read = false;
    switch (kind) {
      case 0: return true;
      case 1:  // 3D curve, location, range
        read = tableIndex(scanner, tables.curves) && location(scanner, tables) && scanner.reals(2);
        break;
      case 2:  // curve on a surface
        read = tableIndex(scanner, tables.curves2d) && tableIndex(scanner, tables.surfaces) &&
               location(scanner, tables) && scanner.reals(2 + uvPoints);
        break;
      case 3:  // curve on a closed surface
        read = tableIndex(scanner, tables.curves2d) && tableIndex(scanner, tables.curves2d) && regularity(scanner) &&
               tableIndex(scanner, tables.surfaces) && location(scanner, tables) && scanner.reals(2 + uvPoints);
        break;
      case 4:  // regularity between two surfaces
        read = regularity(scanner) && tableIndex(scanner, tables.surfaces) && location(scanner, tables) &&
               tableIndex(scanner, tables.surfaces) && location(scanner, tables);
        break;
      case 5:  // 3D polygon
        read = tableIndex(scanner, tables.polygons3d) && location(scanner, tables);
        break;
      default: {  // one or two polygons on a triangulation
        int first = 0, second = 0, triangulation = 0;
        read = polygonOnTriangulation(scanner, tables, first) &&
               (kind == 6 || polygonOnTriangulation(scanner, tables, second)) &&
               tableIndex(scanner, static_cast<int>(tables.triangulationNodes.size()), triangulation) &&
               location(scanner, tables);
        if (read) {
          const int nodes = tables.triangulationNodes[static_cast<std::size_t>(triangulation - 1)];
          read = tables.polygonLargestNode[static_cast<std::size_t>(first - 1)] <= nodes &&
                 (kind == 6 || tables.polygonLargestNode[static_cast<std::size_t>(second - 1)] <= nodes);
        }
        break;
      }
    }
    if (!read) return false;
  }
}

bool faceGeometry(Scanner& scanner, const Tables& tables) {
  const int triangulationCount = static_cast<int>(tables.triangulationNodes.size());
  int kind = 0;
  if (!scanner.integerIn(0, 2, kind)) return false;
  if (kind == 2) return tableIndex(scanner, triangulationCount);  // only a triangulation
  // Natural restriction flag read, then tolerance, surface and location. The kernel writes 0 for a
  // face without a surface, which nothing here makes; its checking and fixing follow a face's surface
  // without a test, so such a face is refused.
  if (!scanner.real() || !tableIndex(scanner, tables.surfaces) || !location(scanner, tables)) return false;
  // The kernel then reads two lines: the rest of this one, and one that names the face's
  // triangulation when it starts with "2".
  std::string_view rest, next;
  if (!scanner.line(rest) || !isBlank(rest) || !scanner.line(next)) return false;
  if (next.empty() || next.front() != '2') return isBlank(next);
  // The kernel takes the number from the third character on.
  if (next.size() < 3 || !isSpace(next[1])) return false;
  Scanner triangulation(next.substr(2));
  return tableIndex(triangulation, triangulationCount) && triangulation.atEnd();
}

bool shapeGeometry(Scanner& scanner, const Tables& tables, std::string_view type) {
  if (type == "Ve") return vertexGeometry(scanner, tables);
  if (type == "Ed") return edgeGeometry(scanner, tables);
  if (type == "Fa") return faceGeometry(scanner, tables);
  return type == "Wi" || type == "Sh" || type == "So" || type == "CS" || type == "Co";
}

bool shapeFlags(Scanner& scanner) {
  std::string_view flags;
  return scanner.word(flags) && flags.size() == 7 &&
         std::all_of(flags.begin(), flags.end(), [](char c) { return c == '0' || c == '1'; });
}

// A reference to a shape read before the one being read ("+3 0": orientation, number counted
// from the end of the table, location), or the "*" that ends a list when allowed.
bool shapeReference(Scanner& scanner, const Tables& tables, int readSoFar, bool& end) {
  std::string_view token;
  if (!scanner.word(token)) return false;
  end = token == "*";
  if (end) return true;
  if (token.size() < 2 || (token[0] != '+' && token[0] != '-' && token[0] != 'i' && token[0] != 'e')) return false;
  int number = 0;
  const auto result = std::from_chars(token.data() + 1, token.data() + token.size(), number);
  if (result.ec != std::errc() || result.ptr != token.data() + token.size()) return false;
  const long long index = static_cast<long long>(tables.shapes) - number + 1;
  return number >= 1 && index >= 1 && index <= readSoFar && location(scanner, tables);
}

bool shapes(Scanner& scanner, Tables& tables) {
  if (!scanner.keyword("TShapes") || !scanner.integerIn(1, INT_MAX, tables.shapes)) return false;
  for (int i = 1; i <= tables.shapes; ++i) {
    std::string_view type;
    if (!scanner.word(type) || !shapeGeometry(scanner, tables, type) || !shapeFlags(scanner)) return false;
    for (bool end = false; !end;)
      if (!shapeReference(scanner, tables, i - 1, end)) return false;
  }
  // The shape the text stands for.
  bool end = false;
  return shapeReference(scanner, tables, tables.shapes, end) && !end && scanner.atEnd();
}

bool structure(std::string_view text, Tables& tables) {
  Scanner scanner(text);
  return header(scanner, tables) && locations(scanner, tables) &&
         geometryTable(scanner, tables, "Curve2ds", tables.curves2d, &curve2d) &&
         geometryTable(scanner, tables, "Curves", tables.curves, &curve) && polygons3d(scanner, tables) &&
         polygonsOnTriangulations(scanner, tables) &&
         geometryTable(scanner, tables, "Surfaces", tables.surfaces, &surface) && triangulations(scanner, tables) &&
         shapes(scanner, tables);
}

// Whether the kernel makes the curve or surface of the record. Its readers catch their own
// errors and answer a null geometry, which a record holding it as its basis would dereference.
bool kernelMakes(std::string_view text, const GeometryRecord& record) {
  std::istringstream stream{std::string(text.substr(record.begin, record.end - record.begin))};
  stream.imbue(std::locale::classic());
  try {
    OCC_CATCH_SIGNALS
    switch (record.kind) {
      case RecordKind::Curve2d: return !GeomTools_Curve2dSet::ReadCurve2d(stream).IsNull();
      case RecordKind::Curve: return !GeomTools_CurveSet::ReadCurve(stream).IsNull();
      case RecordKind::Surface: return !GeomTools_SurfaceSet::ReadSurface(stream).IsNull();
    }
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {}
  return false;
}

// How far an edge's curves may stray from each other and from its vertices: ten times what a
// valid shape allows.
constexpr double GapFactor = 10.0;
// The largest tolerance of a vertex, edge or face, as a part of the shape's size: a tolerance as
// large as the shape makes every check pass and sends the mesher's healing without bound.
constexpr double LargestRelativeTolerance = 0.1;
// Where along an edge its curves are compared (as parts of its range).
constexpr double SampleSteps[] = {0.25, 0.5, 0.75};

// A parameter range that lies within the curve's domain (a periodic curve's range is at most one
// period long).
template <class Curve>
bool isRangeWithin(const Curve& curve, double first, double last) {
  constexpr double slack = 1e-9;
  if (!(first < last)) return false;
  if (curve->IsPeriodic()) return last - first <= curve->Period() * (1.0 + slack) + slack;
  return first >= curve->FirstParameter() - slack && last <= curve->LastParameter() + slack;
}

struct EdgeEnds {
  gp_Pnt first;
  gp_Pnt last;
  double allowedGap = 0.0;
  bool hasFirst = false;
  bool hasLast = false;
};

bool endsAt(const EdgeEnds& ends, const gp_Pnt& first, const gp_Pnt& last) {
  return (!ends.hasFirst || first.Distance(ends.first) <= ends.allowedGap) &&
         (!ends.hasLast || last.Distance(ends.last) <= ends.allowedGap);
}

// The edge's 3D curve where the edge is, when it has one over the same parameters as its curves
// on faces.
struct SpaceCurve {
  Handle(Geom_Curve) curve;
  gp_Trsf placement;
  bool sameParameter = false;
  gp_Pnt valueAt(double t) const { return curve->Value(t).Transformed(placement); }
};

// Whether a point of the parameter plane lies on the surface's domain; a periodic direction may
// run one period past its bounds.
bool isOnDomain(const Geom_Surface& surface, const gp_Pnt2d& uv) {
  constexpr double slack = 1e-9;
  double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
  surface.Bounds(u1, u2, v1, v2);
  const double uReach = surface.IsUPeriodic() ? surface.UPeriod() : slack;
  const double vReach = surface.IsVPeriodic() ? surface.VPeriod() : slack;
  return uv.X() >= u1 - uReach && uv.X() <= u2 + uReach && uv.Y() >= v1 - vReach && uv.Y() <= v2 + vReach;
}

// A curve on a surface: its range, its ends on the surface at the vertices, its points on the
// surface's domain, and inside the range its points on the surface where the 3D curve is.
bool curveOnSurfaceFollows(const Handle(Geom2d_Curve)& curve, const Handle(Geom_Surface)& surface, double first,
                           double last, const gp_Trsf& placement, const EdgeEnds& ends, const SpaceCurve& space) {
  if (curve.IsNull() || surface.IsNull() || !isRangeWithin(curve, first, last)) return false;
  for (double step : {0.0, 0.25, 0.5, 0.75, 1.0})
    if (!isOnDomain(*surface, curve->Value(first + step * (last - first)))) return false;
  auto onSurface = [&](double t) {
    const gp_Pnt2d uv = curve->Value(t);
    return surface->Value(uv.X(), uv.Y()).Transformed(placement);
  };
  if (!endsAt(ends, onSurface(first), onSurface(last))) return false;
  if (space.curve.IsNull() || !space.sameParameter) return true;
  for (double step : SampleSteps) {
    const double t = first + step * (last - first);
    if (onSurface(t).Distance(space.valueAt(t)) > ends.allowedGap) return false;
  }
  return true;
}

bool isConsistentEdge(const TopoDS_Edge& edge, double largestTolerance) {
  // An edge has at most one start and one end vertex (an open-ended one may lack either); the
  // mesher took the second start of an edge for its end and followed the end that was missing.
  int starts = 0, finishes = 0;
  for (TopoDS_Iterator vertices(edge, Standard_False); vertices.More(); vertices.Next()) {
    const TopAbs_Orientation orientation = vertices.Value().Orientation();
    if (orientation == TopAbs_FORWARD) ++starts;
    else if (orientation == TopAbs_REVERSED) ++finishes;
  }
  if (starts > 1 || finishes > 1) return false;
  EdgeEnds ends;
  TopoDS_Vertex first, last;
  TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
  double tolerance = BRep_Tool::Tolerance(edge);
  for (const TopoDS_Vertex& vertex : {first, last})
    if (!vertex.IsNull()) tolerance = std::max(tolerance, BRep_Tool::Tolerance(vertex));
  if (!(tolerance <= largestTolerance)) return false;
  ends.allowedGap = GapFactor * tolerance;
  ends.hasFirst = !first.IsNull();
  ends.hasLast = !last.IsNull();
  if (ends.hasFirst) ends.first = BRep_Tool::Pnt(first);
  if (ends.hasLast) ends.last = BRep_Tool::Pnt(last);

  Handle(BRep_TEdge) topology = Handle(BRep_TEdge)::DownCast(edge.TShape());
  if (topology.IsNull()) return false;
  // The 3D curve first: the curves on faces are compared with it.
  SpaceCurve space;
  space.sameParameter = BRep_Tool::SameParameter(edge) && BRep_Tool::SameRange(edge);
  for (const Handle(BRep_CurveRepresentation)& representation : topology->Curves()) {
    Handle(BRep_GCurve) geometric = Handle(BRep_GCurve)::DownCast(representation);
    if (geometric.IsNull() || !representation->IsCurve3D() || representation->Curve3D().IsNull()) continue;
    double from = 0.0, to = 0.0;
    geometric->Range(from, to);
    space.curve = representation->Curve3D();
    space.placement = (edge.Location() * representation->Location()).Transformation();
    if (!isRangeWithin(space.curve, from, to) || !endsAt(ends, space.valueAt(from), space.valueAt(to))) return false;
  }
  for (const Handle(BRep_CurveRepresentation)& representation : topology->Curves()) {
    Handle(BRep_GCurve) geometric = Handle(BRep_GCurve)::DownCast(representation);
    if (geometric.IsNull() || !representation->IsCurveOnSurface()) continue;
    double from = 0.0, to = 0.0;
    geometric->Range(from, to);
    const gp_Trsf placement = (edge.Location() * representation->Location()).Transformation();
    if (!curveOnSurfaceFollows(representation->PCurve(), representation->Surface(), from, to, placement, ends, space))
      return false;
    if (representation->IsCurveOnClosedSurface() &&
        !curveOnSurfaceFollows(representation->PCurve2(), representation->Surface(), from, to, placement, ends, space))
      return false;
  }
  return true;
}

// The diagonal of the box around the shape's vertices and the ends and middles of its edges.
double sizeOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  for (TopExp_Explorer explorer(shape, TopAbs_VERTEX); explorer.More(); explorer.Next())
    box.Add(BRep_Tool::Pnt(TopoDS::Vertex(explorer.Current())));
  for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next()) {
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(explorer.Current()), first, last);
    if (curve.IsNull()) continue;
    for (double t : {first, 0.5 * (first + last), last}) box.Add(curve->Value(t));
  }
  return box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
}

}  // namespace brep_text_check_detail

bool isReadableBRepText(std::string_view text) {
  using namespace brep_text_check_detail;
  Tables tables;
  if (!structure(text, tables)) return false;
  for (const GeometryRecord& record : tables.records)
    if (!kernelMakes(text, record)) return false;
  return true;
}

bool isConsistentShape(const TopoDS_Shape& shape) {
  using namespace brep_text_check_detail;
  try {
    OCC_CATCH_SIGNALS
    const double largestTolerance = LargestRelativeTolerance * sizeOf(shape) + tolerance::MinPointDistance;
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
      if (!(BRep_Tool::Tolerance(TopoDS::Face(explorer.Current())) <= largestTolerance)) return false;
    for (TopExp_Explorer explorer(shape, TopAbs_VERTEX); explorer.More(); explorer.Next())
      if (!(BRep_Tool::Tolerance(TopoDS::Vertex(explorer.Current())) <= largestTolerance)) return false;
    for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next())
      if (!isConsistentEdge(TopoDS::Edge(explorer.Current()), largestTolerance)) return false;
    return true;
  } catch (const Standard_Failure&) {}
  return false;
}

}  // namespace qvx
