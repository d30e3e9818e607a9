// The parameter group of the Soft Soil model's own parameters. Depends on TSoilMX_APG_GeneralProperties,
// TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC, in this order. Its companions join the group's source as they are
// built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SoftSoil : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SoftSoil, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_SoftSoil();

}  // namespace qvx
