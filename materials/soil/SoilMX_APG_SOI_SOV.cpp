#include "materials/soil/SoilMX_APG_SOI_SOV.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Strength.h"

namespace qvx {

void TSoilMX_APG_SOI_SOV::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_UndrainedBehaviour,
             TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Strength, TSoilMX_APG_User_Miscellaneous,
             TSoilMX_APG_User_MiscellaneousDefaults>(AEnumProc);
}

void SoilMX_APG_Register_SOI_SOV() {}

}  // namespace qvx
