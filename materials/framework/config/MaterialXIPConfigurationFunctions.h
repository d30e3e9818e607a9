// Ready-made configuration rules, so that a configuration group is a short list
// of (property name, rule) pairs:
//
//   AEnumProc("Eoed", TMXIPConfigurationFunctions::GetBooleanVisibilityGetter("UseAlternatives", true));
//   AEnumProc("K0x", TMXIPConfigurationFunctions::Get3DSpecificVisibilityFunction(rule));
//
// Every rule captures its arguments by value and reads the configured
// material's parameters through the material tools each time it is asked
// (nothing is cached in a rule); a parameter the material lacks or of another
// kind raises the tools' error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXTools.h"
#include "runtime/Enum.h"

namespace qvx {

using TMXSoil_MaterialModel_Set = EnumSet<TMXSoil_MaterialModel>;

// The ordinals of the values, in array order.
template <QvxEnum T>
std::vector<std::int32_t> EnumArrayToOrdinals(const std::vector<T>& AEnumValues) {
  std::vector<std::int32_t> ordinals;
  ordinals.reserve(AEnumValues.size());
  for (T value : AEnumValues) ordinals.push_back(TIPEnumerationTypedUtils<T>::SetEnumerationValue(value));
  return ordinals;
}

// One rule that asks the given ones in order and stops at the first hidden
// (read-only) answer; its answer is the last one asked (visible or mutable for
// an empty list).
TVisibilityFunction ComposeVisibilityFunctions(std::vector<TVisibilityFunction> AVisibilityFunctions);
TMutabilityFunction ComposeMutabilityFunctions(std::vector<TMutabilityFunction> AMutabilityFunctions);

class TMXIPConfigurationFunctions {
public:
  // ---- visibility
  static TVisibilityFunction GetConstantVisibilityGetter(TMXVisibility AVisibility);
  // Visible while the derived Boolean equals AValueIfVisible.
  static TVisibilityFunction GetBooleanVisibilityGetter(const std::string& ABooleanIP, bool AValueIfVisible);
  // Visible while the derived "ClientGeometry" is AGeometryType.
  static TVisibilityFunction GetGeometryTypeVisibilityGetter(TMXCommon_ClientGeometry AGeometryType);
  // Hidden in another geometry (AVisibilityFunction not asked), else its answer.
  static TVisibilityFunction GetGeometrySpecificVisibilityFunction(TMXCommon_ClientGeometry AGeometryType,
                                                                   TVisibilityFunction AVisibilityFunction);
  static TVisibilityFunction Get2DSpecificVisibilityFunction(TVisibilityFunction AVisibilityFunction);
  static TVisibilityFunction Get3DSpecificVisibilityFunction(TVisibilityFunction AVisibilityFunction);
  // Visible while the stored "SoilModel" is one of the set.
  static TVisibilityFunction GetSoilModelSpecificVisibilityGetter(TMXSoil_MaterialModel_Set ASoilModelsWhereVisible);
  // Hidden for Undrained (C) and Non-porous; otherwise as published by the
  // declaration of the derived property AIPName.
  static TVisibilityFunction GetHiddenInSpecificDrainageTypesGetter(const std::string& AIPName);
  // Hidden for Undrained (C) and Non-porous; otherwise visible while the stored
  // enumeration AUndrainedPropName is AVisibleIf.
  static TVisibilityFunction GetUndrainedBehaviourCheckerForVisibility(const std::string& AUndrainedPropName,
                                                                       TMXSoil_UndrainedBehaviourMethod AVisibleIf);
  // Hidden for a user-defined cross section; otherwise visible while the stored
  // "PredefinedCrossSectionType" is one of the array.
  static TVisibilityFunction GetPredefinedCrossSectionVisibilityGetter(
      std::vector<TMXStructural_PredefinedCrossSectionType> APredefinedCrossSectionTypesForVisible);
  // Visible while the derived typed enumeration AEnumIP is one of the array.
  template <QvxEnum T>
  static TVisibilityFunction GetEnumVisibilityGetter(const std::string& AEnumIP, std::vector<T> AValuesIfVisible) {
    return [AEnumIP, AValuesIfVisible](TQvxMaterialX* AMaterialX) {
      return isOneOf(TMaterialXTools::GetUserEnumValueFrom<T>(AMaterialX, AEnumIP), AValuesIfVisible) ? mxvVisible
                                                                                                      : mxvHidden;
    };
  }

  // ---- mutability
  static TMutabilityFunction GetConstantMutabilityGetter(TMXMutability AMutability);
  static TMutabilityFunction GetBooleanMutabilityGetter(const std::string& ABooleanIP, bool AValueIfMutable);
  static TMutabilityFunction GetGeometryTypeMutabilityGetter(TMXCommon_ClientGeometry AGeometryTypeForMutable);
  static TMutabilityFunction GetGeometrySpecificMutabilityFunction(TMXCommon_ClientGeometry AGeometryType,
                                                                   TMutabilityFunction AMutabilityFunction);
  static TMutabilityFunction Get2DSpecificMutabilityFunction(TMutabilityFunction AMutabilityFunction);
  static TMutabilityFunction Get3DSpecificMutabilityFunction(TMutabilityFunction AMutabilityFunction);
  // Read-only for Undrained (C) and Non-porous; otherwise as the declaration of
  // the derived property AIPName.
  static TMutabilityFunction GetReadOnlyInSpecificDrainageTypesGetter(const std::string& AIPName);
  static TMutabilityFunction GetUndrainedBehaviourCheckerForMutability(const std::string& AUndrainedPropName,
                                                                       TMXSoil_UndrainedBehaviourMethod AMutableIf);
  template <QvxEnum T>
  static TMutabilityFunction GetEnumMutabilityGetter(const std::string& AEnumIP, std::vector<T> AValuesIfMutable) {
    return [AEnumIP, AValuesIfMutable](TQvxMaterialX* AMaterialX) {
      return isOneOf(TMaterialXTools::GetUserEnumValueFrom<T>(AMaterialX, AEnumIP), AValuesIfMutable) ? mxmMutable
                                                                                                      : mxmReadOnly;
    };
  }

  // ---- valid enumeration values: always the ordinals of AEnumValues, in order
  template <QvxEnum T>
  static TValidEnumsFunction GetConstantValidEnumsFunction(std::vector<T> AEnumValues) {
    return [ordinals = EnumArrayToOrdinals(AEnumValues)](TQvxMaterialX*) { return TEnumValuesInfo(ordinals); };
  }

private:
  template <class T>
  static bool isOneOf(T AValue, const std::vector<T>& AValues) {
    for (const T& candidate : AValues)
      if (candidate == AValue) return true;
    return false;
  }
};

}  // namespace qvx
