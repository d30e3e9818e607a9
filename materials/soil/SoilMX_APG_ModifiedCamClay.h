// The parameter group of the parameters of the Modified Cam-Clay model. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_Intrinsic, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Strength,
// TSoilMX_APG_User_Miscellaneous, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_ModifiedCamClay : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_ModifiedCamClay, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_ModifiedCamClay();

}  // namespace qvx
