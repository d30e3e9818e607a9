// Containment in hemispheres, cylinders and rounded cylinders.
#include <gtest/gtest.h>

#include "model/Cylinder.h"
#include "model/Hemisphere.h"

namespace qvx::cylinder_test {

TQvxPointRec P(double x, double y, double z) { return TQvxPointRec::Create(x, y, z); }

struct ContainmentCase {
  const char* What;
  TQvxPointRec Point;
  bool InCylinder;
  bool InRounded;
};

// A cylinder of radius 1 along z from 0 to 4.
TEST(CylinderTest, PointsInsideOutsideAndOnTheBorder) {
  const TCylinder cylinder = TCylinder::Create(P(0, 0, 0), P(0, 0, 4), 1.0);
  const TRoundedCylinder rounded = TRoundedCylinder::Create(P(0, 0, 0), P(0, 0, 4), 1.0);
  const ContainmentCase cases[] = {
      {"on the axis at a cap centre", P(0, 0, 0), true, true},
      {"on the axis at the other cap", P(0, 0, 4), true, true},
      {"on the axis just beyond a cap", P(0, 0, -0.5), false, true},
      {"on the axis a radius beyond a cap", P(0, 0, 5), false, true},
      {"on the axis beyond the radius", P(0, 0, 5.01), false, false},
      {"on the mantle", P(1, 0, 2), true, true},
      {"just outside the mantle", P(0, 1.001, 2), false, false},
      {"in the cap's dome", P(0.6, 0, -0.7), false, true},
      {"beside the dome", P(0.9, 0, -0.9), false, false},
      {"on a cap's rim", P(0, -1, 4), true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cylinder.Contains(c.Point, 0), c.InCylinder) << c.What;
    EXPECT_EQ(rounded.Contains(c.Point, 0), c.InRounded) << c.What;
  }
  // A tolerance takes in what is that close.
  EXPECT_TRUE(cylinder.Contains(P(0, 1.001, 2), 0.01));
}

TEST(CylinderTest, CoincidingCapsHoldTheBallOfTheRadius) {
  const TCylinder point = TCylinder::Create(P(1, 1, 1), P(1, 1, 1), 0.5);
  EXPECT_TRUE(point.Contains(P(1, 1, 1), 0));
  EXPECT_TRUE(point.Contains(P(1, 1.5, 1), 0));
  EXPECT_TRUE(point.Contains(P(1.3, 1.3, 1), 0));
  EXPECT_FALSE(point.Contains(P(1, 1, 1.6), 0));
}

TEST(HemisphereTest, TheDomeSideOnly) {
  const THemisphere dome = THemisphere::Create(P(0, 0, 0), P(0, 0, 10), 2.0);
  EXPECT_TRUE(dome.Contains(P(0, 0, 2), 0));       // the top of the dome
  EXPECT_TRUE(dome.Contains(P(2, 0, 0), 0));       // the rim of the flat face
  EXPECT_FALSE(dome.Contains(P(0, 0, -0.1), 0));   // behind the face
  EXPECT_FALSE(dome.Contains(P(1.5, 0, 1.5), 0));  // outside the dome
}

}  // namespace qvx::cylinder_test
