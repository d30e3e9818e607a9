/*
 * Writes a text log of a conversion run, flushing after each line and staying silent while
 * loggingOn is false. The constructor taking a file opens the stream and starts the clock,
 * logLoadedShape numbers each shape, and writeSummary adds the duration and the totals.
 * logCreatedObject names the shape numbered last, so an object has to be logged before the next
 * shape is. formatInternalEntities stands apart: it only returns text and ignores the switch.
 */
#include "geombridge/ConversionLog.h"

#include "geombridge/DebugToggles.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/WObject.h"

#include <BRepBndLib.hxx>
#include <Standard_Failure.hxx>
#include <Bnd_Box.hxx>

#include <cctype>
#include <locale>
#include <map>

namespace qvx {

namespace conversion_log_detail {

std::string shapeName(std::uint64_t number) { return "Shape_" + std::to_string(number); }

// Where the shape lies: the coordinates of a vertex, the optimal bounding box of anything else.
std::string placeText(const TopoDS_Shape& shape) {
  Bnd_Box box;
  try {
    // The two flags leave out triangulation and tolerances, so the box of a vertex shrinks to its
    // point and its lower corner can serve as the coordinates below.
    BRepBndLib::AddOptimal(shape, box, false, false);
  } catch (const Standard_Failure&) {
    // The optimal box needs the surface's own bounds, which a surface known only through its
    // triangles (a discrete surface) does not give; its triangulation gives the box instead.
    box.SetVoid();
    BRepBndLib::Add(shape, box, true);
  }
  // An empty compound leaves the box void, and Bnd_Box::Get throws on a void box.
  if (box.IsVoid()) return "Bounding box: [ ]";
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  if (shape.ShapeType() == TopAbs_VERTEX) return "Vertex coordinates: " + logging::pointText(xmin, ymin, zmin);
  return "Bounding box: [ " + logging::pointText(xmin, ymin, zmin) + ", " + logging::pointText(xmax, ymax, zmax) + " ]";
}

std::string lowered(std::string text) {
  const std::locale locale;
  for (char& character : text) character = std::tolower(character, locale);
  return text;
}

}  // namespace conversion_log_detail

ConversionLog::ConversionLog() = default;

ConversionLog::ConversionLog(const std::filesystem::path& logFile) : folder(logFile.parent_path()) {
  // A bare file name such as run.log has no parent path, and then there is no folder to create.
  if (!folder.empty()) logging::createDirectoriesWithRetries(folder);
  stream.setf(std::ios::boolalpha);
  stream.open(logFile, std::ios::out | std::ios::app);
  startTicks = currentSystemTicks();
  loggingOn = true;
}

ConversionLog::ConversionLog(ConversionLog&&) noexcept = default;
ConversionLog& ConversionLog::operator=(ConversionLog&&) noexcept = default;
ConversionLog::~ConversionLog() = default;

void ConversionLog::writeLine(const std::string& text) {
  if (!loggingOn) return;
  stream << text << '\n';
  stream.flush();
}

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

void ConversionLog::logLoadedShape(const TopoDS_Shape& shape) {
  if (!loggingOn) return;
  // Counted before the null test, so a null shape uses up a number too and later shapes keep their
  // place in the loading order.
  ++shapeCount;
  writeLine("");
  if (shape.IsNull()) {
    writeIndented(conversion_log_detail::shapeName(shapeCount) + " (Shape): null");
    return;
  }
  writeIndented(conversion_log_detail::shapeName(shapeCount) + " (" + logging::shapeTypeToString(shape.ShapeType()) +
                "): " + conversion_log_detail::placeText(shape));
}

void ConversionLog::logCreatedObject(const WObject_Export& object) {
  if (!loggingOn) return;
  ++objectCount;
  writeIndented(conversion_log_detail::shapeName(shapeCount) + " successfully converted into Parametric_object_" +
                std::to_string(shapeCount) + " (" + logging::spaceTypeToString(toSpaceType(object.getShapeKind())) +
                ").");
}

std::string ConversionLog::formatInternalEntities(const std::vector<TopoDS_Shape>& shapes) {
  // The map sorts by TopAbs_ShapeEnum, so compounds come first and vertices last whatever the
  // input order. Two faces, an edge and a null shape give a count of 2, then of 1.
  std::map<int, std::size_t> counts;
  for (const TopoDS_Shape& shape : shapes)
    if (!shape.IsNull()) ++counts[static_cast<int>(shape.ShapeType())];
  if (counts.empty()) return {};
  std::string text = "Internal entities: ";
  for (const auto& [type, count] : counts)
    text +=
        "(" + logging::shapeTypeToString(static_cast<TopAbs_ShapeEnum>(type)) + " : " + std::to_string(count) + ") ";
  return text;
}

void ConversionLog::writeSummary(const std::vector<TopoDS_Shape>& shapes, const std::vector<WObject_Export*>& objects) {
  if (!loggingOn) return;
  writeLine("Duration (wall clock time): " + formatElapsedSeconds(startTicks));
  writeLine("");
  writeLine("SUMMARY: CONVERSION TO PARAMETRIC OBJECTS");
  writeLine("Number of shapes loaded from the file: " + std::to_string(shapes.size()));
  // Null entries count here but not in the breakdown below: three pointers with one null give 3
  // here and kinds adding up to 2.
  writeLine("Number of created parametric objects: " + std::to_string(objects.size()));
  std::map<WSpaceType, std::size_t> counts;
  for (const WObject_Export* object : objects)
    if (object != nullptr) ++counts[toSpaceType(object->getShapeKind())];
  for (const auto& [type, count] : counts)
    writeIndented(std::to_string(count) + " " + conversion_log_detail::lowered(logging::spaceTypeToString(type)) +
                  "(s)");
}

}  // namespace qvx
