#include "materials/soil/SoilMX_APG_Concrete.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_User_Nu.h"
#include "materials/soil/SoilMX_APG_User_Psi.h"

namespace qvx {

void TSoilMX_APG_Concrete::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_User_Psi, TSoilMX_APG_User_Nu>(AEnumProc);
}

void SoilMX_APG_Register_Concrete() {}

}  // namespace qvx
