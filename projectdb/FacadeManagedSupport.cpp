/*
 * Walks the facade's enumerations to gather the step result indexers of a mesh, and builds labels
 * for a list of indexers. Neither function calls the other, but the list from the first can be
 * passed to the second with the same step. Naming takes two passes: indexers are grouped by
 * description, then groups with several entries are told apart by structure types and, last, by a
 * counter.
 */
#include "projectdb/FacadeManagedSupport.h"

#include <unordered_set>
#include <utility>

#include "runtime/Format.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

const std::vector<TStepResultIndexer>& TFacadeManagedSupport::EnumerateStepResultIndexers_GroupedBy(
    TFMOMesh* AMesh, TFMOStep* AStep, TDataLayout ADataLayout, const TMeshEntityResultPredicate& AFilterProc) {
  // Each call adds a list of its own; the unique_ptr keeps its address fixed when FTemporaries
  // grows, so references returned earlier stay valid.
  auto& list = *FTemporaries.emplace_back(std::make_unique<std::vector<TStepResultIndexer>>());
  std::unordered_set<TStepResultIndexer, TStepResultIndexerHash> seen;
  for (TFMOMeshEntity* entity : FFacade.EnumerateMeshEntitiesOfMesh(AMesh))
    for (TFMOMeshEntityResult* result : FFacade.EnumerateMeshEntityResultsOfMeshEntityInStep(AStep, entity)) {
      TStepResultIndexer indexer = result->StepResultIndexer();
      // A rejected indexer is not put in seen, so a later result with the same indexer can still
      // pass the filter.
      if (seen.contains(indexer) || (AFilterProc && !AFilterProc(*result))) continue;
      if (result->IsPendingDerivedResult()) {
        indexer.DataInterpretation = diDouble;
        indexer.DataLayout = ADataLayout;
        // The rewritten indexer needs its own duplicate test, since the one above saw the original
        // fields: two pending results that differ only in layout become one entry here.
        if (!seen.insert(indexer).second) continue;
        list.push_back(indexer);
      } else {
        list.push_back(indexer);
        seen.insert(indexer);
      }
    }
  return list;
}

namespace facade_managed_support {

// The description with the structure types that carry the indexer's results
// in the step's phase, each type once.
std::string DescribeWithStructureTypes(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
                                       const TStepResultIndexer& AIndexer, std::string AName) {
  std::unordered_set<std::uint8_t> named;
  for (TFMOMeshEntityResult* result : AFacade.EnumerateMeshEntityResultsOfStepWithResultIndexer(AStep, AIndexer))
    for (TFMOStagedUserFeature* feature : AFacade.EnumerateStagedUserFeatures(result->MeshEntity())) {
      const TMeshStructureType type = feature->StructureType();
      if (named.contains(static_cast<std::uint8_t>(type))) continue;
      const TFMOStagedUserFeaturePhaseState* state = AFacade.PhaseStateForStagedUserFeature(feature, AStep->Phase());
      if (!state || !state->IsEnabled()) continue;
      AName = Format("%s %s", {AName, GetMeshStructureTypeName(type)});
      // Marked only once an enabled feature is found, so a disabled one does not hide a later
      // enabled feature of the same type.
      named.insert(static_cast<std::uint8_t>(type));
    }
  return AName;
}

}  // namespace facade_managed_support

TUniqueResultNames GetUniqueResultNames(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
                                        const std::vector<TStepResultIndexer>& AIndexers) {
  // Groups by description, in the order of their first indexer.
  std::vector<std::pair<std::string, std::vector<TStepResultIndexer>>> groups;
  std::unordered_map<std::string, std::size_t> groupOf;
  for (const TStepResultIndexer& indexer : AIndexers) {
    const std::string description = AFacade.GetResultVariableDescription(indexer.ResultVariable);
    // A new description gets the index of the group about to be appended; a known one keeps its
    // own. Descriptions A, B, A give 0, 1, 0.
    const auto [it, added] = groupOf.emplace(description, groups.size());
    if (added) groups.emplace_back(description, std::vector<TStepResultIndexer>{});
    groups[it->second].second.push_back(indexer);
  }
  TUniqueResultNames names;
  for (const auto& [description, indexers] : groups) {
    if (indexers.size() == 1) {
      names.emplace(indexers.front(), description);
      continue;
    }
    std::unordered_map<std::string, std::int32_t> handedOut;
    for (const TStepResultIndexer& indexer : indexers) {
      std::string name = facade_managed_support::DescribeWithStructureTypes(AFacade, AStep, indexer, description);
      std::int32_t& count = handedOut[name];
      // The count rises for a repeated indexer as well: P, P, Q sharing the name "N" give P "N"
      // and Q "N_3".
      if (++count > 1) name = Format("%s_%d", {name, count});
      names.emplace(indexer, std::move(name));  // a repeated indexer keeps its first name
    }
  }
  return names;
}

}  // namespace qvx
