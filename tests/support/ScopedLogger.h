// Installs a logger that records every text (as "level:text") for the life of
// the guard; afterwards the previous logger is back and debug tracing is off.
//
//   ScopedLogger logger;
//   SetDebugTraceEnabled(true);
//   ...
//   logger.Logger().Lines();   // {"0:first debug text", ...}
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/QvxLogging.h"

namespace qvx::test {

// Keeps every text logged, with its level; answers 42.
class RecordingLogger : public ILogger {
public:
  int Log(std::uint8_t ALevel, const std::string& AText) override {
    std::lock_guard lock(FMutex);
    FLines.push_back(std::to_string(ALevel) + ":" + AText);
    return 42;
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(FMutex);
    return FLines;
  }

private:
  mutable std::mutex FMutex;
  std::vector<std::string> FLines;
};

class ScopedLogger {
public:
  ScopedLogger() : FLogger(std::make_shared<RecordingLogger>()), FPrevious(SetLogger(FLogger)) {}
  ~ScopedLogger() {
    SetLogger(FPrevious);
    SetDebugTraceEnabled(false);
  }
  ScopedLogger(const ScopedLogger&) = delete;
  ScopedLogger& operator=(const ScopedLogger&) = delete;
  RecordingLogger& Logger() { return *FLogger; }

private:
  std::shared_ptr<RecordingLogger> FLogger;
  std::shared_ptr<ILogger> FPrevious;
};

}  // namespace qvx::test
