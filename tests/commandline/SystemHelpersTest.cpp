#include "ui/commandline/SystemHelpers.h"

#include <gtest/gtest.h>

#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "objects/ObjectAccessors.h"
#include "runtime/Exceptions.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace system_helpers_test {

using test::Bool;
using test::Int;
using test::RunCommand;
using test::Txt;
using test::Values;

QvxPtr<TQvxObject> Helper(const std::string& ATypeName) {
  QvxPtr<TQvxObject> helper = test::ObjectOfTypeName(ATypeName);
  EXPECT_NE(helper, nullptr) << ATypeName;
  return helper;
}

TEST(SystemHelpersTest, AllocMemEndsInTheErrorStateAndRefusesMoreThanIsThere) {
  QvxPtr<TQvxObject> memory = Helper("MemoryHelper");
  ASSERT_NE(memory, nullptr);
  auto none = RunCommand(memory.get(), "__allocmem", Values({Int(0)}));
  EXPECT_EQ(none->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(none->AdditionalInfo, "Allocated 0 MB");
  auto shortName = RunCommand(memory.get(), "__malloc", Values({Int(2)}));
  EXPECT_EQ(shortName->AdditionalInfo, "Allocated 2 MB");
  EXPECT_EQ(RunCommand(memory.get(), "__allocmem", Values({Int(-5)}))->AdditionalInfo, "Allocated 0 MB");
  // More than the machine has: refused, nothing taken.
  const std::int64_t available = TQvxMemoryStatus::AvailablePhysical() / 1048576;
  const auto tooMuch = static_cast<std::int32_t>(std::min<std::int64_t>(available + 1024, 2000000000));
  auto refused = RunCommand(memory.get(), "__allocmem", Values({Int(tooMuch)}));
  EXPECT_EQ(refused->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(refused->AdditionalInfo.rfind("Cannot allocate more memory (" + std::to_string(tooMuch) + " MB)", 0), 0u)
      << refused->AdditionalInfo;
  auto report = RunCommand(memory.get(), "__rmem");
  EXPECT_FALSE(report->HasError());
  EXPECT_NE(report->AdditionalInfo.find(" MB"), std::string::npos);
  // Only its own commands: the object commands are none of its.
  for (const char* other : {"info", "rename", "echo"})
    EXPECT_TRUE(RunCommand(memory.get(), other)->HasError()) << other;
}

TEST(SystemHelpersTest, ExceptionsInTheForegroundAndInTasks) {
  QvxPtr<TQvxObject> exceptions = Helper("ExceptionHelper");
  ASSERT_NE(exceptions, nullptr);
  for (const auto& [command, message] : {std::pair<const char*, const char*>{"__raise", "Test exception"},
                                         {"__raisethreaded", "Test threaded exception"}}) {
    try {
      RunCommand(exceptions.get(), command);
      ADD_FAILURE() << command << " raised nothing";
    } catch (const Exception& AError) {
      EXPECT_NE(std::string(AError.what()).find(message), std::string::npos) << AError.what();
    }
  }
  auto sleep = RunCommand(exceptions.get(), "__sleep", Values({Int(1)}));
  EXPECT_FALSE(sleep->HasError());
}

TEST(SystemHelpersTest, TheTestOfAsynchronousWorkIsClampedAndReported) {
  EXPECT_EQ(TestAsyncCount(200000), 100000);
  EXPECT_EQ(TestAsyncCount(-3), 0);
  EXPECT_EQ(TestAsyncCount(7), 7);
  QvxPtr<TQvxObject> threading = Helper("ThreadingHelper");
  ASSERT_NE(threading, nullptr);
  auto output = RunCommand(threading.get(), "__testasync", Values({Int(0)}));
  EXPECT_FALSE(output->HasError());
  EXPECT_EQ(output->AdditionalInfo, "Running asynchronous execution test of 0 milliseconds");
}

TEST(SystemHelpersTest, ProcessorCountsAndRuntimeToggles) {
  test::ScopedToggles toggles;
  const std::int32_t physical = PhysicalProcessorCount, logical = LogicalProcessorCount;
  QvxPtr<TQvxObject> environment = Helper("EnvironmentHelper");
  ASSERT_NE(environment, nullptr);
  auto zero = RunCommand(environment.get(), "__spcc", Values({Int(0)}));
  EXPECT_TRUE(zero->HasError());
  EXPECT_EQ(zero->AdditionalInfo, "Specified number of physical processors is too small");
  EXPECT_EQ(PhysicalProcessorCount.load(), physical);
  auto four = RunCommand(environment.get(), "__spcc", Values({Int(4)}));
  EXPECT_FALSE(four->HasError());
  EXPECT_EQ(four->AdditionalInfo, "Physical processors: 4\r\nLogical processors: 4");
  EXPECT_EQ(RunCommand(environment.get(), "__setphysicalcpucount")->AdditionalInfo,
            "Physical processors: 4\r\nLogical processors: 4");
  PhysicalProcessorCount = physical;
  LogicalProcessorCount = logical;

  toggles.CreateToggleFile("QVX_TEST_DIAGNOSTIC");
  EXPECT_EQ(RunCommand(environment.get(), "__gtgl", Values({Txt("QVX_TEST_DIAGNOSTIC")}))->AdditionalInfo, "True");
  RunCommand(environment.get(), "__stgl", Values({Txt("QVX_TEST_DIAGNOSTIC"), Bool(false)}));
  EXPECT_EQ(RunCommand(environment.get(), "__gettoggle", Values({Txt("QVX_TEST_DIAGNOSTIC")}))->AdditionalInfo,
            "False");
  RunCommand(environment.get(), "__delrtgl", Values({Txt("QVX_TEST_DIAGNOSTIC")}));
  EXPECT_EQ(RunCommand(environment.get(), "__gtgl", Values({Txt("QVX_TEST_DIAGNOSTIC")}))->AdditionalInfo, "True");
}

}  // namespace system_helpers_test
}  // namespace qvx
