// The run-time and table suites as the program registers them: all pass here;
// the word message parameter refuses -1; a contour type beyond the table names
// its ordinal.
#include "selftest/RuntimeChecks.h"

#include <gtest/gtest.h>

#include "model/datamodel/ResultGroups.h"
#include "runtime/CheckedMath.h"
#include "tests/support/SelfTestRegistryScope.h"

using namespace qvx;

TEST(RuntimeChecks, TheRegisteredSuitesPassInTheirOrder) {
  test::SelfTestRegistryScope scope;
  initializeSelfTests();
  // With the centre-line and cylinder-fit suites of the geometry before and between them.
  ASSERT_EQ(SelfTestRegistry().Suites().size(), 5u);
  EXPECT_EQ(SelfTestRegistry().Suites()[1]->Name(), "TestKnownMarlinBugs");
  EXPECT_EQ(SelfTestRegistry().Suites()[4]->Name(), "TTestResultGroup");
  std::vector<std::string> paths;
  struct TCollect : TSelfTestListener {
    std::vector<std::string>* Paths;
    void TestEnded(const TSelfTestOutcome& AOutcome) override {
      Paths->push_back(AOutcome.Path + " " + AOutcome.Message);
    }
  } listener;
  listener.Paths = &paths;
  const TSelfTestRunResult result = RunSelfTestSuite(SelfTestRegistry(), {}, &listener);
  EXPECT_EQ(result.Run, 9);
  EXPECT_EQ(result.ErrorCount(), 0) << ::testing::PrintToString(paths);
  finalizeSelfTests();
  EXPECT_EQ(SelfTestRegistry().CountTests(), 0);
}

TEST(RuntimeChecks, TheMessageParametersAndTheContourTable) {
  EXPECT_TRUE(std::is_signed_v<TLParam>);
  EXPECT_TRUE(std::is_unsigned_v<TWParam>);
  EXPECT_EQ(sizeof(TWParam), sizeof(void*));
  EXPECT_THROW(RangeCheckedCast<TWParam>(std::int64_t{-1}), ERangeError);
  EXPECT_EQ(RangeCheckedCast<TWParam>(std::int64_t{7}), 7u);
  EXPECT_THROW(RangeCheckedCast<std::int16_t>(70000), ERangeError);
  try {
    ContourTypeToResultGroups(static_cast<TContourType>(ContourTypeCount));
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "CreateContourList: Unsupported Type: 754");
  }
}
