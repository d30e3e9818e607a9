// The parallel loop over the soil elements that the result buffers share: the
// elements are cut into parts of consecutive elements, one task each, through
// the task controller; the call returns when every part has finished and
// raises the first failure of a part.
//
// A part may write only what belongs to its own elements (their stress points,
// their element-node entries); everything else is read-only meanwhile. So the
// results do not depend on the number of parts.
#pragma once

#include <memory>
#include <string_view>

#include "core/QvxTasks.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

// Calls AVisit(element, shape functions) for every element of AList that is
// not filtered (inactive ones included). Each part has its own shape-function
// table, made from the list's first element; the list must hold one kind.
template <class TVisit>
void ForEachUnfilteredElementInParallel(std::string_view AName, const TSoilElemList& AList, TVisit&& AVisit) {
  if (AList.Count() == 0) return;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      AName,
      [&](int AFrom, int ATo) {
        const std::unique_ptr<TQvxShapeFunctions> shapes = AList.Items(0)->GetShapeFunctions();
        for (int i = AFrom; i <= ATo; ++i) {
          TSoilElem* element = AList.Items(i);
          if (element && !element->IsFiltered()) AVisit(*element, *shapes);
        }
      },
      AList.Count(), 1, tppNormal);
}

}  // namespace qvx
