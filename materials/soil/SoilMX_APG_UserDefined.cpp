#include "materials/soil/SoilMX_APG_UserDefined.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Interfaces.h"

namespace qvx {

void TSoilMX_APG_UserDefined::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Interfaces>(AEnumProc);
}

void SoilMX_APG_Register_UserDefined() {}

}  // namespace qvx
