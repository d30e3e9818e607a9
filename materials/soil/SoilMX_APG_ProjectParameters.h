// The project quantities a soil reads: "GravityAcceleration" (the project's
// "Gravity") and "RhoWater" (its "WaterWeight" divided by its gravity), both
// read-only in "ProjectParameters", asked of the material's property query
// function on every read. It stores nothing. No dependencies.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_ProjectParameters : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_ProjectParameters, TMXAssociatedParameterGroup)
};

// Declares nothing.
class TSoilMX_APG_ProjectParameters_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_ProjectParameters_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override {}
};

class TSoilMX_APG_ProjectParameters_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_ProjectParameters_DerivedParametersConstructor"; }

protected:
  // ESoilMaterialXDerivedParametersConstructor "Gravity from project is not
  // accessible", "Water density from project is not accessible", "Water density
  // from project cannot be calculated, because the gravity is zero" on reading.
  void DoInitializeDeclarations() override;
};

// Places nothing.
class TSoilMX_APG_ProjectParameters_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_ProjectParameters_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)
};

class TSoilMX_APG_ProjectParameters_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_ProjectParameters_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Both constructors and both organizers; no relations.
void SoilMX_APG_Register_ProjectParameters();

}  // namespace qvx
