// The elastic stiffness of linear elastic and Mohr-Coulomb soils as wave
// velocities: V_s = sqrt(G g / gamma) and V_p = sqrt(2 G (1 - nu) g / ((1 - 2 nu)
// gamma)) of the unit weight "gammaUnsat" and the project's gravity, in m/s;
// writing either sets "GRef" and keeps nu. No stored parameters, no rules.
// Depends on TSoilMX_APG_Elastic_HB_LE_MC, TSoilMX_APG_GeneralProperties, in
// this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_WaveVelocities : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_WaveVelocities, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_WaveVelocities_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_WaveVelocities_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_WaveVelocities_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_WaveVelocities_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The derived constructor and organizer, then the relations of "Vs" and "Vp".
void SoilMX_APG_Register_WaveVelocities();

}  // namespace qvx
