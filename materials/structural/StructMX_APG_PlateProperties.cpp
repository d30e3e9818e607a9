#include "materials/structural/StructMX_APG_PlateProperties.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"

namespace qvx {

void TStructMX_APG_PlateProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Geogrid_Plate_NonVe>(AEnumProc);
}

void StructMX_APG_Register_PlateProperties() {}

}  // namespace qvx
