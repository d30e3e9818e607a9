#include "geombridge/ConversionLog.h"

#include "geombridge/DebugToggles.h"

#include <system_error>

namespace qvx {

ConversionLog::ConversionLog() = default;

ConversionLog::ConversionLog(const std::filesystem::path& logFile) : folder(logFile.parent_path()) {
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  stream.setf(std::ios::boolalpha);
  stream.open(logFile, std::ios::out | std::ios::app);
  startTicks = currentSystemTicks();
  loggingOn = true;
}

ConversionLog::ConversionLog(ConversionLog&&) noexcept = default;
ConversionLog& ConversionLog::operator=(ConversionLog&&) noexcept = default;
ConversionLog::~ConversionLog() = default;

void ConversionLog::writeIndented(const std::string& text) {
  if (!loggingOn) return;
  stream << "    " << text << '\n';
  stream.flush();
}

void ConversionLog::writeWarning(const std::string& text) {
  if (!loggingOn) return;
  stream << "WARNING: " << text << '\n';
  stream.flush();
}

}  // namespace qvx
