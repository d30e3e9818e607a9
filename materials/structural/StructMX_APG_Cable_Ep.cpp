/*
 * Defines two cable force parameters, each a stored value with a derived interface of the same
 * name, and registers them as one group. The stored rows drive both the declaration and the
 * placement of the persistent side, so an edit there reaches both. The derived side names its
 * parameters separately, once in its constructor and once in its placement table, and the two have
 * to agree.
 */
#include "materials/structural/StructMX_APG_Cable_Ep.h"

namespace qvx {

namespace structmx_apg_cable_ep {
constexpr TMXStoredParameterRow kRows[] = {
    {"Npcomp", "N_p,comp#", mxrkDouble, qtForce, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"Nptens", "N_p,tens#", mxrkDouble, qtForce, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Strength", "Npcomp"},
    {"Strength", "Nptens"},
};
}  // namespace structmx_apg_cable_ep

void TStructMX_APG_Cable_Ep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_cable_ep::kRows);
}

void TStructMX_APG_Cable_Ep_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("Npcomp", {}, {});
  AddInterfaceTo("Nptens", {}, {});
}

void TStructMX_APG_Cable_Ep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_cable_ep::kRows, AEnumProc);
}

void TStructMX_APG_Cable_Ep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_cable_ep::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_Cable_Ep() {
  // The persistent constructor is handed over as a finished object, the derived one as a factory
  // that receives a reference constructor. The last argument is null because this group has no
  // configuration rules.
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_Cable_Ep>(), std::make_unique<TStructMX_APG_Cable_Ep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Cable_Ep_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Cable_Ep_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Cable_Ep_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
