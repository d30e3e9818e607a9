#include "materials/soil/SoilMX_APG_Elastic.h"

#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"

namespace qvx {

void TSoilMX_APG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC>(AEnumProc);
}

void SoilMX_APG_Register_Elastic() {}

}  // namespace qvx
