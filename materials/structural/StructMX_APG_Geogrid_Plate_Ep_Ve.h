// The parameter group of the plastic axial forces of geogrids and plates. Depends on TStructMX_APG_Isotropic, in this
// order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_Plate_Ep_Ve : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_Plate_Ep_Ve, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Geogrid_Plate_Ep_Ve();

}  // namespace qvx
