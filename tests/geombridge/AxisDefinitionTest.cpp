/*
 * Turns a face, and for some kinds a stored direction or path, into a local frame of nine numbers
 * and checks it: first axis, second axis, normal. Plane, default, cylinder and sweep definitions
 * are asked at (u, v) through axesOf, and expectAxes compares the components. Further tests cover
 * the frame kept between calls, the signs for volume faces and reversed faces, cloning,
 * comparison, description, and reading a definition from text.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <gp_Cylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace qvx::test {
namespace axis_definition_test {

using Axes = std::array<double, 9>;

// Spreads the array over the nine output references: a[0] to a[2] is the first axis, a[3] to a[5]
// the second, a[6] to a[8] the normal.
bool axesOf(LocalAxisDefinition& definition, double u, double v, Axes& a) {
  return definition.getLocalAxes(u, v, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
}

void expectAxes(const Axes& a, const Axes& expected) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], expected[i], 1e-12) << "component " << i;
}

TopoDS_Face planeFace(const gp_Pnt& origin, const gp_Dir& normal) {
  return TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(origin, normal), -1, 1, -1, 1).Shape());
}

TEST(PlaneAxisDefinition, AxesFromTheNormalAndTheGlobalReference) {
  const struct {
    gp_Dir normal;
    bool volume;
    Axes expected;
  } cases[] = {
      {gp_Dir(0, 0, 1), false, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {gp_Dir(0, 0, 1), true, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
      {gp_Dir(1, 0, 0), false, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
  };
  // The first axis is reference x N and the second N x first. For N = (1, 0, 0) the reference is
  // Z: Z x X = Y, then X x Y = Z. For a volume N is turned round first, so (0, 0, 1) becomes (0,
  // 0, -1) and Y x N gives (-1, 0, 0), while the second axis stays Y.
  for (const auto& c : cases) {
    PlaneAxisDefinition definition(planeFace(gp_Pnt(0, 0, 0), c.normal), c.volume);
    Axes axes{};
    ASSERT_TRUE(axesOf(definition, 0.1, 0.2, axes));
    expectAxes(axes, c.expected);
  }
  // Just inside 1/64 of the Z axis the global Y axis is the reference; just outside, Z.
  PlaneAxisDefinition steep(planeFace(gp_Pnt(0, 0, 0), gp_Dir(0.0156, 0, 1)), false);
  Axes axes{};
  ASSERT_TRUE(axesOf(steep, 0, 0, axes));
  // 0.0156 is just below 1/64 = 0.015625, so the first axis is Y x N, about (0.9999, 0, -0.0156).
  // With Z as the reference it would point along Y and this component would be 0.
  EXPECT_GT(axes[0], 0.99);
  PlaneAxisDefinition tilted(planeFace(gp_Pnt(0, 0, 0), gp_Dir(0.5, 0, 1)), false);
  ASSERT_TRUE(axesOf(tilted, 0, 0, axes));
  EXPECT_NEAR(axes[1], 1.0, 1e-12);  // (0, 0, 1) x N points along Y
}

TEST(PlaneAxisDefinition, CachedAnswerUntilTheFaceChanges) {
  PlaneAxisDefinition definition(planeFace(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), false);
  Axes axes{};
  ASSERT_TRUE(axesOf(definition, 0, 0, axes));
  ASSERT_TRUE(axesOf(definition, 1e100, 5e100, axes));  // served from the cache whatever (u, v)
  EXPECT_NEAR(axes[8], 1.0, 1e-15);
  definition.setFace(planeFace(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
  // setFace drops the kept frame, so the parameters count again: 1e100 is refused and all nine
  // outputs become 2e100. The failure itself is not kept, since the next call at (0, 0) succeeds.
  EXPECT_FALSE(axesOf(definition, 1e100, 0, axes));
  for (double value : axes) EXPECT_EQ(value, 2e100);
  ASSERT_TRUE(axesOf(definition, 0, 0, axes));
  EXPECT_NEAR(axes[6], 1.0, 1e-15);
}

TEST(LocalAxisDefinition, ReversedFaceFlipsNormalAndSecondAxisOnly) {
  const TopoDS_Face face = planeFace(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  LocalAxisDefinition forward(face, false);
  LocalAxisDefinition reversed(TopoDS::Face(face.Reversed()), false);
  Axes a{}, b{};
  ASSERT_TRUE(axesOf(forward, 0.2, 0.3, a));
  ASSERT_TRUE(axesOf(reversed, 0.2, 0.3, b));
  expectAxes(a, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  // The first axis stays, and the second follows the turned normal: (0, 0, -1) x (1, 0, 0) = (0,
  // -1, 0). The plane definition differs here, as its first axis also changes sign with the
  // normal.
  expectAxes(b, {1, 0, 0, 0, -1, 0, 0, 0, -1});
  double n[3];
  ASSERT_TRUE(reversed.getNormal(0, 0, n[0], n[1], n[2], 1e-12));
  EXPECT_NEAR(n[2], -1.0, 1e-15);
  LocalAxisDefinition empty;
  EXPECT_FALSE(empty.getNormal(0, 0, n[0], n[1], n[2], 1e-12));
  EXPECT_EQ(n[0], 2e100);
}

TEST(CylinderAxisDefinition, FirstAxisIsTheStoredDirection) {
  const TopoDS_Face lateral =
      TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Cylinder(gp_Ax3(), 1), 0, 6.283185307179586, 0, 2).Shape());
  CylinderAxisDefinition definition(lateral, false, gp_Dir(0, 0, 1));
  Axes axes{};
  ASSERT_TRUE(axesOf(definition, 0, 1, axes));  // at angle 0 the outward normal is (1, 0, 0)
  // The second axis is again N x first: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  expectAxes(axes, {0, 0, 1, 0, -1, 0, 1, 0, 0});
  CylinderAxisDefinition radial(lateral, false, gp_Dir(1, 0, 0));
  // A stored direction along the normal leaves no second axis. The kernel's exception then passes
  // through getLocalAxes, so callers cannot count on a false return.
  EXPECT_EQ(occMessage([&] { axesOf(radial, 0, 1, axes); }), "gp_Dir::Crossed() - result vector has zero norm");

  CylinderAxisDefinition nearly(lateral, false, gp_Dir(0, std::sin(1e-11), std::cos(1e-11)));
  EXPECT_FALSE(definition.isSame(nearly));
  std::unique_ptr<LocalAxisDefinition> copy(definition.clone());
  EXPECT_TRUE(definition.isSame(*copy));
  // The twelve numbers are the rows of a 3 x 4 matrix with the shift in each fourth place. Its
  // third column, (1, 0, 0), is the image of the Z direction.
  definition.transform(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0);  // quarter turn about Y
  EXPECT_TRUE(dynamic_cast<CylinderAxisDefinition&>(definition).getAxis().IsEqual(gp_Dir(1, 0, 0), 1e-12));
}

TEST(CylinderAxisDefinition, DescriptionLines) {
  CylinderAxisDefinition definition(TopoDS_Face(), true, gp_Dir(0, 0, 1));
  EXPECT_EQ(definition.describe(), "CylinderAxisDefinition\nPart of volume: 1\nAxis direction: (0, 0, 1)\n");
  EXPECT_EQ(LocalAxisDefinition().describe(), "DefaultAxisDefinition\nPart of volume: 0\n");
}

TEST(SweepAxisDefinition, TangentOfThePathOrDefaultAxesWhenAlongTheNormal) {
  BRepBuilderAPI_MakePolygon path(gp_Pnt(-5, 0, 0), gp_Pnt(5, 0, 0));
  const TopoDS_Face floor = planeFace(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  SweepAxisDefinition sweep(floor, false, path.Wire());
  Axes axes{};
  ASSERT_TRUE(axesOf(sweep, 0.5, 0.5, axes));
  expectAxes(axes, {1, 0, 0, 0, 1, 0, 0, 0, 1});

  BRepBuilderAPI_MakePolygon upright(gp_Pnt(0, 0, -5), gp_Pnt(0, 0, 5));
  SweepAxisDefinition parallel(floor, false, upright.Wire());
  ASSERT_TRUE(axesOf(parallel, 0.5, 0.5, axes));
  expectAxes(axes, {1, 0, 0, 0, 1, 0, 0, 0, 1});  // default axes of (0, 0, 1)

  std::unique_ptr<LocalAxisDefinition> copy(sweep.clone());
  EXPECT_FALSE(sweep.isSame(*copy));  // every copy owns a copy of the path
  // The path must be a wire; a face in its place raises the kernel's cast exception in the
  // constructor.
  EXPECT_EQ(occMessage([&] { SweepAxisDefinition(floor, false, floor); }), "TopoDS::Wire");
  SweepAxisDefinition noPath;
  EXPECT_FALSE(axesOf(noPath, 0, 0, axes));
}

TEST(ReadAxisDefinition, UnknownTypesAndMissingAxis) {
  StringReader unknown("Version 1\nLocalAxisType 4\nPartOfVolume 0\n");
  EXPECT_EQ(readAxisDefinition(unknown), nullptr);
  // Without an axis line the result is not null: the volume flag is read, the axis is (1, 0, 0),
  // and the reader's hasFailed reports the loss.
  StringReader noAxis("Version 1\nLocalAxisType 2\nPartOfVolume 1\nStatus 0\n");
  std::unique_ptr<LocalAxisDefinition> cylinder(readAxisDefinition(noAxis));
  ASSERT_TRUE(cylinder);
  EXPECT_TRUE(noAxis.hasFailed());
  EXPECT_TRUE(cylinder->isPartOfVolume());
  EXPECT_TRUE(dynamic_cast<CylinderAxisDefinition&>(*cylinder).getAxis().IsEqual(gp_Dir(1, 0, 0), 0));
  StringReader zeroAxis("Version 1\nLocalAxisType 2\nPartOfVolume 1\nAxis1 0 0 0\n");
  EXPECT_EQ(occMessage([&] { delete readAxisDefinition(zeroAxis); }),
            "gp_Dir::SetCoord() - input vector has zero norm");
}

}  // namespace axis_definition_test
}  // namespace qvx::test
