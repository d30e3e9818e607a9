// What soils bring to the material registries: the factory functions of the
// soil material class, the soil collection classes and, per soil model, its
// root parameter group. The register also remembers which soil models were
// registered, so that the rest of the program can ask whether a model exists.
// Class methods only; filled once while the program starts, read afterwards.
#pragma once

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXRegistries.h"

namespace qvx {

class TMaterialXRegisters_Soil {
public:
  TMaterialXRegisters_Soil() = delete;

  // The soil factory functions for TQvxSoilMaterialX; the registries'
  // EListError "Duplicates not allowed" when the class has factory functions.
  static void RegisterMaterialXFactoryFunctions();
  // The soil collection classes, in their fixed order (again: no change).
  static void RegisterMXPropertyCollections();
  // ARootAPG as the root of exactly TQvxSoilMaterialX (not its descendants)
  // with the model ASoilMaterialEnum, and the model among the enabled ones.
  static void RegisterSoilToList(TMXAPGClassRef ARootAPG, TMXSoil_MaterialModel ASoilMaterialEnum);
  static bool IsSoilMaterialModelEnabled(TMXSoil_MaterialModel ASoilMaterialEnum);

  // The state of the program's start: only mxsmmNone enabled.
  static void ResetEnabledSoilMaterialModels();
};

}  // namespace qvx
