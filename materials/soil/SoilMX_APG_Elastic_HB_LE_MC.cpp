#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"

#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Nu.h"
#include "materials/soil/SoilMX_APG_User_NuU.h"

namespace qvx {

void TSoilMX_APG_Elastic_HB_LE_MC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                         const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MaterialSet, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_Nu, TSoilMX_APG_User_NuU>(
      AEnumProc);
}

void SoilMX_APG_Register_Elastic_HB_LE_MC() {}

}  // namespace qvx
