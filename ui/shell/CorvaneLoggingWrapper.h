// A thin binding to the maker's logging library, a plain C library loaded by
// name ("libCorvaneLoggingCWrapper.so") from the library folder at the first
// call (the executable's folder unless set otherwise). Texts go to the library
// as zero-terminated UTF-16; its error message comes back as 8-bit text. After
// each call but the two error queries the library is asked whether the call
// failed, and a failure raises ECorvaneLoggingWrapperException with its message.
//
// Over the binding: an abstract singleton logger and the concrete logger that
// writes to "<temp folder><application>.log" through provider 2. Nothing in the
// program makes a logger.
//
//   TCorvaneLoggingWrapper::SetLibraryFolder("/opt/corvane/lib/");
//   TCorvaneLoggingWrapper::LogWarning("Main", "Disk almost full");
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

#define QVX_CORVANE_LOGGING_OPTION(X) X(cloDefaultSeverity) X(cloOutputFile) X(cloConfigFile) X(cloConfigRefresh)
QVX_ENUM(TCorvaneLoggingOption, std::uint8_t, QVX_CORVANE_LOGGING_OPTION)
#undef QVX_CORVANE_LOGGING_OPTION

// "DEFAULT_SEVERITY", "OUTPUT_FILE", "CONFIG_FILE", "CONFIG_REFRESH".
const char* CorvaneLoggingOptionName(TCorvaneLoggingOption AOption);

using TCorvaneLoggingSeverity = std::uint8_t;
using TCorvaneLoggingProvider = std::uint16_t;

QVX_DECLARE_EXCEPTION(ECorvaneLoggingWrapperException, Exception);
QVX_DECLARE_EXCEPTION(ECorvaneLoggingException, Exception);

// The library's file name (beside the program) and the name the load errors give.
inline constexpr const char* kCorvaneLoggingLibrary = "libCorvaneLoggingCWrapper.so";

class TCorvaneLoggingWrapper {
public:
  // The folder the library is loaded from (with a trailing delimiter); another
  // folder unloads a loaded library first.
  static void SetLibraryFolder(const std::string& AFolder);
  static std::string LibraryFolder();
  static bool IsLoaded();
  static void Unload();

  static std::string GetLastErrorMessage();
  static bool HasErrorOccurred();
  static void ActivateProvider(TCorvaneLoggingProvider AProvider);
  static void DeactivateProvider();
  static bool IsProviderActive();
  static void SetLoggingOption(TCorvaneLoggingOption AOption, const std::string& AValue);
  // The option's value up to its first NUL (read through a buffer of 10000 characters).
  static std::string GetLoggingOption(TCorvaneLoggingOption AOption);
  static void SetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity);
  // ERangeError for a negative size.
  static void SetMaximumMessageSize(std::int32_t ASize);
  static void LogMessage(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity,
                         const std::string& AMessage);
  static void LogFatal(const std::string& AChannelName, const std::string& AMessage);
  static void LogError(const std::string& AChannelName, const std::string& AMessage);
  static void LogWarning(const std::string& AChannelName, const std::string& AMessage);
  static void LogInformation(const std::string& AChannelName, const std::string& AMessage);
  static void LogDebug(const std::string& AChannelName, const std::string& AMessage);
  static void LogTrace(const std::string& AChannelName, const std::string& AMessage);
};

// One logger per process. Made twice: ECorvaneLoggingException "<class> is a
// singleton class and is already instantiated before."; the class-level calls
// without one: "<class> is not instantiated yet".
class TCorvaneLogger_Abstract {
public:
  // AClassName names the made class in the singleton's message.
  explicit TCorvaneLogger_Abstract(const std::string& AClassName = "TCorvaneLogger_Abstract");
  virtual ~TCorvaneLogger_Abstract();
  TCorvaneLogger_Abstract(const TCorvaneLogger_Abstract&) = delete;
  TCorvaneLogger_Abstract& operator=(const TCorvaneLogger_Abstract&) = delete;

  static TCorvaneLogger_Abstract* Instance();

  static void SetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity);
  static void LogFatal(const std::string& AChannelName, const std::string& AMessage);
  static void LogError(const std::string& AChannelName, const std::string& AMessage);
  static void LogWarning(const std::string& AChannelName, const std::string& AMessage);
  static void LogInformation(const std::string& AChannelName, const std::string& AMessage);
  static void LogDebug(const std::string& AChannelName, const std::string& AMessage);
  static void LogTrace(const std::string& AChannelName, const std::string& AMessage);

protected:
  virtual void DoSetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity) = 0;
  virtual void DoLogFatal(const std::string& AChannelName, const std::string& AMessage) = 0;
  virtual void DoLogError(const std::string& AChannelName, const std::string& AMessage) = 0;
  virtual void DoLogWarning(const std::string& AChannelName, const std::string& AMessage) = 0;
  virtual void DoLogInformation(const std::string& AChannelName, const std::string& AMessage) = 0;
  virtual void DoLogDebug(const std::string& AChannelName, const std::string& AMessage) = 0;
  virtual void DoLogTrace(const std::string& AChannelName, const std::string& AMessage) = 0;

private:
  static TCorvaneLogger_Abstract& Existing();
};

// The logger over the library: the first one of the process points the log at
// "<temp folder><application>.log" and activates provider 2; the one that did
// deactivates it when it goes.
class TCorvaneLogger final : public TCorvaneLogger_Abstract {
public:
  explicit TCorvaneLogger(const std::string& AApplicationName);
  ~TCorvaneLogger() override;

  static constexpr TCorvaneLoggingProvider kProvider = 2;

protected:
  void DoSetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity) override;
  void DoLogFatal(const std::string& AChannelName, const std::string& AMessage) override;
  void DoLogError(const std::string& AChannelName, const std::string& AMessage) override;
  void DoLogWarning(const std::string& AChannelName, const std::string& AMessage) override;
  void DoLogInformation(const std::string& AChannelName, const std::string& AMessage) override;
  void DoLogDebug(const std::string& AChannelName, const std::string& AMessage) override;
  void DoLogTrace(const std::string& AChannelName, const std::string& AMessage) override;
};

}  // namespace qvx
