#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/Format.h"
#include "project/StructureCoordSystem.h"

using namespace qvx;

namespace structure_coord_system_test {

TStructureCoordSystem Circle(double AX, double AY, double AZ) {
  TStructureCoordSystem s;
  s.IsCircle = true;
  s.Location = {AX, AY, AZ};
  return s;
}

TEST(StructureCoordSystem, CirclesCompareCentresOnly) {
  const auto a = Circle(1, 2, 3);
  auto near = Circle(1.0009, 2, 3);
  near.Axis1 = {0, 0, 5};
  EXPECT_TRUE(a.IsEqual(near));
  EXPECT_FALSE(a.IsEqual(Circle(1.002, 2, 3)));
  EXPECT_FALSE(a.IsEqual(TStructureCoordSystem()));
  EXPECT_FALSE(TStructureCoordSystem().IsEqual(a));
}

TEST(StructureCoordSystem, AxesCompareWithinOneHundredth) {
  TStructureCoordSystem a, b;
  b.Location = {10, 20, 30};
  b.Axis2 = {0.009, 1, 0};
  EXPECT_TRUE(a.IsEqual(b));
  b.Axis2 = {0, 1.011, 0};
  EXPECT_FALSE(a.IsEqual(b));
  b.Axis2 = {0, 1, 0};
  b.Axis3 = {0, 0, std::nan("")};
  EXPECT_FALSE(a.IsEqual(b));
}

TEST(StructureCoordSystem, TestValidResetsUnusableAxes) {
  const double inf = std::numeric_limits<double>::infinity();
  const TQvxPointRec bad[] = {{0, 0, 0}, {1e-6, 0, 0}, {0, std::nan(""), 1}, {inf, 0, 0}};
  for (int axis = 0; axis < 3; ++axis)
    for (const auto& value : bad) {
      TStructureCoordSystem s;
      s.Location = {4, 5, 6};
      s.IsCircle = true;
      s.Axis1 = {0, 0, 2};
      s.Axis2 = {0, 3, 0};
      s.Axis3 = {4, 0, 0};
      (axis == 0 ? s.Axis1 : axis == 1 ? s.Axis2 : s.Axis3) = value;
      EXPECT_FALSE(s.TestValid());
      EXPECT_TRUE(s.IsEqual(Circle(4, 5, 6)));
      s.IsCircle = false;
      EXPECT_TRUE(s.IsEqual(TStructureCoordSystem())) << axis;
    }
  TStructureCoordSystem good;
  good.Axis1 = {2e-5, 0, 0};  // squared length 4e-10
  EXPECT_TRUE(good.TestValid());
  EXPECT_DOUBLE_EQ(good.Axis1.X, 2e-5);
}

TEST(StructureCoordSystem, NormalizeAssignAndText) {
  TStructureCoordSystem s;
  s.Axis1 = {3, 0, 4};
  s.Axis2 = {0, -2, 0};
  s.Normalize();
  EXPECT_DOUBLE_EQ(s.Axis1.X, 0.6);
  EXPECT_DOUBLE_EQ(s.Axis1.Z, 0.8);
  EXPECT_DOUBLE_EQ(s.Axis2.Y, -1);

  TStructureCoordSystem copy;
  copy.Assign(Circle(7, 8, 9));
  EXPECT_TRUE(copy.IsCircle);
  EXPECT_DOUBLE_EQ(copy.Location.Z, 9);

  EXPECT_EQ(TStructureCoordSystem().ToString(), "Axis1: 1 0 0\r\nAxis2: 0 1 0\r\nAxis3: 0 0 1");
  const std::string firstLine = "Axis1: " + FloatToStr(0.6) + " 0 " + FloatToStr(0.8) + "\r\n";
  EXPECT_EQ(s.ToString().substr(0, firstLine.size()), firstLine);
}

}  // namespace structure_coord_system_test
