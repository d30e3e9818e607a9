/*
 * Passes the Rayleigh damping rules to the callback as pairs of property name and rule.
 */
#include "materials/framework/config/DampingIPConfigGroups.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"

namespace qvx {

void TMXDampingIPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // The targets share one condition but each gets a rule object of its own.
  for (const char* name : {"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetEnumVisibilityGetter<TMXCommon_RayleighDampingInputMethod>(
                        "RayleighDampingInputMethod", {mxcrdimSDOFEquivalent}));
}

void TMXDampingIPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // With another input method the coefficients become read-only; this group lists no visibility
  // rule for them, so it does not hide them.
  for (const char* name : {"RayleighAlpha", "RayleighBeta"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXCommon_RayleighDampingInputMethod>(
                        "RayleighDampingInputMethod", {mxcrdimDirect}));
}

}  // namespace qvx
