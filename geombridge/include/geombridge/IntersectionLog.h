#pragma once

// The diagnostic log of an intersection run and the shape dumps made for it. All of it is switched
// by the hidden debug toggles: nothing is written unless LOG_INTERSECTION_DETAILS is on, shapes
// are written as BRep files only with DUMP_INTERSECTION_SHAPES as well, and
// KEEP_ALL_FOLDERS_ON_LOGGING_INTERSECTION_DETAILS keeps the folders of earlier sessions.
//
// Texts handed in are wide (wchar_t, UTF-32 on Linux); the log file is UTF-8 without a byte-order
// mark, written through a narrow stream. Numbers in the log do not depend on the locale.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/Intersector.h"
#include "geombridge/WObject.h"

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvx {

class DebugToggles;
class SourcedObject;

// Wide text as UTF-8 (code points above U+10FFFF and surrogates become U+FFFD).
GEOMBRIDGE_API std::string toUtf8(const std::wstring& text);

namespace logging {

// "Compound", "CompSolid", "Solid", "Shell", "Face", "Wire", "Edge", "Vertex", "Shape"; any other
// value raises std::logic_error "Shapetype is not implemented.".
GEOMBRIDGE_API std::string shapeTypeToString(TopAbs_ShapeEnum type);
// "Undefined", "Point", "Curve", "Polycurve", "Surface", "Volume" (the importers' spelling); any
// other value raises std::logic_error "Space type is not implemented.".
GEOMBRIDGE_API std::string spaceTypeToString(WSpaceType type);
// As spaceTypeToString with "PolyCurve" (the intersection log's spelling); any other value raises
// std::logic_error "Spacetype is not implemented.".
GEOMBRIDGE_API std::wstring spaceTypeToWString(WSpaceType type);

// "(x, y, z)" with 8 significant digits in the default notation, whatever the locale.
GEOMBRIDGE_API std::string pointText(double x, double y, double z);

// The local time as "YYYY-MM-DD HH:MM:SS"; std::logic_error "Could not get local time" when it
// cannot be formatted.
GEOMBRIDGE_API std::string localTimeText();
// The local time as a folder name: "YYYY-MM-DD_HH-MM-SS" (no ':').
GEOMBRIDGE_API std::string localTimeFolderName();

// Creates the folder with its missing parents, up to 10 attempts. False at once when it already
// exists, and when every attempt fails; never raises.
GEOMBRIDGE_API bool createDirectoriesWithRetries(const std::filesystem::path& folder);
// The folder of a logging session below the base folder: base / "OCC_Logs", or, when the toggles
// keep all folders, base / "OCC_Logs" / the local start time.
GEOMBRIDGE_API std::filesystem::path makeIntersectionLogFolder(const std::filesystem::path& baseFolder,
                                                               const DebugToggles& toggles);
// Writes the shape as BRep text (format version 3, with triangles, without normals) to the path
// with ".brep" appended; a failed write is not reported.
GEOMBRIDGE_API void writeShapeBRep(const TopoDS_Shape& shape, const std::filesystem::path& pathWithoutExtension);

// Writes a readable description of a shape and of its sub-shapes to a log stream and, when
// DUMP_INTERSECTION_SHAPES is on, each of them as a BRep file. Every dump of one dumper gets its
// own number, so the file names of a session stay unique.
class GEOMBRIDGE_API IntersectionShapeDumper {
public:
  // The stream stays the caller's. The folder "subshapes" below the dump folder is made when shape
  // files are written.
  IntersectionShapeDumper(std::ostream& logStream, const std::filesystem::path& dumpFolder,
                          const DebugToggles& toggles);
  IntersectionShapeDumper(const IntersectionShapeDumper&) = delete;
  IntersectionShapeDumper& operator=(const IntersectionShapeDumper&) = delete;
  virtual ~IntersectionShapeDumper();

  // A null shape gives one line "Shape is null". Otherwise the shape is numbered and named
  // name + number + "_" + ("sub_" + depth + "_" below the top) + its type name; its file goes
  // into the dump folder (depth 0) or the "subshapes" folder; its description is indented by two
  // blanks per depth; the children of compounds, compsolids, solids, shells and wires follow with
  // depth + 1 through this same virtual operation.
  virtual void dump(const TopoDS_Shape& shape, const std::wstring& name, std::uint64_t depth);

  std::uint64_t getDumpCount() const { return dumpCount; }
  bool writesShapeFiles() const { return writeShapeFiles; }
  const std::filesystem::path& getSubshapesFolder() const { return subshapesFolder; }

private:
  void describe(const TopoDS_Shape& shape, const std::string& baseName, const std::string& indent);

  std::ostream* logStream;
  std::uint64_t dumpCount = 0;
  bool writeShapeFiles = false;
  std::filesystem::path subshapesFolder;
  std::filesystem::path dumpFolder;
};

// A dumper that leaves out the shapes (and with them their children) for which its filter says
// true.
class GEOMBRIDGE_API FilteredIntersectionShapeDumper : public IntersectionShapeDumper {
public:
  using Filter = std::function<bool(const TopoDS_Shape& shape, const std::wstring& name, std::uint64_t depth)>;
  FilteredIntersectionShapeDumper(std::ostream& logStream, const std::filesystem::path& dumpFolder,
                                  const DebugToggles& toggles, Filter filter);
  ~FilteredIntersectionShapeDumper() override;
  void dump(const TopoDS_Shape& shape, const std::wstring& name, std::uint64_t depth) override;

private:
  Filter filter;
};

// One piece of a result that failed its validation, with the names of the inputs it came from.
struct GEOMBRIDGE_API FailingOutput {
  TopoDS_Shape shape;
  // Each name followed by one blank; "(Error) Parents are not found" when none is known.
  std::wstring parentNames;
};

struct GEOMBRIDGE_API FailingOutputsReport {
  std::vector<FailingOutput> items;
  int code = 0;
  SourceNameSet names;
};

// The log of one intersector. A logger made while LOG_INTERSECTION_DETAILS is off stays disabled:
// it opens, creates and writes nothing.
class GEOMBRIDGE_API IntersectionLogger {
public:
  // A disabled logger.
  IntersectionLogger();
  // Starts a logging session below the base folder when the toggles say so: the session folder is
  // wiped and made afresh, the log file opened for appending and its header line written. A file
  // that cannot be opened leaves the stream failed: every write is then dropped.
  explicit IntersectionLogger(const std::filesystem::path& baseFolder, const DebugToggles& toggles);
  IntersectionLogger(const IntersectionLogger&) = delete;
  IntersectionLogger& operator=(const IntersectionLogger&) = delete;
  ~IntersectionLogger();

  bool isEnabled() const { return enabled; }
  const std::filesystem::path& getFolder() const { return folder; }
  // The log stream itself, for lines written without the time prefix.
  std::ostream& getStream() { return stream; }

  // "(" + seconds since the start + "): " + message, one line, flushed.
  void log(const std::wstring& message);
  // The input's name and space type, then a dump of its shape named "input_".
  void logInputShape(const TopoDS_Shape& shape, WSpaceType spaceType, const std::wstring& name);
  // For every result: the names of its sources, its space type and a dump of its shape named
  // "output_", between two banners. A source without a name raises std::out_of_range.
  void logOutputShapes(const std::vector<SourcedObject*>& results, const InputNameMap& sourceNames);
  // The error text of a failed validation, then for every failing piece its parents line and a
  // dump of its bad parts named "failing_output_".
  void logFailingOutputs(const ValidationRecordHolder& holder);

private:
  bool enabled = false;
  std::ofstream stream;
  std::filesystem::path folder;
  std::int64_t startTicks = 0;
  const DebugToggles* toggles = nullptr;
  std::unique_ptr<IntersectionShapeDumper> dumper;
};

// The failing pieces of the holder's validation record with the names of their sources; empty
// when the holder holds no record.
GEOMBRIDGE_API std::optional<FailingOutputsReport> getFailingOutputs(const ValidationRecordHolder& holder);

}  // namespace logging
}  // namespace qvx
