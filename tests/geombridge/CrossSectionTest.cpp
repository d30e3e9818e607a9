#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/CrossSection.h"
#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WObjectContainer.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace qvx::test {
namespace cross_section_test {

// The objects of a cut, freed with the container.
struct Section {
  explicit Section(WObjectContainer_Export* result) : container(result) {}
  ~Section() {
    if (container) container->deleteAll();
  }
  // The type codes of the objects in order, as "1 6 17".
  std::string types() const {
    std::string text;
    for (std::uint64_t i = 0; container && i < container->size(); ++i)
      text += (text.empty() ? "" : " ") + std::to_string(container->get(i)->getObjectType());
    return text;
  }
  std::unique_ptr<WObjectContainer_Export> container;
};

// A tool cutting with the plane z = 0.
std::unique_ptr<CrossSection_Export> horizontalCut() {
  std::unique_ptr<CrossSection_Export> tool(CreateCrossSection());
  EXPECT_TRUE(tool->setPlane(0, 0, 0, 0, 0, 2));
  return tool;
}

std::unique_ptr<WObject_Export> chainThrough(const std::vector<gp_Pnt>& points, bool closed) {
  return createWPolyCurveFromShape(ShapeUtils::createWire(points, closed), false);
}

struct CurveCase {
  const char* name;
  gp_Pnt a, b;
  const char* types;
};

TEST(CrossSection, PointsAndLines) {
  auto tool = horizontalCut();
  auto onPlane = createWAPointFromXYZ(1, 2, 0);
  auto offPlane = createWAPointFromXYZ(1, 2, 1e-6);
  EXPECT_EQ(Section(tool->cut(onPlane.get())).types(), "1");
  Section empty(tool->cut(offPlane.get()));
  ASSERT_NE(empty.container, nullptr);
  EXPECT_EQ(empty.types(), "");

  for (const CurveCase& c : {CurveCase{"in the plane", gp_Pnt(0, 0, 0), gp_Pnt(3, 1, 0), "6"},
                             CurveCase{"crossing", gp_Pnt(0, 0, -1), gp_Pnt(1, 1, 2), "1"},
                             CurveCase{"parallel, off the plane", gp_Pnt(0, 0, 1), gp_Pnt(3, 0, 1), ""},
                             CurveCase{"ending on the plane", gp_Pnt(0, 0, -1), gp_Pnt(0, 0, 0), "1"}}) {
    std::unique_ptr<WLine> line(createWLineFromPoints(c.a.X(), c.a.Y(), c.a.Z(), c.b.X(), c.b.Y(), c.b.Z()));
    Section section(tool->cut(line.get()));
    EXPECT_EQ(section.types(), c.types) << c.name;
  }
  std::unique_ptr<WLine> crossing(createWLineFromPoints(0, 0, -1, 2, 4, 1));
  Section point(tool->cut(crossing.get()));
  ASSERT_EQ(point.types(), "1");
  const auto* crossingPoint = dynamic_cast<const WAPoint*>(point.container->get(0));
  EXPECT_TRUE(
      gp_Pnt(crossingPoint->getX(), crossingPoint->getY(), crossingPoint->getZ()).IsEqual(gp_Pnt(1, 2, 0), 1e-9));
}

TEST(CrossSection, ChainsGiveCrossingsOnceAndSegmentsInThePlane) {
  auto tool = horizontalCut();
  // A closed triangle standing across the plane: two crossings.
  auto triangle = chainThrough({gp_Pnt(0, 0, -1), gp_Pnt(2, 0, 1), gp_Pnt(4, 0, -1)}, true);
  EXPECT_EQ(Section(tool->cut(triangle.get())).types(), "1 1");
  // Down, along the plane, up again: the middle segment and no extra points at its ends.
  auto step = chainThrough({gp_Pnt(0, 0, -1), gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(4, 0, 1)}, false);
  Section section(tool->cut(step.get()));
  ASSERT_EQ(section.types(), "6");
  double length = dynamic_cast<const WPolyCurve*>(section.container->get(0))->getLength();
  EXPECT_NEAR(length, 2.0, 1e-9);
}

TEST(CrossSection, BoxCutThroughItsMiddleGivesOneFace) {
  std::unique_ptr<CrossSection_Export> tool(CreateCrossSection());
  ASSERT_TRUE(tool->setPlane(0, 0, 1.5, 0, 0, 1));
  auto box = shapeObject(BRepPrimAPI_MakeBox(gp_Pnt(-1, -2, 0), 2, 4, 3).Shape());
  Section section(tool->cut(box.get()));
  ASSERT_EQ(section.types(), "17");
  const auto* face = dynamic_cast<const WGenericShape*>(section.container->get(0));
  EXPECT_EQ(face->getShapeKind(), 4);
  EXPECT_NEAR(face->getArea(), 8.0, 1e-9);
  double x, y, z;
  face->getCentreOfMass(x, y, z);
  EXPECT_NEAR(z, 1.5, 1e-9);

  // A box beside the plane gives nothing.
  auto beside = shapeObject(BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 2), 1, 1, 1).Shape());
  EXPECT_EQ(Section(tool->cut(beside.get())).types(), "");
}

TEST(CrossSection, SurfacesGiveCrossingCurvesAndOnlyCoplanarFaces) {
  auto tool = horizontalCut();
  // A vertical rectangle crossing the plane: one crossing line.
  auto wall = createWPolygonFromPoints({{0, 0, -1}, {2, 0, -1}, {2, 0, 1}, {0, 0, 1}});
  Section crossing(tool->cut(wall.get()));
  ASSERT_EQ(crossing.types(), "6");
  EXPECT_NEAR(dynamic_cast<const WPolyCurve*>(crossing.container->get(0))->getLength(), 2.0, 1e-9);

  // A tube standing through the plane: one closed crossing line, which splits the plane.
  auto tube = shapeObject(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 1, 2).Cylinder().LateralFace());
  Section loop(tool->cut(tube.get()));
  ASSERT_EQ(loop.types(), "6");
  EXPECT_NEAR(dynamic_cast<const WPolyCurve*>(loop.container->get(0))->getLength(), 2 * M_PI, 1e-6);

  // A face in the plane is part of the section; a parallel face above it is not.
  auto inPlane = createWPolygonFromPoints({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  EXPECT_EQ(Section(tool->cut(inPlane.get())).types(), "17");
  auto above = createWPolygonFromPoints({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});
  EXPECT_EQ(Section(tool->cut(above.get())).types(), "");
}

TEST(CrossSection, NothingToCut) {
  std::unique_ptr<CrossSection_Export> tool(CreateCrossSection());
  auto point = createWAPointFromXYZ(0, 0, 0);
  EXPECT_EQ(tool->cut(point.get()), nullptr) << "no plane yet";
  ASSERT_TRUE(tool->setPlane(0, 0, 0, 0, 0, 1));
  EXPECT_EQ(tool->cut(nullptr), nullptr);
  WAPoint empty;
  EXPECT_EQ(tool->cut(&empty), nullptr);
  EXPECT_EQ(occMessage([&] { tool->setPlane(0, 0, 0, 0, 0, 0); }), "gp_Dir() - input vector has zero norm");
  EXPECT_FALSE(tool->setPlane(0, 0, std::nan(""), 0, 0, 1));
  // The plane set first still cuts, and every cut gives a container of its own.
  Section first(tool->cut(point.get()));
  Section second(tool->cut(point.get()));
  EXPECT_EQ(first.types(), "1");
  EXPECT_EQ(second.types(), "1");
  EXPECT_NE(first.container->get(0), second.container->get(0));
}

// A curve object holding a wire is no single curve: the kernel's type error reaches the caller, and
// the objects of the interrupted cut are freed by the next one.
TEST(CrossSection, KindContradictingTheShapeRaises) {
  auto tool = horizontalCut();
  HeldShape wire(ShapeUtils::createWire({gp_Pnt(0, 0, -1), gp_Pnt(0, 0, 1), gp_Pnt(1, 0, 1)}, false));
  class CurveKind : public HeldShape {
  public:
    using HeldShape::HeldShape;
    int getShapeKind() const override { return 2; }
  } curve(wire.getShape());
  EXPECT_EQ(occMessage([&] { tool->cut(&curve); }), "TopoDS::Edge");
  auto point = createWAPointFromXYZ(0, 0, 0);
  EXPECT_EQ(Section(tool->cut(point.get())).types(), "1");
}

// A terrain on a discrete surface: the fuse cuts it triangle by triangle, yet a section line across
// the face comes back as one poly-line curve, open from border to border or closed around a hill.
TEST(CrossSection, DiscreteTerrainGivesOnePolylinePerLine) {
  const auto bumps = [](double x, double y) { return 0.25 * std::fmod(x + 2 * y, 3.0); };
  const auto hill = [](double x, double y) { return x == 2 && y == 2 ? 1.0 : 0.0; };
  // Upright at x = 1.5 the profile bends where it crosses the cells' borders and diagonals.
  double profile = 0;
  for (int j = 0; j < 4; ++j) {
    const gp_Pnt low(1.5, j, (bumps(1, j) + bumps(2, j)) / 2);
    const gp_Pnt middle(1.5, j + 0.5, (bumps(1, j) + bumps(2, j + 1)) / 2);
    const gp_Pnt high(1.5, j + 1, (bumps(1, j + 1) + bumps(2, j + 1)) / 2);
    profile += low.Distance(middle) + middle.Distance(high);
  }
  const struct {
    const char* name;
    std::function<double(double, double)> height;
    gp_Pnt origin;
    gp_Dir normal;
    double length;
    bool closed;
  } cases[] = {
      {"upright across all rows", bumps, gp_Pnt(1.5, 0, 0), gp_Dir(1, 0, 0), profile, false},
      // Halfway up, around the six triangles at the top: a hexagon through their sides' middles.
      {"level around a hill", hill, gp_Pnt(0, 0, 0.5), gp_Dir(0, 0, 1), 2 + std::sqrt(2.0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TriangleSoup grid = makeGridSheet(4, 4, c.height);
    auto terrain = shapeObject(makeDiscreteSurfaceFace(planParameters(grid), trianglesOf(grid)));
    std::unique_ptr<CrossSection_Export> tool(CreateCrossSection());
    ASSERT_TRUE(tool->setPlane(c.origin.X(), c.origin.Y(), c.origin.Z(), c.normal.X(), c.normal.Y(), c.normal.Z()));
    Section section(tool->cut(terrain.get()));
    ASSERT_EQ(section.types(), "6");
    const auto* curve = dynamic_cast<const WPolyCurve*>(section.container->get(0));
    EXPECT_NEAR(curve->getLength(), c.length, 1e-7);
    const gp_Pln plane(c.origin, c.normal);
    const ShapeArray edges = collectSubShapes(curve->getShape(), TopAbs_EDGE);
    ASSERT_EQ(edges.size(), 1u);
    for (double t = 0; t <= 1; t += 0.05) {
      BRepAdaptor_Curve along(TopoDS::Edge(edges.front()));
      EXPECT_LT(
          plane.Distance(along.Value(along.FirstParameter() + t * (along.LastParameter() - along.FirstParameter()))),
          1e-7);
    }
    EXPECT_EQ(BRep_Tool::IsClosed(edges.front()), c.closed);
  }
}

// A volume bounded by faces on discrete surfaces cut through its middle: one square section face.
TEST(CrossSection, DiscreteCubeCutThroughItsMiddle) {
  std::unique_ptr<CrossSection_Export> tool(CreateCrossSection());
  ASSERT_TRUE(tool->setPlane(0, 0, 1, 0, 0, 1));
  auto cube = shapeObject(makeDiscreteCube());
  Section section(tool->cut(cube.get()));
  ASSERT_EQ(section.types(), "17");
  const auto* face = dynamic_cast<const WGenericShape*>(section.container->get(0));
  EXPECT_NEAR(face->getArea(), 4.0, 1e-9);
  double x, y, z;
  face->getCentreOfMass(x, y, z);
  EXPECT_NEAR(x, 1.0, 1e-9);
  EXPECT_NEAR(y, 1.0, 1e-9);
  EXPECT_NEAR(z, 1.0, 1e-9);
}

}  // namespace cross_section_test
}  // namespace qvx::test
