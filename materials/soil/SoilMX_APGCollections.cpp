#include "materials/soil/SoilMX_APGCollections.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesDamping.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Groundwater.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Interfaces.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_ProjectParameters.h"
#include "materials/soil/SoilMX_APG_Thermal.h"

namespace qvx {

void TSoilMX_APGCollection_AllSoilMaterials::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_MaterialSet, TSoilMX_APGCollection_GeneralProperties, TSoilMX_APG_Groundwater,
             TSoilMX_APG_Thermal, TSoilMX_APG_Interfaces, TSoilMX_APG_Initial, TSoilMX_APG_ProjectParameters,
             TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TSoilMX_APGCollection_GeneralProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_GeneralProperties, TSoilMX_APG_GeneralPropertiesDamping,
             TSoilMX_APG_GeneralPropertiesVoidRatio>(AEnumProc);
}

}  // namespace qvx
