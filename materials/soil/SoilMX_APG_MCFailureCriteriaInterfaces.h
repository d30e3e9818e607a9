// The Mohr-Coulomb strength of interfaces for the models without an interface
// strength group of their own (Modified Cam-Clay, Sekiguchi-Ohta, user-defined):
// stored "CInter", "PhiInter", "PsiInter" with their derived mirrors, all in
// "InterfacesStrength". No dependencies, rules or relations.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_MCFailureCriteriaInterfaces : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_MCFailureCriteriaInterfaces, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override {
    return "TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override {
    return "TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Both constructors and both organizers.
void SoilMX_APG_Register_MCFailureCriteriaInterfaces();

}  // namespace qvx
