// The Young's modulus "E" of embedded beams with an M-kappa diagram, in
// "Stiffness": the bending stiffness of the diagram's first segment over the
// shown second moment of area "I" of the beam properties, always read-only.
// Derived only (no stored parameters). Depends on TStructMX_APG_BeamProperties,
// TStructMX_APG_EmbeddedBeam_Plate_EpMK, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeam_EpMK_E : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeam_EpMK_E, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_EmbeddedBeam_EpMK_E_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_EpMK_E_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "E": always read-only.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and the get relation of "E".
void StructMX_APG_Register_EmbeddedBeam_EpMK_E();

}  // namespace qvx
