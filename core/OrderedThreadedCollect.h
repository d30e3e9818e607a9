// A scan over ACount items whose results keep the items' order though the
// scan runs in blocks on the task controller's helper threads:
//
//   std::vector<TCut> cuts = CollectThreadedInOrder<TCut>("Plane cut", count, 4096,
//       [&](int AIndex, std::vector<TCut>& AOut) { if (auto cut = Cut(AIndex)) AOut.push_back(*cut); });
//
// AVisit runs once per item, for several items at once on different threads
// (so it must only read what it shares), and appends what the item gives. Up to
// ABlock items the scan runs in the calling thread. The first failure of a
// block passes on to the caller once every block has ended.
#pragma once

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "core/QvxTasks.h"

namespace qvx {

template <class T, class TVisit>
std::vector<T> CollectThreadedInOrder(std::string_view AName, int ACount, int ABlock, const TVisit& AVisit) {
  struct TBlock {
    int First;
    std::vector<T> Items;
  };
  std::mutex lock;
  std::vector<TBlock> blocks;
  const auto scan = [&](int AFirst, int ALast) {
    TBlock block{AFirst, {}};
    for (int i = AFirst; i <= ALast; ++i) AVisit(i, block.Items);
    if (block.Items.empty()) return;
    std::lock_guard guard(lock);
    blocks.push_back(std::move(block));
  };
  if (ACount > ABlock) TQvxTaskController::ExecuteThreadedLoopNoProgress(AName, scan, ACount, ABlock);
  else if (ACount > 0) scan(0, ACount - 1);
  std::sort(blocks.begin(), blocks.end(), [](const TBlock& A, const TBlock& B) { return A.First < B.First; });
  std::size_t total = 0;
  for (const TBlock& block : blocks) total += block.Items.size();
  std::vector<T> items;
  items.reserve(total);
  for (TBlock& block : blocks) std::move(block.Items.begin(), block.Items.end(), std::back_inserter(items));
  return items;
}

}  // namespace qvx
