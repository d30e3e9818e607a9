#include "materials/structural/StructMX_APG_Anchor_EpRes.h"

namespace qvx {

namespace structmx_apg_anchor_epres {
constexpr TMXStoredParameterRow kRows[] = {
    {"FResTens", "| F_residual,tens# |", mxrkDouble, qtForce, 0, kMXNoLimit, MXDefault(1e12), "Strength", {}},
    {"FResComp", "| F_residual,comp# |", mxrkDouble, qtForce, 0, kMXNoLimit, MXDefault(1e12), "Strength", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Strength", "FResTens"},
    {"Strength", "FResComp"},
};
}  // namespace structmx_apg_anchor_epres

void TStructMX_APG_Anchor_EpRes_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_anchor_epres::kRows);
}

void TStructMX_APG_Anchor_EpRes_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("FResTens", {}, {});
  AddInterfaceTo("FResComp", {}, {});
}

void TStructMX_APG_Anchor_EpRes_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_anchor_epres::kRows, AEnumProc);
}

void TStructMX_APG_Anchor_EpRes_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_anchor_epres::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_Anchor_EpRes() {
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_Anchor_EpRes>(),
      std::make_unique<TStructMX_APG_Anchor_EpRes_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Anchor_EpRes_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Anchor_EpRes_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Anchor_EpRes_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
