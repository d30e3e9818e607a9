// The self-test framework: CheckEquals with infinities, GeneralizedCheckException
// with a null class, a base class, a class not raised; suites under paths run
// in registry order with set-up and tear-down, a subset, a listener; the log's
// compaction; the unattended run's summary, result file and exit code (three
// failures 3, 300 failures 255, a file that cannot be written at least 1).
#include "selftest/SelfTestFramework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/CheckedMath.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SelfTestRegistryScope.h"
#include "tests/support/LocalizedNumbers.h"

using namespace qvx;

namespace self_test_framework_test {

std::vector<std::string> Events;

class TSample : public TSelfTestCase {
public:
  void SetUp() override { Events.push_back("set up"); }
  void TearDown() override { Events.push_back("tear down"); }
  void TestPasses() { CheckEquals(1.0, 1.0 + 1e-13, 1e-12); }
  void TestFails() { CheckEquals(1.0, 2.0, 1e-12, "one"); }
  void TestRaises() { throw ERangeError("Range check error"); }
};

class TFailing : public TSelfTestCase {
public:
  void TestFails() { Check(false, "no"); }
};

const double Inf = std::numeric_limits<double>::infinity();

std::string ReadFile(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace self_test_framework_test

using namespace self_test_framework_test;

TEST(SelfTestFramework, CheckEqualsPassesEqualInfinitiesAndFailsBeyondTheDelta) {
  TSelfTestCase check;
  EXPECT_NO_THROW(check.CheckEquals(Inf, Inf, 0.0));
  EXPECT_THROW(check.CheckEquals(Inf, 1.0, 1e300), ETestFailure);
  EXPECT_THROW(check.CheckEquals(std::nan(""), std::nan(""), 1.0), ETestFailure);
  EXPECT_NO_THROW(check.CheckEquals(1.0, 1.05, 0.1));
  try {
    check.CheckEquals(1.0, 2.0, 0.5, "values");
    FAIL();
  } catch (const ETestFailure& E) {
    EXPECT_EQ(E.Message(), "values, expected: <1> but was: <2>");
  }
}

TEST(SelfTestFramework, GeneralizedCheckExceptionMatchesClassesAndTheirDescendants) {
  TSelfTestCase check;
  const auto raiseRange = [] { throw ERangeError("out"); };
  const auto nothing = [] {};
  // A null class: nothing raised passes, a raised exception goes through.
  EXPECT_NO_THROW(check.GeneralizedCheckException(nothing, nullptr));
  EXPECT_THROW(check.GeneralizedCheckException(raiseRange, nullptr), ERangeError);
  // The base class takes any of the run time's exceptions.
  EXPECT_NO_THROW(check.GeneralizedCheckException(raiseRange, ExceptionClassOf<Exception>()));
  EXPECT_NO_THROW(check.GeneralizedCheckException(raiseRange, ExceptionClassOf<ERangeError>()));
  try {
    check.GeneralizedCheckException(nothing, ExceptionClassOf<ERangeError>(), "range");
    FAIL();
  } catch (const ETestFailure& E) {
    EXPECT_EQ(E.Message(), "range, expected: <ERangeError> but was: <nothing>");
  }
  try {
    check.GeneralizedCheckException([] { throw EAbort("stop"); }, ExceptionClassOf<ERangeError>());
    FAIL();
  } catch (const ETestFailure& E) {
    EXPECT_EQ(E.Message(), "expected: <ERangeError> but was: <EAbort>");
  }
  // What is not one of the run time's exceptions passes through unchanged.
  EXPECT_THROW(check.GeneralizedCheckException([] { throw 7; }, ExceptionClassOf<Exception>()), int);
  EXPECT_EQ(check.Checks(), 7);
}

TEST(SelfTestFramework, SuitesRunInRegistryOrderWithTheirSetUpAndASubsetAgain) {
  test::SelfTestRegistryScope scope;
  Events.clear();
  RegisterSelfTestCase<TSample>(
      "", "TSample",
      {{"TestPasses", &TSample::TestPasses}, {"TestFails", &TSample::TestFails}, {"TestRaises", &TSample::TestRaises}});
  RegisterSelfTestCase<TFailing>("Test/Deep", "TFailing", {{"TestFails", &TFailing::TestFails}});
  EXPECT_EQ(SelfTestRegistry().CountTests(), 4);
  struct TCollect : TSelfTestListener {
    std::vector<std::string> Paths;
    void TestEnded(const TSelfTestOutcome& AOutcome) override { Paths.push_back(AOutcome.Path); }
  } listener;
  const TSelfTestRunResult all = RunSelfTestSuite(SelfTestRegistry(), {}, &listener);
  EXPECT_EQ(all.Run, 4);
  EXPECT_EQ(all.Passed, 1);
  EXPECT_EQ(all.ErrorCount(), 3);
  EXPECT_EQ(listener.Paths, (std::vector<std::string>{"TSample/TestPasses", "TSample/TestFails", "TSample/TestRaises",
                                                      "Test/Deep/TFailing/TestFails"}));
  ASSERT_EQ(all.Failures.size(), 3u);
  EXPECT_FALSE(all.Failures[0].Error);
  EXPECT_TRUE(all.Failures[1].Error);
  EXPECT_EQ(all.Failures[1].Message, "ERangeError: Range check error");
  // Each test set up and torn down, a failing one too.
  EXPECT_EQ(Events.size(), 6u);
  EXPECT_EQ(Events.back(), "tear down");
  const TSelfTestRunResult some =
      RunSelfTestSuite(SelfTestRegistry(), [](const std::string& APath) { return APath.rfind("Test/", 0) == 0; });
  EXPECT_EQ(some.Run, 1);
  EXPECT_EQ(some.Passed, 0);
}

TEST(SelfTestFramework, TheLogLosesRepeatedBlocksAndLinesPastItsHead) {
  struct TCase {
    std::vector<std::string> Before, After;
  };
  const std::vector<std::string> head{"0", "1", "2", "3", "4"};
  auto with = [&](std::vector<std::string> ATail) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), ATail.begin(), ATail.end());
    return lines;
  };
  for (const TCase& c : std::vector<TCase>{{with({"a", "b", "c", "a", "b", "c"}), with({"a", "b", "c"})},
                                           {with({"x", "y", "y", "y"}), with({"x", "y"})},
                                           {with({"x", "y"}), with({"x", "y"})},
                                           {{"s", "s", "s", "s", "s", "s", "s", "s"}, {"s", "s", "s", "s", "s"}}}) {
    std::vector<std::string> log = c.Before;
    CompactSelfTestLog(log);
    EXPECT_EQ(log, c.After) << ::testing::PrintToString(c.Before);
  }
  EXPECT_EQ(SelfTestResultFileName("/opt/viewer", "2024.1.0.7"), "/opt/viewer/TestResults2024.1.0.7.txt");
  EXPECT_EQ(SelfTestResultFileName("/opt/viewer/", ""), "/opt/viewer/TestResults.txt");
}

TEST(SelfTestFramework, TheUnattendedRunWritesItsSummaryAndEndsWithTheFailureCount) {
  test::ScopedTempFolder dir;
  {
    test::SelfTestRegistryScope scope;
    EXPECT_EQ(RunSelfTests(dir.Path("TestResults.txt")), 0);
    const std::string text = ReadFile(dir.Path("TestResults.txt"));
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFNr Errors 0, Elapsed 0" + UserFormatSettings().DecimalSeparator, 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  }
  {
    test::SelfTestRegistryScope scope;
    for (int i = 0; i < 3; ++i)
      RegisterSelfTestCase<TFailing>("Test", "TFailing", {{"TestFails", &TFailing::TestFails}});
    EXPECT_EQ(RunSelfTests(dir.Path("TestResults.txt")), 3);
    EXPECT_EQ(ReadFile(dir.Path("TestResults.txt")).rfind("\xEF\xBB\xBFNr Errors 3, Elapsed ", 0), 0u);
  }
  {
    test::SelfTestRegistryScope scope;
    std::vector<std::pair<std::string, void (TFailing::*)()>> many(300, {"TestFails", &TFailing::TestFails});
    RegisterSelfTestCase<TFailing>("Test", "TFailing", many);
    // 300 failures cannot read as success in an 8-bit exit status.
    EXPECT_EQ(RunSelfTests(dir.Path("TestResults.txt")), 255);
  }
  {
    test::SelfTestRegistryScope scope;
    // A result file that cannot be written fails the run.
    EXPECT_EQ(RunSelfTests(dir.Path("no/such/folder/TestResults.txt")), 1);
  }
}
