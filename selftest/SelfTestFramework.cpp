/*
 * Keeps a tree of test suites, runs it and writes the outcome to a text file. Checks signal
 * failure by throwing ETestFailure, which the recursive runner turns into a failed outcome, while
 * other exceptions it catches become errors. The tree and the log are function-local statics
 * shared by all callers, so suites must be registered before RunSelfTests() and the log keeps its
 * lines from one run to the next.
 */
#include "selftest/SelfTestFramework.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "runtime/Format.h"

namespace qvx {

void TSelfTestCase::Check(bool ACondition, const std::string& AMessage) {
  ++FChecks;
  if (!ACondition) throw ETestFailure(AMessage.empty() ? std::string("Check failed") : AMessage);
}

void TSelfTestCase::FailNotEquals(const std::string& AExpected, const std::string& AActual,
                                  const std::string& AMessage) {
  throw ETestFailure((AMessage.empty() ? std::string() : AMessage + ", ") + "expected: <" + AExpected + "> but was: <" +
                     AActual + ">");
}

void TSelfTestCase::CheckEquals(double AExpected, double AActual, double ADelta, const std::string& AMessage) {
  // Equal values return before the check is counted. This also lets equal infinities pass, whose
  // difference is NaN and would fail the tolerance test below.
  if (!std::isnan(AExpected) && !std::isnan(AActual) && AExpected == AActual) return;
  ++FChecks;
  // The negated <= makes a NaN on either side fail, since comparisons with NaN are false; a plain
  // > would let it pass.
  if (!(std::fabs(AExpected - AActual) <= ADelta))
    FailNotEquals(Format("%g", {AExpected}), Format("%g", {AActual}), AMessage);
}

void TSelfTestCase::CheckEquals(const std::string& AExpected, const std::string& AActual, const std::string& AMessage) {
  ++FChecks;
  if (AExpected != AActual) FailNotEquals(AExpected, AActual, AMessage);
}

// A null AExceptionClass means that no exception is expected: one that arrives is rethrown as it
// is. ETestFailure is caught first, so a check failing inside AMethod keeps its own message and is
// not judged as the expected exception.
void TSelfTestCase::GeneralizedCheckException(const std::function<void()>& AMethod,
                                              const TExceptionClass* AExceptionClass, const std::string& AMessage) {
  ++FChecks;
  try {
    AMethod();
  } catch (const ETestFailure&) {
    throw;
  } catch (const Exception& E) {
    if (!AExceptionClass) throw;
    if (AExceptionClass->Matches(E)) return;
    FailNotEquals(AExceptionClass->Name, E.ClassName(), AMessage);
  }
  if (AExceptionClass) FailNotEquals(AExceptionClass->Name, "nothing", AMessage);
}

// Finds or appends, so registering twice under one name shares a suite. The suites are held by
// pointer, so the returned reference survives later additions.
TSelfTestSuite& TSelfTestSuite::Child(const std::string& AName) {
  for (const auto& suite : FSuites)
    if (suite->Name() == AName) return *suite;
  FSuites.push_back(std::make_unique<TSelfTestSuite>(AName));
  return *FSuites.back();
}

std::int32_t TSelfTestSuite::CountTests() const {
  auto count = static_cast<std::int32_t>(FTests.size());
  for (const auto& suite : FSuites) count += suite->CountTests();
  return count;
}

namespace self_test_framework {

// Returns the owning pointer itself, not the suite, so that ExchangeSelfTestRegistry() can replace
// the tree.
std::unique_ptr<TSelfTestSuite>& Root() {
  static std::unique_ptr<TSelfTestSuite> root = std::make_unique<TSelfTestSuite>("All tests");
  return root;
}

// Runs a suite's own tests before its child suites. ASelected sees the path below the starting
// suite, whose own name is left out, and tests it rejects are neither counted nor reported.
void RunBelow(const TSelfTestSuite& ASuite, const std::string& APrefix,
              const std::function<bool(const std::string&)>& ASelected, TSelfTestListener* AListener,
              TSelfTestRunResult& AResult) {
  for (const TSelfTest& test : ASuite.Tests()) {
    TSelfTestOutcome outcome;
    outcome.Path = APrefix + test.Name;
    if (ASelected && !ASelected(outcome.Path)) continue;
    ++AResult.Run;
    try {
      std::unique_ptr<TSelfTestCase> instance = test.Make();
      // Stands outside the inner try: when SetUp throws, TearDown is not called.
      instance->SetUp();
      try {
        test.Method(*instance);
      } catch (...) {
        instance->TearDown();
        throw;
      }
      // Passed is set only after this call, so an exception from TearDown also fails the test.
      instance->TearDown();
      outcome.Passed = true;
    } catch (const ETestFailure& E) {
      outcome.Message = E.Message();
    } catch (const Exception& E) {
      outcome.Error = true;
      outcome.Message = std::string(E.ClassName()) + ": " + E.Message();
    } catch (const std::exception& E) {
      outcome.Error = true;
      outcome.Message = E.what();
    }
    if (outcome.Passed) ++AResult.Passed;
    else AResult.Failures.push_back(outcome);
    if (AListener) AListener->TestEnded(outcome);
  }
  for (const auto& suite : ASuite.Suites())
    RunBelow(*suite, APrefix + suite->Name() + "/", ASelected, AListener, AResult);
}

}  // namespace self_test_framework

TSelfTestSuite& SelfTestRegistry() { return *self_test_framework::Root(); }

// The caller receives ownership of the old tree. ARoot must not be null, because
// SelfTestRegistry() dereferences it.
std::unique_ptr<TSelfTestSuite> ExchangeSelfTestRegistry(std::unique_ptr<TSelfTestSuite> ARoot) {
  return std::exchange(self_test_framework::Root(), std::move(ARoot));
}

TSelfTestRunResult RunSelfTestSuite(const TSelfTestSuite& ASuite,
                                    const std::function<bool(const std::string&)>& ASelected,
                                    TSelfTestListener* AListener) {
  TSelfTestRunResult result;
  self_test_framework::RunBelow(ASuite, "", ASelected, AListener, result);
  return result;
}

std::vector<std::string>& SelfTestLog() {
  static std::vector<std::string> log;
  return log;
}

// Works from the end and drops a block of three lines that repeats the three before it, or a line
// equal to its predecessor. With ten lines where 7 to 9 repeat 4 to 6, i = 9 erases 7 to 9 and the
// loop stops at i = 6. Indexes 0 to 4 are never erased, which keeps the summary line at the top.
// The signed index lets an empty log skip the loop.
void CompactSelfTestLog(std::vector<std::string>& ALog) {
  auto i = static_cast<std::int64_t>(ALog.size()) - 1;
  const auto at = [&](std::int64_t AIndex) -> const std::string& { return ALog[static_cast<std::size_t>(AIndex)]; };
  while (i > 6) {
    if (at(i) == at(i - 3) && at(i - 1) == at(i - 4) && at(i - 2) == at(i - 5)) {
      ALog.erase(ALog.begin() + (i - 2), ALog.begin() + (i + 1));
      i -= 3;
      continue;
    }
    if (at(i) == at(i - 1)) ALog.erase(ALog.begin() + i);
    --i;
  }
}

std::string SelfTestResultFileName(const std::string& AExecutableFolder, const std::string& AFileVersion) {
  std::string folder = AExecutableFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "TestResults" + AFileVersion + ".txt";
}

std::int32_t RunSelfTests(const std::string& AResultFile) {
  const auto started = std::chrono::steady_clock::now();
  const TSelfTestRunResult result = RunSelfTestSuite(SelfTestRegistry());
  const std::int32_t errors = result.ErrorCount();
  const double elapsed =
      0.001 *
      static_cast<double>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
  std::vector<std::string>& log = SelfTestLog();
  log.insert(log.begin(), Format("Nr Errors %d, Elapsed %.2f", {errors, elapsed}));
  CompactSelfTestLog(log);
  // A POSIX exit status keeps only eight bits, so an uncapped 256 would read there as 0.
  std::int32_t code = std::min(errors, 255);
  // Binary mode keeps the explicit "\r\n" from being translated again on Windows.
  std::ofstream out(AResultFile, std::ios::binary | std::ios::trunc);
  if (out) {
    out << "\xEF\xBB\xBF";
    for (const std::string& line : log) out << line << "\r\n";
  }
  // Catches a failed open as well as a failed write; the code then becomes at least 1, even if
  // every test passed.
  if (!out) {
    std::fprintf(stderr, "The self tests' result file %s cannot be written.\n", AResultFile.c_str());
    code = std::max(code, 1);
  }
  return code;
}

}  // namespace qvx
