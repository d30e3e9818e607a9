#include "materials/structural/StructMX_APG_BeamProperties.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"

namespace qvx {

void TStructMX_APG_BeamProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                         const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamCableProperties>(AEnumProc);
}

void StructMX_APG_Register_BeamProperties() {}

}  // namespace qvx
