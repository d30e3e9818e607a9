#include "materials/structural/StructMX_APG_Geogrid_EpNEps.h"

#include "materials/structural/StructMX_APG_Isotropic.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_EA.h"

namespace qvx {

void TStructMX_APG_Geogrid_EpNEps::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                         const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_Isotropic, TStructMX_APG_Geogrid_Plate_EA>(AEnumProc);
}

void StructMX_APG_Register_Geogrid_EpNEps() {}

}  // namespace qvx
