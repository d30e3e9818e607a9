// "K0Primary" of linear elastic soils: 0.5 (0.5 sqrt(OCR) with
// ENABLE_ENHANCED_POP) while the K0 determination is automatic, else the typed
// value; placed, with its rules, by TSoilMX_APG_Initial.
// Depends on TSoilMX_APG_Initial.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_LinearElastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_LinearElastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_LinearElastic_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_LinearElastic_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The derived constructor and the relation of "K0Primary".
void SoilMX_APG_Register_LinearElastic();

}  // namespace qvx
