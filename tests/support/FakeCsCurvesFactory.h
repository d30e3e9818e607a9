// A cross-section curves factory for tests: for every step asked it delivers
// the ring, the T-joint and the reversed pair of CsCurvesRingTJointReversedPair
// with each value raised by 1000 times the step number, and remembers the steps
// of every call, the contour type and the project's step during the call.
//
//   test::FakeCsCurvesFactory factory;
//   TCsCurvesConnectionData connection(factory.Factory());
//   steps.Draw(project, &display, {1, 3}, &connection, TContourType::ctUtot);
//   factory.Calls;   // {{1, 3}}
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/CsCurveFixtures.h"
#include "visualization/core/CrossSectionCurves.h"

namespace qvx::test {

struct FakeCsCurvesFactory {
  std::vector<std::vector<std::int32_t>> Calls;
  std::vector<TContourType> ContourTypes;
  // Set: the next call raises it.
  std::string Failure;
  // Called inside each call (to see the project's lock, say).
  std::function<void()> DuringCall;

  TCrossSectionCurveDataFactory Factory() {
    return [this](TVisualizationProject_Abstract&, TDisplayManager&, const std::vector<std::int32_t>& ASteps,
                  TContourType AContourType) {
      Calls.push_back(ASteps);
      ContourTypes.push_back(AContourType);
      if (DuringCall) DuringCall();
      if (!Failure.empty()) throw Exception(Failure);
      TCrossSectionCurveData result;
      for (const std::int32_t step : ASteps) {
        TCrossSectionCurveData one = CsCurvesRingTJointReversedPair();
        for (TCrossSectionCurveSegmentGroup& group : one[0])
          for (TCrossSectionCurveSegment& segment : group.FSegments)
            for (TCrossSectionCurvePoint& point : segment) point.FValue += 1000.0 * step;
        result.push_back(std::move(one[0]));
      }
      return result;
    };
  }
};

}  // namespace qvx::test
