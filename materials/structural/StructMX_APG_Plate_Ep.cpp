#include "materials/structural/StructMX_APG_Plate_Ep.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "materials/structural/StructMX_APG_PlateProperties.h"

namespace qvx {

void TStructMX_APG_Plate_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Isotropic, TStructMX_APG_PlateProperties>(AEnumProc);
}

void StructMX_APG_Register_Plate_Ep() {}

}  // namespace qvx
