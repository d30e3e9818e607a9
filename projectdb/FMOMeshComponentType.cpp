/*
 * Answers the node and stress-point counts of a component type by asking TFEToolboxUtils on each
 * call and passing the signed answer through one range check.
 */
#include "projectdb/FMOMeshComponentType.h"

#include "runtime/Exceptions.h"
#include "projectdb/FEToolboxUtils.h"

namespace qvx {

namespace fmo_mesh_component_type {

// Without the check, -1 would convert to 18446744073709551615.
std::uint64_t Count(std::int64_t AValue) {
  if (AValue < 0) throw ERangeError("Range check error");
  return static_cast<std::uint64_t>(AValue);
}

}  // namespace fmo_mesh_component_type

std::uint64_t TFMOMeshComponentType::NodeCount() const {
  return fmo_mesh_component_type::Count(TFEToolboxUtils::GetNodeCount(FMeshElementType));
}

std::uint64_t TFMOMeshComponentType::StressPointCount() const {
  return fmo_mesh_component_type::Count(
      TFEToolboxUtils::GetIntegrationPointCount(FMeshElementType, FIntegrationMethodType));
}

}  // namespace qvx
