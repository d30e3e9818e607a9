#include "materials/soil/SoilMX_APG_JointedRock.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"

namespace qvx {

void TSoilMX_APG_JointedRock::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_UndrainedBehaviour>(
      AEnumProc);
}

void SoilMX_APG_Register_JointedRock() {}

}  // namespace qvx
