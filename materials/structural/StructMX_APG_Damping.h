// The Rayleigh damping of beams, embedded beams and plates: the constructors
// and get-and-set relations of the shared damping group
// (RegisterDampingParametersConstructors), its own organizers in
// "RayleighDampingStructural" (SDOF-equivalent input at 0.1 and 1 Hz), the
// structural damping rules and the configuration of alpha, beta, the target
// frequencies, angular frequencies and ratios by the input method. No
// dependencies.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Damping : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Damping, TMXAssociatedParameterGroup)
};

class TStructMX_APG_Damping_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Damping_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Damping_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Damping_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions.
void StructMX_APG_Register_Damping();

}  // namespace qvx
