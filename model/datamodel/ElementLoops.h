// The parallel loop over the soil elements that the result buffers share: the
// elements are cut into parts of consecutive elements, one task each, through
// the task controller; the call returns when every part has finished and
// raises the first failure of a part.
//
// A part may write only what belongs to its own elements (their stress points,
// their element-node entries); everything else is read-only meanwhile. So the
// results do not depend on the number of parts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/QvxTasks.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

// Calls AVisit(element) for every element of AList that is not filtered
// (inactive ones included). A visitor that also takes shape functions gets
// AVisit(element, shape functions): each part then has its own table, made
// from the list's first element, so the list must hold one kind.
template <class TVisit>
void ForEachUnfilteredElementInParallel(std::string_view AName, const TSoilElemList& AList, TVisit&& AVisit) {
  if (AList.Count() == 0) return;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      AName,
      [&](int AFrom, int ATo) {
        if constexpr (std::is_invocable_v<TVisit&, TSoilElem&, const TQvxShapeFunctions&>) {
          const std::unique_ptr<TQvxShapeFunctions> shapes = AList.Items(0)->GetShapeFunctions();
          for (int i = AFrom; i <= ATo; ++i) {
            TSoilElem* element = AList.Items(i);
            if (element && !element->IsFiltered()) AVisit(*element, *shapes);
          }
        } else {
          for (int i = AFrom; i <= ATo; ++i) {
            TSoilElem* element = AList.Items(i);
            if (element && !element->IsFiltered()) AVisit(*element);
          }
        }
      },
      AList.Count(), 1, tppNormal);
}

// Sizes AArray to ACount entries: entries kept keep their values, new ones
// become AValue, written over threads in parts of 64 Ki entries (so that many
// threads, not one, take the page faults of fresh memory). The same whatever
// the number of parts.
template <class T>
void ResizeFilledInParallel(TUnfilledLargeVector<T>& AArray, std::size_t ACount, const T& AValue = T{}) {
  const std::size_t kept = AArray.size();
  AArray.resize(ACount);
  if (ACount <= kept) return;
  constexpr std::size_t PartSize = std::size_t{1} << 16;
  const std::size_t parts = (ACount - kept + PartSize - 1) / PartSize;
  T* const data = AArray.data();
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Buffer filling",
      [&](int AFrom, int ATo) {
        const std::size_t from = kept + static_cast<std::size_t>(AFrom) * PartSize;
        const std::size_t to = std::min(ACount, kept + (static_cast<std::size_t>(ATo) + 1) * PartSize);
        std::fill(data + from, data + to, AValue);
      },
      static_cast<int>(parts), 1, tppNormal);
}

// The shape-function values and their local derivatives at the stress points
// of an element kind, taken once from the kind's table and then shared
// read-only by the parts of a loop.
struct TStressPointShapes {
  std::vector<TShapeArray> Values;
  std::vector<TShapeDerivativeArray> Derivatives;

  // For the stress points of AElement's kind.
  explicit TStressPointShapes(const TSoilElem& AElement) {
    const auto shapes = AElement.GetShapeFunctions();
    for (std::int32_t k = 1; k <= AElement.NrStressPoints(); ++k) {
      Values.push_back(shapes->GetStressPointShapeFunction(k));
      Derivatives.push_back(shapes->GetStressPointDerivativeShapeFunction(k));
    }
  }
};

}  // namespace qvx
