// The passes of a scene builder over all soil elements, in blocks merged in
// element order (core/BlockLoops.h).
#pragma once

#include <cstdint>
#include <utility>

#include "core/BlockLoops.h"

namespace qvx::scene_loops {

// AFill(from, to, block) for the items from .. to - 1 of each block, then
// AMerge(block) for every block in order.
template <class TBlock, class TFill, class TMerge>
void ForBlocksInOrder(std::int32_t ACount, TFill&& AFill, TMerge&& AMerge) {
  qvx::ForBlocksInOrder<TBlock>("Scene pass", ACount, std::forward<TFill>(AFill), std::forward<TMerge>(AMerge));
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
