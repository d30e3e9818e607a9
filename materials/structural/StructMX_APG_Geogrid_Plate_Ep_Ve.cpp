#include "materials/structural/StructMX_APG_Geogrid_Plate_Ep_Ve.h"

#include "materials/structural/StructMX_APG_Isotropic.h"

namespace qvx {

void TStructMX_APG_Geogrid_Plate_Ep_Ve::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                              const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_Isotropic>(AEnumProc);
}

void StructMX_APG_Register_Geogrid_Plate_Ep_Ve() {}

}  // namespace qvx
