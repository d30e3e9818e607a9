// The axial stiffnesses of geogrids and plates that are not visco-elastic.
// Stored: "EA1Direct", "EA2Direct" (line loads, at least 0, in "Stiffness").
// Derived: "EA1" (a change of at most 0.001 is dropped) and "EA2" (the first
// direction's while the stored "Isotropic" is on; always writes "EA2Direct"),
// placed by TStructMX_APG_Geogrid_Plate_EA. Depends on TStructMX_APG_Isotropic,
// TStructMX_APG_Geogrid_Plate_EA, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Geogrid_Plate_NonVe : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Geogrid_Plate_NonVe, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_Plate_NonVe_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Geogrid_Plate_NonVe_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Geogrid_Plate_NonVe();

}  // namespace qvx
