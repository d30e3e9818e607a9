// The strength of elastoplastic beams and embedded beams. Stored, in
// "Strength": "CriticalDirection" (local direction 2 or 3), "YieldStress",
// "W2Direct", "W3Direct" (the section moduli of a user-defined section); no
// defaults. Derived, in "Strength": "CriticalDirection", "YieldStress", "W2",
// "W3" (the direct values of a user-defined section, else those of the
// predefined shape; writing one makes the section user-defined) and, read-only
// and not published, the equivalent yield stress "YieldStress_eq" (W sigma_y /
// Weq in the critical direction, 0 for a zero Weq) and the capacities "Npeq",
// "Mp2eq", "Mp3eq" of the equivalent rectangular section. Depends on
// TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamProperties, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Beam_EmbeddedBeam_Ep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Beam_EmbeddedBeam_Ep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Beam_EmbeddedBeam_Ep_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Beam_EmbeddedBeam_Ep_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Beam_EmbeddedBeam_Ep_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Beam_EmbeddedBeam_Ep_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "YieldStress", "CriticalDirection": in 3D models; "W2", "W3": in 3D models
  // for the critical direction 2 and 3.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "W2", "W3": editable for a user-defined section only.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Beam_EmbeddedBeam_Ep();

}  // namespace qvx
