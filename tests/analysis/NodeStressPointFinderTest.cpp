// The node and stress-point finder on the two tetrahedra (the first active,
// the second inactive, with a plate, interfaces, anchors and a rigid body) and
// on the box of 3 x 3 x 3 cells: what the closest-point search finds for each
// filter kind against the points within the radius counted out by hand from
// the model, the order it gives them, the search by number, a location outside
// the mesh, a model without soil, and the refused filter kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "features/sections/NodeStressPointFinder.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace node_stress_point_finder_test {

using namespace qvx::test;
using R = TQvxPointRec;

// An entry as (kind, number, structure type, structure number).
using TEntry = std::tuple<int, std::int32_t, TStructureType, std::int32_t>;

TEntry EntryOf(const TNodeStressPoint& APoint) {
  return {APoint.IsNode()          ? 0
          : APoint.IsStressPoint() ? 1
                                   : 2,
          APoint.ID(), APoint.StructureType(),
          APoint.StructureType() == TStructureType::fsNone ? 0 : APoint.StructureID()};
}

std::set<TEntry> EntriesOf(const TNodeStressPointList& AList) {
  std::set<TEntry> entries;
  for (const TNodeStressPoint* point : AList) entries.insert(EntryOf(*point));
  return entries;
}

bool Searched(const TSoilElem* AElement) { return AElement->IsActive() && !AElement->IsFiltered(); }

// What the search must find by its definition, counted over the whole model.
std::set<TEntry> Expected(TDataModel& AModel, const std::function<bool(const R&, std::int32_t)>& APasses,
                          std::int32_t AFilterKind) {
  std::set<TEntry> entries;
  for (const TSoilElem* element : AModel.SoilElementList()) {
    if (!Searched(element)) continue;
    for (const TNode& node : element->Nodes())
      if (APasses(node.Coord(), node.ID())) entries.insert({0, node.ID(), TStructureType::fsNone, 0});
    if (AFilterKind == 2) continue;
    for (std::int32_t i = 0; i < element->NrStressPoints(); ++i) {
      const TStressPoint* point = element->GetStressPoint(i);
      if (APasses(point->Coord(), point->ID())) entries.insert({1, point->ID(), TStructureType::fsNone, 0});
    }
  }
  if (AFilterKind == 0)
    for (const TStructure* structure : AModel.StructureList()) {
      if (!structure->Enabled() || structure->StructureType() == TStructureType::fsNodeFixity) continue;
      for (const TNode& node : structure->Nodes())
        if (APasses(node.Coord(), node.ID())) {
          entries.insert({0, node.ID(), structure->StructureType(), structure->ID()});
          // A rigid body is listed once, by its first point found.
          if (structure->StructureType() == TStructureType::fsRigidBody) break;
        }
    }
  return entries;
}

class NodeStressPointFinder : public ::testing::Test {
protected:
  NodeStressPointFinder() {
    BuildTwoTetrahedraModel(*FModel);
    FModel->FillStructureTypeList();
  }
  TSoilElem& Element(int AIndex) { return *FModel->SoilElementList().Items(AIndex); }

  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TNodeStressPointFinder FFinder;
};

TEST_F(NodeStressPointFinder, FindsThePointsWithinTheRadiusOfEachFilterKind) {
  ASSERT_TRUE(Searched(&Element(0)));
  ASSERT_FALSE(Searched(&Element(1)));
  const R at = Element(0).GetCenterPoint() + R{0.05, -0.02, 0.01};
  const double radius = Element(0).GetApproximateSize() * std::sqrt(3.0);
  EXPECT_DOUBLE_EQ(TClosestPointCriteria::GetClosestPointSearchRadius(*FModel, at), radius);
  for (const std::int32_t kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    const auto list = FFinder.FindNodesAndStressPoints(*FModel, TClosestPointSearchCriteria(at), kind);
    const auto near = [&](const R& P, std::int32_t) { return R::Distance(P, at) <= radius; };
    EXPECT_EQ(EntriesOf(*list), Expected(*FModel, near, kind));
    EXPECT_EQ(list->GetNrStressPoints() > 0, kind != 2);
    EXPECT_EQ(list->GetNrStructureNodes() > 0, kind == 0);
  }
}

TEST_F(NodeStressPointFinder, ListsRigidBodyPointsFirstThenByDistance) {
  const R at = Element(0).GetCenterPoint();
  const auto list = FFinder.FindNodesAndStressPoints(*FModel, TClosestPointSearchCriteria(at), 0);
  ASSERT_GT(list->Count(), 2);
  // The rigid body's point leads, although soil points lie nearer.
  EXPECT_EQ(list->GetNodeStresspoint(0)->StructureType(), TStructureType::fsRigidBody);
  EXPECT_GT(R::Distance(list->GetNodeStresspoint(0)->Coord(), at),
            R::Distance(list->GetNodeStresspoint(1)->Coord(), at));
  bool rigid = true;
  double last = -1;
  for (const TNodeStressPoint* point : *list) {
    const bool isRigid = point->StructureType() == TStructureType::fsRigidBody;
    ASSERT_FALSE(isRigid && !rigid) << "a rigid-body point after another point";
    if (isRigid != rigid) last = -1;
    rigid = isRigid;
    const double distance = R::Distance(point->Coord(), at);
    EXPECT_GE(distance, last - 1e-12);
    last = distance;
  }
}

TEST_F(NodeStressPointFinder, NodesOfTheInactiveElementAloneAreNotFound) {
  // A corner of the second tetrahedron that the first has not.
  std::set<std::int32_t> first;
  for (const TNode& node : Element(0).Nodes()) first.insert(node.ID());
  TNode own;
  for (const TNode& node : Element(1).Nodes())
    if (!first.contains(node.ID())) own = node;
  ASSERT_TRUE(own);
  const auto list = FFinder.FindNodesAndStressPoints(*FModel, TClosestPointSearchCriteria(own.Coord()), 2);
  for (const TNodeStressPoint* point : *list) EXPECT_NE(point->ID(), own.ID());
  // Switched on, its element takes part.
  Element(1).SetIsActive(true);
  const auto again = FFinder.FindNodesAndStressPoints(*FModel, TClosestPointSearchCriteria(own.Coord()), 2);
  ASSERT_GT(again->Count(), 0);
  EXPECT_EQ(again->GetNodeStresspoint(0)->ID(), own.ID());
}

TEST_F(NodeStressPointFinder, SearchesByNumberPerFilterKind) {
  // A mesh node on the shared face, which the interfaces hold too, and the stress point of the same number.
  const TNode node = Element(0).Node(0);
  const std::int32_t id = node.ID();
  ASSERT_NE(FModel->StressPoints().Count(), 0);
  for (const std::int32_t kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    const auto list = FFinder.FindNodesAndStressPoints(*FModel, TEqualIdSearchCriteria(id), kind);
    const auto same = [&](const R&, std::int32_t AId) { return AId == id; };
    EXPECT_EQ(EntriesOf(*list), Expected(*FModel, same, kind));
    ASSERT_GT(list->Count(), 0);
    // Soil nodes come first.
    EXPECT_TRUE(list->GetNodeStresspoint(0)->IsNode());
    EXPECT_EQ(list->GetNodeStresspoint(0)->StructureType(), TStructureType::fsNone);
  }
  EXPECT_EQ(FFinder.FindNodesAndStressPoints(*FModel, TEqualIdSearchCriteria(99999), 0)->Count(), 0);
}

TEST_F(NodeStressPointFinder, ALocationOutsideTheMeshTakesTheNearestElementsRadius) {
  const R far{50, 50, 50};
  // The nearest centre is the first element's or the second's; either way the radius is one element's size.
  const double radius = TClosestPointCriteria::GetClosestPointSearchRadius(*FModel, far);
  EXPECT_GT(radius, 0);
  EXPECT_LT(radius, 5);
  EXPECT_EQ(FFinder.FindNodesAndStressPoints(*FModel, TClosestPointSearchCriteria(far), 0)->Count(), 0);
}

TEST_F(NodeStressPointFinder, RefusesAnUnknownFilterKind) {
  for (const std::int32_t kind : {-1, 3})
    EXPECT_EQ(MessageOf([&] { FFinder.FindNodesAndStressPoints(*FModel, TClosestPointSearchCriteria({}), kind); }),
              "Fatal error: unexpected node stress point filter type: " + std::to_string(kind));
}

TEST(NodeStressPointFinderModels, AModelWithoutSoilAnswersAnEmptyList) {
  auto model = CreateDataModel();
  BuildPlateGridModel(*model, 2, 2);
  TNodeStressPointFinder finder;
  EXPECT_EQ(finder.FindNodesAndStressPoints(*model, TClosestPointSearchCriteria({0.5, 0.5, 0}), 1)->Count(), 0);
  EXPECT_LT(TClosestPointCriteria::GetClosestPointSearchRadius(*model, {0.5, 0.5, 0}), 0);
}

// The grid of elements misses nothing: picks all over the box (on nodes, on
// faces, outside it) find what the radius holds.
TEST(NodeStressPointFinderModels, PicksOverTheBoxFindWhatTheRadiusHolds) {
  auto model = CreateDataModel();
  BuildCrossSectionBox(*model);
  TNodeStressPointFinder finder;
  const R picks[] = {{0.1, 0.2, 0.3}, {1, 1, 1}, {3, 3, 3}, {1.5, 0, 2.25}, {2.9, 0.01, 1.7}, {-0.4, 1.2, 1.1}};
  for (const R& at : picks) {
    SCOPED_TRACE(at.ToString());
    const double radius = TClosestPointCriteria::GetClosestPointSearchRadius(*model, at);
    const auto list = finder.FindNodesAndStressPoints(*model, TClosestPointSearchCriteria(at), 1);
    const auto near = [&](const R& P, std::int32_t) { return R::Distance(P, at) <= radius; };
    EXPECT_EQ(EntriesOf(*list), Expected(*model, near, 1));
  }
  // A model made again at the same place is searched anew, not through the grid of the first.
  model = CreateDataModel();
  BuildCrossSectionBox(*model, {1, 1, 1});
  const auto list = finder.FindNodesAndStressPoints(*model, TClosestPointSearchCriteria({0.5, 0.5, 0.5}), 2);
  const double radius = TClosestPointCriteria::GetClosestPointSearchRadius(*model, {0.5, 0.5, 0.5});
  EXPECT_EQ(EntriesOf(*list), Expected(
                                  *model,
                                  [&](const R& P, std::int32_t) {
                                    return R::Distance(P, {0.5, 0.5, 0.5}) <= radius;
                                  },
                                  2));
}

// Elements far larger than the rest (the six of a cube of edge 6 beside 27 unit
// cubes) are found as well as the small ones around them.
TEST(NodeStressPointFinderModels, PicksFindThePointsOfElementsFarLargerThanTheOthers) {
  std::vector<TTetraOfModel> tetrahedra;
  const auto cube = [&](double ASize, const R& AOrigin) {
    const R axes[3] = {{ASize, 0, 0}, {0, ASize, 0}, {0, 0, ASize}};
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
      TTetraOfModel t;
      t.Corners[0] = AOrigin;
      for (std::size_t k = 0; k < 3; ++k) t.Corners[k + 1] = t.Corners[k] + axes[order[k]];
      tetrahedra.push_back(t);
    }
  };
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) cube(1, R{1.0 * x, 1.0 * y, 1.0 * z});
  cube(6, R{3, 0, 0});
  auto model = CreateDataModel();
  BuildTetrahedraModel(*model, tetrahedra);
  model->InitializeXZDiagonal();
  TNodeStressPointFinder finder;
  for (const R& at : {R{2.9, 0.5, 0.5}, R{3.2, 1.1, 0.7}, R{6, 3, 3}, R{0.4, 0.3, 0.2}, R{8.9, 5.9, 5.9}}) {
    SCOPED_TRACE(at.ToString());
    const double radius = TClosestPointCriteria::GetClosestPointSearchRadius(*model, at);
    const auto list = finder.FindNodesAndStressPoints(*model, TClosestPointSearchCriteria(at), 1);
    const auto near = [&](const R& P, std::int32_t) { return R::Distance(P, at) <= radius; };
    EXPECT_EQ(EntriesOf(*list), Expected(*model, near, 1));
    EXPECT_GT(list->Count(), 0);
  }
}

// The order of a pick's list, entry by entry: soil nodes in the order the
// elements (in model order) first name them, then the stress points element by
// element, then sorted by distance with ties kept in that order.
TEST(NodeStressPointFinderModels, PicksListTheirPointsInTheOrderTheDefinitionGives) {
  auto model = CreateDataModel();
  BuildCrossSectionBox(*model);
  TNodeStressPointFinder finder;
  // Picks on nodes and on the grid's symmetry lines, where many distances tie.
  const R picks[] = {{1, 1, 1}, {1.5, 1.5, 1.5}, {0.1, 0.2, 0.3}, {2, 0.5, 1}, {3, 3, 3}};
  for (const R& at : picks)
    for (const std::int32_t kind : {1, 2}) {
      SCOPED_TRACE(at.ToString() + " kind " + std::to_string(kind));
      const double radius = TClosestPointCriteria::GetClosestPointSearchRadius(*model, at);
      std::vector<std::pair<double, TEntry>> expected;
      std::set<std::int32_t> seen;
      for (const TSoilElem* element : model->SoilElementList()) {
        if (!Searched(element)) continue;
        for (const TNode& node : element->Nodes())
          if (seen.insert(node.ID()).second && R::Distance(node.Coord(), at) <= radius)
            expected.emplace_back(R::Distance(node.Coord(), at), TEntry{0, node.ID(), TStructureType::fsNone, 0});
      }
      if (kind == 1)
        for (const TSoilElem* element : model->SoilElementList()) {
          if (!Searched(element)) continue;
          for (std::int32_t i = 0; i < element->NrStressPoints(); ++i)
            if (const TStressPoint* point = element->GetStressPoint(i); R::Distance(point->Coord(), at) <= radius)
              expected.emplace_back(R::Distance(point->Coord(), at), TEntry{1, point->ID(), TStructureType::fsNone, 0});
        }
      std::stable_sort(expected.begin(), expected.end(),
                       [](const auto& A, const auto& B) { return A.first < B.first; });
      const auto list = finder.FindNodesAndStressPoints(*model, TClosestPointSearchCriteria(at), kind);
      std::vector<TEntry> found, wanted;
      for (const TNodeStressPoint* point : *list) found.push_back(EntryOf(*point));
      for (const auto& entry : expected) wanted.push_back(entry.second);
      ASSERT_GT(wanted.size(), 8u);
      EXPECT_EQ(found, wanted);
    }
}

TEST(NodeStressPointFinderModels, IsTheSearchTheViewsReach) {
  EXPECT_NE(dynamic_cast<TNodeStressPointFinder*>(GetNodeAndStressPointSearch().get()), nullptr);
}

}  // namespace node_stress_point_finder_test
}  // namespace qvx
