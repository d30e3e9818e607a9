// The component data of a mesh entity (8-byte values).
#pragma once

#include "projectdb/FacadeManagedData.h"
#include "projectdb/FMOMeshEntity.h"

namespace qvx {

class TFMDMeshEntityComponentData : public TDBFacadeManagedData {
public:
  std::string ClassName() const override { return "TFMDMeshEntityComponentData"; }
  TFMOMeshEntity* MeshEntity() const { return OwnerAs<TFMOMeshEntity>(); }
  const TDataOwningStrategy* DataOwningStrategy() const { return Strategy(); }

protected:
  using TDBFacadeManagedData::TDBFacadeManagedData;
};

}  // namespace qvx
