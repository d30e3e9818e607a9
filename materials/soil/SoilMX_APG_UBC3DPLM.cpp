#include "materials/soil/SoilMX_APG_UBC3DPLM.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"

namespace qvx {

void TSoilMX_APG_UBC3DPLM::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_MiscellaneousDefaults,
             TSoilMX_APG_User_Stiffness>(AEnumProc);
}

void SoilMX_APG_Register_UBC3DPLM() {}

}  // namespace qvx
