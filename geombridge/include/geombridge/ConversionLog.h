#pragma once

// The log of a conversion run of the importers: a text file chosen by the caller, written only
// while logging is on. This holds its state and the line writers shared by the conversion steps.

#include "geombridge/GeomBridgeExport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qvx {

class GEOMBRIDGE_API ConversionLog {
public:
  // A fresh log: logging off, no file.
  ConversionLog();
  // Opens the log file for appending (its folder is created when missing) and switches logging
  // on. A file that cannot be opened leaves the stream failed: writes then go nowhere.
  explicit ConversionLog(const std::filesystem::path& logFile);
  ConversionLog(ConversionLog&&) noexcept;
  ConversionLog& operator=(ConversionLog&&) noexcept;
  ~ConversionLog();

  bool isLoggingOn() const { return loggingOn; }
  void setLoggingOn(bool on) { loggingOn = on; }
  const std::filesystem::path& getFolder() const { return folder; }
  std::int64_t getStartTicks() const { return startTicks; }

  // Four blanks, the text and a line end, flushed; nothing while logging is off.
  void writeIndented(const std::string& text);
  // "WARNING: ", the text and a line end, flushed; nothing while logging is off.
  void writeWarning(const std::string& text);

private:
  std::uint64_t objectCount = 0;
  std::uint64_t shapeCount = 0;
  bool loggingOn = false;
  std::ofstream stream;
  std::filesystem::path folder;
  std::int64_t startTicks = 0;
};

}  // namespace qvx
