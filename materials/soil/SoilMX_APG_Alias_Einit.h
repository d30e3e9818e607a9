// The parameter group of the initial void ratio under the name the soft soils and Hardening Soil models share. Depends on TSoilMX_APG_GeneralPropertiesVoidRatio, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Alias_Einit : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Alias_Einit, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_Alias_Einit();

}  // namespace qvx
