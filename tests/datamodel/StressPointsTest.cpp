#include "model/datamodel/StressPoints.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/Exceptions.h"

namespace qvx {
namespace stress_points_test {

TEST(StressPoints, AddPlacesPointNAtPositionNMinus1AndNeverReplacesIt) {
  TStressPointList list;
  TStressPoint* five = list.Add(5, 1, 2, 3);
  ASSERT_EQ(list.Count(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Items(i), nullptr) << i;
  EXPECT_EQ(list.Items(4), five);
  EXPECT_EQ(five->ID(), 5);
  EXPECT_EQ(five->GlobalID(), 5);

  // The same number again answers the first point, its coordinate untouched.
  EXPECT_EQ(list.Add(5, 9, 9, 9), five);
  EXPECT_EQ(five->Coord(), TQvxPointRec(1, 2, 3));
  // A lower number fills its empty position; the count stays.
  TStressPoint* two = list.Add(2, 0, 0, 0);
  EXPECT_EQ(list.Items(1), two);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.IndexOf(two), 1);

  EXPECT_THROW(list.Add(0, 0, 0, 0), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Items(5), EArgumentOutOfRangeException);
}

TEST(StressPoints, GetAnswersNullForNumbersNoPointHas) {
  TStressPointList list;
  list.Add(3, 0, 0, 0);
  EXPECT_NE(list.Get(3), nullptr);
  for (int n : {0, -1, 1, 2, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_EQ(list.Get(n), nullptr) << n;
}

TEST(StressPoints, PointsKeepTheirAddressesAsTheListGrowsBeyondItsCapacity) {
  TStressPointList list;
  list.SetCapacity(3);
  TStressPoint* first = list.Add(1, 1, 0, 0);
  TStressPoint* third = list.Add(3, 3, 0, 0);
  // Far beyond the first block: more blocks are added.
  TStressPoint* far = list.Add(10000, 7, 0, 0);
  TStressPoint* farther = list.Add(30000, 8, 0, 0);
  EXPECT_GT(list.Capacity(), 30000 - 1);
  EXPECT_EQ(list.Get(1), first);
  EXPECT_EQ(list.Get(3), third);
  EXPECT_EQ(list.Get(10000), far);
  EXPECT_EQ(list.Get(30000), farther);
  EXPECT_EQ(far->Coord().X, 7);
  EXPECT_EQ(list.IndexOf(farther), 29999);
  int claimed = 0;
  for (const TStressPoint* p : list) claimed += p != nullptr;
  EXPECT_EQ(claimed, 4);
}

TEST(StressPoints, ShorteningFreesThePointsBeyondTheNewEnd) {
  TStressPointList list;
  for (int n = 1; n <= 6; ++n) list.Add(n, n, 0, 0);
  list.Items(5)->SetUpdatedCoord({1, 1, 1});
  list.SetCount(4);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(5), nullptr);
  // Lengthening again gives empty positions, and a new point there is fresh.
  list.SetCount(6);
  EXPECT_EQ(list.Items(5), nullptr);
  TStressPoint* six = list.Add(6, 0, 0, 0);
  EXPECT_FALSE(six->HasUpdatedCoord());
  EXPECT_THROW(list.SetCount(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(list.SetCapacity(5), EArgumentOutOfRangeException);  // below the count
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(StressPoints, UpdatedCoordinateIsStoredOnlyWhenItDiffersByAtLeast1e12) {
  TStressPoint point(1, 1, 2, 3);
  point.SetUpdatedCoord({1 + 1e-13, 2, 3});
  EXPECT_FALSE(point.HasUpdatedCoord());
  EXPECT_EQ(point.UpdatedCoord().X, 1.0);

  point.SetUpdatedCoord({1.5, 2, 3});
  ASSERT_TRUE(point.HasUpdatedCoord());
  EXPECT_EQ(point.UpdatedCoord().X, 1.5);
  // Moving it back onto the coordinate drops it again.
  point.SetUpdatedCoord({1, 2, 3});
  EXPECT_FALSE(point.HasUpdatedCoord());
}

TEST(StressPoints, IndicatorHistoryAndInaccuratePlasticPoints) {
  TStressPoint point(1, 0, 0, 0);
  point.SetIPL(-3);
  EXPECT_EQ(point.GetIPL(), 3);
  struct Case {
    int Indicator;
    bool Inaccurate;
  };
  for (const Case c : {Case{10, false}, Case{11, true}, Case{15, true}, Case{16, false}, Case{0, false}}) {
    point.SetIPL(c.Indicator);
    EXPECT_EQ(point.InaccuratePasticPoint(), c.Inaccurate) << c.Indicator;
  }
  TPlasticPointSet history;
  history.Include(static_cast<TPlasticPointState>(1));
  history.Include(static_cast<TPlasticPointState>(16));
  point.SetIPLHistory(history);
  EXPECT_EQ(point.IPLHistory(), history);
}

TEST(StressPoints, NameAndTextCarryTheNumberAndTheUpdatedPosition) {
  TStressPoint point(12, 1, 2, 3);
  EXPECT_EQ(point.Name(), "Stress point 12");
  point.SetUpdatedCoord({1, 2, 3.5});
  EXPECT_EQ(point.ToString(), "Stress point 12 (1.0000, 2.0000, 3.5000)");
  EXPECT_TRUE(point.OriginatesFromSoil());

  TStructureStressPoint structural(2, 0, 0, 0);
  EXPECT_FALSE(structural.OriginatesFromSoil());
  structural.Stress().Syy = -10;
  structural.Stress().WeightAdd(0.5, TStressRec{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(structural.Stress(), (TStressRec{0.5, -9, 1.5, 2, 2.5, 3}));
}

TEST(StressPoints, ConvertCoordScalesCoordinatesAndUpdatedOnes) {
  TStressPointList list;
  list.Add(1, 1, 2, 3);
  list.Add(3, 2, 0, 0)->SetUpdatedCoord({4, 0, 0});
  list.ConvertCoord(1 + 1e-13);  // within 1e-12 of 1: nothing changes
  EXPECT_EQ(list.Get(1)->Coord().X, 1.0);
  list.ConvertCoord(1000);
  EXPECT_EQ(list.Get(1)->Coord(), TQvxPointRec(1000, 2000, 3000));
  EXPECT_EQ(list.Get(3)->Coord().X, 2000);
  EXPECT_EQ(list.Get(3)->UpdatedCoord().X, 4000);
}

}  // namespace stress_points_test
}  // namespace qvx
