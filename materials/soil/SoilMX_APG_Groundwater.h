// The parameter group of the soil's groundwater flow parameters. Depends on TSoilMX_APG_GeneralPropertiesVoidRatio,
// TSoilMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry, in this order. Its companions join the group's source as they
// are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Groundwater : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Groundwater, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_Groundwater();

}  // namespace qvx
