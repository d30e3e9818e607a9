/*
 * Provides the in-plane shear stiffness of geogrids as a shown value "GA" backed by a stored value
 * "GADirect". Reading "GA" goes through a getter that depends on "Isotropic", and writing it goes
 * to "GADirect". The configuration group decides when "GA" is shown and editable, and the
 * relations at the end list the parameters on which values and rules depend.
 */
#include "materials/structural/StructMX_APG_Geogrid_E_Ep.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_geogrid_e_ep {
// This key differs from the shown "GA" on purpose: the shown value is not always the stored one,
// so the two need separate names.
constexpr TMXStoredParameterRow kRows[] = {
    {"GADirect", "GA (direct)", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "GA"}};
}  // namespace structmx_apg_geogrid_e_ep

void TStructMX_APG_Geogrid_E_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // These groups cover names that the getter and the rules below look up but this file does not
  // declare, such as "Isotropic" and "ClientGeometry".
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Isotropic, TStructMX_APG_Geogrid_Plate_NonVe>(AEnumProc);
}

void TStructMX_APG_Geogrid_E_Ep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_geogrid_e_ep::kRows);
}

void TStructMX_APG_Geogrid_E_Ep_DerivedParametersConstructor::DoInitializeDeclarations() {
  // With "EA1" at 1000 an isotropic geogrid shows a "GA" of 500, whatever "GADirect" holds.
  // Otherwise "GA" shows "GADirect", and the setter writes an edit straight back to it, so a typed
  // 300 is read back as 300.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "GA", {}, 0, kMXNoLimit, qtLinload, TStructMXParametersConstructorFunctions::GAGetter(),
      TCMXParametersConstructorFunctions::GetInternalParameterSetter("GADirect"), "GA");
}

void TStructMX_APG_Geogrid_E_Ep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_geogrid_e_ep::kRows, AEnumProc);
}

void TStructMX_APG_Geogrid_E_Ep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_geogrid_e_ep::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Geogrid_E_Ep_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // This governs display only; the getter does not become a different one in 2D models.
  AEnumProc("GA", TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_Geogrid_E_Ep_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // The second argument is the value of "Isotropic" that leaves "GA" editable. While it is true,
  // an edit would land in "GADirect" and not show, because the getter then uses "EA1".
  AEnumProc("GA", TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false));
}

void StructMX_APG_Register_Geogrid_E_Ep() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Geogrid_E_Ep>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Geogrid_E_Ep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Geogrid_E_Ep_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Geogrid_E_Ep_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_E_Ep_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_E_Ep_IPConfigGroup::StaticClassType());
  // The lists are, in order, what the getter reads, what the setter writes and what the two rules
  // read. Keep them in step with the getter, the setter and the configuration group: an input left
  // out here would not be known as a reason to refresh "GA".
  TMaterialXRegistries::RegisterAPGParameterRelations(group, "GA", {"Isotropic", "EA1", "GADirect"}, {"GADirect"},
                                                      {"Isotropic", "ClientGeometry"});
}

}  // namespace qvx
