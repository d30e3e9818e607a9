#include "materials/soil/SoilMX_APG_HB_Stiffness.h"

#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"

namespace qvx {

void TSoilMX_APG_HB_Stiffness::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC>(AEnumProc);
}

void SoilMX_APG_Register_HB_Stiffness() {}

}  // namespace qvx
