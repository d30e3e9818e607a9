#pragma once

// The log of a conversion run of the importers: a text file chosen by the caller, written only
// while logging is on. This holds its state and the line writers shared by the conversion steps.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API ConversionLog {
public:
  // A fresh log: logging off, no file.
  ConversionLog();
  // Opens the log file for appending (its folder is created when missing) and switches logging
  // on; the counters start at 0 and the duration counts from here. A file that cannot be opened
  // leaves the stream failed: writes then go nowhere.
  explicit ConversionLog(const std::filesystem::path& logFile);
  ConversionLog(ConversionLog&&) noexcept;
  // Takes over the source's counters, flag, start time and file; the target's own file is closed.
  ConversionLog& operator=(ConversionLog&&) noexcept;
  ~ConversionLog();

  bool isLoggingOn() const { return loggingOn; }
  void setLoggingOn(bool on) { loggingOn = on; }
  const std::filesystem::path& getFolder() const { return folder; }
  std::int64_t getStartTicks() const { return startTicks; }
  std::uint64_t getShapeCount() const { return shapeCount; }
  std::uint64_t getObjectCount() const { return objectCount; }

  // Four blanks, the text and a line end, flushed; nothing while logging is off.
  void writeIndented(const std::string& text);
  // "WARNING: ", the text and a line end, flushed; nothing while logging is off.
  void writeWarning(const std::string& text);
  // The text, a line end and a flush; nothing while logging is off.
  void writeLine(const std::string& text);

  // Counts the shape and writes an empty line and "Shape_<n> (<type>): " with the shape's place:
  // the vertex coordinates of a vertex, the bounding box of anything else.
  void logLoadedShape(const TopoDS_Shape& shape);
  // Counts the object and writes that the current shape was converted into it; every object made
  // from one shape carries that shape's number.
  void logCreatedObject(const WObject_Export& object);
  // The duration since the log was opened, the shapes read and the objects made, with a count per
  // space type (null entries skipped).
  void writeSummary(const std::vector<TopoDS_Shape>& shapes, const std::vector<WObject_Export*>& objects);

  // "Internal entities: " and "(<type> : <count>) " per shape type in the order of the types;
  // empty for no shapes. Writes nothing.
  static std::string formatInternalEntities(const std::vector<TopoDS_Shape>& shapes);

private:
  std::uint64_t objectCount = 0;
  std::uint64_t shapeCount = 0;
  bool loggingOn = false;
  std::ofstream stream;
  std::filesystem::path folder;
  std::int64_t startTicks = 0;
};

}  // namespace qvx
