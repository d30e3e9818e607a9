// The values of a result without a mesh.
#pragma once

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMOMeshlessResult.h"

namespace qvx {

class TFMDMeshlessResultData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDMeshlessResultData"; }
  TFMOMeshlessResult* MeshlessResult() const { return OwnerAs<TFMOMeshlessResult>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
