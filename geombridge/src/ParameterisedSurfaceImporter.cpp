#include "geombridge/DiscreteImporters.h"

#include "geombridge/ImporterException.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <string_view>

namespace qvx {

namespace parameterised_surface {

// Lines longer than these (in characters, without the line end) cannot be read.
constexpr std::size_t HeaderLineLimit = 99;
constexpr std::size_t NodeLineLimit = 199;
constexpr std::size_t TriangleLineLimit = 99;
constexpr int ParseFailed = 2;

// One line without its line end; false when none can be read or it is longer than the limit.
bool readLine(std::istream& input, std::string& line, std::size_t limit) {
  line.clear();
  if (!std::getline(input, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() <= limit;
}

// The tokens of the line: the first ends at a blank, later ones at any of the later separators.
std::vector<std::string> tokens(const std::string& line, std::string_view firstSeparators,
                                std::string_view laterSeparators) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::string_view separators = found.empty() ? firstSeparators : laterSeparators;
    const std::size_t start = line.find_first_not_of(separators, at);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(line.find_first_of(separators, start), line.size());
    found.push_back(line.substr(start, end - start));
    at = end;
  }
  return found;
}

// The integer at the start of the token as atoi reads it, values beyond int clamped to its range.
long long integerOf(const std::string& token) {
  errno = 0;
  const long long value = std::strtoll(token.c_str(), nullptr, 10);
  return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

double realOf(const std::string& token) { return std::strtod(token.c_str(), nullptr); }

// The token at the index; std::out_of_range when the line holds fewer.
const std::string& tokenAt(const std::vector<std::string>& found, std::size_t index) {
  if (index >= found.size()) throw std::out_of_range("invalid vector subscript");
  return found[index];
}

[[noreturn]] void fail(const std::string& message) { throw ImporterException(ParseFailed, message); }

}  // namespace parameterised_surface

ParameterisedSurfaceText parseParameterisedSurface(std::istream& input) {
  using namespace parameterised_surface;
  ParameterisedSurfaceText text;
  std::string line;
  readLine(input, line, HeaderLineLimit);
  const std::vector<std::string> counts = tokens(line, " ", " ");
  const long long nodeCount = integerOf(tokenAt(counts, 0));
  const long long triangleCount = integerOf(tokenAt(counts, 1));

  long long read = 0;
  do {
    if (!readLine(input, line, NodeLineLimit)) fail("The STL file parser failed to read the next line of coordinates.");
    const std::vector<std::string> numbers = tokens(line, " ", " ");
    double values[5];
    for (std::size_t i = 0; i < 5; ++i) {
      values[i] = realOf(tokenAt(numbers, i));
      if (!std::isfinite(values[i]))
        fail("The STL file parser met a coordinate that is not a finite number in node line " +
             std::to_string(read + 1) + ".");
    }
    text.uvPoints.emplace_back(values[0], values[1]);
    text.points.emplace_back(values[2], values[3], values[4]);
    ++read;
  } while (read < nodeCount && input);

  read = 0;
  do {
    readLine(input, line, TriangleLineLimit);
    const std::vector<std::string> numbers = tokens(line, " ", " ,.-");
    if (integerOf(tokenAt(numbers, 0)) != 3)
      fail("The STL file parser failed because the expected surface type is not 3.");
    std::vector<std::size_t> triangle;
    for (std::size_t i = 1; i <= 3; ++i) {
      const long long node = integerOf(tokenAt(numbers, i));
      // An index outside the node list would make the surface read past its nodes.
      if (node < 0 || static_cast<unsigned long long>(node) >= text.points.size())
        fail("The STL file parser met node index " + std::to_string(node) + " in triangle line " +
             std::to_string(read + 1) + ", outside the " + std::to_string(text.points.size()) + " nodes of the file.");
      triangle.push_back(static_cast<std::size_t>(node));
    }
    text.triangles.push_back(std::move(triangle));
    ++read;
  } while (read < triangleCount && input);
  return text;
}

WImporterQvxSTL::WImporterQvxSTL(const DiscreteSurfaceSteps* steps) : conversion(steps) {}

WImporterQvxSTL::~WImporterQvxSTL() = default;

bool WImporterQvxSTL::readFile(std::vector<TopoDS_Shape>& shapes) {
  using namespace parameterised_surface;
  std::ifstream file(std::filesystem::path(getFileName()), std::ios::binary);
  std::string first;
  if (!file || !readLine(file, first, HeaderLineLimit) || first.compare(0, 3, "OFF") != 0) {
    addError(importer_error::ReadFailed);
    return false;
  }
  const ParameterisedSurfaceText text = parseParameterisedSurface(file);
  file.close();
  if (conversion == nullptr)
    throw std::logic_error("The conversion of triangles into faces is not available in this build.");
  const TopoDS_Shape face =
      conversion->makeFace(text.points, text.uvPoints, text.triangles, std::nullopt, nullptr, nullptr);
  if (face.IsNull()) return false;
  collectLeafShapes(face, shapes);
  return true;
}

}  // namespace qvx

qvx::WImporter_Export* CreateWImporterQvxSTL() { return new qvx::WImporterQvxSTL(); }
