/*
 * Wraps two plain functions in a GoogleTest global environment, so that they run around the whole
 * set of tests, not around each one.
 */
#include "tests/support/TestMain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qvx::test {

namespace test_main {
class UnitsEnvironment : public ::testing::Environment {
public:
  UnitsEnvironment(UnitFunction initialize, UnitFunction finalize) : FInitialize(initialize), FFinalize(finalize) {}
  void SetUp() override {
    // A null function skips this step.
    if (FInitialize) FInitialize();
  }
  void TearDown() override {
    if (FFinalize) FFinalize();
  }

private:
  UnitFunction FInitialize;
  UnitFunction FFinalize;
};
}  // namespace test_main

int RunTests(int argc, char** argv, UnitFunction initialize, UnitFunction finalize) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new test_main::UnitsEnvironment(initialize, finalize));
  // The environment must be registered before this call; GoogleTest owns and deletes it.
  return RUN_ALL_TESTS();
}

}  // namespace qvx::test
