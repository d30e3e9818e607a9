// The reference level of the strength increase under the name of the client's
// geometry: "StrengthYRef" (y_ref, 2D) or "StrengthZRef" (z_ref, 3D), both
// aliases of "VerticalRef". Depends on TCommonMX_APG_ClientGeometry,
// TSoilMX_APG_RefLevel, in this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_RefLevel_Strength : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_RefLevel_Strength, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_RefLevel_Strength_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_RefLevel_Strength_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_RefLevel_Strength_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_RefLevel_Strength_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_RefLevel_Strength_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_RefLevel_Strength_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// The companions, the aliases of the reference level and the relations of its two names.
void SoilMX_APG_Register_RefLevel_Strength();

}  // namespace qvx
