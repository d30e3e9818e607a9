// The values of the parameters of staged user features: global ones and those of a phase state.
#pragma once

#include "projectdb/FMOStagedUserFeatureParameter.h"
#include "projectdb/FacadeManagedData.h"

namespace qvx {

// Value of a parameter that holds for every phase; its owner leads to the feature directly through
// StagedUserFeature.
class TFMDSUFGlobalParameterData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDSUFGlobalParameterData"; }
  TFMOStagedUserFeatureGlobalParameter* SUFParameter() const { return OwnerAs<TFMOStagedUserFeatureGlobalParameter>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

// Value of a parameter of one phase state. SUFParameter has the same name as in the global class
// but another return type, and the two classes share no base that declares it, so code serving
// both kinds has to be a template or overloaded.
class TFMDSUFPhaseParameterData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDSUFPhaseParameterData"; }
  TFMOStagedUserFeaturePhaseParameter* SUFParameter() const { return OwnerAs<TFMOStagedUserFeaturePhaseParameter>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
