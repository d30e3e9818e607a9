#include "materials/framework/core/MaterialXRegisters_Soil.h"

#include <bitset>
#include <cstddef>

#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXPropertyCollections.h"
#include "materials/framework/classes/SoilMaterialXFactoryFunctions.h"

namespace qvx {

namespace material_x_registers_soil {

// Indexed by the model's ordinal.
using TSoilModelSet = std::bitset<256>;

TSoilModelSet startSet() {
  TSoilModelSet set;
  set.set(static_cast<std::size_t>(TMXSoil_MaterialModel::mxsmmNone));
  return set;
}

TSoilModelSet& enabledModels() {
  static TSoilModelSet set = startSet();
  return set;
}

}  // namespace material_x_registers_soil

using namespace material_x_registers_soil;

void TMaterialXRegisters_Soil::RegisterMaterialXFactoryFunctions() {
  TMaterialXRegistries::RegisterFactoryFunctions(&TQvxSoilMaterialX::StaticClassType(),
                                                 &TSoilMaterialXFactoryFunctions::StaticClassType());
}

void TMaterialXRegisters_Soil::RegisterMXPropertyCollections() { RegisterSoilMXPropertyCollections(); }

void TMaterialXRegisters_Soil::RegisterSoilToList(TMXAPGClassRef ARootAPG, TMXSoil_MaterialModel ASoilMaterialEnum) {
  const auto model = static_cast<std::int64_t>(ASoilMaterialEnum);
  TMaterialXRegistries::RegisterMXRootParameterGroup(
      [model](const TQvxMaterialXClass* AMaterialXClass, const TValue& ASubIdentifier) {
        // The class first: a sub-identifier of another family is never read.
        return AMaterialXClass == &TQvxSoilMaterialX::StaticClassType() && ASubIdentifier.Kind() == tvkInteger &&
               ASubIdentifier.AsInteger() == model;
      },
      ARootAPG);
  enabledModels().set(static_cast<std::size_t>(ASoilMaterialEnum));
}

bool TMaterialXRegisters_Soil::IsSoilMaterialModelEnabled(TMXSoil_MaterialModel ASoilMaterialEnum) {
  return enabledModels().test(static_cast<std::size_t>(ASoilMaterialEnum));
}

void TMaterialXRegisters_Soil::ResetEnabledSoilMaterialModels() { enabledModels() = startSet(); }

}  // namespace qvx
