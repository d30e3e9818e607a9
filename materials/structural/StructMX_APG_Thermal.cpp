#include "materials/structural/StructMX_APG_Thermal.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

void TStructMX_APG_Thermal::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void StructMX_APG_Register_Thermal() {}

}  // namespace qvx
