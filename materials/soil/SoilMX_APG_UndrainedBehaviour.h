// The parameter group of the undrained behaviour (Skempton B, undrained Poisson's ratio, Biot). Depends on
// TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet, in this order. Its companions join the group's
// source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UndrainedBehaviour : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UndrainedBehaviour, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_UndrainedBehaviour();

}  // namespace qvx
