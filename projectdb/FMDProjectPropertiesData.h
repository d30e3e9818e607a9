// The value of a project property.
#pragma once

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMOProjectProperties.h"

namespace qvx {

class TFMDProjectPropertiesData : public TDBFacadeManagedData {
public:
  // Overrides the base name with this class's own, spelled as a literal, so renaming the class
  // means changing the string too.
  std::string ClassName() const override { return "TFMDProjectPropertiesData"; }
  TFMOProjectProperties* ProjectProperties() const { return OwnerAs<TFMOProjectProperties>(); }
  // Borrowed pointer: the base destructor destroys the strategy, so do not keep it longer than
  // this object.
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
