// The axial force-strain (N-epsilon) diagrams of elastoplastic (N-epsilon)
// geogrids. Stored, in "Strength": the tables "N1eps1" and "N2eps2"
// (TIPNEpsDiagramTable, rows (epsilon, N), default (0, 0) and (1, 1000)).
// Derived: "EA1" and "EA2" (read-only, no setter: the slopes of the first
// segments of the first and, unless isotropic, the second diagram; placed and
// ruled by TStructMX_APG_Geogrid_Plate_EA), and in "Strength" the diagram
// "N1eps1" and "N2eps2", which shows and edits the first diagram while the
// geogrid is isotropic (read-only then) and the stored second one otherwise.
// Depends on TStructMX_APG_Isotropic, TStructMX_APG_Geogrid_Plate_EA, in this
// order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_EpNEps : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_EpNEps, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Geogrid_EpNEps_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_EpNEps_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_EpNEps_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_EpNEps_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_EpNEps_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_EpNEps_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_EpNEps_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_EpNEps_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Geogrid_EpNEps_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_EpNEps_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "N2eps2": read-only while isotropic.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Geogrid_EpNEps();

}  // namespace qvx
