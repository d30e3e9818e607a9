#pragma once

// Small STL texts written by the tests themselves: a facet is three corners of single precision.

#include <array>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qvx::test {

struct StlFacet {
  using Corner = std::array<float, 3>;
  StlFacet(const Corner& a, const Corner& b, const Corner& c) : corners{a, b, c} {}
  std::array<Corner, 3> corners;
};

// A binary STL: the 80-byte header (the text, padded with zero bytes), the facet count (the facets'
// own unless another is given), then per facet a zero normal, the corners and a zero attribute.
inline std::string binaryStl(const std::vector<StlFacet>& facets, const std::string& header = "",
                             std::optional<std::uint32_t> count = std::nullopt) {
  std::string bytes = header.substr(0, 80);
  bytes.resize(80, '\0');
  const auto append = [&bytes](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  };
  const std::uint32_t n = count.value_or(static_cast<std::uint32_t>(facets.size()));
  append(&n, sizeof n);
  for (const StlFacet& facet : facets) {
    const float normal[3] = {0, 0, 0};
    append(normal, sizeof normal);
    for (const auto& corner : facet.corners) append(corner.data(), sizeof(float) * 3);
    const std::uint16_t attribute = 0;
    append(&attribute, sizeof attribute);
  }
  return bytes;
}

// An ASCII STL with every corner written so that it reads back as the same float.
inline std::string asciiStl(const std::vector<StlFacet>& facets) {
  std::ostringstream text;
  text << std::setprecision(std::numeric_limits<float>::max_digits10);
  text << "solid test\n";
  for (const StlFacet& facet : facets) {
    text << "  facet normal 0 0 1\n    outer loop\n";
    for (const auto& c : facet.corners) text << "      vertex " << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
    text << "    endloop\n  endfacet\n";
  }
  text << "endsolid test\n";
  return text.str();
}

}  // namespace qvx::test
