#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"

namespace qvx {

void TSoilMX_APG_SOI_SOV_SS_SSC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_User_Stiffness,
             TSoilMX_APG_User_StiffnessAlternatives>(AEnumProc);
}

void SoilMX_APG_Register_SOI_SOV_SS_SSC() {}

}  // namespace qvx
