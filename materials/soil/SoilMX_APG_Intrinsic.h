// The parameter group of the soil's intrinsic (index) parameters. Depends on TCommonMX_APG_ClientGeometry, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Intrinsic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Intrinsic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_Intrinsic();

}  // namespace qvx
