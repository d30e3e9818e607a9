// The centre-line library with any arrays: the first byte chooses space or
// plane and how the index bytes split into boundary and cells, the next the
// number of points, then three bytes per point (coordinates in half metres,
// a 255 byte a NaN) and the rest indices (a signed byte each, so that they
// reach past both ends). Every call gives a status; a success gives a vector
// whose items, branches, points and message all read, and whose positions
// past the end are refused; a failure gives none. Degenerate points (on a
// line, in a plane, at one place) get the straight axis at once.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/spinefind/SpineFind.h"

namespace spinefind_generate_fuzz {

void ReadLine(const spinefind_line* ALine, int ADepth) {
  uint64_t points = 0, branches = 0;
  if (spinefind_line_point_count(ALine, &points) != SPINEFIND_OK) __builtin_trap();
  if (spinefind_line_branch_count(ALine, &branches) != SPINEFIND_OK) __builtin_trap();
  double x = 0, y = 0, z = 0;
  for (uint64_t i = 0; i < points; ++i) {
    if (spinefind_line_point(ALine, i, &x, &y, &z, 0) != SPINEFIND_OK) __builtin_trap();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) __builtin_trap();
  }
  if (spinefind_line_point(ALine, points, &x, &y, &z, 0) != SPINEFIND_E_BOUNDS) __builtin_trap();
  // Branches hold points only.
  if (ADepth > 0 && branches > 0) __builtin_trap();
  for (uint64_t b = 0; b < branches; ++b) {
    const spinefind_line* branch = nullptr;
    if (spinefind_line_branch(ALine, b, &branch) != SPINEFIND_OK || !branch) __builtin_trap();
    ReadLine(branch, ADepth + 1);
  }
  const spinefind_line* past = nullptr;
  if (spinefind_line_branch(ALine, branches, &past) != SPINEFIND_E_BOUNDS) __builtin_trap();
}

}  // namespace spinefind_generate_fuzz

QVX_FUZZ_TARGET(SpineFindGenerate, AData, ASize) {
  using namespace spinefind_generate_fuzz;
  if (ASize < 2) return 0;
  const bool is3D = (AData[0] & 1) != 0;
  const std::size_t pointCount = AData[1];
  std::size_t at = 2;
  std::vector<double> points;
  for (std::size_t i = 0; i < 3 * pointCount && at < ASize; ++i, ++at)
    points.push_back(AData[at] == 255 ? std::numeric_limits<double>::quiet_NaN() : 0.5 * AData[at]);
  const std::size_t points3 = points.size() / 3;
  points.resize(3 * points3);
  std::vector<std::int32_t> indices;
  for (; at < ASize; ++at) indices.push_back(static_cast<std::int8_t>(AData[at]));
  // The boundary's share of the indices: 0 to 7 eighths.
  const std::size_t split = indices.size() * static_cast<std::size_t>(AData[0] >> 1 & 7) / 8;
  const std::vector<std::int32_t> contour(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(split));
  const std::vector<std::int32_t> mesh(indices.begin() + static_cast<std::ptrdiff_t>(split), indices.end());

  spinefind_vector* lines = nullptr;
  const spinefind_status status = generateCenterLines(points.data(), points3, contour.data(), contour.size(),
                                                      mesh.data(), mesh.size(), is3D, (AData[0] & 16) != 0, &lines);
  if (status != SPINEFIND_OK) {
    if (lines) __builtin_trap();
    return 0;
  }
  if (!lines) __builtin_trap();
  uint64_t count = 0;
  if (spinefind_vector_count(lines, &count) != SPINEFIND_OK) __builtin_trap();
  const char* message = nullptr;
  if (spinefind_vector_message(lines, &message) != SPINEFIND_OK || !message) __builtin_trap();
  for (uint64_t i = 0; i < count; ++i) {
    const spinefind_line* item = nullptr;
    if (spinefind_vector_item(lines, i, &item) != SPINEFIND_OK || !item) __builtin_trap();
    ReadLine(item, 0);
  }
  const spinefind_line* past = nullptr;
  if (spinefind_vector_item(lines, count, &past) != SPINEFIND_E_BOUNDS) __builtin_trap();
  if (deleteAndNil(&lines) != SPINEFIND_OK || lines) __builtin_trap();
  return 0;
}
