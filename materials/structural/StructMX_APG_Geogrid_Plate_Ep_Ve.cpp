#include "materials/structural/StructMX_APG_Geogrid_Plate_Ep_Ve.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_geogrid_plate_ep_ve {
constexpr TMXStoredParameterRow kRows[] = {
    {"Np1Direct", "N_p,1# (direct)", mxrkDouble, qtLinload, -kMXNoLimit, kMXNoLimit, MXDefault(1e13), "Strength", {}},
    {"Np2Direct", "N_p,2# (direct)", mxrkDouble, qtLinload, -kMXNoLimit, kMXNoLimit, MXDefault(1e13), "Strength", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Strength", "Np1"}, {"Strength", "Np2"}};
}  // namespace structmx_apg_geogrid_plate_ep_ve

void TStructMX_APG_Geogrid_Plate_Ep_Ve::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                              const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_Isotropic>(AEnumProc);
}

void TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_geogrid_plate_ep_ve::kRows);
}

void TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  H::AddDerivedDoubleWithUnitInRange(list, "Np1", {}, -kMXNoLimit, kMXNoLimit, qtLinload, S::Np1Getter(),
                                     S::Np1Setter(), "N_p,1#");
  H::AddDerivedDoubleWithUnitInRange(list, "Np2", {}, -kMXNoLimit, kMXNoLimit, qtLinload, S::Np2Getter(),
                                     TCMXParametersConstructorFunctions::GetInternalParameterSetter("Np2Direct"),
                                     "N_p,2#");
}

void TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_geogrid_plate_ep_ve::kRows, AEnumProc);
}

void TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_geogrid_plate_ep_ve::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Geogrid_Plate_Ep_Ve_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  AEnumProc("Np2", TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false));
}

void StructMX_APG_Register_Geogrid_Plate_Ep_Ve() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Geogrid_Plate_Ep_Ve>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_Plate_Ep_Ve_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetAndSetRelation(group, "Np1", {"Np1Direct"}, {"Np1Direct", "Np2Direct"});
  R::RegisterAPGParameterRelations(group, "Np2", {"Isotropic", "Np1Direct", "Np2Direct"}, {"Np2Direct"}, {"Isotropic"});
}

}  // namespace qvx
