/*
 * Extracts the centre line of cylindrical solids and checks its start, end and reference
 * direction, then feeds in shapes that must be refused. Shapes are wrapped as objects first, and
 * lineOf gathers the extractor's output parameters into one value for comparison. The extractor
 * keeps its results between calls, so lineOf needs one successful extraction before it.
 */
#include "GeomBridgeTestSupport.h"
#include "geombridge/CenterLineExtractor.h"
#include "geombridge/ObjectServices.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeShell.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <memory>

namespace qvx::test {
namespace center_line_extractor_test {

struct Line {
  gp_Pnt start, end;
  gp_Dir reference;
};

// gp_Dir normalises its input and raises an error on a zero vector, so the extractor must already
// hold a reference direction.
Line lineOf(const CenterLineExtractor_Export& extractor) {
  double x, y, z, a, b, c, rx, ry, rz;
  extractor.getStartPoint(x, y, z);
  extractor.getEndPoint(a, b, c);
  extractor.getReferenceDirection(rx, ry, rz);
  return {gp_Pnt(x, y, z), gp_Pnt(a, b, c), gp_Dir(rx, ry, rz)};
}

// The base is the centre of the first end face; the solid extends from there by height along the
// axis.
TopoDS_Shape cylinder(const gp_Pnt& base, const gp_Dir& axis, double radius, double height) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(base, axis), radius, height).Shape();
}

TEST(CenterLineExtractor, AxisRunsAlongTheCylinderDirection) {
  struct Case {
    const char* what;
    gp_Pnt base;
    gp_Dir axis;
    gp_Pnt start, end;
  };
  // Both cases fill the same space from z = 0 to 10. Only the axis differs, so start and end must
  // swap with it instead of following the global z direction.
  for (const Case& c : {Case{"upwards", gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)},
                        Case{"downwards", gp_Pnt(0, 0, 10), gp_Dir(0, 0, -1), gp_Pnt(0, 0, 10), gp_Pnt(0, 0, 0)}}) {
    const auto pile = shapeObject(cylinder(c.base, c.axis, 1, 10));
    std::unique_ptr<CenterLineExtractor_Export> extractor(CreateCenterLineExtractor());
    ASSERT_TRUE(extractor->canExtract(pile.get())) << c.what;
    ASSERT_TRUE(extractor->extract(pile.get())) << c.what;
    const Line line = lineOf(*extractor);
    EXPECT_LT(line.start.Distance(c.start), 1e-9) << c.what;
    EXPECT_LT(line.end.Distance(c.end), 1e-9) << c.what;
    EXPECT_NEAR(line.reference.Dot(c.axis), 0.0, 1e-12) << c.what;
    // gp_Ax2 chooses its own X direction from the axis alone. Building it again from the same
    // values gives the direction the cylinder was made with.
    EXPECT_TRUE(line.reference.IsEqual(gp_Ax2(c.base, c.axis).XDirection(), 1e-12)) << c.what;
  }
}

TEST(CenterLineExtractor, OnlyOneCylinderWithTwoEndFacesQualifies) {
  const TopoDS_Shape pile = cylinder(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), 1, 10);
  const TopoDS_Shape stepped = BRepAlgoAPI_Fuse(pile, cylinder(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1), 2, 5)).Shape();
  // The box begins at x = 0.5 and reaches beyond both ends, so it slices a flat along the full
  // height and leaves three planar faces.
  const TopoDS_Shape cutOff =
      BRepAlgoAPI_Cut(pile, BRepPrimAPI_MakeBox(gp_Pnt(0.5, -5, -1), 5, 10, 20).Shape()).Shape();
  // A shell made from the cylindrical surface alone, without the two end faces.
  const TopoDS_Shape openSide =
      BRepBuilderAPI_MakeShell(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 1), 0, 2 * M_PI, 0, 10).Shell();
  struct Case {
    const char* what;
    TopoDS_Shape shape;
  };
  std::unique_ptr<CenterLineExtractor_Export> extractor(CreateCenterLineExtractor());
  const auto good = shapeObject(pile);
  // This must succeed first, as the last check of the test reads its results after the refusals.
  ASSERT_TRUE(extractor->extract(good.get()));
  for (const Case& c : {Case{"box", BRepPrimAPI_MakeBox(1, 1, 1).Shape()}, Case{"two radii", stepped},
                        Case{"third planar face", cutOff}, Case{"open cylinder", openSide}}) {
    const std::unique_ptr<WObject_Export> object = createObjectFromShape(c.shape);
    ASSERT_NE(object, nullptr) << c.what;
    EXPECT_FALSE(extractor->canExtract(object.get())) << c.what;
    EXPECT_FALSE(extractor->extract(object.get())) << c.what;
  }
  EXPECT_FALSE(extractor->canExtract(nullptr));
  // The end is still (0, 0, 10) from the good cylinder, so a refused object, or null, leaves
  // earlier results untouched.
  const Line kept = lineOf(*extractor);
  EXPECT_LT(kept.end.Distance(gp_Pnt(0, 0, 10)), 1e-9) << "results of the last good extraction stay";
}

}  // namespace center_line_extractor_test
}  // namespace qvx::test
