// The parameter group of the strength parameters shared by Mohr-Coulomb and the Hardening Soil models. Depends on
// TSoilMX_APG_MaterialSet, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Strength_HS_HSS_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Strength_HS_HSS_MC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_Strength_HS_HSS_MC();

}  // namespace qvx
