#include "materials/soil/SoilMX_APG_WaveVelocities.h"

#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "materials/soil/SoilMX_APG_GeneralProperties.h"

namespace qvx {

void TSoilMX_APG_WaveVelocities::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC, TSoilMX_APG_GeneralProperties>(AEnumProc);
}

void SoilMX_APG_Register_WaveVelocities() {}

}  // namespace qvx
