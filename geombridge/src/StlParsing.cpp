#include "geombridge/DiscreteImporters.h"

#include <CGAL/IO/STL.h>

#include <array>
#include <cctype>
#include <cmath>
#include <istream>

namespace qvx {

namespace stl_parsing {

// A corner as read. Corners are merged when their coordinates are equal; the order puts a NaN
// after every number and makes two NaNs equal, so that a corner with a NaN is never merged into a
// finite one (the plain order of doubles would let it vanish into any corner) and can be refused.
struct StlPoint : std::array<double, 3> {};

bool lessCoordinate(double a, double b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}

bool operator<(const StlPoint& a, const StlPoint& b) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (lessCoordinate(a[i], b[i])) return true;
    if (lessCoordinate(b[i], a[i])) return false;
  }
  return false;
}

enum class Encoding { Ascii, Binary };

// One parse of the whole stream in the encoding; the lists hold only what this parse read.
bool parseAs(Encoding encoding, std::istream& input, std::vector<StlPoint>& points, MeshTriangles& triangles) {
  points.clear();
  triangles.clear();
  input.clear();
  input.seekg(0, std::ios::beg);
  return encoding == Encoding::Ascii ? CGAL::IO::internal::parse_ASCII_STL(input, points, triangles, false)
                                     : CGAL::IO::internal::parse_binary_STL(input, points, triangles, false);
}

// The encoding tried first: ASCII for a text whose first word (after leading white space) is
// "solid" followed by a line end or a blank, binary for anything else. Absent for an input of
// fewer than six characters after the white space: it holds nothing.
std::optional<Encoding> firstEncoding(std::istream& input) {
  char c = 0;
  while (input.get(c) && std::isspace(static_cast<unsigned char>(c))) {}
  if (!input) return std::nullopt;
  std::array<char, 6> word{};
  word[0] = c;
  if (!input.read(word.data() + 1, 5)) return std::nullopt;
  const bool solid =
      std::string_view(word.data(), 5) == "solid" && (word[5] == '\n' || word[5] == '\r' || word[5] == ' ');
  return solid ? Encoding::Ascii : Encoding::Binary;
}

}  // namespace stl_parsing

bool readStlTriangles(std::istream& input, std::vector<gp_Pnt>& points, MeshTriangles& triangles) {
  using namespace stl_parsing;
  points.clear();
  triangles.clear();
  if (!input.good()) return false;
  const std::optional<Encoding> first = firstEncoding(input);
  if (!first) return true;
  const Encoding second = *first == Encoding::Ascii ? Encoding::Binary : Encoding::Ascii;
  // Each attempt starts from empty lists, so that a failed first parse leaves nothing behind for
  // the second one to number its points against.
  std::vector<StlPoint> read;
  if (!parseAs(*first, input, read, triangles) && !parseAs(second, input, read, triangles)) {
    triangles.clear();
    return false;
  }
  points.reserve(read.size());
  for (const StlPoint& p : read) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      points.clear();
      triangles.clear();
      return false;
    }
    points.emplace_back(p[0], p[1], p[2]);
  }
  return true;
}

}  // namespace qvx
