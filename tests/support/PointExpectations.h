// Expectations on points: each coordinate within a tolerance, the points
// printed when one is not.
#pragma once

#include <gtest/gtest.h>

#include "core/QvxPoint.h"

namespace qvx::test {

inline void ExpectNear(const TQvxPointRec& AActual, const TQvxPointRec& AExpected, double ATolerance = 1e-12) {
  EXPECT_NEAR(AActual.X, AExpected.X, ATolerance) << AActual.ToString() << " vs " << AExpected.ToString();
  EXPECT_NEAR(AActual.Y, AExpected.Y, ATolerance) << AActual.ToString() << " vs " << AExpected.ToString();
  EXPECT_NEAR(AActual.Z, AExpected.Z, ATolerance) << AActual.ToString() << " vs " << AExpected.ToString();
}

}  // namespace qvx::test
