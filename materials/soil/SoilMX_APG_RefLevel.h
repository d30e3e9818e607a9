// The parameter group of the reference level of depth-dependent parameters. Depends on nothing (an override that names
// nothing). Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_RefLevel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_RefLevel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_RefLevel();

}  // namespace qvx
