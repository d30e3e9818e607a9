/*
 * An exception held in an exception_ptr keeps its class while its message changes, an OS error
 * names its code, and call stacks are recorded on request. The capture function is static state,
 * so the call stack test sets it back to null before its last checks.
 */
#include "runtime/Exceptions.h"

#include <cerrno>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace qvx;

TEST(Exceptions, ClassNameAndMutableMessageSurviveRethrow) {
  std::exception_ptr error;
  try {
    throw EReadError("Stream read error");
  } catch (...) {
    error = std::current_exception();
  }
  try {
    std::rethrow_exception(error);
  } catch (Exception& e) {
    // Caught by non-const reference, so the change reaches the object that error refers to; a
    // catch by value would alter a copy.
    e.SetMessage(e.Message() + "\r\nOriginal call stack:");
  }
  try {
    std::rethrow_exception(error);
  } catch (const EStreamError& e) {  // still its own class after the message changed
    EXPECT_STREQ(e.ClassName(), "EReadError");
    EXPECT_EQ(e.Message(), "Stream read error\r\nOriginal call stack:");
  }
  EXPECT_EQ(ExceptionMessage(error), "Stream read error\r\nOriginal call stack:");
}

TEST(Exceptions, OSErrorNamesTheCode) {
  try {
    RaiseLastOSError(ENOENT);
    FAIL();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.Message().rfind("System Error.  Code: 2.\n", 0), 0u);
  }
}

namespace exceptions_test {
std::string FakeStack() { return "frame-a\nframe-b"; }
}  // namespace exceptions_test

TEST(Exceptions, CallStacksAreRecordedOnlyOnThreadsThatAskForIt) {
  TExceptionCallStacks::SetCapture(&exceptions_test::FakeStack);
  EXPECT_EQ(EConvertError("x").CallStack(), "");
  const EConvertError recorded = [] {
    // The stack is taken while the exception is built, so it outlives this scope and the capture
    // function.
    const TExceptionCallStacks::TRecordingScope recording(true);
    return EConvertError("y");
  }();
  TExceptionCallStacks::SetCapture(nullptr);
  EXPECT_EQ(recorded.CallStack(), "frame-a\nframe-b");
  EXPECT_EQ(TExceptionCallStacks::Of(std::make_exception_ptr(recorded)), "frame-a\nframe-b");
  EXPECT_EQ(TExceptionCallStacks::Of(std::make_exception_ptr(std::runtime_error("z"))), "");
}
