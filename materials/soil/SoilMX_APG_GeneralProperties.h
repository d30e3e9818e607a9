// The parameter group of the unit weights and general properties of every soil. Depends on
// TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_ProjectParameters, TSoilMX_APG_Intrinsic,
// TSoilMX_APG_MaterialSet, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_GeneralProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_GeneralProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_GeneralProperties();

}  // namespace qvx
