/*
 * Checks the surface objects built from outlines: polygons, poly-curve surfaces with holes, and
 * generic shapes wrapped around existing geometry. Most tests turn corner lists into lines with
 * Ring, pass the container to a define call or creation function, and then read status, area,
 * loops or normals. Define calls report failure through a status and leave the object usable for
 * another attempt, while the creation functions return null. Later tests cover transforms, copies,
 * axis definitions and reading from text. Curves stay owned by the tests, so they must outlive the
 * calls that use them.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/PrimitiveSolids.h"
#include "geombridge/SubObjects.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace polygons_test {

using Points = std::vector<std::vector<double>>;

// Straight lines through the corners in order, closed back to the first; owned by the caller.
std::vector<std::unique_ptr<WLine>> ring(const Points& corners) {
  // The index wraps with the remainder, so four corners give four lines and the last runs from
  // corner 3 back to corner 0. Corners must not repeat the first one at the end, or the last line
  // would have no length.
  std::vector<std::unique_ptr<WLine>> lines;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % corners.size()];
    lines.emplace_back(createWLineFromPoints(a[0], a[1], a[2], b[0], b[1], b[2]));
  }
  return lines;
}

// Keeps the lines and a container of their addresses together, so that one object can feed both
// the container-based calls and those that take a list of curves.
struct Ring {
  explicit Ring(const Points& corners) : lines(ring(corners)) {
    for (auto& line : lines) container.add(line.get());
  }
  std::unique_ptr<WPolyCurve> polyCurve() {
    // The creation function hands over ownership and returns null when it refuses, so callers
    // check the pointer before using it.
    return std::unique_ptr<WPolyCurve>(createWPolyCurveFromCurves(&container));
  }
  // The returned pointers are borrowed and stay valid only as long as this Ring does.
  std::vector<WBaseCurve*> curves() const {
    std::vector<WBaseCurve*> result;
    for (const auto& line : lines) result.push_back(line.get());
    return result;
  }
  std::vector<std::unique_ptr<WLine>> lines;
  WObjectContainer container;
};

// Both outlines run counter-clockwise. Square has area 16 and Hole area 1, so cutting one from the
// other leaves 15, and this works although the hole does not run against the outline.
const Points Square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
const Points Hole{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};

// Counts notifications. Objects keep only its address, so it has to be taken out of their listener
// set before it is destroyed if they live longer.
struct Listener : WObjectGeometryChangeListener {
  void geometryChanged(WObject*) override { ++changes; }
  int changes = 0;
};

// Reads the normal at (1, 1, 0), so it suits only shapes whose first face lies in the plane z = 0
// around that point.
double normalZ(WBaseShape& shape) {
  double n[3];
  double u = 0, v = 0;
  WFace* face = shape.getFace(0);
  EXPECT_TRUE(face->getParameters(1, 1, 0, u, v, 1));
  EXPECT_TRUE(face->getNormal(u, v, n[0], n[1], n[2], 1e-12));
  return n[2];
}

// Three kinds of failure are told apart: nothing to build from gives 2, curves that do not join
// give 3, and joined curves that bound no planar face give 4.
TEST(WPolygon, DefineFromCurvesStatuses) {
  WPolygon polygon;
  polygon.defineFromCurves(nullptr);
  EXPECT_EQ(polygon.getStatus(), 2);
  WObjectContainer empty;
  polygon.defineFromCurves(&empty);
  EXPECT_EQ(polygon.getStatus(), 2);

  // This line ends at (1, 0, 0) and the next starts at (2, 0, 0), which leaves a gap of 1.
  std::unique_ptr<WLine> a(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  std::unique_ptr<WLine> b(createWLineFromPoints(2, 0, 0, 2, 1, 0));
  WObjectContainer apart;
  apart.add(a.get());
  apart.add(b.get());
  polygon.defineFromCurves(&apart);
  EXPECT_EQ(polygon.getStatus(), 3);
  EXPECT_TRUE(polygon.isNull());

  Ring square(Square);
  // The same object failed just before, so this also shows that a good outline clears the earlier
  // status.
  polygon.defineFromCurves(&square.container);
  ASSERT_TRUE(polygon.isValid());
  ASSERT_EQ(polygon.getFaceCount(), 1u);
  EXPECT_EQ(polygon.getFace(0)->getLoopCount(), 1u);
  EXPECT_EQ(polygon.getShapeKind(), 4);
  EXPECT_NEAR(polygon.getArea(), 16.0, 1e-9);

  // A square in a plane tilted out of every axis plane only needs to be planar.
  Ring tilted({{0, 0, 0}, {1, 2, 2}, {3, 3, 0}, {2, 1, -2}});
  WPolygon slanted;
  slanted.defineFromCurves(&tilted.container);
  EXPECT_TRUE(slanted.isValid());
  // The sides (1, 2, 2) and (2, 1, -2) both have length 3, and their product 2 + 2 - 4 is 0, so
  // this is a 3 x 3 square.
  EXPECT_NEAR(slanted.getArea(), 9.0, 1e-9);

  // Two segments that meet but do not close bound no face.
  WObjectContainer hook;
  // The line a from above is used again; it ends at (1, 0, 0), where the second segment starts.
  // The two therefore join, and the failure can come only from the open end.
  hook.add(a.get());
  std::unique_ptr<WLine> up(createWLineFromPoints(1, 0, 0, 1, 1, 0));
  hook.add(up.get());
  WPolygon open;
  open.defineFromCurves(&hook);
  EXPECT_EQ(open.getStatus(), 4);
  EXPECT_TRUE(open.isNull());

  // A ring that is not planar has no planar face.
  Ring bent({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}});
  WPolygon twisted;
  // Three of the corners lie in z = 0 and (1, 1, 1) does not, so no single plane holds all four.
  twisted.defineFromCurves(&bent.container);
  EXPECT_EQ(twisted.getStatus(), 4);
}

TEST(WPolygon, AnOutlineAndItsReverseGiveOppositeFaces) {
  Ring forward(Square);
  // Reverse iterators copy the corners back to front, giving the same square walked clockwise.
  Points reversed(Square.rbegin(), Square.rend());
  Ring backward(reversed);
  WPolygon a, b;
  a.defineFromCurves(&forward.container);
  b.defineFromCurves(&backward.container);
  ASSERT_TRUE(a.isValid() && b.isValid());
  // Same area, opposite sides: the direction of the outline decides which way the face looks.
  EXPECT_NEAR(normalZ(a), 1.0, 1e-12);
  EXPECT_NEAR(normalZ(b), -1.0, 1e-12);
  // The held face's wire runs forward in it.
  EXPECT_TRUE(a.fixOrientation());
}

TEST(WPolyCurveSurface, HolesAreCutAndBadHolesRefused) {
  Ring outline(Square);
  Ring inner(Hole);
  std::unique_ptr<WPolyCurve> hole = inner.polyCurve();
  ASSERT_TRUE(hole && hole->isClosed());
  WObjectContainer holes;
  holes.add(hole.get());
  WPolyCurveSurface surface;
  EXPECT_TRUE(surface.defineFromCurves(&outline.container, &holes));
  EXPECT_TRUE(surface.isValid());
  ASSERT_EQ(surface.getFaceCount(), 1u);
  WFace* face = surface.getFace(0);
  ASSERT_EQ(face->getLoopCount(), 2u);
  // The outer loop comes first, and the hole follows it at index 1.
  EXPECT_EQ(face->getLoop(0)->isOuter(), 1);
  EXPECT_NEAR(surface.getArea(), 15.0, 1e-9);
  // The point (1.5, 1.5) falls in the hole and gives 1, as a point outside the face does. The
  // point (3, 3) is on the material and gives 0.
  EXPECT_EQ(face->classifyPoint(1.5, 1.5, 0, 1e-7), 1);
  EXPECT_EQ(face->classifyPoint(3, 3, 0, 1e-7), 0);

  // An open hole.
  std::unique_ptr<WLine> a(createWLineFromPoints(1, 1, 0, 2, 1, 0));
  std::unique_ptr<WLine> b(createWLineFromPoints(2, 1, 0, 2, 2, 0));
  WObjectContainer openCurves;
  openCurves.add(a.get());
  openCurves.add(b.get());
  // Two joined segments make a valid poly-curve, so creation succeeds. Only its use as a hole
  // fails, because it is not closed.
  std::unique_ptr<WPolyCurve> open(createWPolyCurveFromCurves(&openCurves));
  ASSERT_TRUE(open);
  WObjectContainer openHoles;
  openHoles.add(open.get());
  WPolyCurveSurface withOpenHole;
  EXPECT_FALSE(withOpenHole.defineFromCurves(&outline.container, &openHoles));
  EXPECT_EQ(withOpenHole.getStatus(), 3);
  // A hole that is no poly-curve.
  WObjectContainer notPolyCurves;
  notPolyCurves.add(a.get());
  EXPECT_FALSE(withOpenHole.defineFromCurves(&outline.container, &notPolyCurves));
  EXPECT_EQ(withOpenHole.getStatus(), 3);

  // An empty holes container: the outline is built, the answer is false; null holes: true.
  WObjectContainer none;
  WPolyCurveSurface plain;
  // The return value and the status say different things here: false concerns the holes, while
  // status 1 says that a surface was built.
  EXPECT_FALSE(plain.defineFromCurves(&outline.container, &none));
  EXPECT_EQ(plain.getStatus(), 1);
  EXPECT_TRUE(plain.defineFromCurves(&outline.container, nullptr));
  std::unique_ptr<WPolyCurve> outlineCurve = outline.polyCurve();
  // The outline can also be given as one ready poly-curve, with the same holes and the same area
  // of 15.
  EXPECT_TRUE(plain.defineFromPolyCurve(outlineCurve.get(), &holes));
  EXPECT_NEAR(plain.getArea(), 15.0, 1e-9);
  // Without an outline the call fails with 2, and the surface built just before does not keep its
  // good status.
  EXPECT_FALSE(plain.defineFromPolyCurve(nullptr, nullptr));
  EXPECT_EQ(plain.getStatus(), 2);

  // The creation function drops null pointers and repeats; holes go in as poly-curves.
  std::vector<WBaseCurve*> curves = outline.curves();
  curves.push_back(nullptr);
  // The first line is now in the list twice. The area of 15 below shows that the extra entries do
  // not disturb the outline.
  curves.push_back(curves.front());
  std::unique_ptr<WPolyCurveSurface> made(createWPolyCurveSurfaceFromContainers(curves, {hole.get()}));
  ASSERT_TRUE(made);
  EXPECT_NEAR(made->getArea(), 15.0, 1e-9);
  EXPECT_EQ(createWPolyCurveSurfaceFromContainers({}, {}), nullptr);
  // An unusable hole makes the creation function give up the whole surface, not just the hole.
  EXPECT_EQ(createWPolyCurveSurfaceFromContainers(curves, {open.get()}), nullptr);

  // Its copy shares the face and has default axis definitions.
  std::unique_ptr<WPolyCurveSurface> copy(made->clone());
  ASSERT_TRUE(copy && copy->isValid());
  EXPECT_NEAR(copy->getArea(), 15.0, 1e-9);
  EXPECT_EQ(copy->getObjectType(), 16);
}

TEST(WGenericShape, AssignsFacesShellsAndSolidsOnly) {
  WGenericShape shape;
  // An edge has no face to work with, so it is refused and nothing is stored.
  EXPECT_FALSE(shape.assignShapeAndAxes(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Shape(), {}));
  EXPECT_EQ(shape.getStatus(), 4);
  EXPECT_TRUE(shape.isNull());

  // A shell of one face: the face is stored.
  TopoDS_Shell shell;
  BRep_Builder builder;
  builder.MakeShell(shell);
  // A unit square of the default plane, bounded by its parameter ranges 0 to 1 in both directions.
  builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face());
  PlaneAxisDefinition given;
  given.setPartOfVolume(true);
  // One definition is passed for the one face. Its volume flag was set beforehand so that it can
  // be recognised after the call.
  EXPECT_TRUE(shape.assignShapeAndAxes(shell, {&given}));
  // The shell is unwrapped, so code that reads the stored shape must expect a face and not the
  // type that was passed in.
  EXPECT_EQ(shape.getShape().ShapeType(), TopAbs_FACE);
  EXPECT_EQ(shape.getStatus(), 1);
  EXPECT_TRUE(shape.getAxisDefinition(0)->isPartOfVolume());  // the given one replaced the default

  // An unbounded plane cannot be meshed: the rebuild fails and the status says so.
  WGenericShape unbounded;
  EXPECT_FALSE(unbounded.assignShape(BRepBuilderAPI_MakeFace(gp_Pln()).Face()));
  EXPECT_EQ(unbounded.getStatus(), 0);
  EXPECT_EQ(unbounded.getFaceCount(), 0u);

  // A null shape gives no object at all, whereas assigning a bad shape to an existing object
  // leaves it with a status.
  EXPECT_EQ(createWGenericShapeFromShape(TopoDS_Shape()), nullptr);
}

TEST(ShapeTransforms, GenericShapesMoveSilentlyPolygonsTellTheirListeners) {
  std::unique_ptr<WGenericShape> solid(createWGenericShapeFromShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
  ASSERT_TRUE(solid && solid->isValid());
  Listener listener;
  solid->geometryChangeListeners.insert(&listener);
  // The twelve numbers are three rows of a 3 x 4 matrix, each with its shift last. This one moves
  // the box by 10 along x, so its centre goes from 0.5 to 10.5.
  solid->transform(1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0);
  // The box does move, as the centre below shows, but a generic shape sends no notification. Code
  // that caches its geometry cannot rely on the listener.
  EXPECT_EQ(listener.changes, 0);
  EXPECT_EQ(solid->getStatus(), 1);
  double c[3];
  ASSERT_TRUE(solid->getCentreOfMass(c[0], c[1], c[2]));
  EXPECT_NEAR(c[0], 10.5, 1e-9);
  EXPECT_EQ(solid->getFaceCount(), 6u);
  // The listener was declared after the solid and is destroyed first, so its address must leave
  // the set before the test ends.
  solid->geometryChangeListeners.erase(&listener);

  std::unique_ptr<WPolygon> polygon = createWPolygonFromPoints(Square);
  ASSERT_TRUE(polygon);
  polygon->geometryChangeListeners.insert(&listener);
  polygon->transform(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5);
  // The count was still 0 after the box moved, so this single change comes from the polygon.
  EXPECT_EQ(listener.changes, 1);
  ASSERT_TRUE(polygon->getCentreOfMass(c[0], c[1], c[2]));
  EXPECT_NEAR(c[2], 5.0, 1e-12);
  // A map with a scale moves the axis definitions too; the polygon stays sound.
  polygon->transform(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0);
  EXPECT_TRUE(polygon->isValid());
  // Lengths double, so the area grows by 2 * 2, from 16 to 64.
  EXPECT_NEAR(polygon->getArea(), 64.0, 1e-9);
  polygon->geometryChangeListeners.erase(&listener);
}

TEST(ShapeClones, CopiesKeepTheirKindsAndAxisDefinitions) {
  std::unique_ptr<WCylinder> cylinder(
      createWCylinderFromParameters(WPoint(0, 0, 0), WUnitVector(0, 0, 1), WUnitVector(1, 0, 0), 1, 2));
  // Only the shape is passed on here. The cylinder's axis definition does not travel with it and
  // is set by hand below.
  std::unique_ptr<WGenericShape> generic(createWGenericShapeFromShape(cylinder->getShape()));
  ASSERT_TRUE(generic && generic->isValid());
  generic->setAxisDefinition(0, *cylinder->getAxisDefinition(0));
  std::unique_ptr<WGenericShape> copy(generic->clone());
  ASSERT_TRUE(copy && copy->isValid());
  EXPECT_EQ(copy->getShapeKind(), 5);
  ASSERT_EQ(copy->getAxisDefinitionCount(), generic->getAxisDefinitionCount());
  for (std::size_t i = 0; i < copy->getAxisDefinitionCount(); ++i)
    EXPECT_EQ(copy->getAxisDefinition(i)->getAxisType(), generic->getAxisDefinition(i)->getAxisType()) << i;
  // Looks at the definition through the face as well as through the shape, so the copy's faces
  // must be linked to the copied definitions.
  EXPECT_EQ(copy->getFace(0)->getAxisDefinition()->getAxisType(), axis_type::Cylinder);
  // An empty generic shape answers with null, while an empty polygon, further down, throws.
  // Callers have to handle the two differently.
  EXPECT_EQ(WGenericShape().clone(), nullptr);

  // A polygon's copy carries its one axis definition; an empty polygon has none to carry.
  std::unique_ptr<WPolygon> polygon = createWPolygonFromPoints(Square);
  ASSERT_TRUE(polygon);
  // Built from the polygon's own face with the volume flag on, which turns the reported normal
  // round and makes the definition differ from the default.
  PlaneAxisDefinition flipped(polygon->getFace(), true);
  polygon->setAxisDefinition(0, flipped);
  std::unique_ptr<WPolygon> polygonCopy(polygon->clone());
  ASSERT_TRUE(polygonCopy && polygonCopy->isValid());
  EXPECT_TRUE(polygonCopy->getAxisDefinition(0)->isPartOfVolume());
  // Both normals are read through the flagged definition, so a copy that fell back to the default
  // would show the opposite sign.
  EXPECT_NEAR(normalZ(*polygonCopy), normalZ(*polygon), 1e-15);
  WPolygon empty;
  try {
    // Should clone return after all, delete frees the result and the next line records the
    // failure.
    delete empty.clone();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Polygons can only have 1 local axes definition.");
  }
}

TEST(WFace, CreateGenericShapeMakesAStandAloneSurface) {
  std::unique_ptr<WGenericShape> box(createWGenericShapeFromShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
  ASSERT_TRUE(box);
  // The face belongs to the box and is gone once the box is reset, so it is not used after that
  // point.
  WFace* face = box->getFace(0);
  ASSERT_TRUE(face->getAxisDefinition()->isPartOfVolume());
  std::unique_ptr<WGenericShape> sheet(face->createGenericShape());
  ASSERT_TRUE(sheet && sheet->isValid());
  EXPECT_EQ(sheet->getShapeKind(), 4);
  // The face was part of the solid's boundary, but the sheet bounds nothing, so the flag must not
  // be carried over.
  EXPECT_FALSE(sheet->getAxisDefinition(0)->isPartOfVolume());

  // The copy keeps the face's triangulation: its facets are those of the face.
  EXPECT_EQ(sheet->getMesh()->getFacetCount(), 2u);
  // The copy is independent of the solid it came from.
  box.reset();
  // The first face is the 2 x 3 side of the box, and it can still be measured after the box is
  // gone.
  EXPECT_NEAR(sheet->getArea(), 6.0, 1e-9);
  // A face without geometry gives null, not an empty shape.
  EXPECT_EQ(WFace().createGenericShape(), nullptr);
}

TEST(CreateWPolygonFromPoints, SkipsCoincidentPointsAndNeedsThreeSides) {
  // Each row names its case for the failure message. Refused inputs use a negative area because 0
  // could be mistaken for a real result.
  struct Case {
    const char* what;
    Points points;
    double area;  // < 0: no polygon
  } cases[] = {
      {"triangle", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 2.0},
      {"square", Square, 16.0},
      {"repeated point", {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 16.0},
      {"nearly repeated point", {{0, 0, 0}, {4, 0, 0}, {4, 5e-6, 0}, {4, 4, 0}, {0, 4, 0}}, 16.0},
      {"first point repeated at the end", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, 16.0},
      {"three coincide", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, -1},
      {"two coordinates", {{0, 0, 0}, {1, 0}, {0, 1, 0}}, -1},
      {"four coordinates", {{0, 0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1},
      {"no points", {}, -1},
      // Collinear points give three lines but no sound face.
      {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1},
  };
  for (const Case& c : cases) {
    // Near repeats are skipped before the sides are counted: (4, 5e-6, 0) is 5e-6 from (4, 0, 0)
    // and drops out, leaving the 4 x 4 square. When three points coincide only two distinct ones
    // remain, too few for a polygon.
    std::unique_ptr<WPolygon> polygon = createWPolygonFromPoints(c.points);
    if (c.area < 0) {
      EXPECT_FALSE(polygon) << c.what;
      // A refused case has no polygon to examine, so the checks below would dereference null.
      continue;
    }
    ASSERT_TRUE(polygon) << c.what;
    EXPECT_TRUE(polygon->isValid()) << c.what;
    EXPECT_NEAR(polygon->getArea(), c.area, 1e-9) << c.what;
  }
}

TEST(PolygonText, OnlyBuiltObjectsAreReadBack) {
  std::unique_ptr<WPolygon> polygon = createWPolygonFromPoints(Square);
  const std::string text = textOf(*polygon);
  // Only the header is compared, since the shape text after it is long and not the subject here.
  EXPECT_EQ(text.rfind("Version 2\nObjectType 15\nStatus 1\nOCCObject ", 0), 0u);
  WPolygon read;
  EXPECT_TRUE(read.readFromString(text.c_str()));
  // The area is measured on the object that was read, so this proves that the geometry came
  // through the text and not only the header.
  EXPECT_NEAR(read.getArea(), 16.0, 1e-9);
  WPolygon unbuilt;
  // The header is well formed, but its status is not 1 and no shape follows, so there is nothing
  // to restore.
  EXPECT_FALSE(unbuilt.readFromString("Version 2\nObjectType 15\nStatus 3\n"));
  EXPECT_EQ(unbuilt.getStatus(), 8);
  WPolyCurveSurface wrongType;
  // The text is valid, but it was written by a polygon. The object type in it has to match the
  // object that reads it.
  EXPECT_FALSE(wrongType.readFromString(text.c_str()));
  EXPECT_EQ(wrongType.getStatus(), 8);
  WGenericShape generic;
  // The header announces a built object, but the shape text cannot be read. The object ends up
  // null and does not keep the status 1 from the text.
  EXPECT_FALSE(generic.readFromString("Version 1\nObjectType 17\nStatus 1\nOCCObject 5\nxxxxx\n"));
  EXPECT_EQ(generic.getStatus(), 2);
  EXPECT_TRUE(generic.isNull());
}

}  // namespace polygons_test
}  // namespace qvx::test
