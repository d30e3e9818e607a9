// The program's own test framework: test cases with set-up and tear-down and
// their checks (a failed check raises ETestFailure), suites under paths of the
// registry ("Test" and its suites), a runner over any subset of the registry
// that can run again and tells a listener of each test, the self-test log and
// the unattended run of every registered test with its result file.
//
//   class TTestThing : public TSelfTestCase {
//   public:
//     void TestSum() { CheckEquals(3.0, 1.0 + 2.0, 1e-12, "sum"); }
//   };
//   RegisterSelfTestCase<TTestThing>("Test", "TTestThing", {{"TestSum", &TTestThing::TestSum}});
//   const TSelfTestRunResult result = RunSelfTestSuite(SelfTestRegistry());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(ETestFailure, Exception);

// An exception class as a value: its name and whether an exception is of it or derived from it.
struct TExceptionClass {
  std::string Name;
  std::function<bool(const Exception&)> Matches;
};
template <class E>
const TExceptionClass* ExceptionClassOf() {
  static const TExceptionClass info{E("").ClassName(),
                                    [](const Exception& AException) { return dynamic_cast<const E*>(&AException); }};
  return &info;
}

class TSelfTestCase {
public:
  virtual ~TSelfTestCase() = default;
  virtual void SetUp() {}
  virtual void TearDown() {}

  void Check(bool ACondition, const std::string& AMessage = "");
  // Equal values (neither NaN) pass at once, so two equal infinities pass; otherwise they must differ by
  // at most ADelta.
  void CheckEquals(double AExpected, double AActual, double ADelta, const std::string& AMessage = "");
  // The texts must be equal.
  void CheckEquals(const std::string& AExpected, const std::string& AActual, const std::string& AMessage = "");
  // AMethod must raise an exception of AExceptionClass or a class derived from it. With a null class
  // whatever it raises passes through and nothing raised passes; an exception that is none of the
  // run time's passes through unchanged.
  void GeneralizedCheckException(const std::function<void()>& AMethod, const TExceptionClass* AExceptionClass,
                                 const std::string& AMessage = "");
  std::int32_t Checks() const { return FChecks; }

private:
  [[noreturn]] static void FailNotEquals(const std::string& AExpected, const std::string& AActual,
                                         const std::string& AMessage);
  std::int32_t FChecks = 0;
};

// One test: a fresh case made, set up, its method run, torn down.
struct TSelfTest {
  std::string Name;
  std::function<std::unique_ptr<TSelfTestCase>()> Make;
  std::function<void(TSelfTestCase&)> Method;
};

class TSelfTestSuite {
public:
  explicit TSelfTestSuite(std::string AName) : FName(std::move(AName)) {}
  const std::string& Name() const { return FName; }
  const std::vector<TSelfTest>& Tests() const { return FTests; }
  const std::vector<std::unique_ptr<TSelfTestSuite>>& Suites() const { return FSuites; }
  void AddTest(TSelfTest ATest) { FTests.push_back(std::move(ATest)); }
  // The child suite of that name, made at the end when there is none.
  TSelfTestSuite& Child(const std::string& AName);
  // Every test below, as many as run would run.
  std::int32_t CountTests() const;

private:
  std::string FName;
  std::vector<TSelfTest> FTests;
  std::vector<std::unique_ptr<TSelfTestSuite>> FSuites;
};

// The registry's root suite (named "All tests").
TSelfTestSuite& SelfTestRegistry();
// Replaces the registry's root (tests keep theirs aside); the previous one back.
std::unique_ptr<TSelfTestSuite> ExchangeSelfTestRegistry(std::unique_ptr<TSelfTestSuite> ARoot);

// A suite of one test per method, in the order given, under APath ("" the root, "Test", "Test/Sub").
template <class T>
void RegisterSelfTestCase(const std::string& APath, const std::string& ASuiteName,
                          const std::vector<std::pair<std::string, void (T::*)()>>& AMethods) {
  TSelfTestSuite* suite = &SelfTestRegistry();
  std::string rest = APath;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    suite = &suite->Child(rest.substr(0, slash));
    rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
  }
  TSelfTestSuite& own = suite->Child(ASuiteName);
  for (const auto& [name, method] : AMethods)
    own.AddTest({name, [] { return std::make_unique<T>(); },
                 [method](TSelfTestCase& ACase) { (static_cast<T&>(ACase).*method)(); }});
}

struct TSelfTestOutcome {
  std::string Path;  // "Suite/Sub/Test"
  bool Passed = false;
  bool Error = false;  // raised something other than a failed check
  std::string Message;
};

class TSelfTestListener {
public:
  virtual ~TSelfTestListener() = default;
  virtual void TestEnded(const TSelfTestOutcome& AOutcome) = 0;
};

struct TSelfTestRunResult {
  std::int32_t Run = 0;
  std::int32_t Passed = 0;
  std::vector<TSelfTestOutcome> Failures;
  // Failures and errors together.
  std::int32_t ErrorCount() const { return Run - Passed; }
};

// Runs the tests below ASuite that ASelected accepts (every one without it), in registry order.
TSelfTestRunResult RunSelfTestSuite(const TSelfTestSuite& ASuite,
                                    const std::function<bool(const std::string& APath)>& ASelected = {},
                                    TSelfTestListener* AListener = nullptr);

// The self-test log: the summary line of an unattended run goes first.
std::vector<std::string>& SelfTestLog();
// From the last line backwards while past the seventh: a block of three lines equal to the three before
// it goes, else a line equal to the one before it; the first five lines stay.
void CompactSelfTestLog(std::vector<std::string>& ALog);
// "<folder>TestResults<version>.txt".
std::string SelfTestResultFileName(const std::string& AExecutableFolder, const std::string& AFileVersion);

// The unattended run: every registered test, the summary "Nr Errors %d, Elapsed %.2f" (the user's number
// format) first in the log, the log compacted and written to AResultFile (UTF-8 with a byte-order mark,
// CR LF). The exit code: the error count, at most 255 (an exit status holds 8 bits); when the file cannot
// be written, why goes to stderr and the code is at least 1.
std::int32_t RunSelfTests(const std::string& AResultFile);

}  // namespace qvx
