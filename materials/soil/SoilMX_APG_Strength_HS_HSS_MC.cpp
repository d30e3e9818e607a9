#include "materials/soil/SoilMX_APG_Strength_HS_HSS_MC.h"

#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

void TSoilMX_APG_Strength_HS_HSS_MC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MaterialSet>(AEnumProc);
}

void SoilMX_APG_Register_Strength_HS_HSS_MC() {}

}  // namespace qvx
