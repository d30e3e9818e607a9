#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

void TSoilMX_APG_UndrainedBehaviour::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet>(AEnumProc);
}

void SoilMX_APG_Register_UndrainedBehaviour() {}

}  // namespace qvx
