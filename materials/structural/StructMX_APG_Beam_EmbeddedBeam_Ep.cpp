#include "materials/structural/StructMX_APG_Beam_EmbeddedBeam_Ep.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_BeamProperties.h"

namespace qvx {

void TStructMX_APG_Beam_EmbeddedBeam_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamProperties>(AEnumProc);
}

void StructMX_APG_Register_Beam_EmbeddedBeam_Ep() {}

}  // namespace qvx
