// The source of results without contour type that reads them from the project
// database: the data model's structure-node and cluster accessors ask it, and it
// forwards to the database result providers. It is registered at start when
// database loading is on.
#pragma once

#include "model/datamodel/ResultDataWithoutContourType.h"

namespace qvx {

class TNDMResultData : public TResultDataWithoutContourType_Virtual {
public:
  // The one instance, living for the whole run.
  static const TNDMResultData& Instance();

  double GetStructureResultScalar(const TStructure* AStructure, std::int32_t ANodeID,
                                  TStructureForces::TResultType AResultType) const override;
  TQvxPointRec GetStructureResultVector(const TStructure* AStructure, std::int32_t ANodeID,
                                        TStructureForces::TResultTypeVector AResultType) const override;
  // A result variable outside the database's vocabulary reads nothing (NaN).
  double GetStructureResultScalar(const TStructure* AStructure, std::int32_t ANodeID,
                                  std::int32_t AResultVariable) const override;
  TQvxPointRec GetStructureResultVector(const TStructure* AStructure, std::int32_t ANodeID,
                                        std::int32_t AResultVariable) const override;
  double GetClusterOriginalVolume(const TCluster* ACluster) const override;
  double GetClusterPhaseVolumeChange(const TCluster* ACluster) const override;
  double GetClusterTotalVolumeChange(const TCluster* ACluster) const override;
  double GetClusterDeconfinement(const TCluster* ACluster) const override;

  ~TNDMResultData() override = default;
};

}  // namespace qvx
