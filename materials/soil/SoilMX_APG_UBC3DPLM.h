// The parameter group of the parameters of the UBC3D liquefaction model. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_MiscellaneousDefaults, TSoilMX_APG_User_Stiffness, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UBC3DPLM : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UBC3DPLM, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_UBC3DPLM();

}  // namespace qvx
