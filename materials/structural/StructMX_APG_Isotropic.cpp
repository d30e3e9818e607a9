#include "materials/structural/StructMX_APG_Isotropic.h"

namespace qvx {

namespace structmx_apg_isotropic {
constexpr TMXStoredParameterRow kRows[] = {
    {"Isotropic", "Isotropic", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Properties", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Properties", "Isotropic"}};
}  // namespace structmx_apg_isotropic

void TStructMX_APG_Isotropic_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_isotropic::kRows);
}

void TStructMX_APG_Isotropic_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("Isotropic", {}, {});
}

void TStructMX_APG_Isotropic_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_isotropic::kRows, AEnumProc);
}

void TStructMX_APG_Isotropic_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_isotropic::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_Isotropic() {
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_Isotropic>(), std::make_unique<TStructMX_APG_Isotropic_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Isotropic_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Isotropic_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Isotropic_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
