// The parameter group of the library, model and parameters of a user-defined soil model. Depends on
// TSoilMX_APG_Initial, TSoilMX_APG_Interfaces, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UserDefined : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UserDefined, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_UserDefined();

}  // namespace qvx
