/*
 * The steps that tidy intersection results are tested first on hand-built lists and then through
 * whole runs of the intersector. Fragments carry the inputs they came from as sources, and the
 * joiners reunite touching fragments of the same source by editing the list in place.
 * OpenIntersector gives access to the splitting steps, while Named and takeResults hold the inputs
 * and results of a run. In the hand-built tests the inputs are holders of empty shapes, serving
 * just as identities to compare. Flags decide whether a meeting with other objects keeps fragments
 * apart.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/FragmentJoining.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/Polygons.h"
#include "geombridge/SourcedObject.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx::test {
namespace post_processing_test {

// Result objects for the joiners: owned by the list until a joiner frees or keeps them.
struct ResultList {
  std::vector<SourcedObject*> items;
  ~ResultList() {
    // Joiners work on items directly, so a result they free must also leave the list, or it would
    // be deleted twice here.
    for (SourcedObject* item : items) delete item;
  }
  SourcedObject* add(const TopoDS_Shape& shape, std::vector<WObject_Export*> sources) {
    SourcedObject* object = createSourcedObjectFromShape(shape).release();
    for (WObject_Export* source : sources) object->addSource(source);
    items.push_back(object);
    return object;
  }
  std::size_t countKind(WSpaceType kind) const {
    std::size_t count = 0;
    for (const SourcedObject* item : items) count += item->getShapeKind() == static_cast<int>(kind) ? 1 : 0;
    return count;
  }
};

TopoDS_Shape shapeOf(const SourcedObject* object) {
  return dynamic_cast<const WObject*>(object->getObject())->getShape();
}

// Edges along x through shared vertices at 0, 1, ..., n.
std::vector<TopoDS_Edge> chainOfEdges(int n, double y = 0.0) {
  std::vector<TopoDS_Vertex> vertices;
  for (int i = 0; i <= n; ++i) vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(i, y, 0)).Vertex());
  std::vector<TopoDS_Edge> edges;
  // Neighbouring edges use the same vertex object, so they are connected by topology and not
  // merely by equal coordinates.
  for (int i = 0; i < n; ++i) edges.push_back(BRepBuilderAPI_MakeEdge(vertices[i], vertices[i + 1]).Edge());
  return edges;
}

// The edges must come in an order in which each connects to the wire built so far. Otherwise the
// maker is not done and Wire() raises.
TopoDS_Shape wireOf(const std::vector<TopoDS_Edge>& edges) {
  BRepBuilderAPI_MakeWire maker;
  for (const TopoDS_Edge& edge : edges) maker.Add(edge);
  return maker.Wire();
}

// The intersector with its steps open to the test.
class OpenIntersector : public WIntersector {
public:
  // The tests call the splitting steps without going through intersect(), so the failure record is
  // created here beforehand.
  OpenIntersector() { postProcessFailure = std::make_unique<PostProcessFailure>(); }
  std::vector<SourcedObject*>& resultList() { return results; }
  bool runSplitWires() { return splitWires(); }
  bool runSplitShells() { return splitShells(); }
};

// Owns the inputs, while the intersector receives raw pointers. Tests declare it before the
// intersector, so that the inputs are destroyed last. The pointer returned by add() can be
// compared with a result's source.
struct Named {
  std::vector<std::unique_ptr<WObject_Export>> objects;
  WObject_Export* add(WIntersector& intersector, WObject_Export* object, const wchar_t* name) {
    objects.emplace_back(object);
    intersector.addShape(object, name);
    return object;
  }
};

// Ownership of every result passes to the returned list. Calling this twice on one intersector
// would give each result two owners.
std::vector<std::unique_ptr<SourcedObject_Export>> takeResults(const WIntersector& intersector) {
  std::vector<std::unique_ptr<SourcedObject_Export>> taken;
  for (std::size_t i = 0; i < intersector.getResultCount(); ++i) taken.emplace_back(intersector.getResult(i));
  return taken;
}

}  // namespace post_processing_test

using namespace post_processing_test;

TEST(CurveJoining, FragmentsOfOneInputRejoinWhereNothingElseMeets) {
  HeldShape input(TopoDS_Shape{}), other(TopoDS_Shape{});
  const std::vector<TopoDS_Edge> edges = chainOfEdges(3);
  {
    ResultList results;
    results.add(edges[0], {&input});
    results.add(edges[1], {&input});
    results.add(edges[2], {&other});
    ASSERT_TRUE(CurveJoiner().joinEdges(results.items, false));
    // Different sources never join, even end to end.
    ASSERT_EQ(results.items.size(), 2u);
    // The union is found at the end of the list, after the untouched third edge. It still consists
    // of two edges, as joining does not fuse them into one.
    EXPECT_EQ(getOrderedEdges(shapeOf(results.items.back())).size(), 2u);
    EXPECT_TRUE(results.items.back()->hasSource(&input));
  }
  {
    // A point result at the shared vertex protects it, unless any vertex may join.
    for (const bool anyVertex : {false, true}) {
      ResultList results;
      results.add(edges[0], {&input});
      results.add(edges[1], {&input});
      // This is a new vertex at the same place, not the one the edges share, so the protection
      // goes by position and not by topological identity.
      results.add(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 0, 0)).Vertex(), {&other});
      ASSERT_TRUE(CurveJoiner().joinEdges(results.items, anyVertex));
      EXPECT_EQ(results.countKind(WSpaceType::PolyCurve), anyVertex ? 1u : 2u) << anyVertex;
    }
  }
}

TEST(CurveJoining, ACrossingCurveBlocksTheJoinUnlessAnyVertexMayJoin) {
  HeldShape first(TopoDS_Shape{}), second(TopoDS_Shape{});
  // All four arms end in this one vertex, so four curve ends meet there. When any vertex may join,
  // the arms pair up by source and two curves remain.
  const TopoDS_Vertex centre = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex();
  const auto arm = [&](double x, double y) {
    return BRepBuilderAPI_MakeEdge(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, 0)).Vertex(), centre).Edge();
  };
  for (const bool anyVertex : {false, true}) {
    ResultList results;
    results.add(arm(-1, 0), {&first});
    results.add(arm(1, 0), {&first});
    results.add(arm(0, -1), {&second});
    results.add(arm(0, 1), {&second});
    ASSERT_TRUE(CurveJoiner().joinEdges(results.items, anyVertex));
    EXPECT_EQ(results.items.size(), anyVertex ? 2u : 4u) << anyVertex;
  }
}

TEST(CurveJoining, ACurveCutIntoAHundredFragmentsRejoinsOnePairPerPass) {
  HeldShape input(TopoDS_Shape{});
  ResultList results;
  for (const TopoDS_Edge& edge : chainOfEdges(100)) results.add(edge, {&input});
  CurveJoiner joiner;
  ASSERT_TRUE(joiner.joinEdges(results.items, false));
  ASSERT_EQ(results.items.size(), 1u);
  EXPECT_EQ(getOrderedEdges(shapeOf(results.items[0])).size(), 100u);
  // Each join replaces two results with one, so going from 100 to 1 takes 99 joins.
  EXPECT_EQ(joiner.getJoinCount(), 99u);
}

TEST(SurfaceJoining, HalvesOfOneInputRejoinUnlessACurveOrAThirdFaceHoldsTheirEdge) {
  HeldShape input(TopoDS_Shape{}), cutter(TopoDS_Shape{}), volume(TopoDS_Shape{});
  // Each rectangle is made with edges of its own. Sewing gives neighbours a common edge, without
  // which the faces would not be topologically connected.
  BRepBuilderAPI_Sewing sewing(1e-6);
  for (double x0 : {0.0, 1.0, 2.0}) sewing.Add(horizontalRectangle(x0, x0 + 1, 0, 1, 0));
  sewing.Perform();
  const ShapeArray halves = collectSubShapes(sewing.SewedShape(), TopAbs_FACE);
  ASSERT_EQ(halves.size(), 3u);
  TopoDS_Edge shared;
  // The map compares shapes without regard to orientation. That is needed here, as adjacent faces
  // can use their common edge in opposite directions.
  TopTools_IndexedMapOfShape edgesOfFirst;
  TopExp::MapShapes(halves[0], TopAbs_EDGE, edgesOfFirst);
  for (const TopoDS_Shape& edge : getOrderedEdges(halves[1]))
    if (edgesOfFirst.Contains(edge)) shared = TopoDS::Edge(edge);
  ASSERT_FALSE(shared.IsNull());
  for (const bool protect : {false, true}) {
    ResultList results;
    results.add(halves[0], {&input});
    results.add(halves[1], {&input});
    // The cutter's curve lies on the shared edge. With protect set it holds the halves apart, and
    // without it they join in spite of the curve.
    results.add(BRepBuilderAPI_MakeWire(shared).Wire(), {&cutter});
    ASSERT_TRUE(FaceJoinPass().joinSurfaces(results.items, protect));
    EXPECT_EQ(results.countKind(WSpaceType::Surface), protect ? 2u : 1u) << protect;
  }
  {
    // A third face on the edge (a volume's wall) keeps the halves apart.
    const auto vertex = [](double x, double y, double z) {
      return BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)).Vertex();
    };
    const TopoDS_Vertex a = vertex(1, 0, 0), b = vertex(1, 1, 0);
    const TopoDS_Edge common = BRepBuilderAPI_MakeEdge(a, b).Edge();
    // Closes a face from the common edge through b, q, p and back to a, so p must lie beside a and
    // q beside b or the outline would cross itself. With p = (0, 0, 0) and q = (0, 1, 0) it is the
    // unit square left of the edge.
    const auto faceThrough = [&](const gp_Pnt& p, const gp_Pnt& q) {
      const TopoDS_Vertex vp = vertex(p.X(), p.Y(), p.Z()), vq = vertex(q.X(), q.Y(), q.Z());
      const TopoDS_Shape wire = wireOf({common, BRepBuilderAPI_MakeEdge(b, vq).Edge(),
                                        BRepBuilderAPI_MakeEdge(vq, vp).Edge(), BRepBuilderAPI_MakeEdge(vp, a).Edge()});
      return BRepBuilderAPI_MakeFace(TopoDS::Wire(wire), Standard_True).Face();
    };
    ResultList results;
    results.add(faceThrough(gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0)), {&input});
    results.add(faceThrough(gp_Pnt(2, 0, 0), gp_Pnt(2, 1, 0)), {&input});
    results.add(faceThrough(gp_Pnt(1, 0, 1), gp_Pnt(1, 1, 1)), {&volume});
    // Curve protection is off, so the wall alone prevents the join, although its source differs
    // from that of the halves.
    ASSERT_TRUE(FaceJoinPass().joinSurfaces(results.items, false));
    EXPECT_EQ(results.items.size(), 3u);
    // Without the wall the same halves join.
    ResultList halvesOnly;
    // Nothing was joined above, so the first two entries are still the halves. The new list makes
    // its own result objects around the same shapes, which keeps the common edge shared.
    halvesOnly.add(shapeOf(results.items[0]), {&input});
    halvesOnly.add(shapeOf(results.items[1]), {&input});
    ASSERT_TRUE(FaceJoinPass().joinSurfaces(halvesOnly.items, false));
    EXPECT_EQ(halvesOnly.items.size(), 1u);
  }
  {
    // Three fragments in a row: the first pass joins a pair, the next pass the union with the third.
    ResultList results;
    for (const TopoDS_Shape& half : halves) results.add(half, {&input});
    ASSERT_TRUE(FaceJoinPass().joinSurfaces(results.items, true));
    ASSERT_EQ(results.items.size(), 1u);
    // The union keeps its three faces: they are gathered in one surface, not merged into one face.
    EXPECT_EQ(collectSubShapes(shapeOf(results.items[0]), TopAbs_FACE).size(), 3u);
  }
}

TEST(PostProcessing, WiresSplitIntoEdgesAndASharedEdgeCarriesBothSources) {
  HeldShape a(TopoDS_Shape{}), b(TopoDS_Shape{});
  const std::vector<TopoDS_Edge> edges = chainOfEdges(3);
  OpenIntersector intersector;
  std::vector<SourcedObject*>& results = intersector.resultList();
  results.push_back(createSourcedObjectFromShape(wireOf({edges[0], edges[1]})).release());
  results.back()->addSource(&a);
  results.push_back(createSourcedObjectFromShape(wireOf({edges[1], edges[2]})).release());
  results.back()->addSource(&b);
  // The last edge occurs twice, in this wire and in the one before, both from b. The wire of one
  // edge is not split and is not merged with the edge result, so the count is 1 + 3 = 4.
  results.push_back(createSourcedObjectFromShape(wireOf({edges[2]})).release());
  results.back()->addSource(&b);
  ASSERT_TRUE(intersector.runSplitWires());
  const std::vector<std::unique_ptr<SourcedObject_Export>> taken = takeResults(intersector);
  // The one-edge wire stays first; three edge results follow, the middle one from both wires.
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(getOrderedEdges(shapeOf(dynamic_cast<SourcedObject*>(taken[0].get()))).size(), 1u);
  std::size_t withBoth = 0;
  for (std::size_t i = 1; i < 4; ++i) withBoth += taken[i]->getSourceCount() == 2 ? 1 : 0;
  EXPECT_EQ(withBoth, 1u);
}

TEST(PostProcessing, AnEdgeThatCannotBecomeAnObjectFailsTheSplitAndNamesTheSources) {
  Named named;
  OpenIntersector intersector;
  WObject_Export* a = named.add(intersector, new HeldShape(TopoDS_Shape{}), L"A");
  WObject_Export* b = named.add(intersector, new HeldShape(TopoDS_Shape{}), L"B");
  // The second edge is shorter than any curve object may be.
  const TopoDS_Vertex v0 = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex();
  // A length of 1e-6 is above the modelling tolerance of 1e-7, so the edge itself can be built,
  // and the failure comes when it has to become a result object.
  const TopoDS_Vertex v1 = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 0, 0)).Vertex();
  const TopoDS_Vertex v2 = BRepBuilderAPI_MakeVertex(gp_Pnt(1 + 1e-6, 0, 0)).Vertex();
  const TopoDS_Shape wire = wireOf({BRepBuilderAPI_MakeEdge(v0, v1).Edge(), BRepBuilderAPI_MakeEdge(v1, v2).Edge()});
  SourcedObject* held = new SourcedObject(new HeldShape(wire));
  held->addSource(a);
  held->addSource(b);
  intersector.resultList().push_back(held);
  EXPECT_FALSE(intersector.runSplitWires());
  EXPECT_EQ(intersector.getStatus(), IntersectionStatus::InvalidIntersectedWire);
  std::size_t length = 0;
  ASSERT_TRUE(intersector.getErrorDetailsLength(length));
  // The buffer is filled with a marker so that a character left unwritten shows in the comparison.
  // The reported length counts the characters of the text alone, since the whole string is
  // compared.
  std::wstring details(length, L'#');
  intersector.getErrorDetails(details.data());
  EXPECT_EQ(details, intersectionErrorText(13, {L"A", L"B"}));
  EXPECT_NE(details.find(L"A B "), std::wstring::npos);
  // The results stay as they were.
  ASSERT_EQ(intersector.getResultCount(), 1u);
  // A failed split neither frees nor replaces the result. It is still the same object, which the
  // test itself has to delete.
  EXPECT_EQ(intersector.getResult(0), held);
  delete held;
}

TEST(PostProcessing, VolumeHolesGoUnlessTheRunIsForACombination) {
  // The outer box has volume 27 and the enclosed cavity 1. A run for a combination keeps the
  // cavity and gives 26, while a plain run fills it and gives 27.
  const TopoDS_Shape hollow = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 3, 3, 3).Shape(),
                                              BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), 1, 1, 1).Shape())
                                  .Shape();
  for (const bool forCombination : {false, true}) {
    Named named;
    WIntersector intersector;
    WObject_Export* hollowInput = named.add(intersector, createWGenericShapeFromShape(hollow), L"hollow");
    named.add(intersector, createWGenericShapeFromShape(BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1, 1, 1).Shape()),
              L"apart");
    ASSERT_TRUE(forCombination ? intersector.intersectForCombination() : intersector.intersect());
    const std::vector<std::unique_ptr<SourcedObject_Export>> taken = takeResults(intersector);
    ASSERT_EQ(taken.size(), 2u);
    bool found = false;
    for (const auto& result : taken) {
      if (result->getSource(0) != hollowInput) continue;
      found = true;
      EXPECT_NEAR(dynamic_cast<const WBaseShape*>(result->getObject())->getVolume(), forCombination ? 26.0 : 27.0,
                  1e-6);
      EXPECT_EQ(result->getSourceCount(), 1u);
    }
    // Guards against the loop passing without a check when no result names the hollow box as its
    // source.
    EXPECT_TRUE(found);
  }
}

TEST(PostProcessing, ACrossingLineSplitsASquareWhoseOtherCornersRejoin) {
  for (const bool forCombination : {false, true}) {
    Named named;
    WIntersector intersector;
    BRepBuilderAPI_MakePolygon square(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 2, 0), gp_Pnt(0, 2, 0), true);
    WObject_Export* squareInput =
        named.add(intersector, createWPolyCurveFromShape(square.Wire(), true).release(), L"square");
    named.add(intersector,
              createWPolyCurveFromShape(BRepBuilderAPI_MakePolygon(gp_Pnt(1, -1, 0), gp_Pnt(1, 3, 0)).Wire(), false)
                  .release(),
              L"line");
    ASSERT_TRUE(forCombination ? intersector.intersectForCombination() : intersector.intersect());
    const std::vector<std::unique_ptr<SourcedObject_Export>> taken = takeResults(intersector);
    std::size_t squarePieces = 0;
    for (const auto& result : taken) {
      EXPECT_EQ(result->getSourceCount(), 1u);
      squarePieces += result->getSource(0) == squareInput ? 1 : 0;
    }
    // Where the line crosses, four ends meet: the square stays cut there, joined at its corners;
    // combining joins at any vertex.
    EXPECT_EQ(squarePieces, forCombination ? 1u : 2u) << forCombination;
    // The line meets the square at (1, 0) and (1, 2). In a plain run that leaves two halves of the
    // square and three pieces of the line, five in all. For a combination each input becomes one
    // curve again, which makes two.
    EXPECT_EQ(taken.size(), forCombination ? 2u : 5u) << forCombination;
  }
}

}  // namespace qvx::test
