// The placement and rules of the axial stiffnesses "EA1" and "EA2" of geogrids
// and plates, whichever group declares them: both in "Stiffness", hidden for
// plates in 3D models; "EA2" read-only for N-epsilon materials and while the
// material is isotropic. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_MaterialSet, TStructMX_APG_Isotropic, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_Plate_EA : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_Plate_EA, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Geogrid_Plate_EA_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Plate_EA_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_Plate_EA_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Plate_EA_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "EA1", "EA2": hidden for a plate in a 3D model.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "EA2": read-only for N-epsilon materials, else while isotropic.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Geogrid_Plate_EA();

}  // namespace qvx
