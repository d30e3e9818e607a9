// "K0Primary" of Mohr-Coulomb soils: from sin phi while the K0 determination
// is automatic, else the typed value; placed, with its rules, by
// TSoilMX_APG_Initial. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_MCFailureCriteria, in this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_MC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_MC_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_MC_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The derived constructor and the relation of "K0Primary".
void SoilMX_APG_Register_MC();

}  // namespace qvx
