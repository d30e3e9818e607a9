/*
 * Describes one stored unit weight through small constant tables and exposes it through a derived
 * interface. The stored table feeds both the declaration and the placement, while the derived side
 * has its own placement table.
 */
#include "materials/structural/StructMX_APG_Gamma.h"

namespace qvx {

namespace structmx_apg_gamma {
// Declaration and placement both read this row, so a change of name or category here takes effect
// in both. A further parameter also needs an interface and a row in the derived placements to be
// shown.
constexpr TMXStoredParameterRow kRows[] = {
    {"Gamma", "\u03b3", mxrkDouble, qtVolumetricWeight, 0, kMXNoLimit, kMXNoDefault, "UnitWeights", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"UnitWeights", "Gamma"}};
}  // namespace structmx_apg_gamma

void TStructMX_APG_Gamma_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_gamma::kRows);
}

// The name must match the key in the stored row, since the interface is attached by name.
void TStructMX_APG_Gamma_DerivedParametersConstructor::DoInitializeDeclarations() { AddInterfaceTo("Gamma", {}, {}); }

void TStructMX_APG_Gamma_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_gamma::kRows, AEnumProc);
}

void TStructMX_APG_Gamma_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_gamma::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_Gamma() {
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_Gamma>(), std::make_unique<TStructMX_APG_Gamma_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Gamma_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Gamma_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Gamma_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
