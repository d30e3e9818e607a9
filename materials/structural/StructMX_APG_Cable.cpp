#include "materials/structural/StructMX_APG_Cable.h"

#include "materials/structural/StructMX_APG_BeamCableProperties.h"

namespace qvx {

void TStructMX_APG_Cable::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_BeamCableProperties>(AEnumProc);
}

void StructMX_APG_Register_Cable() {}

}  // namespace qvx
