// Volumes made of prepared triangulated surfaces with one grouped factory.

#include "GeomBridgeTestSupport.h"

#include "geombridge/InternalShapesFactory.h"

#include "tests/geombridge/TriangleSoupFixtures.h"

#include <BRepCheck_Shell.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qvx::test {
namespace volume_from_surfaces_test {

constexpr std::size_t Cells = 6;

// A bump over [0, 6]^2 that is 0 along the border of the square.
double bump(double x, double y) { return 0.05 * x * (6.0 - x) * y * (6.0 - y); }

// The upper sheet of a pillow (outward up, parameters (x, y)) or its lower sheet (the mirror
// image, triangles turned so that it faces down, parameters (y, x) so that they still run
// counter-clockwise). Both share the border of the square, point for point.
SurfaceRecord pillowSheet(bool upper) {
  TriangleSoup soup =
      makeGridSheet(Cells, Cells, [upper](double x, double y) { return upper ? bump(x, y) : -bump(x, y); });
  if (!upper)
    for (auto& triangle : soup.triangles) std::swap(triangle[1], triangle[2]);
  PreparedSurface surface{soup.points, std::vector<gp_Pnt2d>(), soup.triangles, std::nullopt};
  for (const gp_Pnt& p : soup.points) surface.uvPoints->emplace_back(upper ? p.X() : p.Y(), upper ? p.Y() : p.X());
  return SurfaceRecord{surface, {}};
}

// The volume the triangles of the closed records enclose (divergence theorem).
double enclosedVolume(const std::vector<const SurfaceRecord*>& records) {
  double volume = 0.0;
  for (const SurfaceRecord* record : records)
    for (const auto& t : record->prepared->triangles) {
      const std::vector<gp_Pnt>& points = record->prepared->points;
      volume += gp_Vec(points[t[0]].XYZ()).Dot(gp_Vec(points[t[1]].XYZ()).Crossed(gp_Vec(points[t[2]].XYZ()))) / 6.0;
    }
  return volume;
}

int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

}  // namespace volume_from_surfaces_test

using namespace volume_from_surfaces_test;

TEST(VolumeFromSurfaces, SheetsSharingTheirBorderCloseIntoASolid) {
  const SurfaceRecord upper = pillowSheet(true), lower = pillowSheet(false);
  const std::optional<TopoDS_Shape> volume = buildVolumeFromSurfaces({&upper, &lower});
  ASSERT_TRUE(volume.has_value());
  ASSERT_EQ(volume->ShapeType(), TopAbs_SOLID);
  EXPECT_EQ(countOf(*volume, TopAbs_FACE), 2);
  // Each side of the square is one edge that both sheets use, once in each direction.
  EXPECT_EQ(countOf(*volume, TopAbs_EDGE), 4);
  TopExp_Explorer shells(*volume, TopAbs_SHELL);
  ASSERT_TRUE(shells.More());
  EXPECT_EQ(BRepCheck_Shell(TopoDS::Shell(shells.Current())).Closed(), BRepCheck_NoError);
  const double expected = enclosedVolume({&upper, &lower});
  ASSERT_GT(expected, 1.0);
  EXPECT_NEAR(shapeObject(*volume)->getVolume(), expected, 1e-9 * expected);
}

TEST(VolumeFromSurfaces, RecordsWithoutPreparedSurfaceOrParametersArePassedOver) {
  const SurfaceRecord upper = pillowSheet(true), lower = pillowSheet(false);
  // A third sheet over the same border would make the shell non-manifold if it were built.
  SurfaceRecord unmapped = pillowSheet(true);
  unmapped.prepared->uvPoints.reset();
  const SurfaceRecord unprepared;
  const std::optional<TopoDS_Shape> volume = buildVolumeFromSurfaces({&unprepared, &upper, &unmapped, &lower});
  ASSERT_TRUE(volume.has_value());
  EXPECT_EQ(volume->ShapeType(), TopAbs_SOLID);
  EXPECT_EQ(countOf(*volume, TopAbs_FACE), 2);
  EXPECT_NEAR(shapeObject(*volume)->getVolume(), enclosedVolume({&upper, &lower}), 1e-9);
}

TEST(VolumeFromSurfaces, GroupsThatDoNotCloseGiveNoSolid) {
  const SurfaceRecord upper = pillowSheet(true);
  const SurfaceRecord unprepared;
  EXPECT_FALSE(buildVolumeFromSurfaces({}).has_value());
  EXPECT_FALSE(buildVolumeFromSurfaces({&unprepared}).has_value());
  // An open group comes back as what it is, a shell, for the caller to report.
  const std::optional<TopoDS_Shape> open = buildVolumeFromSurfaces({&upper});
  ASSERT_TRUE(open.has_value());
  EXPECT_FALSE(TopExp_Explorer(*open, TopAbs_SOLID).More());
  EXPECT_EQ(countOf(*open, TopAbs_FACE), 1);
}

}  // namespace qvx::test
