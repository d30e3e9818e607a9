// The in-plane shear stiffness of elastic and elastoplastic geogrids. Stored:
// "GADirect" (line load, at least 0, in "Stiffness"). Derived: "GA", half of
// "EA1" while isotropic, else "GADirect"; shown in 3D models only, read-only
// while isotropic. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_Isotropic, TStructMX_APG_Geogrid_Plate_NonVe, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_E_Ep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_E_Ep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Geogrid_E_Ep_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_E_Ep_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_E_Ep_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_E_Ep_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_E_Ep_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_E_Ep_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_E_Ep_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_E_Ep_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_E_Ep_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_E_Ep_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "GA": in 3D models only.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "GA": read-only while isotropic.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Geogrid_E_Ep();

}  // namespace qvx
