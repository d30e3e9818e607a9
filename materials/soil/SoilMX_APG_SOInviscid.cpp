#include "materials/soil/SoilMX_APG_SOInviscid.h"

#include "materials/soil/SoilMX_APG_SOI_SOV.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"

namespace qvx {

void TSoilMX_APG_SOInviscid::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_SOI_SOV, TSoilMX_APG_SOI_SOV_SS_SSC>(AEnumProc);
}

void SoilMX_APG_Register_SOInviscid() {}

}  // namespace qvx
