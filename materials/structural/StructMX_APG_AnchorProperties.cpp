#include "materials/structural/StructMX_APG_AnchorProperties.h"

namespace qvx {

namespace structmx_apg_anchorproperties {
constexpr TMXStoredParameterRow kRows[] = {
    {"EA", "EA", mxrkDouble, qtForce, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Stiffness", "EA"},
};
}  // namespace structmx_apg_anchorproperties

void TStructMX_APG_AnchorProperties_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_anchorproperties::kRows);
}

void TStructMX_APG_AnchorProperties_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("EA", {}, {});
}

void TStructMX_APG_AnchorProperties_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_anchorproperties::kRows, AEnumProc);
}

void TStructMX_APG_AnchorProperties_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_anchorproperties::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_AnchorProperties() {
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_AnchorProperties>(),
      std::make_unique<TStructMX_APG_AnchorProperties_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_AnchorProperties_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_AnchorProperties_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_AnchorProperties_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
