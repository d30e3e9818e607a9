// Cross-section curve segments for tests: a segment from positions, one step of
// one group, a square ring, and a step with a ring, a T-joint and a reversed
// pair in three planes (what a cut through a tunnel lining, a wall with a floor
// and two beams delivers), and a comparison of groups.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

namespace qvx::test {

// A segment through APositions; the value at each point is its X plus 10 Y plus 100 Z.
inline TCrossSectionCurveSegment CsSegment(std::initializer_list<TQvxPointRec> APositions) {
  TCrossSectionCurveSegment segment;
  for (const TQvxPointRec& p : APositions) segment.push_back({p, 0, 0, p.X + 10 * p.Y + 100 * p.Z});
  return segment;
}

// One step of one group in APlane.
inline TCrossSectionCurveData StepOf(const TVector4d& APlane, std::vector<TCrossSectionCurveSegment> ASegments) {
  TCrossSectionCurveData steps(1);
  steps[0].emplace_back(APlane).FSegments = std::move(ASegments);
  return steps;
}

// The unit square ring about (0.5, 0.5) in z = 0, its edges delivered out of
// order and some reversed; the top edge holds (0.5, 1), in the middle or, with
// ASplitTop, as the joint of two halves.
inline TCrossSectionCurveData SquareRingStep(bool ASplitTop) {
  std::vector<TCrossSectionCurveSegment> segments;
  segments.push_back(CsSegment({{1, 0, 0}, {0, 0, 0}}));
  segments.push_back(CsSegment({{1, 1, 0}, {1, 0, 0}}));
  if (ASplitTop) {
    segments.push_back(CsSegment({{0.5, 1, 0}, {1, 1, 0}}));
    segments.push_back(CsSegment({{0, 1, 0}, {0.5, 1, 0}}));
  } else {
    segments.push_back(CsSegment({{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}}));
  }
  segments.push_back(CsSegment({{0, 0, 0}, {0, 1, 0}}));
  return StepOf(TVector4d{0, 0, 1, 0}, std::move(segments));
}

// Three groups of one step: a ring in y = 0 (normal (0, 1, 0), turned when
// arranged), a T-joint in z = 2 and a reversed pair in x = 3.
inline TCrossSectionCurveData CsCurvesRingTJointReversedPair() {
  TCrossSectionCurveData steps(1);
  TCrossSectionCurveSegmentGroup& ring = steps[0].emplace_back(TVector4d{0, 1, 0, 0});
  ring.FSegments = {CsSegment({{0, 0, 0}, {2, 0, 0}}), CsSegment({{2, 0, 2}, {2, 0, 0}}),
                    CsSegment({{2, 0, 2}, {1, 0, 2.5}, {0, 0, 2}}), CsSegment({{0, 0, 0}, {0, 0, 2}})};
  TCrossSectionCurveSegmentGroup& joint = steps[0].emplace_back(TVector4d{0, 0, 1, -2});
  joint.FSegments = {CsSegment({{-1, 0, 2}, {0, 0, 2}}), CsSegment({{0, 0, 2}, {1, 0, 2}}),
                     CsSegment({{0, 0, 2}, {0, 1, 2}})};
  TCrossSectionCurveSegmentGroup& pair = steps[0].emplace_back(TVector4d{1, 0, 0, -3});
  pair.FSegments = {CsSegment({{3, 2, 1}, {3, 1, 1}}), CsSegment({{3, 0, 1}, {3, 1, 1}})};
  return steps;
}

// The same plane, segments and points within ATolerance (relative for large values).
inline void ExpectSameGroup(const TCrossSectionCurveSegmentGroup& AActual,
                            const TCrossSectionCurveSegmentGroup& AExpected, double ATolerance) {
  auto near = [&](double a, double b) { return std::fabs(a - b) <= ATolerance * std::max(1.0, std::fabs(b)); };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(AActual.FPlane[i], AExpected.FPlane[i])) << "plane " << i;
  ASSERT_EQ(AActual.FSegments.size(), AExpected.FSegments.size());
  for (std::size_t s = 0; s < AExpected.FSegments.size(); ++s) {
    ASSERT_EQ(AActual.FSegments[s].size(), AExpected.FSegments[s].size()) << "segment " << s;
    for (std::size_t p = 0; p < AExpected.FSegments[s].size(); ++p) {
      const TCrossSectionCurvePoint &a = AActual.FSegments[s][p], &e = AExpected.FSegments[s][p];
      EXPECT_TRUE(near(a.FAngle, e.FAngle) && near(a.FDistance, e.FDistance) && near(a.FValue, e.FValue) &&
                  near(a.FPosition.X, e.FPosition.X) && near(a.FPosition.Y, e.FPosition.Y) &&
                  near(a.FPosition.Z, e.FPosition.Z))
          << "segment " << s << " point " << p;
    }
  }
}

}  // namespace qvx::test
