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
