// Feeds arbitrary bytes to the reader of point files (x y z triples as text) of the NURBS fitting
// from points: whatever the bytes, reading gives finite points (possibly none) and never crashes,
// hangs or leaks.

#include "geombridge/PointsToNurbsSurface.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgePointFile, data, size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const gp_Pnt& point : qvx::readPointTriples(text))
    if (!std::isfinite(point.X()) || !std::isfinite(point.Y()) || !std::isfinite(point.Z())) std::abort();
  return 0;
}
