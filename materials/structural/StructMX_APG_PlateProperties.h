// The basic properties of plates: Young's moduli, Poisson's ratios, thickness,
// weight and punching. Stored: "E1Direct", "E2Direct", "D3d" (hidden),
// "StructNuDirect", "StructNu12" (0 to 0.499), "w", "PreventPunching".
// Derived: "E1" (3D: stored; 2D: EA1 / D2d), "E2" (E1 while isotropic),
// "d" (D2d in 2D, D3d in 3D), "D2d" = sqrt(12 EI / EA1) (read-only),
// "StructNu" (the direct value while isotropic, else 0) and mirrors. Depends
// on TCommonMX_APG_ClientGeometry, TStructMX_APG_Geogrid_Plate_NonVe.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_PlateProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_PlateProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_PlateProperties_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_PlateProperties_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_PlateProperties_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_PlateProperties_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_PlateProperties_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_PlateProperties_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_PlateProperties_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_PlateProperties_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_PlateProperties_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_PlateProperties_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_PlateProperties();

}  // namespace qvx
