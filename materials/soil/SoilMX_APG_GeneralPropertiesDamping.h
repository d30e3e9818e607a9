// The Rayleigh damping of soils: the shared damping constructors
// (CommonMX_APG_Damping.h), placed in "RayleighDamping" with the defaults of
// soils, the damping rules (the targets shown only for the SDOF-equivalent
// input, the coefficients editable only when typed) and the input method
// configuring every damping value. No dependencies.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_GeneralPropertiesDamping : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_GeneralPropertiesDamping, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_GeneralPropertiesDamping_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_GeneralPropertiesDamping_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_GeneralPropertiesDamping_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_GeneralPropertiesDamping_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The damping constructors and relations, the organizers, the rules, then the
// eight configuration relations.
void SoilMX_APG_Register_GeneralPropertiesDamping();

}  // namespace qvx
