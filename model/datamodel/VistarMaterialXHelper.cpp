/*
 * Scans a small fixed table for the material's property name and returns the paired name, or the
 * given name when no row matches, so a miss is not reported as an error.
 */
#include "model/datamodel/VistarMaterialXHelper.h"

#include <string_view>

namespace qvx {

namespace vistar_material_x_helper {

struct TNamePair {
  std::string_view MaterialXName;
  std::string_view GenInfoName;
};

constexpr TNamePair GenInfoNames[] = {
    {"Gravity", "Gravity"},
    {"WaterWeight", "GroundwaterWeight"},
};

}  // namespace vistar_material_x_helper

std::string TGenInfoMaterialXPropertiesRegistry::GetGenInfoNameFor(const std::string& AIntPropName) {
  for (const auto& pair : vistar_material_x_helper::GenInfoNames)
    if (pair.MaterialXName == AIntPropName) return std::string(pair.GenInfoName);
  return AIntPropName;
}

}  // namespace qvx
