/*
 * Answers which cross sections and material types a structural material may take, as lists of
 * enumeration ordinals. Cross sections are fixed per material class, while material types are
 * tested one by one through IsMaterialTypeEnabled. That test asks the installed function if there
 * is one and otherwise looks for a registered root group, so its answer depends on what was
 * installed or registered before the call.
 */
#include "materials/framework/classes/StructuralMaterialXSupport.h"

#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "objects/DynamicValue.h"

namespace qvx {

namespace structural_material_x_support {

// A function-local static is built on first use, so the function can be set even during start-up
// of another source file. It starts empty, which means the default test applies.
TStructuralMaterialXSupport::TMaterialTypeEnabledFunc& enabledFunc() {
  static TStructuralMaterialXSupport::TMaterialTypeEnabledFunc func;
  return func;
}

// The registry is keyed by the ordinal as an integer value, e.g. 1 for mxsmtElastic. An
// EMaterialXRegistries exception counts as "not registered"; other exceptions pass through to the
// caller.
bool hasRegisteredRoot(const TQvxMaterialXClass* AMaterialXClass, TMXStructural_MaterialType AMaterialType) {
  try {
    return TMaterialXRegistries::GetRootAPGFor(
               AMaterialXClass, TValue::FromInteger(static_cast<std::int64_t>(AMaterialType))) != nullptr;
  } catch (const EMaterialXRegistries&) {
    return false;
  }
}

}  // namespace structural_material_x_support

using namespace structural_material_x_support;

// The class is compared by address, and the two lists differ only in their last entry: solid
// square for embedded beams, solid rectangular for beams.
TEnumValuesInfo TStructuralMaterialXSupport::GetAllowedCrossSectionTypeEnumValues(TQvxMaterialX* AMaterialX) {
  const TQvxMaterialXClass* materialClass = AMaterialX->MaterialXClassType().GetMaterialXClass();
  if (materialClass == &TQvxEmbeddedBeamMaterialX::StaticClassType())
    return TEnumValuesInfo(EnumArrayToOrdinals<TMXStructural_PredefinedCrossSectionType>(
        {mxspcstSolidCircularBeam, mxspcstCircularTube, mxspcstMassiveSquareBeam}));
  if (materialClass == &TQvxBeamMaterialX::StaticClassType())
    return TEnumValuesInfo(EnumArrayToOrdinals<TMXStructural_PredefinedCrossSectionType>(
        {mxspcstSolidCircularBeam, mxspcstCircularTube, mxspcstSolidRectangularBeam}));
  return TEnumValuesInfo();
}

TEnumValuesInfo TStructuralMaterialXSupport::GetAllowedMaterialTypeEnumValues(TQvxMaterialX* AMaterialX) {
  const TQvxMaterialXClass* materialClass = AMaterialX->MaterialXClassType().GetMaterialXClass();
  std::vector<std::int32_t> ordinals;
  // Ordinal 0, mxsmtNoMaterialType, is tested like the rest and is listed only if it is enabled.
  for (std::int32_t i = 0; i <= static_cast<std::int32_t>(mxsmtMohrCoulomb); ++i)
    if (IsMaterialTypeEnabled(materialClass, static_cast<TMXStructural_MaterialType>(i))) ordinals.push_back(i);
  return TEnumValuesInfo(std::move(ordinals));
}

void TStructuralMaterialXSupport::SetMaterialTypeEnabledFunc(TMaterialTypeEnabledFunc AFunc) {
  enabledFunc() = std::move(AFunc);
}

bool TStructuralMaterialXSupport::IsMaterialTypeEnabled(const TQvxMaterialXClass* AMaterialXClass,
                                                        TMXStructural_MaterialType AMaterialType) {
  // An installed function replaces the registry test entirely; a false from it does not fall back
  // to the registered roots.
  if (enabledFunc()) return enabledFunc()(AMaterialXClass, AMaterialType);
  return hasRegisteredRoot(AMaterialXClass, AMaterialType);
}

}  // namespace qvx
