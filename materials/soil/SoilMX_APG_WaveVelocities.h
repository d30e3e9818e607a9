// The parameter group of the shear and compression wave velocities. Depends on TSoilMX_APG_Elastic_HB_LE_MC,
// TSoilMX_APG_GeneralProperties, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_WaveVelocities : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_WaveVelocities, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_WaveVelocities();

}  // namespace qvx
