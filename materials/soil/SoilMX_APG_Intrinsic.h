// The soil's intrinsic parameters: what belongs to the soil rather than to a
// constitutive model. Stored: the particle density "rhoS" (2600 kg/m3), the
// natural water content "Wn", the peak angles "PeakPhi" and "PeakPsi", K0nc with
// its method (from the soil's peak friction angle, 1 - sin phi_max, or typed)
// and the indices Cs, Cc and C_alpha with their shared method (automatic, 1e-9,
// or typed). Derived: mirrors of the first four and the four selector-dependent
// values "IntrinsicK0NC", "IntrinsicCS", "IntrinsicCC", "IntrinsicCAlpha";
// typing K0nc equal to 1 - sin phi_max, or C_alpha equal to 1e-9, returns the
// value to its automatic mode. All but "rhoS" stay hidden: other groups read
// them by name; "rhoS" shows in 2D models with thermal calculation.
// Depends on TCommonMX_APG_ClientGeometry.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Intrinsic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Intrinsic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Intrinsic_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Intrinsic_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Intrinsic_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Intrinsic_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Intrinsic_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Intrinsic_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Intrinsic_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Intrinsic_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Intrinsic_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Intrinsic_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "rhoS": shown in 2D models while the client offers thermal calculation.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// The companions, then the get-and-set relations of the four selector-dependent
// values and the configuration of "rhoS" by "ClientGeometry".
void SoilMX_APG_Register_Intrinsic();

}  // namespace qvx
