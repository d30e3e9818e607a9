// The parameter group of the parameters shared by Soft Soil and Soft Soil Creep. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR,
// TSoilMX_APG_User_Strength, TSoilMX_APG_User_Miscellaneous, TSoilMX_APG_User_MiscellaneousDefaults, in this order. Its
// companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SS_SSC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SS_SSC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_SS_SSC();

}  // namespace qvx
