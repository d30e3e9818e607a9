#include "materials/soil/SoilMX_APG_SoftSoilCreep.h"

#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SOV_SSC.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"
#include "materials/soil/SoilMX_APG_User_CreepDeformation.h"

namespace qvx {

void TSoilMX_APG_SoftSoilCreep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_SOV_SSC, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC, TSoilMX_APG_User_CreepDeformation>(
      AEnumProc);
}

void SoilMX_APG_Register_SoftSoilCreep() {}

}  // namespace qvx
