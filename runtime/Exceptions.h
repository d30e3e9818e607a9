// The exception family of the program: one base with a mutable message, the
// run-time error kinds every unit raises, and a macro that declares a named
// exception class in one line.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace qvx {

class Exception : public std::exception {
public:
  Exception() { CaptureCallStack(); }
  explicit Exception(std::string message) : FMessage(std::move(message)) { CaptureCallStack(); }
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override = default;

  const std::string& Message() const noexcept { return FMessage; }
  // The message can be extended on its way up, e.g. with a worker's call stack.
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

  // The class name as it appears in messages and reports ("EConvertError").
  virtual const char* ClassName() const noexcept { return "Exception"; }

  // The call stack where the exception was made, when the thread that made it
  // records stacks (see TExceptionCallStacks); empty otherwise.
  const std::string& CallStack() const noexcept { return FCallStack; }

private:
  void CaptureCallStack();

  std::string FMessage;
  std::string FCallStack;
};

// Call stacks of exceptions where they are made. Taking a stack costs tens of
// microseconds, so only threads that ask for it pay: background workers, whose
// exceptions travel to another thread and would otherwise lose where they came
// from. The stack text comes from a routine that a higher layer installs.
class TExceptionCallStacks {
public:
  using TCapture = std::string (*)();
  // Installs the routine that returns the current thread's call stack as text (nullptr: none).
  static void SetCapture(TCapture capture) noexcept;
  // Switches recording on or off for the calling thread; returns the previous setting.
  static bool SetRecordingOnThisThread(bool on) noexcept;
  static bool RecordingOnThisThread() noexcept;
  // The recorded stack of an exception object, if it is one of ours and has one.
  static std::string Of(const std::exception_ptr& error);

  // Recording switched on or off for the calling thread while the scope lives; the previous setting
  // comes back after it.
  class TRecordingScope {
  public:
    explicit TRecordingScope(bool on) noexcept : FPrevious(SetRecordingOnThisThread(on)) {}
    ~TRecordingScope() { SetRecordingOnThisThread(FPrevious); }
    TRecordingScope(const TRecordingScope&) = delete;
    TRecordingScope& operator=(const TRecordingScope&) = delete;

  private:
    bool FPrevious;
  };
};

}  // namespace qvx

// Declares `Name` derived from `Base` with the base's constructors and its own class name.
#define QVX_DECLARE_EXCEPTION(Name, Base)                             \
  class Name : public Base {                                          \
  public:                                                             \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

namespace qvx {

// Run-time error kinds, derived as the run-time library derives them.
QVX_DECLARE_EXCEPTION(EAbort, Exception);
QVX_DECLARE_EXCEPTION(EConvertError, Exception);
QVX_DECLARE_EXCEPTION(EArgumentException, Exception);
QVX_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
QVX_DECLARE_EXCEPTION(EArgumentNilException, EArgumentException);
QVX_DECLARE_EXCEPTION(EListError, Exception);
QVX_DECLARE_EXCEPTION(EStringListError, Exception);
QVX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QVX_DECLARE_EXCEPTION(ENotSupportedException, Exception);
QVX_DECLARE_EXCEPTION(ENotImplemented, Exception);
QVX_DECLARE_EXCEPTION(EInvalidCast, Exception);
QVX_DECLARE_EXCEPTION(EInvalidPointer, Exception);
QVX_DECLARE_EXCEPTION(EAbstractError, Exception);
QVX_DECLARE_EXCEPTION(EOSError, Exception);
QVX_DECLARE_EXCEPTION(EThread, Exception);
QVX_DECLARE_EXCEPTION(EInOutError, Exception);
QVX_DECLARE_EXCEPTION(EEncodingError, Exception);
// A consistency check of the program's own results failed.
QVX_DECLARE_EXCEPTION(EAssertionFailed, Exception);
// Memory a request needs and the system does not give ("Out of memory").
QVX_DECLARE_EXCEPTION(EOutOfMemory, Exception);

// Integer arithmetic errors.
QVX_DECLARE_EXCEPTION(EIntError, Exception);
QVX_DECLARE_EXCEPTION(EDivByZero, EIntError);
QVX_DECLARE_EXCEPTION(ERangeError, EIntError);
QVX_DECLARE_EXCEPTION(EIntOverflow, EIntError);

// Floating-point errors.
QVX_DECLARE_EXCEPTION(EMathError, Exception);
QVX_DECLARE_EXCEPTION(EInvalidOp, EMathError);
QVX_DECLARE_EXCEPTION(EZeroDivide, EMathError);
QVX_DECLARE_EXCEPTION(EOverflow, EMathError);
QVX_DECLARE_EXCEPTION(EUnderflow, EMathError);

// Streams.
QVX_DECLARE_EXCEPTION(EStreamError, Exception);
QVX_DECLARE_EXCEPTION(EReadError, EStreamError);
QVX_DECLARE_EXCEPTION(EWriteError, EStreamError);
QVX_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
QVX_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
QVX_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);

// Raises EOSError with the text of errno `code` ("System Error.  Code: %d.\n%s").
[[noreturn]] void RaiseLastOSError(int code);
[[noreturn]] void RaiseLastOSError();

// The message of a current std::exception_ptr, whatever its class.
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace qvx
