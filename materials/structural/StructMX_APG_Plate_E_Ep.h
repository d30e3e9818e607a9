// The stiffness of elastic and elastoplastic plates. Stored: "EIDirect",
// "G12Direct", "G13Direct", "G23Direct". Derived: "EI", "G12" (E1 / (2 (1 +
// nu12)) while isotropic; writing it while isotropic sets E1 to match), "G13"
// and "G23" (G12 while isotropic) and the read-only products of the thickness
// D3d with E1 and E2 (axial stiffnesses, flexural rigidities). Shear moduli
// and "Gamma" show in 3D only. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_Isotropic, TStructMX_APG_PlateProperties.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Plate_E_Ep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Plate_E_Ep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Plate_E_Ep_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Plate_E_Ep_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Plate_E_Ep_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Plate_E_Ep_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Plate_E_Ep_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Plate_E_Ep_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Plate_E_Ep_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Plate_E_Ep_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Plate_E_Ep_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Plate_E_Ep_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Plate_E_Ep();

}  // namespace qvx
