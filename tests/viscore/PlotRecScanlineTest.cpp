// The scan line: its three headers with the numbers the renderer relies on,
// the crossings of iso-line segments with the plane between its two points,
// and the spacing of iso-line middles in position mode.
#include "visualization/core/PlotRecScanline.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/PointExpectations.h"

namespace qvx {
namespace plot_rec_scanline_test {

struct TEntry {
  TQvxPointRec Point;
  double Value;
  std::int32_t ID;
};

void ExpectEntries(const TPlotRecScanline& AScanline, const std::vector<TEntry>& AExpected) {
  ASSERT_EQ(AScanline.ScanList().Count(), static_cast<int>(AExpected.size()));
  ASSERT_EQ(AScanline.ScanPointNormals().Count(), static_cast<int>(AExpected.size()));
  for (std::size_t i = 0; i < AExpected.size(); ++i) {
    const TDataPoint& entry = *AScanline.ScanList()[static_cast<int>(i)];
    test::ExpectNear(entry.AsQvxPointRec(), AExpected[i].Point);
    EXPECT_EQ(entry.Value(), AExpected[i].Value) << i;
    EXPECT_EQ(entry.ID(), AExpected[i].ID) << i;
  }
}

TQvxPointRec NormalAt(const TPlotRecScanline& AScanline, int AIndex) {
  return AScanline.ScanPointNormals()[AIndex]->AsQvxPointRec();
}

// A min/max scan line from (0, 0, 0) (value 1) to (10, 0, 0) (value 5), seen along z: its plane is y = 0.
class MinMaxScanlineTest : public ::testing::Test {
protected:
  void SetUp() override {
    FScanline.CreateMinMaxScanLine(FMin, FMax, {0, 0, 1});
    FScanline.SetScanLineType(TScanLineType::sltMinMax);
  }
  TDataPoint FMin{0, 0, 0, 1};
  TDataPoint FMax{10, 0, 0, 5};
  TPlotRecScanline FScanline;
};

TEST_F(MinMaxScanlineTest, TheHeaderHoldsThePlaneAndTheNumberedExtremes) {
  ExpectEntries(FScanline, {{{0, 10, 0}, 0, -1}, {{0, 0, 0}, 1, -2}, {{10, 0, 0}, 5, -3}});
  // The caller's points are numbered too.
  EXPECT_EQ(FMin.ID(), -2);
  EXPECT_EQ(FMax.ID(), -3);
  for (int i = 0; i < 3; ++i) test::ExpectNear(NormalAt(FScanline, i), {0, 10, 0});
  EXPECT_EQ(FScanline.SideOfPlane({3, -2, 0}), -20);
}

TEST_F(MinMaxScanlineTest, OnlySegmentsCrossingThePlaneBetweenThePointsAddACrossing) {
  struct TCase {
    TQvxPointRec A, B;
    bool Crosses;
    TQvxPointRec Crossing;
  };
  const TCase cases[] = {
      {{5, -1, 0}, {5, 1, 0}, true, {5, 0, 0}},
      {{2, -1, 0}, {4, 3, 0}, true, {2.5, 0, 0}},
      // crossing the plane beside the line between the points
      {{2, -1, 4}, {4, 3, 0}, false, {}},
      // a point on the plane counts as its positive side
      {{3, 0, 0}, {3, -2, 0}, true, {3, 0, 0}},
      {{3, 0, 0}, {3, 2, 0}, false, {}},
      {{5, 1, 0}, {5, 2, 0}, false, {}},
      {{12, -1, 0}, {12, 1, 0}, false, {}},
      {{-0.5, -1, 0}, {-0.5, 1, 0}, false, {}},
      {{10, -1, 0}, {10, 1, 0}, true, {10, 0, 0}},
  };
  for (const TCase& c : cases) {
    FScanline.CreateMinMaxScanLine(FMin, FMax, {0, 0, 1});
    FScanline.CheckScanLine(c.A, c.B, {0, 0, 7}, 4, 2.5);
    if (!c.Crosses) {
      EXPECT_EQ(FScanline.ScanList().Count(), 3) << c.A.ToString();
      continue;
    }
    ExpectEntries(FScanline, {{{0, 10, 0}, 0, -1}, {{0, 0, 0}, 1, -2}, {{10, 0, 0}, 5, -3}, {c.Crossing, 2.5, 4}});
    test::ExpectNear(NormalAt(FScanline, 3), {0, 0, 7});
  }
}

TEST_F(MinMaxScanlineTest, ASwitchedOffOrEmptyScanLineTakesNothing) {
  FScanline.SetScanLineType(TScanLineType::sltOFF);
  FScanline.CheckScanLine({5, -1, 0}, {5, 1, 0}, {0, 0, 1}, 0, 1);
  EXPECT_EQ(FScanline.ScanList().Count(), 3);
  FScanline.SetScanLineType(TScanLineType::sltMinMax);
  FScanline.Clear();
  FScanline.CheckScanLine({5, -1, 0}, {5, 1, 0}, {0, 0, 1}, 0, 1);
  EXPECT_EQ(FScanline.ScanList().Count(), 0);
  EXPECT_EQ(FScanline.ScanPointNormals().Count(), 0);
}

TEST(PlotRecScanlineTest, AUserScanLineCopiesThePickedPoints) {
  const TDataPoint first(0, 0, 0, 3, 17);
  const TDataPoint second(0, 4, 0, 6, 18);
  TPlotRecScanline scanline;
  scanline.CreateUserDefScanLine(first, second, {0, 0, 1});
  ExpectEntries(scanline, {{{-4, 0, 0}, 0, -1}, {{0, 0, 0}, 3, -4}, {{0, 4, 0}, 6, -4}});
  EXPECT_EQ(first.ID(), 17);
  scanline.SetScanLineType(TScanLineType::sltUser);
  scanline.CheckScanLine({-1, 1, 0}, {1, 1, 0}, {0, 0, 1}, 2, 9);
  ASSERT_EQ(scanline.ScanList().Count(), 4);
  test::ExpectNear(scanline.ScanList()[3]->AsQvxPointRec(), {0, 1, 0});
}

TEST(PlotRecScanlineTest, PositionModeSpacesTheMiddlesOfTheIsoLines) {
  TPlotRecScanline scanline;
  scanline.CreateDistanceScanLine(10);
  scanline.SetScanLineType(TScanLineType::sltPosition);
  ExpectEntries(scanline, {{{0, 0, 0}, 0, -5}, {{0, 0, 0}, 0, -5}, {{0, 0, 0}, 0, -5}});
  for (int i = 0; i < 3; ++i) test::ExpectNear(NormalAt(scanline, i), {0, 0, 0});
  EXPECT_EQ(scanline.ModelSize(), 10);
  // Middles of segments one unit long along y; the same iso-line keeps 0.2 of
  // the model size (2) apart, different iso-lines 0.05 (0.5).
  auto offer = [&](double AX, std::int32_t ANum) {
    scanline.CheckScanLine({AX, -0.5, 0}, {AX, 0.5, 0}, {0, 1, 0}, ANum, ANum * 10.0);
  };
  offer(0, 0);
  offer(1.9, 0);
  offer(2.1, 0);
  offer(2.5, 1);
  offer(2.7, 1);
  offer(4.6, 1);
  ExpectEntries(scanline, {{{0, 0, 0}, 0, -5},
                           {{0, 0, 0}, 0, -5},
                           {{0, 0, 0}, 0, -5},
                           {{0, 0, 0}, 0, 0},
                           {{2.1, 0, 0}, 0, 0},
                           {{2.7, 0, 0}, 10, 1}});
  test::ExpectNear(NormalAt(scanline, 5), {0, 1, 0});
}

}  // namespace plot_rec_scanline_test
}  // namespace qvx
