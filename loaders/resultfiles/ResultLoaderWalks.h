// The walks of the step-result loaders over the large blocks of a step file,
// the same in 2D and 3D: the soil stress points element by element (filtered
// elements keeping their place in the block) and the nodes (the filtered nodes
// of curves, else every node). Blocks are read part by part and the items of a
// part are shared out over the task controller's threads, each item written by
// one part of the loop only, so that the buffers are the same whatever the
// number of threads.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "loaders/resultfiles/BaseResultLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

template <class F>
bool TBaseResultLoader::ReadStressPointBlock(const std::string& ABlockName, TBinaryFile* AFile,
                                             std::int32_t AValuesPerPoint, TSizeCheck ASizeCheck, F&& AStore,
                                             std::string_view AFileKind) {
  if (!AFile || HasErrors() || AValuesPerPoint <= 0) return false;
  TFloatBlock* block = FloatBlockOf(AFile, ABlockName);
  if (!block) return false;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t expected = static_cast<std::int64_t>(AValuesPerPoint) * std::max(points, 0) * elements.Count();
  const bool empty = block->Count() == 0;
  if ((ASizeCheck == TSizeCheck::scAlways || (ASizeCheck == TSizeCheck::scWhenNotEmpty && !empty)) &&
      block->Count() != expected) {
    AddWrongSizeError(BlockLabel(AFileKind, ABlockName, btFloat));
    return false;
  }
  if (empty || points <= 0) return false;
  const std::int64_t v = AValuesPerPoint;
  ForEachBlockPart(*block, v * points, elements.Count(),
                   [&](const TBlockPart<double>& APart, std::int32_t AFrom, std::int32_t ATo) {
                     ForEachInParallel(ABlockName, AFrom, ATo, [&](std::int32_t e) {
                       const TSoilElem* element = elements.Items(e);
                       if (!element || element->IsFiltered()) return;
                       // An element with fewer points of its own than the
                       // general information names has nothing to take for the rest.
                       const std::int32_t own = std::min(points, element->NrStressPoints());
                       for (std::int32_t j = 0; j < own; ++j) {
                         const std::int64_t p = (static_cast<std::int64_t>(e) * points + j) * v;
                         if (!APart.Has(p + v - 1)) continue;
                         if (TStressPoint* point = element->GetStressPoint(j))
                           AStore(point->ID(), &APart.Values[static_cast<std::size_t>(p - APart.Start)]);
                       }
                     });
                   });
  return true;
}

template <class F>
void TBaseResultLoader::ForEachWalkedNode(std::string_view AName, F&& AVisit) const {
  if (const std::vector<TNode>* filtered = FDataModel->FilteredNodes()) {
    ForEachInParallel(AName, 0, static_cast<std::int32_t>(filtered->size()),
                      [&](std::int32_t i) { AVisit((*filtered)[static_cast<std::size_t>(i)]); });
    return;
  }
  const TNodeList& nodes = FDataModel->Nodes();
  ForEachInParallel(AName, 0, nodes.Count(), [&](std::int32_t i) { AVisit(nodes.Items(i)); });
}

}  // namespace qvx
