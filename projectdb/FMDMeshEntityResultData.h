// The values of a result on a mesh entity.
#pragma once

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMOMeshEntityResult.h"

namespace qvx {

class TFMDMeshEntityResultData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDMeshEntityResultData"; }
  TFMOMeshEntityResult* MeshEntityResult() const { return OwnerAs<TFMOMeshEntityResult>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
