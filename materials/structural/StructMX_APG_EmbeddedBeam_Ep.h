// The plastic strength of elastoplastic embedded beams, per pile. Stored and
// shown in "Strength": "MpPerPile" (bending moment) and "NpPerPile" (force),
// both at least 0, no defaults; shown in 2D models only. The plastic section
// moduli "W2" and "W3" of the shared beam group are configured by the model
// dimension too. Depends on TCommonMX_APG_ClientGeometry.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeam_Ep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeam_Ep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_EmbeddedBeam_Ep_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_Ep_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "NpPerPile", "MpPerPile": in 2D models only.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_EmbeddedBeam_Ep();

}  // namespace qvx
