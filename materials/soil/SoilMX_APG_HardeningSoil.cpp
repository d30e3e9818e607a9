#include "materials/soil/SoilMX_APG_HardeningSoil.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"

namespace qvx {

void TSoilMX_APG_HardeningSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_Initial, TSoilMX_APG_GeneralPropertiesVoidRatio,
             TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Stiffness,
             TSoilMX_APG_User_StiffnessAlternatives, TSoilMX_APG_User_Miscellaneous,
             TSoilMX_APG_User_MiscellaneousDefaults>(AEnumProc);
}

void SoilMX_APG_Register_HardeningSoil() {}

}  // namespace qvx
