// Rayleigh damping, shared by soil and structural materials: the coefficients
// alpha and beta, typed ("Direct") or from two target damping ratios at two
// target frequencies ("SDOF equivalent", the default, at 0.1 and 1 Hz).
// Stored: the input method, the typed alpha and beta, the typed ratios (in
// percent) and the two frequencies. Derived: the method (switching keeps the
// values shown), alpha, beta and the ratios by the method, the frequencies and
// the hidden angular frequencies. One pair of constructors serves every
// damping group (RegisterDampingParametersConstructors); each group adds its
// own organizers and rules. The shared group has no dependencies.
#pragma once

#include <span>

#include "materials/framework/core/CommonMaterialXParametersConstructor.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TCommonMX_APG_Damping : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCommonMX_APG_Damping, TMXAssociatedParameterGroup)
};

class TCommonMX_APG_Damping_PersistentParametersConstructor : public TCMXParametersConstructor {
public:
  using TCMXParametersConstructor::TCMXParametersConstructor;
  std::string ClassName() const override { return "TCommonMX_APG_Damping_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TCommonMX_APG_Damping_DerivedParametersConstructor : public TCMXParametersConstructor {
public:
  using TCMXParametersConstructor::TCMXParametersConstructor;
  std::string ClassName() const override { return "TCommonMX_APG_Damping_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The stored parameters, with the defaults a soil's organizer places.
std::span<const TMXStoredParameterRow> DampingStoredParameterRows();

// The persistent constructor, the derived one over it and the six get-and-set
// relations of alpha, beta, the target ratios and the angular frequencies, for AGroup.
void RegisterDampingParametersConstructors(TMXAPGClassRef AGroup);

// The constructors and relations for the shared group.
void CommonMX_APG_Register_Damping();

}  // namespace qvx
