// Which soil clusters and which structure chains take part in the strength
// reduction of a safety calculation phase, so that views can tell them from
// the rest. The data model owns one; the phase loaders reset and fill it.
// Before it is initialised nothing takes part.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCluster;
class TClusterList;
class TSoilElem;
class TStructure;

// A structure chain: the structure type and the chain number.
using TStructureChain = std::pair<TStructureType, std::int32_t>;

class TSafetyData {
public:
  TSafetyData() = default;
  TSafetyData(const TSafetyData&) = delete;
  TSafetyData& operator=(const TSafetyData&) = delete;

  // Empties both sets; nothing takes part until the next Initialize.
  void Reset();
  // Adds the clusters numbered ASoilClusters (cluster n at position n of
  // AClusters) and the chains to what the sets hold, and marks the data
  // initialised. A cluster number outside the list raises the list's error;
  // what was added before it stays.
  void Initialize(const TClusterList& AClusters, std::span<const std::int32_t> ASoilClusters,
                  std::span<const TStructureChain> AStructureChains);

  bool IsInitialized() const { return FIsInitialized; }
  bool IsParticipating(const TCluster* ACluster) const;
  // The answer for the element's cluster.
  bool IsParticipating(const TSoilElem* ASoilElem) const;
  // The pair of the structure's type and chain number takes part.
  bool IsParticipating(const TStructure* AStructure) const;

  // In the order they were added.
  const std::vector<TCluster*>& GetSoilClusters() const { return FSoilClusterOrder; }
  const std::vector<TStructureChain>& GetStructureChains() const { return FStructureChainOrder; }

private:
  struct TChainHash {
    std::size_t operator()(const TStructureChain& A) const noexcept {
      return (static_cast<std::size_t>(A.first) << 32) ^ static_cast<std::uint32_t>(A.second);
    }
  };

  bool FIsInitialized = false;
  std::unordered_set<const TCluster*> FSoilClusters;
  std::vector<TCluster*> FSoilClusterOrder;
  std::unordered_set<TStructureChain, TChainHash> FStructureChains;
  std::vector<TStructureChain> FStructureChainOrder;
};

}  // namespace qvx
