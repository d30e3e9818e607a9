// The oedometer modulus "EOed" = 2 G (1 - nu) / (1 - 2 nu) of linear elastic
// and Mohr-Coulomb soils; writing it sets "GRef" and keeps nu.
// Depends on TSoilMX_APG_Elastic_HB_LE_MC.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Elastic_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Elastic_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Elastic_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Elastic_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The derived constructor and organizer, then the relation of "EOed".
void SoilMX_APG_Register_Elastic();

}  // namespace qvx
