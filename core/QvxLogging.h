// One entry point through which code hands a text with a level to a pluggable
// logger. No logger is installed by default and debug tracing is off, so logging
// costs a test and writes nothing; a text at the alert level (7) is also shown to
// the user in a "Log alert" box. From a worker thread that box is queued for the
// UI thread (see platform/os/Prompts.h) and the worker does not wait for it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/VarRec.h"

namespace qvx {

inline constexpr std::uint8_t LogLevelDebug = 0;  // debug texts
inline constexpr std::uint8_t LogLevelInfo = 1;   // texts of messages shown to the user
inline constexpr std::uint8_t LogLevelAlert = 7;  // shown to the user in a box

class ILogger {
public:
  virtual ~ILogger() = default;
  virtual int Log(std::uint8_t ALevel, const std::string& AText) = 0;
};

// The process-wide logger (none at start) and the debug-trace switch (off at start).
std::shared_ptr<ILogger> GetLogger();
std::shared_ptr<ILogger> SetLogger(std::shared_ptr<ILogger> ALogger);  // returns the previous one
bool IsDebugTraceEnabled();
void SetDebugTraceEnabled(bool AEnabled);

// Level 7 shows the text in an information box captioned "Log alert" first. Then
// the logger's answer when a logger is given; otherwise, with the debug-trace
// switch on, a level-0 text goes to the debug channel (stderr); the answer is 0.
int LogMessage(ILogger* ALogger, std::uint8_t ALevel, const std::string& AText);
// Formats with Format (EConvertError when the arguments do not fit), then LogMessage.
int LogMessageFmt(ILogger* ALogger, std::uint8_t ALevel, std::string_view AFormat, std::span<const TVarRec> AArgs);
int LogMessageFmt(ILogger* ALogger, std::uint8_t ALevel, std::string_view AFormat,
                  std::initializer_list<TVarRec> AArgs);

// Level 0 with the process-wide logger, only when the debug-trace switch is on;
// otherwise 0 at once, without formatting.
int LogDebugText(const std::string& AText);
int LogDebugFmt(std::string_view AFormat, std::span<const TVarRec> AArgs);
int LogDebugFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs);
// Level 1 with the process-wide logger.
int LogInfoText(const std::string& AText);
int LogInfoFmt(std::string_view AFormat, std::span<const TVarRec> AArgs);
int LogInfoFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs);

// Unit end: frees the logger and switches tracing off.
void FinalizeQvxLogging();

}  // namespace qvx
