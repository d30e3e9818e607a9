#include "materials/soil/SoilMX_APG_GeneralProperties.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_ProjectParameters.h"

namespace qvx {

void TSoilMX_APG_GeneralProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_ProjectParameters, TSoilMX_APG_Intrinsic,
             TSoilMX_APG_MaterialSet>(AEnumProc);
}

void SoilMX_APG_Register_GeneralProperties() {}

}  // namespace qvx
