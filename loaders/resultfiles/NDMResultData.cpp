/*
 * Turns the data model's const, integer-typed questions into calls of the static structure and
 * cluster providers. It holds no state of its own, so the single instance can be shared freely.
 * Structure requests take one of two routes, chosen by the type of the last argument: a result
 * type goes through the contour types, a plain integer is first checked by VariableOf and then
 * read as a database variable.
 */
#include "loaders/resultfiles/NDMResultData.h"

#include "loaders/resultfiles/NDMResultsProviders.h"
#include "runtime/Enum.h"

namespace qvx {

namespace ndm_result_data {

// Guards the cast from a plain integer: with count enumerators, 0 to count - 1 are cast and
// anything else, such as -1 or count itself, becomes rvNone. The check relies on the enumerators
// being numbered from 0 without gaps.
TProjectDB::TResultVariable VariableOf(std::int32_t AResultVariable) {
  constexpr auto count = static_cast<std::int32_t>(IdentifiersOf(TProjectDB::TResultVariable{}).size());
  return AResultVariable >= 0 && AResultVariable < count ? static_cast<TProjectDB::TResultVariable>(AResultVariable)
                                                         : TProjectDB::rvNone;
}

}  // namespace ndm_result_data

const TNDMResultData& TNDMResultData::Instance() {
  static const TNDMResultData instance;
  return instance;
}

// The providers read the structure only; the data model's callbacks take it unqualified.
double TNDMResultData::GetStructureResultScalar(const TStructure* AStructure, std::int32_t ANodeID,
                                                TStructureForces::TResultType AResultType) const {
  return TNDMResultsProvider_Structures::GetResultScalar(const_cast<TStructure*>(AStructure), ANodeID, AResultType);
}

TQvxPointRec TNDMResultData::GetStructureResultVector(const TStructure* AStructure, std::int32_t ANodeID,
                                                      TStructureForces::TResultTypeVector AResultType) const {
  return TNDMResultsProvider_Structures::GetResultVector(const_cast<TStructure*>(AStructure), ANodeID, AResultType);
}

// Unlike the overload for result types, which can raise ENDMResultsProvider for a missing
// structure or node, this route answers NaN when the structure is null and does not look the node
// up in the structure.
double TNDMResultData::GetStructureResultScalar(const TStructure* AStructure, std::int32_t ANodeID,
                                                std::int32_t AResultVariable) const {
  return TNDMResultsProvider_Structures::GetResultScalar(AStructure, ANodeID,
                                                         ndm_result_data::VariableOf(AResultVariable));
}

TQvxPointRec TNDMResultData::GetStructureResultVector(const TStructure* AStructure, std::int32_t ANodeID,
                                                      std::int32_t AResultVariable) const {
  return TNDMResultsProvider_Structures::GetResultVector(AStructure, ANodeID,
                                                         ndm_result_data::VariableOf(AResultVariable));
}

double TNDMResultData::GetClusterOriginalVolume(const TCluster* ACluster) const {
  return TNDMResultsProvider_Clusters::GetOriginalVolume(ACluster);
}

double TNDMResultData::GetClusterPhaseVolumeChange(const TCluster* ACluster) const {
  return TNDMResultsProvider_Clusters::GetPhaseVolumeChange(ACluster);
}

double TNDMResultData::GetClusterTotalVolumeChange(const TCluster* ACluster) const {
  return TNDMResultsProvider_Clusters::GetTotalVolumeChange(ACluster);
}

double TNDMResultData::GetClusterDeconfinement(const TCluster* ACluster) const {
  return TNDMResultsProvider_Clusters::GetDeconfinement(ACluster);
}

}  // namespace qvx
