/*
 * Declares one stored thermal resistance and a derived parameter that exposes it, and decides when
 * it is shown. The stored row feeds both the declaration and the placement in a category, so the
 * two cannot drift apart. The derived side adds an interface under the same name and places it in
 * a different category. Nothing takes effect until the registration function has bound the
 * constructors, organizers and configuration group to the parameter group class.
 */
#include "materials/structural/StructMX_APG_Discontinuity_Thermal.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

namespace structmx_apg_discontinuity_thermal {
// The range starts at zero and has no upper limit. There is no default, so a new material has no
// preset resistance.
constexpr TMXStoredParameterRow kRows[] = {
    {"ThermalResistance",
     "Thermal resistance, R",
     mxrkDouble,
     qtThermalInsulance,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Thermal",
     {}},
};
// The name must match the stored row and the interface declared for it, since parameters are
// linked by name only.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Parameters", "ThermalResistance"}};
}  // namespace structmx_apg_discontinuity_thermal

void TStructMX_APG_Discontinuity_Thermal::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The visibility rule below asks for the geometry type, so the group that provides it is named
  // as a dependency.
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TStructMX_APG_Discontinuity_Thermal_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_discontinuity_thermal::kRows);
}

void TStructMX_APG_Discontinuity_Thermal_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("ThermalResistance", {}, {});
}

void TStructMX_APG_Discontinuity_Thermal_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_discontinuity_thermal::kRows, AEnumProc);
}

void TStructMX_APG_Discontinuity_Thermal_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_discontinuity_thermal::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Discontinuity_Thermal_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // Both conditions must hold: the wrapper limits the parameter to 2D, and the lambda asks the
  // client about thermal calculations. The client is asked at each evaluation, not once at
  // registration.
  AEnumProc("ThermalResistance", TMXIPConfigurationFunctions::Get2DSpecificVisibilityFunction([](TQvxMaterialX*) {
              return MaterialXClient().IsThermalAvailable() ? mxvVisible : mxvHidden;
            }));
}

void StructMX_APG_Register_Discontinuity_Thermal() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Discontinuity_Thermal>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Discontinuity_Thermal_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        // The derived constructor is made on demand around a reference constructor, while the
        // persistent one is handed over ready made.
        return std::make_unique<TStructMX_APG_Discontinuity_Thermal_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Discontinuity_Thermal_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_Thermal_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_Thermal_IPConfigGroup::StaticClassType());
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "ThermalResistance", {"ClientGeometry"});
}

}  // namespace qvx
