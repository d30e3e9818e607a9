#include "materials/structural/StructMX_APG_Anchor_Ep_EpRes.h"

namespace qvx {

namespace structmx_apg_anchor_ep_epres {
constexpr TMXStoredParameterRow kRows[] = {
    {"FMaxTens", "| F_max,tens# |", mxrkDouble, qtForce, 0, kMXNoLimit, MXDefault(1e12), "Strength", {}},
    {"FMaxComp", "| F_max,comp# |", mxrkDouble, qtForce, 0, kMXNoLimit, MXDefault(1e12), "Strength", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Strength", "FMaxTens"},
    {"Strength", "FMaxComp"},
};
}  // namespace structmx_apg_anchor_ep_epres

void TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_anchor_ep_epres::kRows);
}

void TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("FMaxTens", {}, {});
  AddInterfaceTo("FMaxComp", {}, {});
}

void TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_anchor_ep_epres::kRows, AEnumProc);
}

void TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_anchor_ep_epres::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_Anchor_Ep_EpRes() {
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_Anchor_Ep_EpRes>(),
      std::make_unique<TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
