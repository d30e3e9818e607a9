/*
 * Finds TID objects by number, with a linear walk until ReIndex has sorted the list and a binary
 * search from then until the next change reported to Notify.
 */
#include "core/IDList.h"

#include <algorithm>
#include <functional>

namespace qvx {

TID* TIDList::AddID(std::int32_t AID) {
  auto owned = std::make_unique<TID>(AID);
  TID* id = owned.get();
  Add(std::move(owned));
  return id;
}

void TIDList::Notify(TID* const& Item, TCollectionNotification Action) {
  FSorted = false;
  TObjectList<TID>::Notify(Item, Action);
}

void TIDList::ReIndex() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const TID* a, const TID* b) {
    if (a->ID() != b->ID()) return a->ID() < b->ID();
    // Equal numbers are ordered by address; std::less gives pointers a total order, which a bare <
    // does not promise.
    return std::less<const TID*>{}(a, b);
  });
  FSorted = true;
}

int TIDList::BinarySearch(std::int32_t AID) const {
  if (FItems.empty()) return -1;
  auto id = [this](int i) { return FItems[static_cast<std::size_t>(i)]->ID(); };
  int L = 0, H = Count() - 1;
  do {
    const int M = (L + H) / 2;
    if (id(M) == AID) return M;
    if (id(M) > AID) {
      H = M;
    } else if (L == M) {
      // With two items left M rounds down to L, so L = M would loop forever; H is tested instead.
      return id(H) == AID ? H : -1;
    } else {
      L = M;
    }
  } while (L != H);
  return -1;
}

TID* TIDList::FindByID(std::int32_t AID) const {
  if (FSorted) {
    const int i = BinarySearch(AID);
    return i >= 0 ? FItems[static_cast<std::size_t>(i)] : nullptr;
  }
  for (TID* item : FItems)
    if (item && item->ID() == AID) return item;
  return nullptr;
}

}  // namespace qvx
