// The parameter group of the Mohr-Coulomb strength (cohesion, friction and dilatancy angles). Depends on
// TSoilMX_APG_Tension, TSoilMX_APG_Intrinsic, TSoilMX_APG_MaterialSet, TSoilMX_APG_User_Psi, in this order. Its
// companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_MCFailureCriteria : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_MCFailureCriteria, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_MCFailureCriteria();

}  // namespace qvx
