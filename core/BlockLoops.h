// A pass over many items in contiguous blocks on the task controller's threads,
// each block filling its own partial result, then the blocks merged one after
// the other in item order. A merge that keeps the first of equal candidates thus
// gives what one sequential pass gives, whatever the number of threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ProcessorCounter.h"
#include "core/QvxTasks.h"

namespace qvx {

// Blocks per thread, so that uneven blocks even out.
inline constexpr std::int32_t kBlocksPerThread = 4;
// Below this many items a pass runs as one block.
inline constexpr std::int32_t kMinItemsPerBlock = 256;

// AFill(from, to, block) for the items from .. to - 1 of each block, then
// AMerge(block) for every block in order; the loop shows as AName in the task monitor.
template <class TBlock, class TFill, class TMerge>
void ForBlocksInOrder(std::string_view AName, std::int32_t ACount, TFill&& AFill, TMerge&& AMerge) {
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
        AName,
        [&](int AFirst, int ALast) {
          for (int b = AFirst; b <= ALast; ++b) AFill(bound(b), bound(b + 1), blocks[static_cast<std::size_t>(b)]);
        },
        blockCount, 1, tppNormal);
  }
  for (TBlock& block : blocks) AMerge(block);
}

}  // namespace qvx
