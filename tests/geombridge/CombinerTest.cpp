/*
 * Feeds volumes, surfaces, curves and points to WCombiner and checks how many results come back,
 * what they measure and which inputs they name as sources. CombineRun owns the inputs, hands them
 * over in a container, starts the plain or the intersecting run and takes over the results.
 * Sources are compared by pointer, so the inputs must outlive the checks. The later tests leave
 * the combiner aside: they align hand-made results with their sources and reverse a polycurve
 * directly.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Combiner.h"
#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrientationAlignment.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/SubObjects.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace combiner_test {

// Meant for results whose object is a WObject, since the outcome of the cast is used directly.
TopoDS_Shape shapeOf(const SourcedObject_Export* result) {
  return dynamic_cast<const WObject*>(result->getObject())->getShape();
}

// The caller owns the returned object and hands it to CombineRun::add or to a unique_ptr. The
// order of the points sets the direction of the curve, which the tests of direction rely on.
WObject_Export* polyline(const std::vector<gp_Pnt>& points) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& point : points) polygon.Add(point);
  return createWPolyCurveFromShape(polygon.Wire(), false).release();
}

// Inputs kept alive for a run and the results taken over afterwards.
struct CombineRun {
  // Members are destroyed in reverse order: the combiner first, then the results, and last the
  // inputs their sources point to.
  std::vector<std::unique_ptr<WObject_Export>> inputs;
  std::vector<std::unique_ptr<SourcedObject>> results;
  WCombiner combiner;
  bool done = false;

  // Takes ownership and gives the same pointer back, so that a test can look for it among the
  // sources later.
  WObject_Export* add(WObject_Export* object) {
    inputs.emplace_back(object);
    return object;
  }
  WObject_Export* box(gp_Pnt corner, double dx, double dy, double dz) {
    return add(createWGenericShapeFromShape(BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape()));
  }
  WObject_Export* face(double x0, double x1, double y0, double y1, double z) {
    return add(createWGenericShapeFromShape(horizontalRectangle(x0, x1, y0, y1, z)));
  }
  // Results are appended, so a run is meant for one call; a second would add to the list of the
  // first. The objects have to be set before combining, and each result fetched passes into the
  // ownership of this run.
  bool combine(bool simplify = true, bool intersect = false) {
    WObjectContainer container;
    for (const auto& input : inputs) container.add(input.get());
    combiner.setObjects(&container);
    combiner.setSimplify(simplify);
    done = intersect ? combiner.intersectAndCombine() : combiner.combine();
    for (std::size_t i = 0; i < combiner.getResultCount(); ++i) results.emplace_back(combiner.getResult(i));
    return done;
  }
  // Keeps the order in which the result reports its sources, and the tests compare that order too.
  std::vector<const WObject_Export*> sourcesOf(std::size_t index) const {
    std::vector<const WObject_Export*> sources;
    for (std::size_t i = 0; i < results[index]->getSourceCount(); ++i) sources.push_back(results[index]->getSource(i));
    return sources;
  }
  double volumeOf(std::size_t index) const {
    return dynamic_cast<const WBaseShape*>(results[index]->getObject())->getVolume();
  }
};

}  // namespace combiner_test

using namespace combiner_test;

TEST(Combiner, StatusesOfInputsThatCannotBeCombined) {
  {
    // Each block uses a run of its own, so no status or result carries over from the block before.
    CombineRun run;
    EXPECT_FALSE(run.combine());
    EXPECT_EQ(run.combiner.getStatus(), combiner_status::NoInput);
  }
  {
    // One input of any kind, even a point, is handed back with itself as source.
    CombineRun run;
    WObject_Export* point = run.add(createWAPointFromXYZ(1, 2, 3).release());
    ASSERT_TRUE(run.combine());
    EXPECT_EQ(run.combiner.getStatus(), combiner_status::Done);
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.sourcesOf(0), std::vector<const WObject_Export*>{point});
  }
  {
    CombineRun run;
    // A single input is handed back only if it holds a shape; a null shape has a status of its
    // own.
    run.add(new HeldShape(TopoDS_Shape()));
    EXPECT_FALSE(run.combine());
    EXPECT_EQ(run.combiner.getStatus(), combiner_status::SingleInputUnusable);
  }
  {
    CombineRun run;
    // A point passes when it is alone, but two points have no way of being joined.
    run.add(createWAPointFromXYZ(0, 0, 0).release());
    run.add(createWAPointFromXYZ(1, 0, 0).release());
    EXPECT_FALSE(run.combine());
    EXPECT_EQ(run.combiner.getStatus(), combiner_status::NotCombinable);
    EXPECT_TRUE(run.results.empty());
  }
  {
    CombineRun run;
    // A curve and a surface touch here, yet inputs of different kinds are not combined.
    run.add(polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}));
    run.face(0, 1, 0, 1, 0);
    EXPECT_FALSE(run.combine());
    EXPECT_EQ(run.combiner.getStatus(), combiner_status::NotCombinable);
  }
  {
    // Nothing usable at all: both inputs are skipped.
    CombineRun run;
    run.add(new HeldShape(TopoDS_Shape()));
    run.add(new HeldShape(TopoDS_Shape()));
    EXPECT_FALSE(run.combine());
    EXPECT_EQ(run.combiner.getStatus(), combiner_status::NotCombinable);
  }
  WCombiner combiner;
  EXPECT_FALSE(combiner.setObjects(nullptr));
  // With no run done, index 0 is already past the end and gives null.
  EXPECT_EQ(combiner.getResult(0), nullptr);
}

TEST(Combiner, BoxesSharingAFaceBecomeOneSolidWithMergedFaces) {
  CombineRun run;
  WObject_Export* first = run.box(gp_Pnt(0, 0, 0), 1, 1, 1);
  WObject_Export* second = run.box(gp_Pnt(1, 0, 0), 1, 1, 1);
  ASSERT_TRUE(run.combine());
  ASSERT_EQ(run.results.size(), 1u);
  EXPECT_NEAR(run.volumeOf(0), 2.0, 1e-7);
  // Two boxes have 12 faces. The shared pair disappears, which leaves 10, and the four pairs of
  // coplanar side faces merge into four, so 6 remain.
  EXPECT_EQ(collectSubShapes(shapeOf(run.results[0].get()), TopAbs_FACE).size(), 6u);
  // The input added later is listed first; the other tests that compare a list of joined sources
  // expect the same order.
  EXPECT_EQ(run.sourcesOf(0), (std::vector<const WObject_Export*>{second, first}));
}

TEST(Combiner, OnlyVolumesThatFuseIntoOneSolidAreJoined) {
  CombineRun run;
  WObject_Export* first = run.box(gp_Pnt(0, 0, 0), 1, 1, 1);
  WObject_Export* apart = run.box(gp_Pnt(5, 0, 0), 1, 1, 1);
  // Overlaps the first box in a cube of side 0.5 and does not reach the one at x = 5.
  WObject_Export* third = run.box(gp_Pnt(0.5, 0.5, 0.5), 1, 1, 1);
  ASSERT_TRUE(run.combine());
  ASSERT_EQ(run.results.size(), 2u);
  double total = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    total += run.volumeOf(i);
    // The order of the results is left open, so the source count tells the lone box from the fused
    // pair.
    if (run.results[i]->getSourceCount() == 1) EXPECT_EQ(run.sourcesOf(i), std::vector<const WObject_Export*>{apart});
    else EXPECT_EQ(run.sourcesOf(i), (std::vector<const WObject_Export*>{third, first}));
  }
  // The lone box gives 1 and the fused pair 1 + 1 - 0.125, as the overlap of 0.5 * 0.5 * 0.5
  // counts once.
  EXPECT_NEAR(total, 1.0 + 2.0 - 0.125, 1e-7);
}

TEST(Combiner, SimplifyingDropsTheVoidOfAFusedVolume) {
  // The inner box touches no outer face, so the cut leaves a closed void and a volume of 27 - 1 =
  // 26.
  const TopoDS_Shape hollow = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 3, 3, 3).Shape(),
                                              BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), 1, 1, 1).Shape())
                                  .Shape();
  for (const bool simplify : {true, false}) {
    CombineRun run;
    run.add(createWGenericShapeFromShape(hollow));
    run.box(gp_Pnt(3, 0, 0), 1, 3, 3);
    ASSERT_TRUE(run.combine(simplify));
    ASSERT_EQ(run.results.size(), 1u);
    // The added box has volume 9. With the void kept the sum is 26 + 9 = 35; simplifying fills it,
    // which gives 36.
    EXPECT_NEAR(run.volumeOf(0), simplify ? 36.0 : 35.0, 1e-6) << simplify;
  }
}

// A volume bounded by faces on discrete surfaces fuses with a box reaching out of it: one volume whose
// faces from the cube stay on their surfaces, simplified or not.
TEST(Combiner, VolumeOfDiscreteFacesFusesWithABox) {
  for (const bool simplify : {false, true}) {
    SCOPED_TRACE(simplify);
    CombineRun run;
    WObject_Export* cube = run.add(createWGenericShapeFromShape(makeDiscreteCube()));
    WObject_Export* box = run.box(gp_Pnt(1, 0.5, 0.5), 2, 1, 1);
    ASSERT_TRUE(run.combine(simplify));
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_NEAR(run.volumeOf(0), 9.0, 1e-7);
    EXPECT_EQ(run.sourcesOf(0), (std::vector<const WObject_Export*>{box, cube}));
    const ShapeArray faces = collectSubShapes(shapeOf(run.results[0].get()), TopAbs_FACE);
    // At least one face must still lie on a discrete surface, so replacing them all during the
    // fuse would fail here.
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), isOnDiscreteSurface));
  }
}

TEST(Combiner, CurvesMeetingEndToEndBecomeOneWireMergedOnOneLine) {
  CombineRun run;
  WObject_Export* a = run.add(polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}));
  // Runs against the first curve, so the ends have to be matched whatever the direction of the
  // inputs.
  WObject_Export* b = run.add(polyline({gp_Pnt(2, 0, 0), gp_Pnt(1, 0, 0)}));
  WObject_Export* c = run.add(polyline({gp_Pnt(2, 0, 0), gp_Pnt(2, 1, 0)}));
  ASSERT_TRUE(run.combine());
  ASSERT_EQ(run.results.size(), 1u);
  const TopoDS_Shape wire = shapeOf(run.results[0].get());
  // The pieces from x = 0 to 1 and from 1 to 2 lie on one line and merge into a single edge; the
  // piece turning off at (2, 0, 0) stays the second.
  EXPECT_EQ(getOrderedEdges(wire).size(), 2u);
  EXPECT_EQ(run.results[0]->getSourceCount(), 3u);
  for (const WObject_Export* input : {a, b, c}) EXPECT_TRUE(run.results[0]->hasSource(input));
}

TEST(Combiner, BranchesAndClosedWiresAreNotJoined) {
  {
    CombineRun run;
    // Three curves end at (1, 0, 0), so no pair is the obvious one to join. The run still succeeds
    // and returns each curve by itself.
    run.add(polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}));
    run.add(polyline({gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0)}));
    run.add(polyline({gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}));
    ASSERT_TRUE(run.combine());
    EXPECT_EQ(run.results.size(), 3u);
  }
  {
    CombineRun run;
    // The first wire returns to its start point, where the second begins. A closed wire has no
    // free end to continue from, so both stay apart.
    run.add(polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 0, 0)}));
    run.add(polyline({gp_Pnt(0, 0, 0), gp_Pnt(-1, 0, 0)}));
    ASSERT_TRUE(run.combine());
    EXPECT_EQ(run.results.size(), 2u);
  }
}

TEST(Combiner, SurfacesSharingAnEdgeAreSewnAndClosedFacesBecomeAVolume) {
  {
    CombineRun run;
    WObject_Export* first = run.face(0, 1, 0, 1, 0);
    WObject_Export* second = run.face(1, 2, 0, 1, 0);
    run.face(5, 6, 0, 1, 0);
    // Without simplifying, the two coplanar squares stay separate faces of one surface, which is
    // why two faces are expected below.
    ASSERT_TRUE(run.combine(false));
    ASSERT_EQ(run.results.size(), 2u);
    // The square at x = 5 touches nothing and comes back alone, at either index, so the joined
    // surface is found by its two sources.
    const auto joined = run.results[0]->getSourceCount() == 2 ? 0u : 1u;
    EXPECT_EQ(run.sourcesOf(joined), (std::vector<const WObject_Export*>{second, first}));
    EXPECT_EQ(collectSubShapes(shapeOf(run.results[joined].get()), TopAbs_FACE).size(), 2u);
  }
  {
    CombineRun run;
    // The six faces of a box go in as separate surfaces and enclose 1 * 2 * 3 = 6 once they are
    // sewn.
    for (const TopoDS_Shape& face : collectSubShapes(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), TopAbs_FACE))
      run.add(createWGenericShapeFromShape(face));
    ASSERT_TRUE(run.combine());
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0]->getShapeKind(), static_cast<int>(WSpaceType::Volume));
    // A volume made from closed surfaces names no sources, unlike a sewn surface that stays open.
    EXPECT_EQ(run.results[0]->getSourceCount(), 0u);
    EXPECT_NEAR(run.volumeOf(0), 6.0, 1e-7);
  }
}

TEST(Combiner, IntersectionSplitsCrossingCurvesBeforeTheyAreJoined) {
  CombineRun run;
  run.add(polyline({gp_Pnt(-1, 0, 0), gp_Pnt(1, 0, 0)}));
  run.add(polyline({gp_Pnt(0, -1, 0), gp_Pnt(0, 1, 0)}));
  ASSERT_TRUE(run.combine(true, true)) << run.combiner.getStatus();
  // Each input comes back whole (its arms rejoined and merged on its line); the inputs stay apart.
  ASSERT_EQ(run.results.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // The lines cross at the origin and split into arms of length 1. A full length of 2 shows that
    // both arms of an input were put together again.
    EXPECT_NEAR(getWireLength(TopoDS::Wire(shapeOf(run.results[i].get()))), 2.0, 1e-9);
    EXPECT_EQ(run.results[i]->getSourceCount(), 1u);
  }
}

TEST(Combiner, IntersectedSurfacesThatShareAnEdgeAreSewnBack) {
  // Two squares side by side, one of them crossed by a third square's edge: the fragments of the
  // intersection are sewn into one surface listing all three inputs.
  CombineRun run;
  run.face(0, 1, 0, 1, 0);
  run.face(1, 2, 0, 1, 0);
  run.face(0.5, 3, 0.5, 3, 0);
  ASSERT_TRUE(run.combine(true, true)) << run.combiner.getStatus();
  ASSERT_EQ(run.results.size(), 1u);
  EXPECT_EQ(run.results[0]->getSourceCount(), 3u);
  // The two unit squares give 2 and the large one 6.25. They overlap from x = 0.5 to 2 and y = 0.5
  // to 1, which is 0.75 and counts once, so the area is 7.5.
  EXPECT_NEAR(dynamic_cast<const WBaseShape*>(run.results[0]->getObject())->getArea(), 2.0 + 2.5 * 2.5 - 0.75, 1e-7);
}

TEST(OrientationAlignment, ASingleFaceFollowsItsSourceSurfaces) {
  const TopoDS_Face face = horizontalRectangle(0, 1, 0, 1, 0);
  const std::unique_ptr<WObject_Export> up(createWGenericShapeFromShape(face));
  const std::unique_ptr<WObject_Export> down(createWGenericShapeFromShape(face.Reversed()));
  // Reads the normal at the middle of the unit square; the sign of its z tells whether the face
  // looks up or down.
  const auto normalZ = [](const SourcedObject& result) {
    const WFace* resultFace = dynamic_cast<const WBaseShape*>(result.getObject())->getFace(0);
    double u = 0, v = 0, x = 0, y = 0, z = 0;
    resultFace->getParameters(0.5, 0.5, 0, u, v, 1e-7);
    resultFace->getNormal(u, v, x, y, z, 1e-12);
    return z;
  };
  {
    const std::unique_ptr<SourcedObject> result = createSourcedObjectFromShape(face.Reversed());
    result->addSource(up.get());
    // Confirms that the result starts out against its source; otherwise the check after the
    // alignment would pass without any turn.
    ASSERT_LT(normalZ(*result), 0);
    alignWithSourceFaces(*result);
    EXPECT_GT(normalZ(*result), 0);
  }
  {
    // One source agrees, one opposes: left as it is.
    const std::unique_ptr<SourcedObject> result = createSourcedObjectFromShape(face.Reversed());
    result->addSource(up.get());
    result->addSource(down.get());
    alignWithSourceFaces(*result);
    EXPECT_LT(normalZ(*result), 0);
  }
  // A wire has no face to align, and calling the face version on it is reported as a logic error.
  const std::unique_ptr<SourcedObject> curve = createSourcedObjectFromShape(
      BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge()).Wire());
  EXPECT_THROW(alignWithSourceFaces(*curve), std::logic_error);
}

TEST(OrientationAlignment, AJoinedWireRunsAsItsSourcesRun) {
  const std::unique_ptr<WObject_Export> forward(polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}));
  const std::unique_ptr<WObject_Export> backward(polyline({gp_Pnt(2, 0, 0), gp_Pnt(1, 0, 0)}));
  // The wires here lie along x, so the x of the start point is enough to tell their direction.
  const auto startX = [](const SourcedObject& result) {
    double x = 0, y = 0, z = 0;
    dynamic_cast<const WPolyCurve*>(result.getObject())->getStartPoint(x, y, z);
    return x;
  };
  {
    // Only a source running the other way: the result turns round.
    const std::unique_ptr<SourcedObject> result =
        createSourcedObjectFromShape(BRepBuilderAPI_MakePolygon(gp_Pnt(1, 0, 0), gp_Pnt(0, 0, 0)).Wire());
    // The result runs from x = 1 to 0 and its only source from 0 to 1, so after the turn it starts
    // at 0.
    result->addSource(forward.get());
    alignWithSourceCurves(*result);
    EXPECT_NEAR(startX(*result), 0.0, 1e-9);
  }
  {
    // Joined from sources running both ways: one agrees, so it stays.
    const std::unique_ptr<SourcedObject> result = createSourcedObjectFromShape(
        BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0)).Wire());
    // The result runs from 0 to 2, with the first source and against the second. One agreeing
    // source is enough to keep it, so the start stays at 0.
    result->addSource(forward.get());
    result->addSource(backward.get());
    alignWithSourceCurves(*result);
    EXPECT_NEAR(startX(*result), 0.0, 1e-9);
  }
}

TEST(PolyCurveDirection, ReversingTurnsTheChainAndItsTangents) {
  const std::unique_ptr<WObject_Export> object(polyline({gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 3, 0)}));
  auto* curve = dynamic_cast<WPolyCurve*>(object.get());
  double px = 0, py = 0, pz = 0, tx = 0, ty = 0, tz = 0;
  // The point (1, -1, 0) lies below the first segment, so the nearest point is (1, 0, 0) with the
  // tangent along +x.
  ASSERT_TRUE(curve->evaluateNearest(1, -1, 0, px, py, pz, tx, ty, tz));
  EXPECT_NEAR(px, 1, 1e-9);
  EXPECT_NEAR(py, 0, 1e-9);
  EXPECT_NEAR(tx, 1, 1e-9);
  curve->reverse();
  EXPECT_TRUE(curve->isReversed());
  double x = 0, y = 0, z = 0;
  // After the turn, index 0 is the former last point (2, 3, 0).
  ASSERT_TRUE(curve->getPoint(0, x, y, z));
  EXPECT_NEAR(y, 3, 1e-9);
  // The nearest point to (3, 1, 0) is (2, 1, 0) on the second segment. That segment now runs down
  // from y = 3 to 0, so its tangent is -y.
  ASSERT_TRUE(curve->evaluateNearest(3, 1, 0, px, py, pz, tx, ty, tz));
  EXPECT_NEAR(px, 2, 1e-9);
  EXPECT_NEAR(ty, -1, 1e-9);
  EXPECT_NEAR(curve->getLength(), 5, 1e-9);
  // Reversing twice restores both the flag and the start point.
  curve->reverse();
  EXPECT_FALSE(curve->isReversed());
  curve->getStartPoint(x, y, z);
  EXPECT_NEAR(x, 0, 1e-9);
  // A curve without a shape finds no nearest point, and reversing it changes nothing, not even the
  // flag.
  WPolyCurve empty;
  EXPECT_FALSE(empty.evaluateNearest(0, 0, 0, px, py, pz, tx, ty, tz));
  empty.reverse();
  EXPECT_FALSE(empty.isReversed());
}

}  // namespace qvx::test
