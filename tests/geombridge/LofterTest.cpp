/*
 * Follows lofting from its inputs to the joined result. Sections or surfaces go into a lofter,
 * perform returns a status, and the skin is then fetched as an object the caller must delete.
 * Surfaces first pass through a face and edge graph, from which the boundary loops facing each
 * other are taken as sections. The route finder and the surface joiner are tested on their own,
 * with small inputs whose lengths, areas and edge counts can be worked out by hand.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/LoftSections.h"
#include "geombridge/Lofter.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SurfaceJoiner.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace lofter_test {

constexpr double Pi = 3.141592653589793;

// The local circle is gone when this returns, while the tests go on using the chain.
std::unique_ptr<WPolyCurve> circleAt(double z, double radius) {
  const auto circle = StructureFactory::createCircle({0, 0, z}, {0, 0, 1}, {1, 0, 0}, radius, 0, 2 * Pi);
  return StructureFactory::createPolyCurve({circle.get()});
}

std::unique_ptr<WGenericShape> squareAt(double z, double size = 1) {
  return shapeObject(horizontalRectangle(0, size, 0, size, z));
}

double centreZ(const WPolyCurve& curve) {
  double x = 0, y = 0, z = 0;
  curve.getCentreOfMass(x, y, z);
  return z;
}

TEST(Lofter, TwoCirclesGiveAnOpenSkinUpperSectionFirst) {
  Lofter lofter;
  const auto low = circleAt(0, 1);
  const auto high = circleAt(3, 1);
  lofter.addSection(low.get());
  lofter.addSection(high.get());
  EXPECT_EQ(lofter.perform(), lofter_status::Lofted);
  const std::unique_ptr<WGenericShape> skin(lofter.getResult());
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->getShapeKind(), shape_kind::OpenSurface);
  // The side of a cylinder of radius 1 and height 3 has area 6 Pi, about 18.85. Two end caps would
  // add 2 Pi, so the value also shows that the skin is open.
  EXPECT_NEAR(skin->getArea(), 2 * Pi * 3, 1e-4);
  ASSERT_EQ(lofter.getSectionCount(), 2u);
  // Each section fetched is a separate object that the caller owns, hence the unique_ptr.
  const std::unique_ptr<WPolyCurve> first(lofter.getSection(0));
  // The low circle was added first, yet index 0 is the one at z 3: perform orders the sections
  // from the top down.
  EXPECT_NEAR(centreZ(*first), 3, 1e-9);
  EXPECT_THROW(lofter.getSection(2), std::out_of_range);
  // The result was handed over; asking again gives the same object, which stays the caller's.
  EXPECT_EQ(lofter.getResult(), skin.get());
}

// One row of the status table. The inputs are functions, so they run on the lofter of the test and
// not while the table is being registered.
struct StatusCase {
  const char* name;
  std::vector<std::function<void(Lofter&)>> inputs;
  std::uint32_t status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class LofterStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(LofterStatus, PerformGivesItsCodeWithoutResult) {
  Lofter lofter;
  for (const auto& input : GetParam().inputs) input(lofter);
  EXPECT_EQ(lofter.perform(), GetParam().status);
  EXPECT_EQ(lofter.getStatus(), GetParam().status);
  // A failed perform leaves null here, so callers can test either the status or the pointer.
  EXPECT_EQ(lofter.getResult(), nullptr);
}

// Objects the cases add; they outlive every lofter.
const WPolyCurve* lowCircle() {
  static const auto circle = circleAt(0, 1);
  return circle.get();
}
const WPolyCurve* openChain() {
  // The line is needed only while the chain is built and is freed when the lambda returns; the
  // chain itself lives until the program ends.
  static const auto chain = [] {
    const std::unique_ptr<WLine> a(createWLineFromPoints(-1, 0, 3, 1, 0, 3));
    return StructureFactory::createPolyCurve({a.get()});
  }();
  return chain.get();
}

// The function at the end turns the name of a case into part of the test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LofterStatus,
    testing::Values(
        StatusCase{"OneSection", {[](Lofter& l) { l.addSection(lowCircle()); }}, lofter_status::TooFewSections},
        StatusCase{"Nothing", {}, lofter_status::TooFewSections},
        StatusCase{"LineAsSection",
                   {[](Lofter& l) {
                      // A bare line is not accepted as a section. Only one usable section is left,
                      // yet the status is BadSection and not TooFewSections: bad input is reported
                      // ahead of a low count. The single null section below shows the same.
                      static const std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 1, 0, 0));
                      l.addSection(line.get());
                    },
                    [](Lofter& l) { l.addSection(lowCircle()); }},
                   lofter_status::BadSection},
        StatusCase{"NullSection", {[](Lofter& l) { l.addSection(nullptr); }}, lofter_status::BadSection},
        StatusCase{"BoxAsSurface",
                   {[](Lofter& l) {
                     // A box is a closed solid, and only open surfaces can supply a boundary to
                     // loft from.
                     static const auto box = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
                     l.addSurface(box.get());
                   }},
                   lofter_status::BadSurface},
        StatusCase{"EmptySurface",
                   {[](Lofter& l) {
                     static const auto empty = std::make_unique<WGenericShape>();
                     l.addSurface(empty.get());
                   }},
                   lofter_status::BadSurface},
        // A closed and an open section cannot be lofted in either order.
        StatusCase{"ClosedAndOpen",
                   {[](Lofter& l) { l.addSection(lowCircle()); }, [](Lofter& l) { l.addSection(openChain()); }},
                   lofter_status::LoftFailed}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST(Lofter, BridgesTheGapBetweenTwoSurfacesAndRepeatsFromTheCallersSections) {
  Lofter lofter;
  const auto bottom = squareAt(0);
  const auto top = squareAt(2);
  lofter.addSurface(bottom.get());
  lofter.addSurface(top.get());
  EXPECT_EQ(lofter.perform(), lofter_status::Lofted);
  EXPECT_EQ(lofter.getSectionCount(), 2u);
  const std::unique_ptr<WGenericShape> sides(lofter.getResult());
  ASSERT_NE(sides, nullptr);
  // Each unit square gives a loop of length 4, and the gap is 2 high, so the sides measure 8.
  EXPECT_NEAR(sides->getArea(), 4 * 2, 1e-6);
  // The derived sections are not taken twice.
  EXPECT_EQ(lofter.perform(), lofter_status::Lofted);
  // Had the first run added its two derived sections to the inputs, the count would now be 4.
  EXPECT_EQ(lofter.getSectionCount(), 2u);
  // The first result is still held by its own unique_ptr, so the second run must give a new
  // object; the same pointer would be deleted twice.
  const std::unique_ptr<WGenericShape> again(lofter.getResult());
  EXPECT_NE(again, nullptr);
}

TEST(Lofter, UnsetOptionsAndOutOfRangeValuesLeaveTheKernelDefaults) {
  Lofter lofter;
  lofter.setContinuity(99);
  lofter.setParametrizationType(-1);
  lofter.setSmoothing(true);
  lofter.setMaxDegree(5);
  const auto low = circleAt(0, 1);
  const auto high = circleAt(3, 2);
  lofter.addSection(low.get());
  lofter.addSection(high.get());
  EXPECT_EQ(lofter.perform(), lofter_status::Lofted);
  // The result belongs to the caller even when only the status is of interest.
  delete lofter.getResult();
}

// ---- sections and routes ----

TEST(LoftSections, NearestLoopsOfTheFirstSurfaceAndTheRest) {
  // The surfaces lie at z 0, 10 and 2, in that order. From the first one the nearest is at
  // distance 2, not 10, so the loops at 0 and 2 are chosen and the one at 10 is left out.
  const auto graph = buildFaceEdgeGraph(
      {horizontalRectangle(0, 1, 0, 1, 0), horizontalRectangle(0, 1, 0, 1, 10), horizontalRectangle(0, 1, 0, 1, 2)});
  const std::vector<TopoDS_Wire> sections = sectionsFromFaces(graph);
  ASSERT_EQ(sections.size(), 2u);
  double xmin, ymin, zmin, xmax, ymax, zmax;
  ASSERT_TRUE(getShapeBounds(sections[0], xmin, ymin, zmin, xmax, ymax, zmax));
  // An upper bound of 0 places the whole loop at z 0 or below, which rules out the other two
  // squares; the lower bound of 2 does the same for the second loop.
  EXPECT_NEAR(zmax, 0, 1e-6);
  ASSERT_TRUE(getShapeBounds(sections[1], xmin, ymin, zmin, xmax, ymax, zmax));
  EXPECT_NEAR(zmin, 2, 1e-6);
}

TEST(LoftSections, SharedEdgesBoundNothingAndOneConnectedSurfaceGivesNoSections) {
  // Two adjacent faces of a box share an edge.
  std::vector<TopoDS_Shape> boxFaces;
  for (TopExp_Explorer faces(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), TopAbs_FACE); faces.More(); faces.Next())
    boxFaces.push_back(faces.Current());
  BRep_Builder builder;
  TopoDS_Compound corner;
  builder.MakeCompound(corner);
  builder.Add(corner, boxFaces[0]);
  builder.Add(corner, boxFaces[2]);
  EXPECT_TRUE(sectionsFromFaces(buildFaceEdgeGraph({corner})).empty());

  const FaceEdgeGraph graph = buildFaceEdgeGraph({corner, horizontalRectangle(5, 6, 5, 6, 5)});
  EXPECT_EQ(graph.faces.size(), 3u);
  // Two faces with four edges each share one, which leaves 7; the separate rectangle adds 4. The
  // count also confirms that faces 0 and 2 are neighbours.
  EXPECT_EQ(graph.edges.size(), 7u + 4u);
  const std::vector<TopoDS_Wire> sections = sectionsFromFaces(graph);
  ASSERT_EQ(sections.size(), 2u);
  // The shared edge is used by two faces and drops out, so 6 of the 7 edges form the loop around
  // the corner.
  EXPECT_EQ(getOrderedEdges(sections[0]).size(), 6u);
}

TEST(RouteFinder, TwoPointsHigherFirstThenLowerY) {
  EXPECT_EQ(RouteFinder({gp_Pnt(0, 0, 1), gp_Pnt(0, 0, 0)}).findRoute().indices, (std::vector<std::size_t>{0, 1}));
  // Indices refer to the order of the input. With equal z the point with the lower y, input 1,
  // comes first.
  EXPECT_EQ(RouteFinder({gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 0)}).findRoute().indices, (std::vector<std::size_t>{1, 0}));
  // A single point gives an empty route, not a route of one index.
  EXPECT_TRUE(RouteFinder({gp_Pnt(0, 0, 0)}).findRoute().indices.empty());
}

TEST(RouteFinder, PointsOnALineAreRunEndToEnd) {
  const Route route = RouteFinder({gp_Pnt(2, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(1, 0, 0)}).findRoute();
  // Visiting x 0, 1, 2, 3 costs 1 + 1 + 1 = 3, while the order of the input would cost 2 + 3 + 2 =
  // 7.
  EXPECT_NEAR(route.length, 3, 1e-12);
  ASSERT_EQ(route.indices.size(), 4u);
  // Of the two directions, the one starting at the smaller x.
  EXPECT_EQ(route.indices, (std::vector<std::size_t>{1, 3, 0, 2}));
}

// ---- surface joiner ----

TEST(SurfaceJoiner, RefusesWhatIsNoOpenSurface) {
  SurfaceJoiner joiner;
  const auto box = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_FALSE(joiner.addSurface(box.get()));
  EXPECT_FALSE(joiner.addSurface(nullptr));
  // Refused surfaces are not kept, so there is nothing to join and the result is null.
  EXPECT_EQ(joiner.join(), nullptr);
}

TEST(SurfaceJoiner, FacesSharingABorderBecomeOneShell) {
  SurfaceJoiner joiner;
  const auto left = squareAt(0);
  // The left edge starts 5e-7 beyond x 1, so the squares do not quite touch. Sewing has to close
  // that gap, and the area tolerance of 1e-5 leaves room for it.
  const auto right = shapeObject(horizontalRectangle(1 + 5e-7, 2, 0, 1, 0));
  EXPECT_TRUE(joiner.addSurface(left.get()));
  EXPECT_TRUE(joiner.addSurface(right.get()));
  const std::unique_ptr<WGenericShape> joined(joiner.join());
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->getShape().ShapeType(), TopAbs_SHELL);
  EXPECT_EQ(joined->getFaceCount(), 2u);
  EXPECT_NEAR(joined->getArea(), 2, 1e-5);
}

TEST(SurfaceJoiner, OneSurfaceOfTwoFacesIsSewnAndSeparateGroupsGiveNothing) {
  // The two rectangles are built separately and have no common edge object, so even a single
  // surface must be sewn before it is one shell.
  const auto pair = surfaceOf({horizontalRectangle(0, 1, 0, 1, 0), horizontalRectangle(1, 2, 0, 1, 0)});
  SurfaceJoiner joiner;
  EXPECT_TRUE(joiner.addSurface(pair.get()));
  const std::unique_ptr<WGenericShape> joined(joiner.join());
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->getShape().ShapeType(), TopAbs_SHELL);

  const auto farPair = surfaceOf({horizontalRectangle(0, 1, 0, 1, 10), horizontalRectangle(1, 2, 0, 1, 10)});
  // The joiner keeps the first pair after join. The next join therefore sees shells at z 0 and z
  // 10, which cannot become one surface.
  EXPECT_TRUE(joiner.addSurface(farPair.get()));
  EXPECT_EQ(joiner.join(), nullptr);
}

// A face left on its own by the sewing is not dropped from the join: there is no single surface.
TEST(SurfaceJoiner, ALoneFaceBesideAShellGivesNothing) {
  const auto pair = surfaceOf({horizontalRectangle(0, 1, 0, 1, 0), horizontalRectangle(1, 2, 0, 1, 0)});
  // Unlike the distant pair above, this is one face and would not form a shell. Counting shells
  // alone would find exactly one and lose the square.
  const auto far = squareAt(10);
  SurfaceJoiner joiner;
  EXPECT_TRUE(joiner.addSurface(pair.get()));
  EXPECT_TRUE(joiner.addSurface(far.get()));
  EXPECT_EQ(joiner.join(), nullptr);
}

}  // namespace lofter_test
}  // namespace qvx::test
