#include "materials/soil/SoilMX_APG_LinearElastic.h"

#include "materials/soil/SoilMX_APG_Initial.h"

namespace qvx {

void TSoilMX_APG_LinearElastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial>(AEnumProc);
}

void SoilMX_APG_Register_LinearElastic() {}

}  // namespace qvx
