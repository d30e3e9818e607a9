// The parameter group of the parameters of the Hoek-Brown model. Depends on TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic,
// TSoilMX_APG_Tension, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_HoekBrown : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_HoekBrown, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_HoekBrown();

}  // namespace qvx
