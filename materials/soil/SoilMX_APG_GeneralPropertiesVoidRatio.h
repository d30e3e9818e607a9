// The void ratio of every soil: stored "eInit" (0.5, at least 1e-9) with its
// derived mirror, and the porosity "nInit" = e / (1 + e), which writes e back
// as n / (1 - n) (nothing for n = 1). Both in "VoidRatio". Its dependency list
// names nothing.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_GeneralPropertiesVoidRatio : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_GeneralPropertiesVoidRatio, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override {
    return "TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override {
    return "TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The companions, then the get-and-set relation of "nInit" with "eInit".
void SoilMX_APG_Register_GeneralPropertiesVoidRatio();

}  // namespace qvx
