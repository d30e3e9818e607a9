// The parameter group of the elastic parameters shared by Hoek-Brown, linear elastic and Mohr-Coulomb soils. Depends on
// TSoilMX_APG_MaterialSet, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_Nu, TSoilMX_APG_User_NuU, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Elastic_HB_LE_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Elastic_HB_LE_MC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_Elastic_HB_LE_MC();

}  // namespace qvx
