/*
 * Declares one stored length, "LSpacing", gives it a derived counterpart and shows it in 2D only.
 * The stored constructor and organizer read the same table row, while the derived side repeats the
 * name by hand. StructMX_APG_Register_Spacing then joins all companions to the group.
 */
#include "materials/structural/StructMX_APG_Spacing.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

namespace structmx_apg_spacing {
// Name comes first and group eighth; the lower limit is 0 and there is no upper one.
constexpr TMXStoredParameterRow kRows[] = {
    {"LSpacing", "L_spacing#", mxrkDouble, qtLength, 0, kMXNoLimit, MXDefault(10000.0), "Properties", {}},
};
// Here the group comes before the name, the reverse of kRows. Both strings must agree with that
// row.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Properties", "LSpacing"}};
}  // namespace structmx_apg_spacing

void TStructMX_APG_Spacing::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The geometry group is named because the visibility of "LSpacing" is decided by it.
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TStructMX_APG_Spacing_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_spacing::kRows);
}

void TStructMX_APG_Spacing_DerivedParametersConstructor::DoInitializeDeclarations() {
  // Adds an interface under the stored name, with no calculation of its own.
  AddInterfaceTo("LSpacing", {}, {});
}

void TStructMX_APG_Spacing_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_spacing::kRows, AEnumProc);
}

void TStructMX_APG_Spacing_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_spacing::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Spacing_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  AEnumProc("LSpacing", TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg2D));
}

void StructMX_APG_Register_Spacing() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Spacing>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Spacing_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Spacing_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Spacing_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Spacing_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Spacing_IPConfigGroup::StaticClassType());
  // Ties the configuration of "LSpacing" to "ClientGeometry", the parameter behind its 2D-only
  // visibility.
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "LSpacing", {"ClientGeometry"});
}

}  // namespace qvx
