// The passes of a scene builder over all soil elements: the task controller's
// loop over contiguous blocks of the elements, each block filling its own
// partial result, then the blocks merged one after the other in element
// order. A merge that keeps the first of equal candidates thus gives what one
// sequential pass gives, whatever the number of threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/ProcessorCounter.h"
#include "core/QvxTasks.h"

namespace qvx::scene_loops {

// Blocks per thread, so that uneven blocks even out.
inline constexpr std::int32_t kBlocksPerThread = 4;
// Below this many items a pass runs as one block.
inline constexpr std::int32_t kMinItemsPerBlock = 256;

// AFill(from, to, block) for the items from .. to - 1 of each block, then
// AMerge(block) for every block in order.
template <class TBlock, class TFill, class TMerge>
void ForBlocksInOrder(std::int32_t ACount, TFill&& AFill, TMerge&& AMerge) {
  if (ACount <= 0) return;
  const std::int32_t threads = std::max<std::int32_t>(1, LogicalProcessorCount.load());
  const std::int32_t blockCount = std::clamp<std::int32_t>(ACount / kMinItemsPerBlock, 1, threads * kBlocksPerThread);
  std::vector<TBlock> blocks(static_cast<std::size_t>(blockCount));
  auto bound = [&](std::int32_t ABlock) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(ACount) * ABlock / blockCount);
  };
  if (blockCount == 1) {
    AFill(0, ACount, blocks[0]);
  } else {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Scene pass",
        [&](int AFirst, int ALast) {
          for (int b = AFirst; b <= ALast; ++b) AFill(bound(b), bound(b + 1), blocks[static_cast<std::size_t>(b)]);
        },
        blockCount, 1, tppNormal);
  }
  for (TBlock& block : blocks) AMerge(block);
}

// The same over the elements of a list up to the first for which AStops holds
// (which is left out): each block stops at its own first such element, and the
// merge takes no block after one that stopped.
template <class TBlock, class TList, class TStops, class TVisit, class TMerge>
void ForElementsUntil(const TList& AList, TStops&& AStops, TVisit&& AVisit, TMerge&& AMerge) {
  struct TPart {
    TBlock Block{};
    bool Stopped = false;
  };
  bool stopped = false;
  ForBlocksInOrder<TPart>(
      AList.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, TPart& APart) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          auto* element = AList.Items(i);
          if (AStops(element)) {
            APart.Stopped = true;
            return;
          }
          AVisit(element, APart.Block);
        }
      },
      [&](TPart& APart) {
        if (stopped) return;
        AMerge(APart.Block);
        stopped = APart.Stopped;
      });
}

}  // namespace qvx::scene_loops
