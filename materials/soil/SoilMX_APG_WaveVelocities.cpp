/*
 * Offers the shear stiffness as two derived velocities, "Vs" and "Vp". Registration ties a
 * constructor, which declares them with their getters and setters, and an organizer, which files
 * them under "WaveVelocities", to the group. It then records which parameters each velocity reads
 * and writes.
 */
#include "materials/soil/SoilMX_APG_WaveVelocities.h"

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_wavevelocities {
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"WaveVelocities", "Vs"}, {"WaveVelocities", "Vp"}};
}  // namespace soilmx_apg_wavevelocities

void TSoilMX_APG_WaveVelocities::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC, TSoilMX_APG_GeneralProperties>(AEnumProc);
}

void TSoilMX_APG_WaveVelocities_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  // With the header's formula, G = 20000, g = 10 and gamma = 20 give V_s = sqrt(20000 * 10 / 20) =
  // 100 m/s.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "Vs", {}, 0, kMXNoLimit, qtSpeedAlwaysPerSecond, SF::VsGetter(),
                                     SF::VsSetter(), "V_s#");
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "Vp", {}, 0, kMXNoLimit, qtSpeedAlwaysPerSecond, SF::VpGetter(),
                                     SF::VpSetter(), "V_p#");
}

void TSoilMX_APG_WaveVelocities_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_wavevelocities::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_WaveVelocities() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_WaveVelocities>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        return std::make_unique<TSoilMX_APG_WaveVelocities_DerivedParametersConstructor>();
      },
      nullptr, &TSoilMX_APG_WaveVelocities_DerivedParametersOrganizer::StaticClassType(), nullptr);
  using R = TMaterialXRegistries;
  // The first list names what the getter reads, the second what the setter changes. Keep both in
  // step with the getter and setter functions.
  R::RegisterAPGParameterGetAndSetRelation(group, "Vs", {"gammaUnsat", "GRef", "GravityAcceleration"}, {"GRef"});
  // "nu" is in the first list only: V_p depends on it, but writing V_p leaves it alone.
  R::RegisterAPGParameterGetAndSetRelation(group, "Vp", {"gammaUnsat", "GRef", "GravityAcceleration", "nu"}, {"GRef"});
}

}  // namespace qvx
