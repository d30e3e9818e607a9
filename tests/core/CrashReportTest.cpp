#include "core/CrashReport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "runtime/Exceptions.h"

namespace qvx {
namespace crash_report_test {

std::exception_ptr errorOf(const Exception& e) {
  try {
    throw e;
  } catch (...) {
    return std::current_exception();
  }
}

TEST(CrashReportTest, ReportNamesTheExceptionAndTheCallingThread) {
  const TCrashReport report = BuildCrashReport(errorOf(EConvertError("bad value")));
  EXPECT_EQ(report.ExceptionClass, "Exception");  // thrown as the base: sliced
  EXPECT_EQ(report.ExceptionMessage, "bad value");
  ASSERT_GE(report.SectionCount(), 1);
  EXPECT_EQ(report.Sections[0].Name.rfind("main thread ($", 0), 0u);
  EXPECT_NE(report.Sections[0].Contents.find("CrashReportTest"), std::string::npos) << report.Sections[0].Contents;
  EXPECT_NE(report.ReportText().find("bad value"), std::string::npos);

  std::exception_ptr typed;
  try {
    throw EConvertError("typed");
  } catch (...) {
    typed = std::current_exception();
  }
  EXPECT_EQ(ExceptionClassName(typed), "EConvertError");
  EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(std::out_of_range("x"))), "std::out_of_range");
  EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(42)), "int");
}

TEST(CrashReportTest, HandlersMayChangeTheReportAndAreRemovable) {
  const int id = RegisterCrashReportHandler([](TCrashReport& r) {
    r.ExceptionMessage += " (seen)";
    r.InsertSection(99, {"extra", "text"});
  });
  std::string oneShot;
  TCrashReport report =
      BuildCrashReport(errorOf(Exception("m")), [&](TCrashReport& r) { oneShot = r.ExceptionMessage; });
  EXPECT_EQ(report.ExceptionMessage, "m (seen)");
  EXPECT_EQ(oneShot, "m (seen)");
  EXPECT_EQ(report.IndexOfSection("EXTRA"), report.SectionCount() - 1);
  UnregisterCrashReportHandler(id);
  EXPECT_EQ(BuildCrashReport(errorOf(Exception("m"))).ExceptionMessage, "m");
  // A handler that raises does not stop the report.
  const int failing = RegisterCrashReportHandler([](TCrashReport&) { throw Exception("handler"); });
  EXPECT_EQ(BuildCrashReport(errorOf(Exception("still"))).ExceptionMessage, "still");
  UnregisterCrashReportHandler(failing);
}

TEST(CrashReportTest, ReportFromAnotherThreadNamesBothThreads) {
  TCrashReport report;
  std::thread([&] { report = BuildCrashReport(errorOf(Exception("w"))); }).join();
  ASSERT_EQ(report.SectionCount(), 2);
  EXPECT_EQ(report.Sections[0].Name.rfind("thread $", 0), 0u);
  EXPECT_NE(report.Sections[1].Name.find("main thread"), std::string::npos);
}

[[gnu::noinline]] EConvertError madeHere() { return EConvertError("made here"); }

// An exception keeps where it was made as return addresses, which cost no reading of the debug information (the
// first named stack of a run cost 0.3 s to 0.7 s and 130 MB to 320 MB); the report names them as it always did.
TEST(CrashReportTest, AnExceptionKeepsTheAddressesOfItsStackAndAReportNamesThem) {
  TExceptionCallStacks::SetCapture(&CallStackForExceptions);
  const EConvertError made = [] {
    const TExceptionCallStacks::TRecordingScope recording(true);
    return madeHere();
  }();
  const std::string raw = made.CallStack();
  ASSERT_FALSE(raw.empty());
  std::size_t lines = 0;
  for (std::size_t p = 0; p <= raw.size(); ++lines) {
    const std::size_t end = std::min(raw.find('\n', p), raw.size());
    const std::string line = raw.substr(p, end - p);
    EXPECT_EQ(line.find("# 0x"), 2u) << line;
    EXPECT_EQ(line.find_first_not_of(" 0123456789#x abcdef"), std::string::npos) << line;
    p = end + 1;
  }
  EXPECT_GT(lines, 3u);

  const TCrashReport report = BuildCrashReport(std::make_exception_ptr(made));
  ASSERT_GE(report.SectionCount(), 1);
  const std::string& named = report.Sections[0].Contents;
  // The frames of the capture and of the constructors are left out: the stack starts where it was made.
  EXPECT_EQ(named.rfind(" 0# ", 0), 0u) << named;
  EXPECT_NE(named.substr(0, named.find('\n')).find("madeHere"), std::string::npos) << named;

  // In a text, each run of raw frames is named and the other lines stay as they were.
  const std::string text = SymbolizeCallStacks("failed\r\nOriginal call stack:\r\n" + raw + "\nafter");
  EXPECT_EQ(text, "failed\r\nOriginal call stack:\r\n" + named + "\nafter");
  EXPECT_EQ(SymbolizeCallStacks("no stack\r\n 1# is no address"), "no stack\r\n 1# is no address");
}

TEST(CrashReportTest, SinkReceivesReports) {
  std::string seen;
  auto previous = SetCrashReportSink([&](const TCrashReport& r) { seen = r.ExceptionMessage; });
  ReportException(errorOf(Exception("to the sink")));
  SetCrashReportSink(previous);
  EXPECT_EQ(seen, "to the sink");
}

}  // namespace crash_report_test
}  // namespace qvx

namespace qvx {
namespace crash_dump_test {

TEST(CrashReportDeathTest, AFatalSignalLeavesItsCallStackForTheNextStart) {
  // One name for this process and a child that runs the test again (no process id in it).
  const std::string file = ::testing::TempDir() + "qvx-crash-dump-test";
  ASSERT_TRUE(SetCrashDumpFile(file));
  EXPECT_EQ(TakeCrashDump(file), "");  // a run that ended well leaves an empty file
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(
      {
        InstallCrashHandlers();
        SetCrashDumpFile(file);
        std::raise(SIGSEGV);
      },
      "Fatal signal: SIGSEGV");
  const std::string dump = TakeCrashDump(file);
  EXPECT_NE(dump.find(" 0# "), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 1# "), std::string::npos) << dump;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(TakeCrashDump(file), "");
  EXPECT_FALSE(SetCrashDumpFile("/nonexistent-folder/dump"));
}

}  // namespace crash_dump_test
}  // namespace qvx
