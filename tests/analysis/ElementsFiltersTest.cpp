// Picking the soil elements of a structure: plane tests, side neighbours,
// connected regions, the element filters and the criteria filter of the cuts,
// over the box with structures of their own clusters.
#include "features/forces/ElementsFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/TriangleLocalCoordSystem.h"
#include "features/forces/CenterLineHelpers.h"
#include "core/VectorGeometryDouble.h"
#include "features/sections/PlaneCrossSections.h"
#include "runtime/Exceptions.h"
#include "tests/support/PileFixtures.h"

namespace qvx {
namespace elements_filters_test {

using namespace qvx::test;
using R = TQvxPointRec;

TTriangleLocalCoordSystem HorizontalPlane(double AZ) {
  return TTriangleLocalCoordSystem(TTriangle3d::Create({0, 0, AZ}, {1, 0, AZ}, {0, 1, AZ}));
}

TEST(SoilElemUtils, PlaneTests) {
  TColumnsBox box({{1, 1}});
  const std::vector<TSoilElem*> bottom = [&] {
    std::vector<TSoilElem*> r;
    for (TSoilElem* e : box.All())
      if (e->GetCenterPoint().Z < 1) r.push_back(e);
    return r;
  }();
  const std::vector<TSoilElem*> top = [&] {
    std::vector<TSoilElem*> r;
    for (TSoilElem* e : box.All())
      if (e->GetCenterPoint().Z > 2) r.push_back(e);
    return r;
  }();
  EXPECT_TRUE(TSoilElemUtils::AnyElementIntersectsPlane(bottom, HorizontalPlane(0.7)));
  EXPECT_FALSE(TSoilElemUtils::AnyElementIntersectsPlane(bottom, HorizontalPlane(1.7)));
  // A node within 1e-12 of the plane decides at once.
  EXPECT_TRUE(TSoilElemUtils::AnyElementIntersectsPlane(bottom, HorizontalPlane(1 + 5e-13)));
  // Nodes below in one element and above in a later one count together.
  std::vector<TSoilElem*> apart{bottom.front(), top.front()};
  EXPECT_TRUE(TSoilElemUtils::AnyElementIntersectsPlane(apart, HorizontalPlane(1.7)));
  EXPECT_FALSE(TSoilElemUtils::AnyElementIntersectsPlane({}, HorizontalPlane(1.7)));

  const TSoilElem& first = *bottom.front();
  EXPECT_TRUE(TSoilElemUtils::IsElementLiesOnPlane(first, {0, 0, 1, -1e-13}));
  EXPECT_FALSE(TSoilElemUtils::IsElementLiesOnPlane(first, {0, 0, 1, -0.25}));
  const auto onX1 =
      TSoilElemUtils::CreateElementsLiesOnAPlane(box.All(), PlaneFromNormalAndPoint({1, 0, 0}, {1, 0, 0}));
  for (TSoilElem* e : onX1->Elements()) EXPECT_LT(std::fabs(e->GetCenterPoint().X - 1), 1) << e->GlobalID().FValue;
  EXPECT_GT(onX1->Count(), 0);
  EXPECT_LT(onX1->Count(), static_cast<int>(box.All().size()));
  // One element twice: the dictionary refuses the second.
  EXPECT_THROW(TSoilElemUtils::CreateElementsLiesOnAPlane({bottom[0], bottom[0]}, {0, 0, 1, 0}), EListError);
}

TEST(SoilElemUtils, NeighboursAcrossSidesInSideOrder) {
  TColumnsBox box({});
  int interior = 0;
  for (TSoilElem* e : box.All()) {
    const std::vector<TSoilElemGlobalID> ids = TSoilElemUtils::CreateAdjacentSoilElementsIDs(*e);
    EXPECT_LE(ids.size(), 4u);
    if (ids.size() == 4) ++interior;
    // In side order: each is the neighbour across the next supported side that has one.
    std::size_t next = 0;
    for (int k = 9; k <= 12; ++k)
      if (const TSoilElem* n = e->GetAdjacentElement(static_cast<TModelComponentType>(k))) {
        ASSERT_LT(next, ids.size());
        EXPECT_EQ(ids[next++], n->GlobalID());
      }
    EXPECT_EQ(next, ids.size());
  }
  EXPECT_GT(interior, 0);
}

TEST(SoilElemUtils, RegionsAreJoinedOnlyThroughSidesWithinTheSet) {
  // Columns (0, 1) and (2, 1) with (1, 1) between them; (0, 0) meets (1, 1) only along an edge.
  TColumnsBox box({{0, 1}, {2, 1}, {1, 1}, {0, 0}});
  EXPECT_TRUE(TSoilElemUtils::CreateSoilElementsToConnectedRegions(TElementDictionary()).empty());
  TElementDictionary single;
  single.Add(box.All().front());
  ASSERT_EQ(TSoilElemUtils::CreateSoilElementsToConnectedRegions(single).size(), 1u);

  const auto one = TSoilElemUtils::CreateSoilElementsToConnectedRegions(box.Dictionary({2}));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0]->Count(), 18);
  // Without the middle column the outer two stay apart.
  EXPECT_EQ(TSoilElemUtils::CreateSoilElementsToConnectedRegions(box.Dictionary({2, 3})).size(), 2u);
  const auto joined = TSoilElemUtils::CreateSoilElementsToConnectedRegions(box.Dictionary({2, 3, 4}));
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0]->Count(), 54);
  // Meeting along an edge only: two regions.
  const auto edge = TSoilElemUtils::CreateSoilElementsToConnectedRegions(box.Dictionary({4, 5}));
  ASSERT_EQ(edge.size(), 2u);
  EXPECT_EQ(edge[0]->Count() + edge[1]->Count(), 36);
}

TEST(ElementsFilters, FiltersRecordAcceptedElementsAndRemoveOnlyWhenAsked) {
  TColumnsBox box({{1, 1}});
  const std::vector<TSoilElem*> all = box.All();
  TElementDictionary kept = box.Dictionary({1, 2});
  TClustersIDsElementsFilter keep(&kept, false, {2});
  keep.FilterElements(box.OfClusters({1}));
  EXPECT_EQ(kept.Count(), static_cast<int>(all.size()));  // soil elements fail but stay
  TClustersIDsElementsFilter remove(&kept, true, {2});
  remove.FilterElements(box.OfClusters({1}));
  EXPECT_EQ(kept.Count(), 18);

  // Materials then clusters on one dictionary, both removing: the cluster member decides.
  const TQvxMaterialX_Virtual* pile = box.OfClusters({2}).front()->MaterialX();
  ASSERT_NE(pile, nullptr);
  TElementDictionary result;
  TCompositeElementsFilter composite(&result, true);
  composite.Filters().push_back(
      std::make_unique<TMaterialsElementsFilter>(&result, true, std::vector<const TQvxMaterialX_Virtual*>{pile}));
  composite.Filters().push_back(
      std::make_unique<TClustersIDsElementsFilter>(&result, true, std::vector<std::int32_t>{1}));
  composite.FilterElements(all);
  EXPECT_EQ(result.Count(), static_cast<int>(all.size()) - 18);
  for (TSoilElem* e : result.Elements()) EXPECT_EQ(e->ClusterID(), 1);

  TElementDictionary materials;
  TMaterialsElementsFilter(&materials, true, std::vector<const TQvxMaterialX_Virtual*>{pile}).FilterElements(all);
  EXPECT_EQ(materials.Count(), 18);
}

TEST(ElementsFilters, CriteriaFilterLetsCutsSeeOnlyItsElements) {
  TColumnsBox box({{1, 1}});
  TElementDictionary pile = box.Dictionary({2});
  const TCriteriaSoilElemFilter filter(&pile);
  const std::unique_ptr<TSoilElemFilter> clone = filter.Clone();
  TSoilElem* soil = box.OfClusters({1}).front();
  TSoilElem* inPile = box.OfClusters({2}).front();
  EXPECT_TRUE(clone->ShouldSkip(soil));
  EXPECT_FALSE(clone->ShouldSkip(inPile));
  // The clone shares the dictionary.
  pile.Add(soil);
  EXPECT_FALSE(clone->ShouldSkip(soil));
  pile.Remove(soil->GlobalID());
  const std::vector<TSoilElem*>& candidates = *clone->CandidateElements();
  ASSERT_EQ(candidates.size(), 18u);
  EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end(),
                             [](const TSoilElem* A, const TSoilElem* B) { return A->GlobalID() < B->GlobalID(); }));
  // A horizontal cut through the box with the filter cuts the pile only.
  TFreeMeshCrossSection cut(box.Model.get(), 0, {1.5, 1.5, 1.3}, {2.5, 1.5, 1.3}, {1.5, 2.5, 1.3}, &filter);
  cut.BuildCrossSectionList(1e-12);
  ASSERT_GT(cut.CrossSectionSoilElemList().Count(), 0);
  for (const TCrossSectionSoilElem* polygon : cut.CrossSectionSoilElemList())
    EXPECT_EQ(polygon->SoilElem()->ClusterID(), 2);
}

}  // namespace elements_filters_test
}  // namespace qvx

namespace qvx {
namespace symmetry_snapping_test {

using namespace qvx::test;
using R = TQvxPointRec;

// The box's bounds and a structure of the columns of cells given.
struct TSnapBox {
  TColumnsBox Box;
  TBox Bounds;
  TElementDictionary Structure;
  // Every column is part of the structure.
  explicit TSnapBox(std::vector<std::pair<int, int>> AColumns) : Box(AColumns) {
    Bounds.SetMinX(0), Bounds.SetMinY(0), Bounds.SetMinZ(0), Bounds.SetMaxX(3), Bounds.SetMaxY(3), Bounds.SetMaxZ(3);
    std::vector<std::int32_t> clusters;
    for (std::size_t i = 0; i < AColumns.size(); ++i) clusters.push_back(static_cast<std::int32_t>(i + 2));
    Structure = Box.Dictionary(clusters);
  }
  TQvxPointRecList Line() const {
    TQvxPointRecList line;
    line.Add({0.4, 0.6, 3});
    line.Add({0.5, 0.45, 0});
    return line;
  }
};

TEST(SymmetrySnapping, PlanesFollowTheFlagsInOrder) {
  TSnapBox box({{0, 0}});
  const std::vector<TVector4d> planes = TCenterLineHelper::CreateSymmetryPlanes({true, true, false, true}, box.Bounds);
  ASSERT_EQ(planes.size(), 3u);
  EXPECT_EQ(planes[0], (TVector4d{1, 0, 0, 0}));
  EXPECT_EQ(planes[1], (TVector4d{1, 0, 0, -3}));
  EXPECT_EQ(planes[2], (TVector4d{0, 1, 0, -3}));
  // The corner pile touches x = 0 only.
  const auto touched = TCenterLineHelper::CreateIntersectionPlanesWithElements(planes, box.Structure);
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0], planes[0]);
}

TEST(SymmetrySnapping, OntoOnePlaneOrTheLineOfTwo) {
  const struct {
    const char* Name;
    std::vector<std::pair<int, int>> Columns;
    TSymmetryFlags Flags;
    std::vector<R> Expected;
  } cases[] = {
      {"one plane", {{0, 1}}, {true, false, false, false}, {{0, 0.6, 3}, {0, 0.45, 0}}},
      {"the corner of two", {{0, 0}}, {true, false, true, false}, {{0, 0, 3}, {0, 0, 0}}},
      // Elements on x minimum and on x maximum: parallel normals, nothing changes.
      {"two parallel", {{0, 1}, {2, 1}}, {true, true, false, false}, {{0.4, 0.6, 3}, {0.5, 0.45, 0}}},
      {"none touched", {{1, 1}}, {true, false, true, false}, {{0.4, 0.6, 3}, {0.5, 0.45, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSnapBox box(c.Columns);
    TQvxPointRecList line = box.Line();
    TCenterLineHelper::SnapToSymmetryPlane(line, box.Structure, c.Flags, box.Bounds);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(line[i], c.Expected[static_cast<std::size_t>(i)]);
  }
  // A wide structure on the x minimum and both y planes: three touched, nothing changes.
  TSnapBox wide({{0, 0}, {0, 1}, {0, 2}});
  TQvxPointRecList line = wide.Line();
  TCenterLineHelper::SnapToSymmetryPlane(line, wide.Structure, {true, false, true, true}, wide.Bounds);
  EXPECT_EQ(line[0], (R{0.4, 0.6, 3}));
}

}  // namespace symmetry_snapping_test
}  // namespace qvx
