// The parameter group of the parameters of the NGI-ADP model. Depends on TCommonMX_APG_ClientGeometry,
// TSoilMX_APG_Initial, TSoilMX_APG_RefLevel, TSoilMX_APG_User_NuU, in this order. Its companions join the group's
// source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_NGIADP : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_NGIADP, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_NGIADP();

}  // namespace qvx
