#include "materials/structural/StructMX_APG_BeamCableProperties_E.h"

#include "materials/structural/StructMX_APG_BeamCableProperties.h"

namespace qvx {

void TStructMX_APG_BeamCableProperties_E::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_BeamCableProperties>(AEnumProc);
}

void StructMX_APG_Register_BeamCableProperties_E() {}

}  // namespace qvx
