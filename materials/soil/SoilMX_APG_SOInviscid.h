// The parameter group of the inviscid Sekiguchi-Ohta model's own parameters. Depends on TSoilMX_APG_SOI_SOV,
// TSoilMX_APG_SOI_SOV_SS_SSC, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOInviscid : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOInviscid, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_SOInviscid();

}  // namespace qvx
