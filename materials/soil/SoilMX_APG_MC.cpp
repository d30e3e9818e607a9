#include "materials/soil/SoilMX_APG_MC.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"

namespace qvx {

void TSoilMX_APG_MC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_MCFailureCriteria>(AEnumProc);
}

void SoilMX_APG_Register_MC() {}

}  // namespace qvx
