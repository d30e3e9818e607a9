// The self-test suites that guard what the program assumes of its run time and
// of one table: "%.19g" text without zero characters that reads back to its
// value, a signed long and an unsigned word message parameter (-1 as the word
// one a range error), pair keys of a dictionary compared by their parts, and a
// result group for every contour type. initializeSelfTests() registers them at
// the registry's root, in the program's order between the centre-line and the
// cylinder-fit suites (GeometrySuites.h).
#pragma once

#include "selftest/SelfTestFramework.h"

namespace qvx {

class TestKnownMarlinBugs : public TSelfTestCase {
public:
  void TestFormat();
  void TestIncorrectWParamDefinition();
};

class TTestGenericsCollectionsPatched : public TSelfTestCase {
public:
  void TestPackedTPair();
};

class TTestResultGroup : public TSelfTestCase {
public:
  void TestResultGroup();
};

// The five root suites, in the order the program registers them: TTestCenterLineHelpers,
// TestKnownMarlinBugs, TTestCylinderFit, TTestGenericsCollectionsPatched, TTestResultGroup; the finalisation empties
// the registry.
void initializeSelfTests();
void finalizeSelfTests();

}  // namespace qvx
