// The time-dependent stiffness of visco-elastic geogrids. Stored, in
// "Stiffness": "EA1Short", "EA2ShortDirect", "GAShortDirect", "EA1Long",
// "EA2LongDirect", "RetardationTime" (all at least 0, no defaults). Derived,
// in "Stiffness": the short and long axial stiffnesses of both directions (the
// second following the first while isotropic), "GAShort" (half of "EA1Short"
// while isotropic), "GALong" (read-only: GAShort scaled by EA1Long/EA1Short,
// 0 for a zero short stiffness) and "RetardationTime". The shear stiffnesses
// are shown in 3D models only. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_Isotropic, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_Ve : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_Ve, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Geogrid_Ve_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_Ve_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_Ve_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_Ve_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_Ve_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Ve_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_Ve_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Ve_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_Ve_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Ve_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "GAShort", "GALong": in 3D models only.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "EA2Short", "GAShort", "EA2Long": read-only while isotropic.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Geogrid_Ve();

}  // namespace qvx
