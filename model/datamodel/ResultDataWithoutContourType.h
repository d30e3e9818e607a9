// Results that are not delivered through contour types but read through plain
// accessors of model objects: the values of structure nodes and stress points,
// the footing values of structures and the volume results of clusters. When the
// project's results come from the project database, these accessors must answer
// from there instead of from the values stored in the objects.
//
// A source of such results is a stateless object (one per source kind, living
// for the whole run) that derives from TResultDataWithoutContourType_Virtual;
// the registry lists the registered sources and the accessors ask the first one
// on every read, falling back to their stored values while none is registered.
#pragma once

#include <cstdint>

#include "core/QvxPoint.h"
#include "model/datamodel/StructureForces.h"

namespace qvx {

class TCluster;
class TStructure;

class TResultDataWithoutContourType_Virtual {
public:
  virtual double GetStructureResultScalar(const TStructure* AStructure, std::int32_t ANodeID,
                                          TStructureForces::TResultType AResultType) const = 0;
  virtual TQvxPointRec GetStructureResultVector(const TStructure* AStructure, std::int32_t ANodeID,
                                                TStructureForces::TResultTypeVector AResultType) const = 0;
  virtual double GetStructureResultScalar(const TStructure* AStructure, std::int32_t ANodeID,
                                          std::int32_t AResultVariable) const = 0;
  virtual TQvxPointRec GetStructureResultVector(const TStructure* AStructure, std::int32_t ANodeID,
                                                std::int32_t AResultVariable) const = 0;
  virtual double GetClusterOriginalVolume(const TCluster* ACluster) const = 0;
  virtual double GetClusterPhaseVolumeChange(const TCluster* ACluster) const = 0;
  virtual double GetClusterTotalVolumeChange(const TCluster* ACluster) const = 0;
  virtual double GetClusterDeconfinement(const TCluster* ACluster) const = 0;

protected:
  virtual ~TResultDataWithoutContourType_Virtual() = default;
};

// The process-wide list of sources. Registration happens at start-up and the
// list is emptied while a project loads; reads (on any thread) find the first
// source without taking a lock.
class TResultProviderWithoutContourTypeRegistry {
public:
  TResultProviderWithoutContourTypeRegistry() = delete;

  // Appends the source unless it is registered already. The source must live
  // until it is removed.
  static void RegisterResultProvider(const TResultDataWithoutContourType_Virtual* AResultProvider);
  // The first registered source, null when there is none.
  static const TResultDataWithoutContourType_Virtual* GetResultProvider();
  static void RemoveRegisteredProviders();
};

}  // namespace qvx
