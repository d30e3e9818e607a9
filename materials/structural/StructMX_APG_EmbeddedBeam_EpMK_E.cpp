#include "materials/structural/StructMX_APG_EmbeddedBeam_EpMK_E.h"

#include "materials/structural/StructMX_APG_BeamProperties.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"

namespace qvx {

void TStructMX_APG_EmbeddedBeam_EpMK_E::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                              const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_BeamProperties, TStructMX_APG_EmbeddedBeam_Plate_EpMK>(AEnumProc);
}

void StructMX_APG_Register_EmbeddedBeam_EpMK_E() {}

}  // namespace qvx
