/*
 * Offers two project-wide quantities, gravity and water density, as read-only derived parameters
 * of a soil. Nothing is stored: the getters fetch the values on reading, so a change in the
 * project shows at the next read. Registration still supplies an empty persistent constructor and
 * organizer to fill the helper's slots.
 */
#include "materials/soil/SoilMX_APG_ProjectParameters.h"

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_projectparameters {
// Both entries have to match the names declared below.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"ProjectParameters", "GravityAcceleration"},
                                                         {"ProjectParameters", "RhoWater"}};
}  // namespace soilmx_apg_projectparameters

void TSoilMX_APG_ProjectParameters_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "GravityAcceleration", {ipkReadOnly}, 0, 0,
                                     qtAccelerationAlwaysPerSecondSquare, SF::GravityGetter(), nullptr,
                                     "Gravity acceleration");
  // A water weight of 10,000 N/m³ and a gravity of 10 m/s² give 1000 kg/m³. Failures, such as zero
  // gravity, surface when the value is read, not while it is being declared.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "RhoWater", {ipkReadOnly}, 0, kMXNoLimit, qtMassDensity,
                                     SF::RhoWaterGetter(), nullptr, "\u03c1_water#");
}

void TSoilMX_APG_ProjectParameters_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_projectparameters::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_ProjectParameters() {
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_ProjectParameters>(),
      std::make_unique<TSoilMX_APG_ProjectParameters_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_ProjectParameters_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_ProjectParameters_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_ProjectParameters_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
