// The placeholder group of soils without a material model: the derived,
// read-only "K0Primary", the constant 1234 (no setter). The group has no
// organizer and no rules: the initial-stress group, which every soil has,
// places "K0Primary" and gives it its rules. No dependencies; only the root of
// mxsmmNone names it.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_NoMaterialDummy : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_NoMaterialDummy, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_NoMaterialDummy_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_NoMaterialDummy_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The derived constructor (without reference) only.
void SoilMX_APG_Register_NoMaterialDummy();

}  // namespace qvx
