/*
 * Keeps one process-wide search object behind a mutex and gives the soil-element filter its base
 * behaviour.
 */
#include "visualization/scene/SceneServices.h"

#include <mutex>
#include <utility>

#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace scene_services {

std::mutex SearchMutex;

std::shared_ptr<TNodeAndStressPointSearch_Abstract>& Search() {
  static std::shared_ptr<TNodeAndStressPointSearch_Abstract> search;
  return search;
}

}  // namespace scene_services

// The base has no state to copy; a derived filter must override this, or its clone is a plain
// TSoilElemFilter.
std::unique_ptr<TSoilElemFilter> TSoilElemFilter::Clone() const { return std::make_unique<TSoilElemFilter>(); }

bool TSoilElemFilter::ShouldSkip(const TSoilElem* ASoilElem) const { return !ASoilElem || ASoilElem->IsFiltered(); }

std::shared_ptr<TNodeAndStressPointSearch_Abstract> SetNodeAndStressPointSearch(
    std::shared_ptr<TNodeAndStressPointSearch_Abstract> ASearch) {
  std::lock_guard lock(scene_services::SearchMutex);
  return std::exchange(scene_services::Search(), std::move(ASearch));
}

std::shared_ptr<TNodeAndStressPointSearch_Abstract> GetNodeAndStressPointSearch() {
  // The lock covers copying the shared_ptr; that copy keeps the search alive if another is
  // installed meanwhile.
  std::lock_guard lock(scene_services::SearchMutex);
  return scene_services::Search();
}

}  // namespace qvx
