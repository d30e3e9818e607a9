#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Decomposer.h"
#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/WObjectContainer.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx::test {
namespace decomposer_test {

using fixtures::polylineWire;
using fixtures::squareFaceWithHoles;

// Frees the objects of a container the decomposer handed out, then the container.
struct Owned {
  std::unique_ptr<WObjectContainer_Export> container;
  explicit Owned(WObjectContainer_Export* made) : container(made) {}
  ~Owned() {
    if (container) container->deleteAll();
  }
  std::uint64_t size() const { return container->size(); }
  WObject_Export* operator[](std::uint64_t i) const { return container->get(i); }
};

// Two unit squares side by side, sewn into one open shell: they share the edge at x = 1.
TopoDS_Shape twoSquaresSharingAnEdge() {
  BRepBuilderAPI_Sewing sewing(1e-6);
  sewing.Add(horizontalRectangle(0, 1, 0, 1, 0));
  sewing.Add(horizontalRectangle(1, 2, 0, 1, 0));
  sewing.Perform();
  return sewing.SewedShape();
}

// The side face of a cylinder of radius 1 and height 2: one loop holding its seam twice.
TopoDS_Shape cylinderSide() {
  for (TopExp_Explorer explorer(BRepPrimAPI_MakeCylinder(1, 2).Shape(), TopAbs_FACE); explorer.More(); explorer.Next())
    if (BRepAdaptor_Surface(TopoDS::Face(explorer.Current())).GetType() == GeomAbs_Cylinder) return explorer.Current();
  return TopoDS_Shape();
}

double lengthOf(const WObject_Export* object) { return getWireLength(TopoDS::Wire(heldShape(object))); }

}  // namespace decomposer_test

using namespace decomposer_test;

TEST(Decomposer, BoundaryCurvesOfSurfaces) {
  struct Case {
    std::string name;
    TopoDS_Shape shape;
    std::size_t curves;
    double totalLength;
  };
  const std::vector<Case> cases{
      // Four sides of the square and four of the hole, each its own curve.
      {"square with a hole", squareFaceWithHoles(2, {{0, 0, 0.5}}), 8, 16 + 4},
      // The shared edge is no boundary.
      {"two faces sharing an edge", twoSquaresSharingAnEdge(), 6, 6},
      // The seam is left out; the two circles stay.
      {"cylinder side", cylinderSide(), 2, 4 * 3.141592653589793},
  };
  Decomposer decomposer;
  for (const Case& c : cases) {
    const auto surface = shapeObject(c.shape);
    ASSERT_EQ(surface->getShapeKind(), 4) << c.name;
    const Owned curves(decomposer.getSurfaceBoundaryCurves(surface.get()));
    ASSERT_EQ(curves.size(), c.curves) << c.name;
    double total = 0;
    for (std::uint64_t i = 0; i < curves.size(); ++i) {
      ASSERT_EQ(curves[i]->getObjectType(), 6) << c.name;
      EXPECT_EQ(getOrderedEdges(heldShape(curves[i])).size(), 1u) << c.name;
      total += lengthOf(curves[i]);
    }
    EXPECT_NEAR(total, c.totalLength, 1e-6) << c.name;
  }
}

TEST(Decomposer, OuterBoundaryIsOneClosedChainFromTheLowestCorner) {
  struct Case {
    std::string name;
    TopoDS_Shape shape;
    std::size_t edges;
    double length;
    gp_Pnt start;
  };
  const std::vector<Case> cases{
      {"square with a hole", squareFaceWithHoles(2, {{0, 0, 0.5}}), 4, 16, {-2, -2, 0}},
      {"two faces sharing an edge", twoSquaresSharingAnEdge(), 6, 6, {0, 0, 0}},
  };
  Decomposer decomposer;
  for (const Case& c : cases) {
    const auto surface = shapeObject(c.shape);
    const std::unique_ptr<WPolyCurve> outer(decomposer.getOuterBoundary(surface.get()));
    ASSERT_NE(outer, nullptr) << c.name;
    const TopoDS_Shape wire = outer->getShape();
    EXPECT_TRUE(wire.Closed()) << c.name;
    const std::vector<TopoDS_Edge> edges = wireEdgesInOrder(wire);
    ASSERT_EQ(edges.size(), c.edges) << c.name;
    EXPECT_NEAR(getWireLength(TopoDS::Wire(wire)), c.length, 1e-9) << c.name;
    EXPECT_TRUE(edgeStart(edges.front()).IsEqual(c.start, 1e-9)) << c.name;
  }
  // The cylinder side's seam runs twice through its loop and is no free edge either: the two
  // circles left do not join into one wire.
  const auto side = shapeObject(cylinderSide());
  EXPECT_EQ(decomposer.getOuterBoundary(side.get()), nullptr);
}

TEST(Decomposer, FacesOfVolumesAndSurfaces) {
  Decomposer decomposer;
  const auto box = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 3});
  const auto surface = shapeObject(twoSquaresSharingAnEdge());

  const Owned boxFaces(decomposer.getVolumeFaces(box.get()));
  ASSERT_EQ(boxFaces.size(), 6u);
  double area = 0;
  for (std::uint64_t i = 0; i < boxFaces.size(); ++i) {
    auto* face = dynamic_cast<WGenericShape*>(boxFaces[i]);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getShapeKind(), 4);
    area += face->getArea();
  }
  EXPECT_NEAR(area, 2 * (1 * 2 + 2 * 3 + 1 * 3), 1e-9);
  // The canonical order puts the top face (z = 3) first.
  double x = 0, y = 0, z = 0;
  dynamic_cast<WGenericShape*>(boxFaces[0])->getCentreOfMass(x, y, z);
  EXPECT_NEAR(z, 3, 1e-9);

  const Owned surfaceFaces(decomposer.getSurfaceFaces(surface.get()));
  ASSERT_EQ(surfaceFaces.size(), 2u);
  for (std::uint64_t i = 0; i < 2; ++i) EXPECT_NEAR(dynamic_cast<WGenericShape*>(surfaceFaces[i])->getArea(), 1, 1e-9);

  // Each operation takes only its own kind; nothing at all for a missing or empty object.
  WGenericShape empty;
  EXPECT_EQ(Owned(decomposer.getVolumeFaces(surface.get())).size(), 0u);
  EXPECT_EQ(Owned(decomposer.getSurfaceFaces(box.get())).size(), 0u);
  EXPECT_EQ(Owned(decomposer.getSurfaceBoundaryCurves(box.get())).size(), 0u);
  EXPECT_EQ(decomposer.getOuterBoundary(box.get()), nullptr);
  for (WObject_Export* nothing : std::vector<WObject_Export*>{nullptr, &empty}) {
    EXPECT_EQ(Owned(decomposer.getVolumeFaces(nothing)).size(), 0u);
    EXPECT_EQ(Owned(decomposer.getSurfaceFaces(nothing)).size(), 0u);
    EXPECT_EQ(Owned(decomposer.getSurfaceBoundaryCurves(nothing)).size(), 0u);
    EXPECT_EQ(Owned(decomposer.splitCurve(nothing)).size(), 0u);
    EXPECT_EQ(decomposer.getOuterBoundary(nothing), nullptr);
  }
}

TEST(Decomposer, SplitCurveGivesOnePolyCurvePerEdge) {
  Decomposer decomposer;
  const auto chain = chainThrough({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {4, 2, 0}});
  const Owned pieces(decomposer.splitCurve(chain.get()));
  ASSERT_EQ(pieces.size(), 3u);
  const double lengths[] = {1, 2, 3};
  for (std::uint64_t i = 0; i < 3; ++i) {
    ASSERT_EQ(pieces[i]->getObjectType(), 6);
    EXPECT_NEAR(lengthOf(pieces[i]), lengths[i], 1e-9);
  }

  // An edge shorter than 1e-5 gives no poly-curve.
  const auto withTinyEdge =
      createWPolyCurveFromShape(polylineWire({{0, 0, 0}, {1, 0, 0}, {1, 5e-6, 0}, {2, 5e-6, 0}}), false);
  ASSERT_NE(withTinyEdge, nullptr);
  EXPECT_EQ(Owned(decomposer.splitCurve(withTinyEdge.get())).size(), 2u);

  // A curve object whose shape is a single edge is no chain.
  const auto line = StructureFactory::createLine({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(occMessage([&] { Owned(decomposer.splitCurve(line.get())); }), "TopoDS::Wire");
}

TEST(Decomposer, ShortestEdgeLength) {
  const auto chain = chainThrough({{0, 0, 0}, {3, 0, 0}, {3, 0.5, 0}, {3, 0.5, 2}});
  const auto box = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 3});
  const auto point = createWAPointFromXYZ(1, 2, 3);
  WPolyCurve empty;
  struct Case {
    std::string name;
    const WObject_Export* object;
    double length;
  };
  const std::vector<Case> cases{
      {"missing", nullptr, 0},     {"empty", &empty, 0},  {"point: no edges", point.get(), NoValue},
      {"chain", chain.get(), 0.5}, {"box", box.get(), 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(shortestEdgeLength(c.object), c.length, 1e-9) << c.name;
}

}  // namespace qvx::test
