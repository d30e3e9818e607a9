#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"

#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_Tension.h"
#include "materials/soil/SoilMX_APG_User_Psi.h"

namespace qvx {

void TSoilMX_APG_MCFailureCriteria::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Tension, TSoilMX_APG_Intrinsic, TSoilMX_APG_MaterialSet, TSoilMX_APG_User_Psi>(AEnumProc);
}

void SoilMX_APG_Register_MCFailureCriteria() {}

}  // namespace qvx
