// A mesh of a project: its node coordinates are BLOB data.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOProject;

class TFMOMesh : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMesh, TDBFacadeManagedObject)

public:
  TFMOMesh(TDBId AID, TFMOProject* AProject, std::int32_t ADimension, std::int32_t ANodeCount)
      : TDBFacadeManagedObject(AID), FProject(AProject), FDimension(ADimension), FNodeCount(ANodeCount) {}

  TFMOProject* Project() const { return FProject; }
  // 2 or 3.
  std::int32_t Dimension() const { return FDimension; }
  std::int32_t NodeCount() const { return FNodeCount; }

private:
  TFMOProject* FProject = nullptr;
  std::int32_t FDimension{};
  std::int32_t FNodeCount{};
};

}  // namespace qvx
