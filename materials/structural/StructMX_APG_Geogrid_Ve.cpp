#include "materials/structural/StructMX_APG_Geogrid_Ve.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Isotropic.h"

namespace qvx {

void TStructMX_APG_Geogrid_Ve::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Isotropic>(AEnumProc);
}

void StructMX_APG_Register_Geogrid_Ve() {}

}  // namespace qvx
