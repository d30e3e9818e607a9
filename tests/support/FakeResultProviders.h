// A source of results without contour type that answers fixed values: every
// structure scalar Scalar, every vector Vector, every cluster volume value
// Volume. Tests register it and remove it again with the scoped guard.
#pragma once

#include "model/datamodel/ResultDataWithoutContourType.h"

namespace qvx::test {

class TFakeResultProvider : public TResultDataWithoutContourType_Virtual {
public:
  ~TFakeResultProvider() override = default;

  double Scalar = 0.0;
  TQvxPointRec Vector;
  double Volume = 0.0;

  double GetStructureResultScalar(const TStructure*, std::int32_t, TStructureForces::TResultType) const override {
    return Scalar;
  }
  TQvxPointRec GetStructureResultVector(const TStructure*, std::int32_t,
                                        TStructureForces::TResultTypeVector) const override {
    return Vector;
  }
  double GetStructureResultScalar(const TStructure*, std::int32_t, std::int32_t) const override { return Scalar; }
  TQvxPointRec GetStructureResultVector(const TStructure*, std::int32_t, std::int32_t) const override { return Vector; }
  double GetClusterOriginalVolume(const TCluster*) const override { return Volume; }
  double GetClusterPhaseVolumeChange(const TCluster*) const override { return Volume; }
  double GetClusterTotalVolumeChange(const TCluster*) const override { return Volume; }
  double GetClusterDeconfinement(const TCluster*) const override { return Volume; }
};

// Empties the registry for the life of the guard and afterwards.
class ScopedResultProviders {
public:
  ScopedResultProviders() { TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders(); }
  ~ScopedResultProviders() { TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders(); }
  ScopedResultProviders(const ScopedResultProviders&) = delete;
  ScopedResultProviders& operator=(const ScopedResultProviders&) = delete;
};

}  // namespace qvx::test
