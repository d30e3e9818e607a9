// The cross-section choice shared by beams, embedded beams and cables. Stored:
// "CrossSectionType" (predefined or user-defined), "PredefinedCrossSectionType",
// "Diameter", "Thickness" (the wall of a circular tube), "ADirect" (the area of a
// user-defined section), all in "Properties", and "EDirect" (Young's modulus of
// every section) in "Stiffness"; no defaults. Derived: interfaces of the first
// four, placed by the beam-properties and cable groups (this group has no
// derived organizer). The predefined type, diameter and thickness are shown only
// where the chosen section uses them. Depends on no other group.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_BeamCableProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_BeamCableProperties, TMXAssociatedParameterGroup)
};

class TStructMX_APG_BeamCableProperties_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_BeamCableProperties_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_BeamCableProperties_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_BeamCableProperties_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_BeamCableProperties_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_BeamCableProperties_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_BeamCableProperties_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_BeamCableProperties_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "PredefinedCrossSectionType": for a predefined section; "Diameter": a
  // predefined circle or tube; "Thickness": a predefined tube.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_BeamCableProperties();

}  // namespace qvx
