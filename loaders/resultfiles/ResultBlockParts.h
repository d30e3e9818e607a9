// Reading the large blocks of a step file in parts: a float or integer block
// (of one step's nodes or soil stress points, up to hundreds of megabytes) is
// read part by part straight from the file, each part once and none kept, and
// the items of a part are handed to the task controller's threaded loop. Each
// item is written by one part of the loop only, so the result is the same
// whatever the number of threads (TASKS_FORCE_SINGLE_THREAD runs the loop on
// the caller).
//
//   ForEachBlockPart<TFloatBlock>(blocks, 4, elementCount, [&](auto parts, std::int32_t from, std::int32_t to) {
//     ForEachInParallel("Stresses", from, to, [&](std::int32_t e) { ... parts[0].Value(4 * e) ... });
//   });
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/QvxTasks.h"
#include "loaders/BlockFile.h"

namespace qvx {

// The values a part holds at most over all its blocks (4 MiB of doubles: well
// under a percent of the buffers such blocks fill, and still thousands of
// items for each part's threaded loop), and the fewest items a task of the
// threaded loop takes.
inline constexpr std::int64_t BlockPartValues = std::int64_t{1} << 19;
inline constexpr std::int32_t MinItemsPerTask = 256;

// Values [AFrom, AFrom + ACount) of a block, read from the file without keeping
// the block (single precision widened); ERangeError outside the block.
void ReadBlockValues(TFloatBlock& ABlock, std::int32_t AFrom, std::int32_t ACount, double* ATarget);
void ReadBlockValues(TIntegerBlock& ABlock, std::int32_t AFrom, std::int32_t ACount, std::int32_t* ATarget);

// Every value of a block, read once (no copy of it is kept in the block).
TUnfilledLargeVector<double> ReadAllBlockValues(TFloatBlock& ABlock);

// The values of one block in one part, by position in the block. A position
// the part does not hold (beyond the block's end, or no block) is not Has().
template <class T>
struct TBlockPart {
  TUnfilledLargeVector<T> Values;
  std::int64_t Start = 0;
  std::int64_t Count = 0;

  bool Has(std::int64_t APosition) const { return APosition >= Start && APosition < Start + Count; }
  T Value(std::int64_t APosition) const { return Values[static_cast<std::size_t>(APosition - Start)]; }
  // The value, or ADefault where the part has none.
  T ValueOr(std::int64_t APosition, T ADefault) const { return Has(APosition) ? Value(APosition) : ADefault; }
};

template <class TBlock>
using TBlockValue = std::conditional_t<std::is_same_v<TBlock, TIntegerBlock>, std::int32_t, double>;

// Walks AItems items of AValuesPerItem values each, from value AFirstValue of
// the blocks on, in parts of whole items: for each part, the part of every
// block of ABlocks (a null block holds nothing; a short block holds what it
// has) is read, then AVisit(parts, first item, end item) runs. The blocks are
// read one after the other, on the calling thread.
template <class TBlock, class F>
void ForEachBlockPart(std::span<TBlock* const> ABlocks, std::int64_t AValuesPerItem, std::int32_t AItems, F&& AVisit,
                      std::int64_t AFirstValue = 0) {
  using T = TBlockValue<TBlock>;
  if (AItems <= 0 || AValuesPerItem <= 0) return;
  const std::int64_t blocks = std::max<std::int64_t>(1, static_cast<std::int64_t>(ABlocks.size()));
  const std::int64_t itemsPerPart = std::max<std::int64_t>(1, BlockPartValues / (AValuesPerItem * blocks));
  std::vector<TBlockPart<T>> parts(ABlocks.size());
  for (std::int64_t first = 0; first < AItems; first += itemsPerPart) {
    const std::int64_t end = std::min<std::int64_t>(AItems, first + itemsPerPart);
    for (std::size_t b = 0; b < ABlocks.size(); ++b) {
      TBlockPart<T>& part = parts[b];
      part.Start = AFirstValue + first * AValuesPerItem;
      part.Count = 0;
      if (!ABlocks[b]) continue;
      const std::int64_t count = ABlocks[b]->Count();
      part.Count = std::clamp<std::int64_t>(count - part.Start, 0, (end - first) * AValuesPerItem);
      part.Values.resize(static_cast<std::size_t>(part.Count));
      ReadBlockValues(*ABlocks[b], static_cast<std::int32_t>(part.Start), static_cast<std::int32_t>(part.Count),
                      part.Values.data());
    }
    AVisit(std::span<const TBlockPart<T>>(parts), static_cast<std::int32_t>(first), static_cast<std::int32_t>(end));
  }
}

// One block.
template <class TBlock, class F>
void ForEachBlockPart(TBlock& ABlock, std::int64_t AValuesPerItem, std::int32_t AItems, F&& AVisit,
                      std::int64_t AFirstValue = 0) {
  TBlock* blocks[1] = {&ABlock};
  ForEachBlockPart<TBlock>(
      std::span<TBlock* const>(blocks), AValuesPerItem, AItems,
      [&](std::span<const TBlockPart<TBlockValue<TBlock>>> AParts, std::int32_t AFrom, std::int32_t ATo) {
        AVisit(AParts[0], AFrom, ATo);
      },
      AFirstValue);
}

// AVisit(i) for i in [AFrom, ATo), over the task controller's threads; a range
// too short to share out runs on the caller (no thread is started for it).
template <class F>
void ForEachInParallel(std::string_view AName, std::int32_t AFrom, std::int32_t ATo, F&& AVisit) {
  if (ATo <= AFrom) return;
  if (ATo - AFrom <= MinItemsPerTask) {
    for (std::int32_t i = AFrom; i < ATo; ++i) AVisit(i);
    return;
  }
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      AName,
      [&](int AStart, int AEnd) {
        for (int i = AStart; i <= AEnd; ++i) AVisit(AFrom + i);
      },
      ATo - AFrom, MinItemsPerTask, tppNormal);
}

}  // namespace qvx
