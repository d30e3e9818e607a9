// The configuration groups of Rayleigh damping, one for soils and one for
// structures, alike rule for rule: the four targets are shown only while the
// input method is the equivalent single-degree-of-freedom system, and the two
// coefficients are editable only while they are entered directly. The soil and
// structural damping parameter groups register them as their rule classes.
#pragma once

#include "materials/framework/core/MaterialXClassReferences.h"
#include "materials/framework/core/MaterialXIPConfigurationGroup.h"

namespace qvx {

// The rules both groups list.
class TMXDampingIPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TMXDampingIPConfigGroup, TMXIPConfigurationGroup)

public:
  // "TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2".
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "RayleighAlpha", "RayleighBeta".
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

class TSoilMX_APG_GeneralPropertiesDamping_IPConfigGroup : public TMXDampingIPConfigGroup {
  QVX_MX_CLASS(TSoilMX_APG_GeneralPropertiesDamping_IPConfigGroup, TMXDampingIPConfigGroup)
};

class TStructMX_APG_Damping_IPConfigGroup : public TMXDampingIPConfigGroup {
  QVX_MX_CLASS(TStructMX_APG_Damping_IPConfigGroup, TMXDampingIPConfigGroup)
};

}  // namespace qvx
