// The parameter group of the stiffness of the Hoek-Brown model. Depends on TSoilMX_APG_Elastic_HB_LE_MC, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_HB_Stiffness : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_HB_Stiffness, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_HB_Stiffness();

}  // namespace qvx
