// The results of structures and soil clusters that are asked for without a
// contour type, read from the project database: structure-node values by
// structure-force result type (through the contour type that the database
// route has for it, else by result variable) or by result variable, and the
// volume and deconfinement values of clusters. The providers keep no state;
// every read builds its question and discards it.
//
// A read that finds nothing answers no value (NaN, for structures and clusters
// alike) and tells the involvement tracker why, when it is the mapping or the
// element that is missing.
#pragma once

#include <cstdint>

#include "core/QvxPoint.h"
#include "model/datamodel/StructureForces.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TCluster;
class TStructure;

QVX_DECLARE_EXCEPTION(ENDMResultsProvider, Exception);

class TNDMResultsProvider {
public:
  TNDMResultsProvider() = delete;
};

class TNDMResultsProvider_Structures : public TNDMResultsProvider {
public:
  TNDMResultsProvider_Structures() = delete;

  // Through the contour type of the result type on the structure's type, from
  // the data model's structure-node values; a result type without one is read
  // by result variable (none for scalars, so NaN). Raises ENDMResultsProvider
  // when the structure's model has no structure-node callbacks or the structure
  // has no node ANodeId.
  static double GetResultScalar(TStructure* AStructure, std::int32_t ANodeId,
                                TStructureForces::TResultType AResultType);
  // As the scalar; the spring force and the water flow without contour type
  // read the anchor forces and the Darcy velocity. A prescribed-displacement
  // condition comes back recoded (62 → 3, 63 → 2, 64 → 1, NaN → 1).
  static TQvxPointRec GetResultVector(TStructure* AStructure, std::int32_t ANodeId,
                                      TStructureForces::TResultTypeVector AResultType);
  // One value, or as many components as the model has dimensions (z stays NaN
  // in 2D), of the variable at node ANodeId of the structure.
  static double GetResultScalar(const TStructure* AStructure, std::int32_t ANodeId,
                                TProjectDB::TResultVariable AResultVariable);
  static TQvxPointRec GetResultVector(const TStructure* AStructure, std::int32_t ANodeId,
                                      TProjectDB::TResultVariable AResultVariable);
};

class TNDMResultsProvider_Clusters : public TNDMResultsProvider {
public:
  TNDMResultsProvider_Clusters() = delete;

  static double GetOriginalVolume(const TCluster* ACluster);
  static double GetTotalVolumeChange(const TCluster* ACluster);
  static double GetPhaseVolumeChange(const TCluster* ACluster);
  static double GetDeconfinement(const TCluster* ACluster);
};

// The recoding of a prescribed-displacement condition component as stored
// (62, 63, 64; NaN for none) into the condition the legacy route gives (3, 2,
// 1; 1 for none). Other values stay.
double RecodePrescribedDisplacementCondition(double AValue);

}  // namespace qvx
