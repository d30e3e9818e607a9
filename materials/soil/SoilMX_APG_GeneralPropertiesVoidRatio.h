// The parameter group of the void ratio and its limits. Depends on nothing (an override that names nothing).
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_GeneralPropertiesVoidRatio : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_GeneralPropertiesVoidRatio, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_GeneralPropertiesVoidRatio();

}  // namespace qvx
