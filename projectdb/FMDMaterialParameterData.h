// The value of a material parameter.
#pragma once

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMOMaterialParameter.h"

namespace qvx {

// Gives typed access to a material parameter's value data: the owner and the strategy are kept by
// the base class, and the accessors only pass them on.
class TFMDMaterialParameterData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDMaterialParameterData"; }
  TFMOMaterialParameter* MaterialParameter() const { return OwnerAs<TFMOMaterialParameter>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
