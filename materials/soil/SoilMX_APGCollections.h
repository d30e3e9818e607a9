// The two collections of soil groups: groups that only gather others. Like the
// roots they have no companions and name their groups without the inherited
// (empty) list.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

// The groups of every soil model: TSoilMX_APG_MaterialSet, TSoilMX_APGCollection_GeneralProperties,
// TSoilMX_APG_Groundwater, TSoilMX_APG_Thermal, TSoilMX_APG_Interfaces, TSoilMX_APG_Initial,
// TSoilMX_APG_ProjectParameters, TCommonMX_APG_ClientGeometry.
class TSoilMX_APGCollection_AllSoilMaterials : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APGCollection_AllSoilMaterials, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The groups of the general properties: TSoilMX_APG_GeneralProperties, TSoilMX_APG_GeneralPropertiesDamping,
// TSoilMX_APG_GeneralPropertiesVoidRatio.
class TSoilMX_APGCollection_GeneralProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APGCollection_GeneralProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
