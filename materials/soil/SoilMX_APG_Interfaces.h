// The parameter group of the interface stiffness, strength, groundwater and contact parameters. Depends on
// TCommonMX_APG_ClientGeometry, TSoilMX_APG_MaterialSet, in this order. Its companions join the group's source as they
// are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Interfaces : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Interfaces, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_Interfaces();

}  // namespace qvx
