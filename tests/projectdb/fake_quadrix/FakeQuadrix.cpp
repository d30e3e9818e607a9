// A stand-in for the element-topology library, built as loadable modules for the
// loading and weight tests: it knows the 3-node triangle (13) with two
// integration points for method 2, whose shape functions sum to 2 at the
// second point, and the 6-node triangle (7), whose method 2 announces three
// points but gives no coordinates. It counts its interpolations. Built with
// FAKE_QUADRIX_WITHOUT_TRANSFORM it lacks transformToGlobal.
#include <atomic>
#include <cstdint>

#include "platform/quadrix/QuadrixApi.h"

#define FAKE_QUADRIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace fake_quadrix {

constexpr std::uint8_t Triangle3 = 13, Triangle6 = 7, Method = 2;
constexpr double Points[] = {0.25, 0.25, 0.5, 0.25};
constexpr double Nodes[] = {0, 0, 1, 0, 0, 1};
std::atomic<int> transformCalls{0};

}  // namespace fake_quadrix

FAKE_QUADRIX_EXPORT std::int32_t getNumberOfNodes(std::uint8_t elementType) {
  return elementType == fake_quadrix::Triangle3 || elementType == fake_quadrix::Triangle6 ? 3 : 0;
}

FAKE_QUADRIX_EXPORT std::int32_t getNumberOfIntegrationPoints(std::uint8_t elementType, std::uint8_t method) {
  if (method != fake_quadrix::Method) return -1;
  if (elementType == fake_quadrix::Triangle3) return 2;
  return elementType == fake_quadrix::Triangle6 ? 3 : -1;
}

FAKE_QUADRIX_EXPORT const double* getElementNodesCoordinates(std::uint8_t elementType) {
  return getNumberOfNodes(elementType) > 0 ? fake_quadrix::Nodes : nullptr;
}

FAKE_QUADRIX_EXPORT std::int8_t getElementTopologyDimension(std::uint8_t elementType) {
  return getNumberOfNodes(elementType) > 0 ? 2 : -1;
}

FAKE_QUADRIX_EXPORT const double* getIntegrationPointsCoordinates(std::uint8_t elementType, std::uint8_t method) {
  return elementType == fake_quadrix::Triangle3 && method == fake_quadrix::Method ? fake_quadrix::Points : nullptr;
}

#ifndef FAKE_QUADRIX_WITHOUT_TRANSFORM
// Linear triangle functions, doubled at ξ = 0.5.
FAKE_QUADRIX_EXPORT void transformToGlobal(std::uint8_t, const double* values, const TQuadrixCoord3D* local,
                                           TQuadrixCoord3D* result, std::int32_t) {
  ++fake_quadrix::transformCalls;
  const double scale = local->X == 0.5 ? 2.0 : 1.0;
  result->X = scale * ((1 - local->X - local->Y) * values[0] + local->X * values[1] + local->Y * values[2]);
}
#endif

FAKE_QUADRIX_EXPORT int fakeQuadrixTransformCalls() { return fake_quadrix::transformCalls; }
