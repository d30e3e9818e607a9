// The parameter group of the strength increase with depth below a reference level. Depends on
// TCommonMX_APG_ClientGeometry, TSoilMX_APG_RefLevel, in this order. Its companions join the group's source as they are
// built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_RefLevel_Strength : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_RefLevel_Strength, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_RefLevel_Strength();

}  // namespace qvx
