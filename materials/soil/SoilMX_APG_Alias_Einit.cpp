#include "materials/soil/SoilMX_APG_Alias_Einit.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"

namespace qvx {

void TSoilMX_APG_Alias_Einit::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio>(AEnumProc);
}

void SoilMX_APG_Register_Alias_Einit() {}

}  // namespace qvx
