// The exported entry points of libquadrix.so over the element-topology tables.
// Nothing raises across the boundary: a failure inside answers as an unknown
// element type would.
#include <cstdint>
#include <limits>

#include "platform/quadrix/ElementTopology.h"
#include "platform/quadrix/QuadrixApi.h"

// Each entry point casts its raw bytes to the enum types, asks the quadrix tables and returns a
// plain number, a pointer or a filled struct. The functions keep no changing state of their own,
// so they need no order of calls. C linkage keeps the names unmangled for binding by name, and
// default visibility exports them even in a build that hides symbols.
#define QUADRIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace quadrix_exports {

using quadrix::TIntegrationMethodType;
using quadrix::TMeshElementType;

// The cast checks no range: a byte that names no element type still goes on to the quadrix
// lookups.
TMeshElementType Type(std::uint8_t value) { return static_cast<TMeshElementType>(value); }
TIntegrationMethodType Method(std::uint8_t value) { return static_cast<TIntegrationMethodType>(value); }

// The address of an array; a valid address also for an empty array of a known
// element type, so that a dimension-0 element has coordinates (none of them).
const double* AddressOf(std::span<const double> values, bool known) {
  // Static, so the address stays valid after the return; it only marks an empty array and holds no
  // coordinate.
  static const double none = std::numeric_limits<double>::quiet_NaN();
  if (!known) return nullptr;
  // An empty span may have a null data pointer, which a caller would take for an unknown type.
  return values.empty() ? &none : values.data();
}

}  // namespace quadrix_exports

QUADRIX_EXPORT std::int32_t getNumberOfNodes(std::uint8_t elementType) noexcept {
  // An exception leaving a noexcept function would end the process, so it becomes a return value
  // here.
  try {
    return quadrix::NodeCount(quadrix_exports::Type(elementType));
  } catch (...) {
    return 0;
  }
}

QUADRIX_EXPORT std::int32_t getNumberOfIntegrationPoints(std::uint8_t elementType,
                                                         std::uint8_t integrationMethod) noexcept {
  try {
    return quadrix::IntegrationPointCount(quadrix_exports::Type(elementType),
                                          quadrix_exports::Method(integrationMethod));
  } catch (...) {
    return -1;
  }
}

QUADRIX_EXPORT const double* getElementNodesCoordinates(std::uint8_t elementType) noexcept {
  try {
    const auto type = quadrix_exports::Type(elementType);
    // Dimension 0 counts as known and gives a non-null address; a negative dimension gives null.
    return quadrix_exports::AddressOf(quadrix::NodeCoordinates(type), quadrix::Dimension(type) >= 0);
  } catch (...) {
    return nullptr;
  }
}

QUADRIX_EXPORT std::int8_t getElementTopologyDimension(std::uint8_t elementType) noexcept {
  try {
    return static_cast<std::int8_t>(quadrix::Dimension(quadrix_exports::Type(elementType)));
  } catch (...) {
    return -1;
  }
}

QUADRIX_EXPORT const double* getIntegrationPointsCoordinates(std::uint8_t elementType,
                                                             std::uint8_t integrationMethod) noexcept {
  try {
    const auto type = quadrix_exports::Type(elementType);
    const auto method = quadrix_exports::Method(integrationMethod);
    // Unlike node coordinates, a count of 0 gives null here, just as -1 does.
    return quadrix_exports::AddressOf(quadrix::IntegrationPointCoordinates(type, method),
                                      quadrix::IntegrationPointCount(type, method) > 0);
  } catch (...) {
    return nullptr;
  }
}

QUADRIX_EXPORT void transformToGlobal(std::uint8_t elementType, const double* nodalValues,
                                      const TQuadrixCoord3D* localCoordinate, TQuadrixCoord3D* result,
                                      std::int32_t componentCount) noexcept {
  if (!result) return;
  // Filled beforehand, so a null localCoordinate yields three NaN values.
  double out[3] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::quiet_NaN()};
  if (localCoordinate) {
    try {
      // Copied first and result written last, so both pointers may name the same struct.
      const double local[3] = {localCoordinate->X, localCoordinate->Y, localCoordinate->Z};
      quadrix::Interpolate(quadrix_exports::Type(elementType), nodalValues, componentCount, local, out);
    } catch (...) {}
  }
  *result = {out[0], out[1], out[2]};
}
