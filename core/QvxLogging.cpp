#include "core/QvxLogging.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "core/CrashReport.h"
#include "core/MessageBoxes.h"
#include "runtime/Format.h"
#include "platform/os/Prompts.h"

namespace qvx {

namespace qvx_logging_detail {

std::atomic<bool> gDebugTrace{false};

std::mutex& LoggerMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<ILogger>& LoggerSlot() {
  static std::shared_ptr<ILogger> logger;
  return logger;
}

}  // namespace qvx_logging_detail

std::shared_ptr<ILogger> GetLogger() {
  std::lock_guard lock(qvx_logging_detail::LoggerMutex());
  return qvx_logging_detail::LoggerSlot();
}

std::shared_ptr<ILogger> SetLogger(std::shared_ptr<ILogger> ALogger) {
  std::lock_guard lock(qvx_logging_detail::LoggerMutex());
  auto previous = std::move(qvx_logging_detail::LoggerSlot());
  qvx_logging_detail::LoggerSlot() = std::move(ALogger);
  return previous;
}

bool IsDebugTraceEnabled() { return qvx_logging_detail::gDebugTrace.load(std::memory_order_relaxed); }

void SetDebugTraceEnabled(bool AEnabled) { qvx_logging_detail::gDebugTrace.store(AEnabled); }

int LogMessage(ILogger* ALogger, std::uint8_t ALevel, const std::string& AText) {
  const bool toStderr = !ALogger && ALevel == LogLevelDebug && IsDebugTraceEnabled();
  if (ALevel != LogLevelAlert && !ALogger && !toStderr) return 0;
  // A call stack an exception kept as addresses is named here, where it is shown.
  const std::string text = SymbolizeCallStacks(AText);
  if (ALevel == LogLevelAlert) {
    // On the UI thread the box shows now; a worker queues it and goes on, so that
    // a worker never opens a dialog and never blocks on one.
    PostPrompt([text] { ShowInfoMessage(text, "Log alert"); });
  }
  if (ALogger) return ALogger->Log(ALevel, text);
  if (toStderr) std::fprintf(stderr, "%s\n", text.c_str());
  return 0;
}

int LogMessageFmt(ILogger* ALogger, std::uint8_t ALevel, std::string_view AFormat, std::span<const TVarRec> AArgs) {
  return LogMessage(ALogger, ALevel, Format(AFormat, AArgs));
}

int LogMessageFmt(ILogger* ALogger, std::uint8_t ALevel, std::string_view AFormat,
                  std::initializer_list<TVarRec> AArgs) {
  return LogMessageFmt(ALogger, ALevel, AFormat, std::span<const TVarRec>(AArgs.begin(), AArgs.size()));
}

int LogDebugText(const std::string& AText) {
  if (!IsDebugTraceEnabled()) return 0;
  return LogMessage(GetLogger().get(), LogLevelDebug, AText);
}

int LogDebugFmt(std::string_view AFormat, std::span<const TVarRec> AArgs) {
  if (!IsDebugTraceEnabled()) return 0;
  return LogMessageFmt(GetLogger().get(), LogLevelDebug, AFormat, AArgs);
}

int LogDebugFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  if (!IsDebugTraceEnabled()) return 0;
  return LogDebugFmt(AFormat, std::span<const TVarRec>(AArgs.begin(), AArgs.size()));
}

int LogInfoText(const std::string& AText) { return LogMessage(GetLogger().get(), LogLevelInfo, AText); }

int LogInfoFmt(std::string_view AFormat, std::span<const TVarRec> AArgs) {
  return LogMessageFmt(GetLogger().get(), LogLevelInfo, AFormat, AArgs);
}

int LogInfoFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  return LogInfoFmt(AFormat, std::span<const TVarRec>(AArgs.begin(), AArgs.size()));
}

void FinalizeQvxLogging() {
  SetLogger(nullptr);
  SetDebugTraceEnabled(false);
}

}  // namespace qvx
