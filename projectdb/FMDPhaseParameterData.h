// The value of a phase parameter.
#pragma once

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMOPhaseParameter.h"

namespace qvx {

// Values are created with an owner and a strategy, because the base default constructor throws.
// PhaseParameter gives that owner back under its concrete type.
class TFMDPhaseParameterData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDPhaseParameterData"; }
  TFMOPhaseParameter* PhaseParameter() const { return OwnerAs<TFMOPhaseParameter>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
