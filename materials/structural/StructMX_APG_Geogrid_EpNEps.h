// The parameter group of the N-epsilon diagrams of geogrids. Depends on TStructMX_APG_Isotropic,
// TStructMX_APG_Geogrid_Plate_EA, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_EpNEps : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_EpNEps, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Geogrid_EpNEps();

}  // namespace qvx
