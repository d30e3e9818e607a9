#include "materials/structural/StructMX_APG_Plate_EpMK.h"

#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"

namespace qvx {

void TStructMX_APG_Plate_EpMK::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_EmbeddedBeam_Plate_EpMK>(AEnumProc);
}

void StructMX_APG_Register_Plate_EpMK() {}

}  // namespace qvx
