/*
 * Keeps the open projects in a vector of owning pointers. Removing and clearing both detach an
 * entry from the vector before destroying it, so code called back during destruction sees a list
 * without it. Only adding raises the update event.
 */
#include "ui/views/ProjectManagerList.h"

#include <algorithm>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/manager/ProjectManager.h"

namespace qvx {

TProjectManagerList::~TProjectManagerList() { Clear(); }

std::int32_t TProjectManagerList::Add(std::unique_ptr<TProjectManager> AProjectManager) {
  FItems.push_back(std::move(AProjectManager));
  // Taken before the event, so the answer is the position at insertion even if the handler changes
  // the list.
  const auto index = static_cast<std::int32_t>(FItems.size()) - 1;
  if (FOnUpdate) FOnUpdate(this);
  return index;
}

bool TProjectManagerList::Remove(const TProjectManager* AProjectManager) {
  // Out of the list before it is freed: whatever its destruction calls back finds it gone.
  std::unique_ptr<TProjectManager> removed = Take(AProjectManager);
  if (!removed) return false;
  removed.reset();
  return true;
}

std::unique_ptr<TProjectManager> TProjectManagerList::Take(const TProjectManager* AProjectManager) {
  const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const std::unique_ptr<TProjectManager>& item) {
    return item.get() == AProjectManager;
  });
  if (found == FItems.end()) return nullptr;
  // Moving leaves an empty slot, which the erase removes; later managers move down one index.
  std::unique_ptr<TProjectManager> taken = std::move(*found);
  FItems.erase(found);
  return taken;
}

void TProjectManagerList::Clear() {
  // Emptiness is tested anew each round, so a destructor that itself removes entries does no harm.
  while (!FItems.empty()) {
    std::unique_ptr<TProjectManager> last = std::move(FItems.back());
    FItems.pop_back();
    last.reset();
  }
}

TProjectManager* TProjectManagerList::Items(std::int32_t AIndex) const {
  // With two projects, 0 and 1 pass; -1 and 2 throw.
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<std::size_t>(AIndex)].get();
}

std::int32_t TProjectManagerList::IndexOf(const TProjectManager* AProjectManager) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AProjectManager) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace qvx
