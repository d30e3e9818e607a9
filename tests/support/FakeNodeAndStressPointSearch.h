// The node and stress-point search of the cross sections, in place of theirs:
// every point of the model within a radius of the criterion's point, sorted
// as the finder sorts (rigid-body points first, then by distance; ties in
// model order). Filter kind 1 takes soil nodes (nodes of a soil element) and
// soil stress points; kind 0 also every structure's nodes as structure points;
// kind 2 soil nodes only. ScopedNodeAndStressPointSearch installs it for a scope.
#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "visualization/scene/SceneServices.h"

namespace qvx::test {

class TFakeNodeAndStressPointSearch : public TNodeAndStressPointSearch_Abstract {
public:
  std::unique_ptr<TNodeStressPointList> FindNodesAndStressPoints(TDataModel& AModel, const TSearchCriteria& ACriteria,
                                                                 std::int32_t AFilterKind) override {
    ++Calls;
    LastFilterKind = AFilterKind;
    auto list =
        std::make_unique<TNodeStressPointList>(&AModel.Nodes(), &AModel.StressPoints(), &AModel.StructureList());
    const auto* closest = dynamic_cast<const TClosestPointSearchCriteria*>(&ACriteria);
    if (!closest) return list;
    const TQvxPointRec at = closest->Point();
    std::vector<TNodeStressPoint> found;
    const auto near = [&](const TQvxPointRec& P) { return TQvxPointRec::Distance(P, at) <= Radius; };
    for (std::int32_t id = 1; id <= AModel.Nodes().Count(); ++id) {
      const TNode node = AModel.Nodes().Get(id);
      if (node && AModel.GetNodeSoil(node) && near(node.Coord())) found.emplace_back(TPointVariant(node));
    }
    if (AFilterKind != 2)
      for (std::int32_t i = 0; i < AModel.StressPoints().Count(); ++i) {
        TStressPoint* point = AModel.StressPoints().Items(i);
        if (point && AModel.GetStressPointSoil(point, false) && near(point->Coord()))
          found.emplace_back(TPointVariant(point));
      }
    if (AFilterKind == 0)
      for (std::int32_t i = 0; i < AModel.StructureList().Count(); ++i) {
        const TStructure* structure = AModel.StructureList().Items(i);
        for (const TNode& node : structure->Nodes())
          if (near(node.Coord())) found.emplace_back(TPointVariant(node), structure->StructureType(), structure->ID());
      }
    for (const TNodeStressPoint& point : Extra)
      if (near(point.Coord())) found.push_back(point);
    std::stable_sort(found.begin(), found.end(), [&](const TNodeStressPoint& A, const TNodeStressPoint& B) {
      const bool rigidA = A.StructureType() == TStructureType::fsRigidBody;
      const bool rigidB = B.StructureType() == TStructureType::fsRigidBody;
      if (rigidA != rigidB) return rigidA;
      return TQvxPointRec::Distance(A.Coord(), at) < TQvxPointRec::Distance(B.Coord(), at);
    });
    if (Reorder) Reorder(found);
    for (const TNodeStressPoint& point : found) list->AddIfNotExists(&point);
    return list;
  }

  double Radius = std::numeric_limits<double>::infinity();
  // Points found besides the model's own (other-side nodes of interfaces, say).
  std::vector<TNodeStressPoint> Extra;
  // Rearranges the sorted points before they are handed out.
  std::function<void(std::vector<TNodeStressPoint>&)> Reorder;
  int Calls = 0;
  std::int32_t LastFilterKind = -1;
};

class ScopedNodeAndStressPointSearch {
public:
  ScopedNodeAndStressPointSearch() : FSearch(std::make_shared<TFakeNodeAndStressPointSearch>()) {
    FPrevious = SetNodeAndStressPointSearch(FSearch);
  }
  ~ScopedNodeAndStressPointSearch() { SetNodeAndStressPointSearch(std::move(FPrevious)); }
  ScopedNodeAndStressPointSearch(const ScopedNodeAndStressPointSearch&) = delete;
  ScopedNodeAndStressPointSearch& operator=(const ScopedNodeAndStressPointSearch&) = delete;

  TFakeNodeAndStressPointSearch* operator->() const { return FSearch.get(); }

private:
  std::shared_ptr<TFakeNodeAndStressPointSearch> FSearch;
  std::shared_ptr<TNodeAndStressPointSearch_Abstract> FPrevious;
};

}  // namespace qvx::test
