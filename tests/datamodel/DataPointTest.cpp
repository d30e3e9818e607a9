/*
 * Checks a point that carries a value and an ID beside its coordinates, and the list that owns
 * such points. The cases follow the value and ID through construction, new coordinates, arithmetic
 * and cloning, and compare identity on the full type with identity on its plain base. Ownership is
 * measured by a subclass whose constructor and destructor move one global counter, so a case that
 * reads the counter must first set it to zero.
 */
#include "model/datamodel/DataPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "runtime/Exceptions.h"

using namespace qvx;

namespace data_point_test {

// Counts the points alive, so that the list's freeing shows.
int GAlive = 0;
class TCountedDataPoint : public TDataPoint {
public:
  TCountedDataPoint() { ++GAlive; }
  ~TCountedDataPoint() override { --GAlive; }
};

}  // namespace data_point_test

using data_point_test::GAlive;
using data_point_test::TCountedDataPoint;

TEST(DataPoint, ConstructorsWithoutValueAndIDStartAtZero) {
  const TQvxPoint plain(4, 5, 6);
  const TDataPoint points[] = {TDataPoint(), TDataPoint(1, 2), TDataPoint(1, 2, 3), TDataPoint(TQvxPointRec{1, 2, 3}),
                               TDataPoint(plain)};
  for (const TDataPoint& p : points) {
    EXPECT_EQ(p.Value(), 0.0);
    EXPECT_EQ(p.ID(), 0);
  }
  EXPECT_EQ(points[4].X(), 4);
  const TDataPoint full(1, 2, 3, 7.5, 3);
  const TDataPoint copy(full);
  EXPECT_EQ(copy.Z(), 3);
  EXPECT_EQ(copy.Value(), 7.5);
  EXPECT_EQ(copy.ID(), 3);
}

TEST(DataPoint, NewCoordinatesResetValueAndIDWhileMovesKeepThem) {
  // Every way of setting coordinates, also through a plain point reference.
  const auto setters = {
      +[](TDataPoint& p) { p.SetPoint(1, 2, 3); },
      +[](TDataPoint& p) { static_cast<TQvxPoint&>(p).SetPoint(1, 2, 3); },
      +[](TDataPoint& p) { p.SetPoint(TQvxPoint(1, 2, 3)); },
      +[](TDataPoint& p) {
        p.SetPoint(TQvxPointRec{1, 2, 3});
      },
  };
  for (const auto set : setters) {
    TDataPoint p(0, 0, 0, 7.5, 3);
    set(p);
    EXPECT_EQ(p.Position(), (TQvxPointRec{1, 2, 3}));
    EXPECT_EQ(p.Value(), 0.0);
    EXPECT_EQ(p.ID(), 0);
  }
  TDataPoint p(0, 0, 0, 7.5, 3);
  p.Add(1, 0, 0);
  p.Subtract(TQvxPointRec{0, 1, 0});
  p.Multiply(2);
  p.Normalize();
  p.SetVectorLength(3);
  EXPECT_EQ(p.Value(), 7.5);
  EXPECT_EQ(p.ID(), 3);
  // Even Clear leaves the value and ID alone; of the calls here, only setting bare coordinates
  // resets them.
  p.Clear();
  EXPECT_EQ(p.Value(), 7.5);
  EXPECT_EQ(p.ID(), 3);

  TDataPoint target;
  // A source that has a value and ID of its own passes them on, so nothing is reset here.
  target.SetPoint(TDataPoint(4, 5, 6, -2.5, 9));
  EXPECT_EQ(target.X(), 4);
  EXPECT_EQ(target.Value(), -2.5);
  EXPECT_EQ(target.ID(), 9);
  target.SetPoint(1, 1, 1, 0.5, 2);
  EXPECT_EQ(target.Value(), 0.5);
  EXPECT_EQ(target.ID(), 2);
}

TEST(DataPoint, IdentityComparesCoordinatesWithinToleranceAndValueAndIDExactly) {
  const TDataPoint a(1, 2, 3, 1.0, 4);
  // An offset of 5e-11 passes and 2e-10 fails, so the coordinate tolerance lies between them. The
  // value has none: 1e-15 is already a difference.
  EXPECT_TRUE(a.IsIdenticalTo(TDataPoint(1 + 5e-11, 2, 3, 1.0, 4)));
  EXPECT_FALSE(a.IsIdenticalTo(TDataPoint(1 + 2e-10, 2, 3, 1.0, 4)));
  EXPECT_FALSE(a.IsIdenticalTo(TDataPoint(1, 2 + 2e-10, 3, 1.0, 4)));
  EXPECT_FALSE(a.IsIdenticalTo(TDataPoint(1, 2, 3 - 2e-10, 1.0, 4)));
  EXPECT_FALSE(a.IsIdenticalTo(TDataPoint(1, 2, 3, 1.0 + 1e-15, 4)));
  EXPECT_FALSE(TDataPoint(1, 2, 3, 1.0, 1).IsIdenticalTo(TDataPoint(1, 2, 3, 1.0, 2)));
  // The zeros compare equal despite their signs, while NaN equals nothing, so a point with a NaN
  // value differs even from itself.
  EXPECT_TRUE(TDataPoint(0, 0, 0, 0.0, 0).IsIdenticalTo(TDataPoint(0, 0, 0, -0.0, 0)));
  const TDataPoint nan(0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0);
  EXPECT_FALSE(nan.IsIdenticalTo(nan));
  // Through plain point references only the coordinates count.
  const TDataPoint other(1, 2, 3, 99.0, 4);
  const TQvxPoint& plainA = a;
  const TQvxPoint& plainOther = other;
  EXPECT_TRUE(plainA.IsIdenticalTo(plainOther));
}

TEST(DataPoint, CloneIsAPlainPoint) {
  const TDataPoint p(1, 2, 3, 7.5, 3);
  const std::unique_ptr<TQvxPoint> clone = p.Clone();
  EXPECT_EQ(clone->ClassName(), "TQvxPoint");
  // The cast gives null because the copy is made as the base type, so the value and ID are lost.
  EXPECT_EQ(dynamic_cast<TDataPoint*>(clone.get()), nullptr);
  EXPECT_TRUE(clone->IsIdenticalTo(p));
}

TEST(DataPoint, ListOwnsItsPoints) {
  GAlive = 0;
  {
    TDataPointList list;
    list.Add(std::make_unique<TCountedDataPoint>());
    list.Add(std::make_unique<TCountedDataPoint>());
    list.Add(std::make_unique<TCountedDataPoint>());
    EXPECT_EQ(GAlive, 3);
    TDataPoint* first = list.Items(0);
    list.SetItem(0, first);  // the same point back: it stays
    EXPECT_EQ(GAlive, 3);
    EXPECT_EQ(list.Items(0), first);
    // One point is made and the replaced one destroyed, so the count stays at 3.
    list.SetItem(0, new TCountedDataPoint());  // another: the old one is freed
    EXPECT_EQ(GAlive, 3);
    list.Delete(1);
    EXPECT_EQ(GAlive, 2);
    EXPECT_THROW(list.Items(2), EArgumentOutOfRangeException);
    EXPECT_THROW(list.SetItem(-1, nullptr), EArgumentOutOfRangeException);
    list.Clear();
    EXPECT_EQ(GAlive, 0);
    // Left in the list on purpose, so that the zero after the block can only come from the list's
    // destructor.
    list.Add(std::make_unique<TCountedDataPoint>());
  }
  EXPECT_EQ(GAlive, 0);
}
