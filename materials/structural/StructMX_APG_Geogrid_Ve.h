// The parameter group of the visco-elastic stiffnesses of geogrids. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_Isotropic, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_Ve : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_Ve, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Geogrid_Ve();

}  // namespace qvx
