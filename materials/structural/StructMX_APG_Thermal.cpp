/*
 * Declares five thermal parameters from one table and offers them only while the material client
 * reports thermal calculations. The same table drives declaration, stored placement, derived
 * interfaces, 2D visibility and the relations to "ClientGeometry", so these cannot disagree on a
 * name. Derived placement has a table of its own. Availability is asked of the client on each call
 * and not remembered.
 */
#include "materials/structural/StructMX_APG_Thermal.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

namespace structmx_apg_thermal {
// The first four rows run from minus to plus no limit, so negative values are accepted; "AEffT"
// starts at 0. None has a default, unlike the spacing group's 10000.
constexpr TMXStoredParameterRow kRows[] = {
    {"StructuralSpecificHeatCapacity",
     "c",
     mxrkDouble,
     qtSpecificHeat,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "Parameters",
     {}},
    {"ThermalConductivity",
     "\u03bb",
     mxrkDouble,
     qtThermalConductivity,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "Parameters",
     {}},
    {"Density", "\u03c1", mxrkDouble, qtMassDensity, -kMXNoLimit, kMXNoLimit, kMXNoDefault, "Parameters", {}},
    {"ThermalExpansion",
     "\u03b1",
     mxrkDouble,
     qtPerTemperature,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "Parameters",
     {}},
    {"AEffT", "A_eff,T#", mxrkDouble, qtArea, 0, kMXNoLimit, kMXNoDefault, "Parameters", {}},
};
// Not built from kRows: a row added there needs a matching entry here, or the derived parameter
// gets no placement.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Parameters", "StructuralSpecificHeatCapacity"},
                                                         {"Parameters", "ThermalConductivity"},
                                                         {"Parameters", "Density"},
                                                         {"Parameters", "ThermalExpansion"},
                                                         {"Parameters", "AEffT"}};

// A missing client counts as having no thermal calculations; the null test must come first, as the
// call after it uses the pointer.
bool thermalAvailable() {
  const TMaterialXClient_Abstract* client = TMaterialXClient_Abstract::Instance();
  return client != nullptr && client->IsThermalAvailable();
}
}  // namespace structmx_apg_thermal

void TStructMX_APG_Thermal::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

// The 2D and 3D answers are the same. Dimension matters later, when EnumVisibilityFunctions limits
// the parameters to 2D.
bool TStructMX_APG_Thermal::IsAvailableIn2D(const TMXAssociatedParameterGroupClass&) {
  return structmx_apg_thermal::thermalAvailable();
}

bool TStructMX_APG_Thermal::IsAvailableIn3D(const TMXAssociatedParameterGroupClass&) {
  return structmx_apg_thermal::thermalAvailable();
}

void TStructMX_APG_Thermal_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_thermal::kRows);
}

void TStructMX_APG_Thermal_DerivedParametersConstructor::DoInitializeDeclarations() {
  // Walks the stored table, so each stored parameter gets an interface of the same name and a new
  // row needs no change here.
  for (const TMXStoredParameterRow& row : structmx_apg_thermal::kRows) AddInterfaceTo(std::string(row.Name), {}, {});
}

void TStructMX_APG_Thermal_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_thermal::kRows, AEnumProc);
}

void TStructMX_APG_Thermal_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_thermal::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Thermal_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // Every row gets the same 2D test, which reads the client geometry; this is why that group is a
  // dependency.
  for (const TMXStoredParameterRow& row : structmx_apg_thermal::kRows)
    AEnumProc(std::string(row.Name), TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg2D));
}

void StructMX_APG_Register_Thermal() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Thermal>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Thermal_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Thermal_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Thermal_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Thermal_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Thermal_IPConfigGroup::StaticClassType());
  // One relation per row, matching the visibility functions above, so that each parameter's
  // configuration is tied to "ClientGeometry".
  for (const TMXStoredParameterRow& row : structmx_apg_thermal::kRows)
    TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, std::string(row.Name), {"ClientGeometry"});
}

}  // namespace qvx
