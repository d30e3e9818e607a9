/*
 * Keeps each participating cluster and chain in two containers, a hash set that answers membership
 * and a vector that keeps the order of addition, so the two must change together. The membership
 * queries answer no until Initialize has run to its end after construction or a Reset.
 */
#include "model/datamodel/SafetyData.h"

#include "model/datamodel/Cluster.h"
#include "model/datamodel/Structure.h"

namespace qvx {

void TSafetyData::Reset() {
  FSoilClusters.clear();
  FSoilClusterOrder.clear();
  FStructureChains.clear();
  FStructureChainOrder.clear();
  FIsInitialized = false;
}

void TSafetyData::Initialize(const TClusterList& AClusters, std::span<const std::int32_t> ASoilClusters,
                             std::span<const TStructureChain> AStructureChains) {
  for (const std::int32_t number : ASoilClusters) {
    TCluster* cluster = AClusters.GetClusterByID(number);
    // The set decides whether the vector grows, so a cluster number given twice adds one entry, at
    // its first place.
    if (FSoilClusters.insert(cluster).second) FSoilClusterOrder.push_back(cluster);
  }
  for (const TStructureChain& chain : AStructureChains)
    if (FStructureChains.insert(chain).second) FStructureChainOrder.push_back(chain);
  // Set last: an error raised on a freshly reset object leaves every query answering no.
  FIsInitialized = true;
}

bool TSafetyData::IsParticipating(const TCluster* ACluster) const {
  return FIsInitialized && FSoilClusters.contains(ACluster);
}

bool TSafetyData::IsParticipating(const TSoilElem* ASoilElem) const {
  return ASoilElem && IsParticipating(ASoilElem->Cluster());
}

bool TSafetyData::IsParticipating(const TStructure* AStructure) const {
  return FIsInitialized && AStructure &&
         FStructureChains.contains({AStructure->StructureType(), AStructure->ChainNo()});
}

}  // namespace qvx
