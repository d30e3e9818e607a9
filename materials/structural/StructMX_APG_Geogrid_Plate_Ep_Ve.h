// The plastic axial forces of geogrids and plates in their two directions.
// Stored: "Np1Direct", "Np2Direct" (line loads, unbounded, 1e13 by default),
// in "Strength". Derived, in "Strength": "Np1" (while isotropic it writes the
// second direction too) and "Np2" (the first direction's while the stored
// "Isotropic" is on; read-only then). Depends on TStructMX_APG_Isotropic.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_Plate_Ep_Ve : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_Plate_Ep_Ve, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Plate_Ep_Ve_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Plate_Ep_Ve_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_Plate_Ep_Ve_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Plate_Ep_Ve_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "Np2": read-only while isotropic.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Geogrid_Plate_Ep_Ve();

}  // namespace qvx
