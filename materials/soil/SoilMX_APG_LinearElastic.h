// The parameter group of the linear elastic model's own parameters. Depends on TSoilMX_APG_Initial, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_LinearElastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_LinearElastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_LinearElastic();

}  // namespace qvx
