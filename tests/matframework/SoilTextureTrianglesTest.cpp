/*
 * Checks the two soil texture triangles, which turn percentages of clay and silt into a soil
 * class, and the drawing side that maps those percentages to pixels and back. The mapping
 * functions are static and take an offset and a number of pixels per percent; classification by
 * pixel goes back through the fractions to the same regions. Fractions or pixels outside the
 * triangle are refused, by an exception where a class is asked for and by a false result in the
 * mapping functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "materials/framework/derived/MaterialXFlowInfos.h"
#include "tests/support/SoilTexturePoints.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace soil_texture_triangles_test {

using test::MessageOf;

TEST(SoilTextureTriangles, EveryFixturePointGetsItsClassInItsTriangle) {
  const TFlowTriangle_Standard standard(mxsgctStandard);
  const TFlowTriangle_USDA usda;
  for (const test::TSoilTexturePoint& point : test::kSoilTexturePoints) {
    const std::string_view found = point.Triangle == test::TTextureTriangle::Standard
                                       ? EnumName(standard.GetSoilType(point.Clay, point.Silt))
                                       : EnumName(usda.GetSoilType(point.Clay, point.Silt));
    EXPECT_EQ(found, point.SoilClass) << "clay " << point.Clay << ", silt " << point.Silt << " (" << point.Why << ")";
  }
}

TEST(SoilTextureTriangles, FractionsNoRegionHoldsRaiseWithBothFractions) {
  const TFlowTriangle_Standard standard(mxsgctHypres);
  const TFlowTriangle_USDA usda;
  // 60 + 50 exceeds 100, so no region can hold the point. The percentages are written with three
  // decimals.
  EXPECT_EQ(MessageOf([&] { standard.GetSoilType(60, 50); }),
            test::LocalizedNumbers("Soil type cannot be determined for percentages: Clay 60.000 %, Silt 50.000 %"));
  EXPECT_EQ(MessageOf([&] { usda.GetSoilType(-1, 10.25); }),
            test::LocalizedNumbers("Soil type cannot be determined for percentages: Clay -1.000 %, Silt 10.250 %"));
  // NaN must raise as well and not end up in some region.
  EXPECT_NE(MessageOf([&] { usda.GetSoilType(std::nan(""), 10); }), "");
  EXPECT_NE(MessageOf([&] { standard.GetSoilType(50, 50.001); }), "");
}

TEST(SoilTextureTriangles, TheStandardTriangleKeepsItsDataSet) {
  EXPECT_EQ(TFlowTriangle_Standard(mxsgctHypres).GroundwaterDataSet(), mxsgctHypres);
  EXPECT_EQ(TFlowTriangle_Standard(mxsgctStandard).GroundwaterDataSet(), mxsgctStandard);
  EXPECT_EQ(TFlowTriangle_USDA().GroundwaterDataSet(), mxsgctUSDA);
  // A class without a region in this triangle gives an empty list of nodes.
  EXPECT_TRUE(TFlowTriangle_Standard(mxsgctStandard).RegionNodes(mxsgstOrganic).empty());
}

TEST(SoilTextureTriangles, FractionsMapToPixelsAndBack) {
  TPoint point;
  // x is offset + scale * (silt + clay / 2) and y is offset + scale * (100 - clay) * 0.866, so the
  // clay corner lies on top. For pure clay that is 10 + 2 * 50 = 110 and 10.
  EXPECT_TRUE(TFlowTriangle::FractionsToPoint(10, 2, 100, 0, point));
  EXPECT_EQ(point, (TPoint{110, 10}));
  EXPECT_TRUE(TFlowTriangle::FractionsToPoint(10, 2, 0, 0, point));
  EXPECT_EQ(point, (TPoint{10, 183}));
  EXPECT_TRUE(TFlowTriangle::FractionsToPoint(10, 2, 0, 100, point));
  EXPECT_EQ(point, (TPoint{210, 183}));

  double clay = 0, silt = 0;
  EXPECT_TRUE(TFlowTriangle::PointToFractions(10, 2, {110, 10}, clay, silt));
  EXPECT_DOUBLE_EQ(clay, 100);
  EXPECT_NEAR(silt, 0, 1e-12);
  // A point a hair below the sand corner is within the tolerance: clamped, not refused.
  EXPECT_TRUE(TFlowTriangle::PointToFractions(0, 1e6, {0, 86602541}, clay, silt));
  EXPECT_EQ(clay, 0);
  EXPECT_NEAR(silt, 0, 1e-6);

  const TFlowTriangle_USDA usda;
  // Gives (215, 196). Rounding turns 45 percent clay into about 44.9, which is still the same
  // class.
  TFlowTriangle::FractionsToPoint(5, 4, 45, 30, point);
  EXPECT_EQ(usda.GetSoilTypeAt(5, 4, point), mxsgstClay);
  EXPECT_TRUE(usda.IsPointInTriangle(5, 4, point));
}

TEST(SoilTextureTriangles, PointsOffTheTriangleAreRefused) {
  double clay = 0, silt = 0;
  EXPECT_FALSE(TFlowTriangle::PointToFractions(10, 2, {0, 183}, clay, silt));  // left of the sand corner
  // A refused pixel leaves NaN in both outputs, not the old values.
  EXPECT_TRUE(std::isnan(clay) && std::isnan(silt));
  EXPECT_FALSE(TFlowTriangle::PointToFractions(10, 2, {110, 0}, clay, silt));   // above the clay corner
  EXPECT_FALSE(TFlowTriangle::PointToFractions(10, 2, {200, 20}, clay, silt));  // right of the clay-silt edge

  const TFlowTriangle_Standard standard(mxsgctStandard);
  EXPECT_FALSE(standard.IsPointInTriangle(10, 2, {0, 183}));
  // Where the mapping returns false, asking for the class raises.
  EXPECT_EQ(MessageOf([&] {
              standard.GetSoilTypeAt(10, 2, {0, 183});
            }),
            "Cannot determine soil type- Point out of range");

  // Neither the start value nor a corner, so (-1, -1) below must have been written by the refused
  // call.
  TPoint point{7, 7};
  EXPECT_FALSE(TFlowTriangle::FractionsToPoint(10, 2, -10, 0, point));
  EXPECT_EQ(point, (TPoint{-1, -1}));
  EXPECT_FALSE(TFlowTriangle::FractionsToPoint(10, 2, 0, 120, point));
  EXPECT_TRUE(TFlowTriangle::FractionsToPoint(10, 2, 0, 100 + 1e-13, point));  // within the tolerance
  // 50 percent silt at 1e9 pixels per percent puts x at 5e10, too large for a pixel coordinate,
  // and this raises instead of returning false.
  EXPECT_THROW(TFlowTriangle::FractionsToPoint(0, 1e9, 0, 50, point), ERangeError);
}

TEST(SoilTextureTriangles, RegionsCarryTheirCornersAsPixelsInTestOrder) {
  const TFlowTriangle_Standard standard(mxsgctStandard);
  const TFlowTriangle::TRegionList regions = standard.CreateRegions(10, 2);
  ASSERT_EQ(regions.size(), 5u);
  // Coarse first: corners (0, 0), (0, 37.5), (17.5, 17.5), (17.5, 0); the x of
  // 62.5 and 27.5 round half to even.
  EXPECT_EQ(regions[0]->PointsAsArray(), (std::vector<TPoint>{{10, 183}, {85, 183}, {62, 153}, {28, 153}}));
  // IsInside takes percentages of clay and silt, although the corners are given out in pixels.
  EXPECT_TRUE(regions[0]->IsInside(5, 5));
  EXPECT_FALSE(regions[0]->IsInside(30, 30));
  // Fine second, very fine third.
  EXPECT_TRUE(regions[1]->IsInside(45, 20));
  EXPECT_TRUE(regions[2]->IsInside(80, 10));
  EXPECT_EQ(TFlowTriangle_USDA().CreateRegions(0, 1).size(), 12u);
}

}  // namespace soil_texture_triangles_test
}  // namespace qvx
