/*
 * Checks the search that strings edges together across small gaps, and the combiner that turns
 * such a chain into one wire. Objects are numbered in the order they are added to a tool; a query
 * then fills results that are read by size and index. findChainStart yields an edge and one of its
 * ends, which become the combiner's start object and reverse flag. Results are readable only after
 * a query, so the tests also fix what happens before one and after further additions.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/DistantEdges.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapesSelector.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace qvx::test {
namespace distant_edges_test {

using Indices = std::vector<std::size_t>;

// Each call makes new vertices, so edges built here meet by distance only and share no vertex,
// even at equal points.
std::unique_ptr<HeldShape> line(const gp_Pnt& from, const gp_Pnt& to) {
  return std::make_unique<HeldShape>(BRepBuilderAPI_MakeEdge(from, to).Edge());
}

// Objects added to a tool in order; the tool keeps raw pointers to them.
struct Edges {
  // Held by pointer so that growth of the vector leaves the objects where they are, as tools may
  // hold their addresses while more edges are added. The collection has to outlive the tools' use
  // of it.
  std::vector<std::unique_ptr<HeldShape>> objects;
  HeldShape* add(const gp_Pnt& from, const gp_Pnt& to) {
    objects.push_back(line(from, to));
    return objects.back().get();
  }
  // Serves selector and combiner alike. Filling both in the same order makes an index from one
  // valid for the other.
  template <class Tool>
  void addTo(Tool& tool) const {
    for (const auto& object : objects) tool.addObject(object.get());
  }
};

// A, B, C in a row along x with gaps of 0.25 (A to B) and 0.5 (B to C).
Edges rowWithGaps() {
  Edges edges;
  edges.add(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  edges.add(gp_Pnt(1.25, 0, 0), gp_Pnt(2.25, 0, 0));
  edges.add(gp_Pnt(2.75, 0, 0), gp_Pnt(3.75, 0, 0));
  return edges;
}

Indices chainOf(WDistantEdgesSelectorUtil& selector) {
  Indices result;
  for (std::size_t i = 0; i < selector.getChainSize(); ++i) result.push_back(selector.getChainIndex(i));
  return result;
}

Indices largestOf(WDistantEdgesSelectorUtil& selector) {
  Indices result;
  for (std::size_t i = 0; i < selector.getLargestChainSize(); ++i) result.push_back(selector.getLargestChainIndex(i));
  return result;
}

// Lists the added objects that the last combine call left out of its wire.
Indices remainingOf(const WDistantEdgesCombiner& combiner) {
  Indices result;
  for (std::size_t i = 0; i < combiner.getRemainingCount(); ++i) result.push_back(combiner.getRemainingIndex(i));
  return result;
}

void expectPoint(const gp_Pnt& actual, const gp_Pnt& expected) {
  EXPECT_NEAR(actual.X(), expected.X(), 1e-12);
  EXPECT_NEAR(actual.Y(), expected.Y(), 1e-12);
  EXPECT_NEAR(actual.Z(), expected.Z(), 1e-12);
}

}  // namespace distant_edges_test

using namespace distant_edges_test;

TEST(ShapesSelectorTest, CollectsTheObjectsWhoseBoxesMeetTheQueryBox) {
  NCollection_UBTree<std::size_t, Bnd_Box> tree;
  NCollection_UBTreeFiller<std::size_t, Bnd_Box> filler(tree);
  for (std::size_t i = 0; i < 20; ++i) {
    Bnd_Box box;
    box.Set(gp_Pnt(static_cast<double>(i), 0, 0));
    filler.Add(i, box);
  }
  // The filler only collects the pairs; until Fill runs, the tree holds none of them.
  filler.Fill();
  Bnd_Box query;
  query.Set(gp_Pnt(7.5, 0, 0));
  // The enlarged box spans 6.5 to 8.5 in x, which takes in points 7 and 8. The order of hits
  // depends on the tree, hence the sort.
  query.Enlarge(1.0);
  Indices found = ShapesSelector<std::size_t>::select(tree, query);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (Indices{7, 8}));
  // SetVoid also clears the enlargement, leaving a bare point that is 5 away from the row in y.
  query.SetVoid();
  query.Set(gp_Pnt(7.5, 5, 0));
  EXPECT_TRUE(ShapesSelector<std::size_t>::select(tree, query).empty());
}

TEST(DistantEdgesSelectorTest, AGapJoinsUpToTheTolerance) {
  const Edges edges = rowWithGaps();
  // A gap equal to the tolerance still joins, and since 0.5 and the coordinates are exact in
  // binary, that case tests true equality. A tolerance of zero or less leaves the start edge alone
  // here.
  const struct {
    double tolerance;
    Indices chain;
  } cases[] = {{0.4, {0, 1}}, {0.5, {0, 1, 2}}, {0.0, {0}}, {-1.0, {0}}};
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  for (const auto& c : cases) {
    selector.selectChain(edges.objects[0].get(), c.tolerance);
    EXPECT_EQ(chainOf(selector), c.chain) << "tolerance " << c.tolerance;
  }
  // From the middle edge both directions are walked; the result is ascending.
  selector.selectChain(edges.objects[2].get(), 0.5);
  EXPECT_EQ(chainOf(selector), (Indices{0, 1, 2}));
}

TEST(DistantEdgesSelectorTest, AStartObjectNotAddedIsOnlyAStartingPlace) {
  const Edges edges = rowWithGaps();
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  // The start ends 0.1 before edge 0. It has no index and so cannot appear in the chain; the third
  // edge stays out because its gap of 0.5 exceeds 0.4.
  const auto start = line(gp_Pnt(-2, 0, 0), gp_Pnt(-0.1, 0, 0));
  selector.selectChain(start.get(), 0.4);
  EXPECT_EQ(chainOf(selector), (Indices{0, 1}));
}

TEST(DistantEdgesSelectorTest, NothingAddedGivesEmptyResults) {
  WDistantEdgesSelectorUtil selector;
  EXPECT_EQ(selector.getChainSize(), 0u);
  EXPECT_EQ(selector.getLargestChainSize(), 0u);
  // Two states are told apart: before a query the index getters report a selector not yet built;
  // after one, even with nothing added, the index is merely out of range.
  EXPECT_EQ(stdMessage([&] { selector.getChainIndex(0); }), "Edges selector is not constructed yet");
  EXPECT_EQ(stdMessage([&] { selector.getLargestChainIndex(0); }), "Edges selector is not constructed yet");
  const auto start = line(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  selector.selectChain(start.get(), 1.0);
  selector.selectLargestChain(1.0);
  EXPECT_EQ(selector.getChainSize(), 0u);
  EXPECT_EQ(selector.getLargestChainSize(), 0u);
  EXPECT_THROW(selector.getChainIndex(0), std::out_of_range);
  std::size_t index = 0;
  bool atFirst = false;
  EXPECT_THROW(selector.findChainStart(1.0, &index, &atFirst), std::out_of_range);
}

TEST(DistantEdgesSelectorTest, AddingAnObjectHidesResultsUntilTheNextQuery) {
  Edges edges = rowWithGaps();
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  selector.selectChain(edges.objects[0].get(), 0.4);
  selector.selectLargestChain(0.5);
  EXPECT_EQ(largestOf(selector), (Indices{0, 1, 2}));
  // A fourth edge beyond C; the new selector sees it.
  selector.addObject(edges.add(gp_Pnt(4.0, 0, 0), gp_Pnt(5.0, 0, 0)));
  // The old results are hidden, not erased: sizes read 0 and the getter throws a runtime_error.
  // That type differs from the out_of_range for a bad index, which is a logic_error.
  EXPECT_EQ(selector.getChainSize(), 0u);
  EXPECT_EQ(selector.getLargestChainSize(), 0u);
  EXPECT_THROW(selector.getChainIndex(0), std::runtime_error);
  selector.selectChain(edges.objects[0].get(), 0.5);
  EXPECT_EQ(chainOf(selector), (Indices{0, 1, 2, 3}));
  // The largest chain found before the object was added reads again unchanged.
  EXPECT_EQ(largestOf(selector), (Indices{0, 1, 2}));
}

TEST(DistantEdgesSelectorTest, TheNearerBranchIsTakenAndTheLargestChainWins) {
  Edges edges;
  // A short pair apart from the rest.
  edges.add(gp_Pnt(0, 10, 0), gp_Pnt(1, 10, 0));
  edges.add(gp_Pnt(1.1, 10, 0), gp_Pnt(2, 10, 0));
  // A fork: from the end of edge 2 the free end of edge 3 is 0.1 away, that of edge 4 0.2.
  edges.add(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0));
  edges.add(gp_Pnt(5.1, 0, 0), gp_Pnt(9, 0, 0));
  edges.add(gp_Pnt(5, 0.2, 0), gp_Pnt(5, 4, 0));
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  selector.selectChain(edges.objects[2].get(), 0.3);
  EXPECT_EQ(chainOf(selector), (Indices{2, 3}));
  // Edges 0 and 1 also form a chain of two, so the number of edges alone does not decide this
  // result.
  selector.selectLargestChain(0.3);
  EXPECT_EQ(largestOf(selector), (Indices{2, 3}));
}

TEST(DistantEdgesSelectorTest, AVertexSharedByTwoEdgesLeadsToTheLaterOne) {
  // The case needs one vertex object used by both edges, not two vertices at the same place.
  const TopoDS_Vertex shared = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 0, 0)).Vertex();
  Edges edges;
  edges.add(gp_Pnt(-1, 0, 0), gp_Pnt(0, 0, 0));
  edges.objects.push_back(std::make_unique<HeldShape>(
      BRepBuilderAPI_MakeEdge(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 1, 0)).Vertex(), shared).Edge()));
  edges.objects.push_back(std::make_unique<HeldShape>(
      BRepBuilderAPI_MakeEdge(shared, BRepBuilderAPI_MakeVertex(gp_Pnt(2, 0, 0)).Vertex()).Edge()));
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  // The start ends 0.05 from the shared vertex. Edge 2 is entered there, and edge 1 stays out
  // although it has the very same vertex.
  const auto start = line(gp_Pnt(0.9, -1, 0), gp_Pnt(0.95, 0, 0));
  selector.selectChain(start.get(), 0.1);
  EXPECT_EQ(chainOf(selector), (Indices{2}));
}

TEST(DistantEdgesSelectorTest, AnOpenChainStartsAtTheEndNearerTheOrigin) {
  // Edge 0 lies in the middle; the chain runs from x = 10 (edge 2, drawn backwards) to x = 40.
  Edges edges;
  edges.add(gp_Pnt(20.1, 0, 0), gp_Pnt(30, 0, 0));
  edges.add(gp_Pnt(30.2, 0, 0), gp_Pnt(40, 0, 0));
  edges.add(gp_Pnt(20, 0, 0), gp_Pnt(10, 0, 0));
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  // Both starting values differ from the expected answer, so the checks fail if the call leaves
  // its outputs untouched.
  std::size_t index = 99;
  bool atFirst = true;
  selector.findChainStart(0.3, &index, &atFirst);
  EXPECT_EQ(index, 2u);
  EXPECT_FALSE(atFirst);

  // Combining from there covers the whole chain in one wire with exact joints.
  WDistantEdgesCombiner combiner;
  edges.addTo(combiner);
  // The chain starts at the last vertex of edge 2, so that edge must be reversed, which is what
  // !atFirst says. The caller owns the returned object, hence the unique_ptr.
  std::unique_ptr<WPolyCurve> curve(combiner.combine(edges.objects[index].get(), !atFirst, 0.3));
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(remainingOf(combiner).empty());
  const std::vector<TopoDS_Edge> placed = wireEdgesInOrder(curve->getShape());
  ASSERT_EQ(placed.size(), 3u);
  expectPoint(edgeStart(placed.front()), gp_Pnt(10, 0, 0));
  for (std::size_t k = 1; k < placed.size(); ++k) expectPoint(edgeStart(placed[k]), edgeEnd(placed[k - 1]));
  // Both gaps (0.1 and 0.2) close by moving the edges behind them.
  expectPoint(edgeEnd(placed.back()), gp_Pnt(39.7, 0, 0));
}

TEST(DistantEdgesSelectorTest, AClosedRingStartsAtTheEdgeNearestTheOrigin) {
  // A square from (5, 5) to (9, 9) whose sides stop 0.1 short of the corners.
  Edges edges;
  // Neighbouring ends are 0.1 apart in x and in y, about 0.141 in all and within the tolerance of
  // 0.2. With every corner bridged, the ring has no free end to start from.
  edges.add(gp_Pnt(9, 5.1, 0), gp_Pnt(9, 8.9, 0));
  edges.add(gp_Pnt(8.9, 9, 0), gp_Pnt(5.1, 9, 0));
  edges.add(gp_Pnt(5, 8.9, 0), gp_Pnt(5, 5.1, 0));
  edges.add(gp_Pnt(5.1, 5, 0), gp_Pnt(8.9, 5, 0));
  WDistantEdgesSelectorUtil selector;
  edges.addTo(selector);
  std::size_t index = 99;
  bool atFirst = false;
  selector.findChainStart(0.2, &index, &atFirst);
  // Edges 2 and 3 both end 0.1 from (5, 5); edge 3's start at (5.1, 5) and edge 2's end at (5, 5.1)
  // are equally near the origin, so the first in chain order (edge 2, its last vertex) is chosen.
  EXPECT_EQ(index, 2u);
  EXPECT_FALSE(atFirst);
  selector.selectLargestChain(0.2);
  EXPECT_EQ(largestOf(selector), (Indices{0, 1, 2, 3}));
}

TEST(DistantEdgesCombinerTest, StartingInTheMiddleCoversOnlyTheSideBeyondTheStart) {
  Edges edges;
  edges.add(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  edges.add(gp_Pnt(1.1, 0, 0), gp_Pnt(2, 0, 0));
  edges.add(gp_Pnt(2, 0.1, 0), gp_Pnt(2, 1, 0));
  edges.add(gp_Pnt(2.1, 1.05, 0.05), gp_Pnt(3, 1, 0));
  WDistantEdgesCombiner combiner;
  edges.addTo(combiner);
  // Unreversed, the walk leaves edge 1 at x = 2 and does not go back for edge 0. The gap before
  // edge 3 is the length of (0.1, 0.05, 0.05), about 0.122, and so within 0.2.
  std::unique_ptr<WPolyCurve> curve(combiner.combine(edges.objects[1].get(), false, 0.2));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(remainingOf(combiner), (Indices{0}));
  const std::vector<TopoDS_Edge> placed = wireEdgesInOrder(curve->getShape());
  ASSERT_EQ(placed.size(), 3u);
  // The shifts add up: edge 3 moves by both gaps, (0, -0.1, 0) and (-0.1, -0.05, -0.05).
  expectPoint(edgeEnd(placed.back()), gp_Pnt(2.9, 0.85, -0.05));

  // Reversing the start walks the other way.
  curve.reset(combiner.combine(edges.objects[1].get(), true, 0.2));
  ASSERT_NE(curve, nullptr);
  // Now edge 1 is left at x = 1.1, where edge 0 ends 0.1 away. The remaining list is set anew by
  // each call, so edges 2 and 3 replace edge 0 in it.
  EXPECT_EQ(remainingOf(combiner), (Indices{2, 3}));
  EXPECT_EQ(wireEdgesInOrder(curve->getShape()).size(), 2u);
}

TEST(DistantEdgesCombinerTest, WithoutObjectsTheStartEdgeAloneIsCombined) {
  WDistantEdgesCombiner combiner;
  EXPECT_EQ(combiner.getRemainingCount(), 0u);
  EXPECT_EQ(stdMessage([&] { combiner.getRemainingIndex(0); }), "Edges combiner is not constructed yet");
  const auto start = line(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  // The start edge goes into the wire although it was not added, and reversed it begins at x = 1.
  // After this call the getter fails on the index and no longer on the missing construction.
  std::unique_ptr<WPolyCurve> curve(combiner.combine(start.get(), true, 1.0));
  ASSERT_NE(curve, nullptr);
  const std::vector<TopoDS_Edge> placed = wireEdgesInOrder(curve->getShape());
  ASSERT_EQ(placed.size(), 1u);
  expectPoint(edgeStart(placed.front()), gp_Pnt(1, 0, 0));
  EXPECT_EQ(combiner.getRemainingCount(), 0u);
  EXPECT_THROW(combiner.getRemainingIndex(0), std::out_of_range);
}

TEST(DistantEdgesCombinerTest, ObjectsWithoutAnEdgeAreRefusedOrPassedOver) {
  WDistantEdgesCombiner combiner;
  const HeldShape point(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex());
  // The conversion to an edge throws for a vertex and for a null object alike. The delete frees
  // the result should a call return one.
  EXPECT_EQ(occMessage([&] { delete combiner.combine(&point, false, 1.0); }), "TopoDS::Edge");
  EXPECT_EQ(occMessage([&] { delete combiner.combine(nullptr, false, 1.0); }), "TopoDS::Edge");

  // A point listed first: chains pass it over, but it cannot be the reference of the start search.
  Edges edges = rowWithGaps();
  WDistantEdgesSelectorUtil selector;
  // The point takes index 0, which moves the three edges to 1, 2 and 3. The cast is needed because
  // the point is const and addObject takes a pointer to non-const.
  selector.addObject(const_cast<HeldShape*>(&point));
  edges.addTo(selector);
  selector.selectChain(edges.objects[0].get(), 0.5);
  EXPECT_EQ(chainOf(selector), (Indices{1, 2, 3}));
  // A null start empties the chain here, whereas the combiner above throws for it.
  selector.selectChain(nullptr, 0.5);
  EXPECT_EQ(selector.getChainSize(), 0u);
  std::size_t index = 0;
  bool atFirst = false;
  EXPECT_EQ(occMessage([&] { selector.findChainStart(0.5, &index, &atFirst); }), "TopoDS::Edge");
  combiner.addObject(const_cast<HeldShape*>(&point));
  edges.addTo(combiner);
  std::unique_ptr<WPolyCurve> curve(combiner.combine(edges.objects[0].get(), false, 0.5));
  // Combining passes over the point as well, so it is the one object left while all three edges
  // are in the wire.
  EXPECT_EQ(remainingOf(combiner), (Indices{0}));
}

}  // namespace qvx::test
