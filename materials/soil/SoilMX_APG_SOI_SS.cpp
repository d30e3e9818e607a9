#include "materials/soil/SoilMX_APG_SOI_SS.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"

namespace qvx {

void TSoilMX_APG_SOI_SS::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC>(AEnumProc);
}

void SoilMX_APG_Register_SOI_SS() {}

}  // namespace qvx
