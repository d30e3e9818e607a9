#include "materials/soil/SoilMX_APG_SOViscid.h"

#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "materials/soil/SoilMX_APG_SOI_SOV.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SOV_SSC.h"
#include "materials/soil/SoilMX_APG_User_CreepDeformation.h"

namespace qvx {

void TSoilMX_APG_SOViscid::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralProperties, TSoilMX_APG_SOI_SOV, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SOV_SSC,
             TSoilMX_APG_User_CreepDeformation>(AEnumProc);
}

void SoilMX_APG_Register_SOViscid() {}

}  // namespace qvx
