#include "materials/soil/SoilMX_APG_Groundwater.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

void TSoilMX_APG_Groundwater::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void SoilMX_APG_Register_Groundwater() {}

}  // namespace qvx
