/*
 * Writes a text log of an intersection run and, when switched on, a BREP file for each dumped
 * shape. IntersectionLogger prepares the folder and the stream and lends both to an
 * IntersectionShapeDumper, which walks a shape down to its faces and describes every level. For
 * failed results, getFailingOutputs() picks the pieces that do not pass the validity test and
 * traces them to the names of their inputs, and the logger dumps them through a filtering dumper.
 * A logger that is not enabled has neither stream nor dumper, so its logging methods return at
 * once.
 */
#include "geombridge/IntersectionLog.h"

#include "geombridge/DebugToggles.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_ShapeTolerance.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <array>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace qvx {

namespace intersection_log_detail {

constexpr int DirectoryAttempts = 10;
constexpr const char* SubshapesFolderName = "subshapes";
// Counts significant digits, not decimals: 1234.56789 is written as 1234.5679.
constexpr int CornerDigits = 8;

void appendUtf8(std::string& out, char32_t c) {
  // Surrogates and values beyond the Unicode range have no UTF-8 form and become the replacement
  // character U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 goes here: the upper bits 3 give C3 and the lower six bits 29 give A9, all
    // hexadecimal.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC goes here and splits into 2, 02 and 2C, which gives the bytes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The local time of the system clock, whole seconds, in the given strftime format.
std::string formatLocalTime(const char* format) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  std::array<char, 100> buffer{};
  // strftime returns 0 when the text does not fit the buffer, so one test covers that and a failed
  // time conversion.
  const std::size_t length =
      localtime_r(&now, &local) != nullptr ? std::strftime(buffer.data(), buffer.size(), format, &local) : 0;
  if (length == 0) throw std::logic_error("Could not get local time");
  std::string text(buffer.data(), length);
  const std::size_t lineBreak = text.find('\n');
  if (lineBreak != std::string::npos) text.resize(lineBreak);
  return text;
}

std::string cornerText(double x, double y, double z) {
  std::ostringstream text;
  // Under a locale with decimal commas the numbers would blur with the commas that separate the
  // coordinates.
  text.imbue(std::locale::classic());
  text << std::setprecision(CornerDigits) << '(' << x << ", " << y << ", " << z << ')';
  return text.str();
}

// Whether every face of the shape lies on a surface of continuity C1 or better.
bool facesAtLeastC1(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(faces.Current()));
    // A face without a surface passes, and a shape without faces gives true, so callers have to
    // make sure that there are faces to judge.
    if (!surface.IsNull() && surface->Continuity() == GeomAbs_C0) return false;
  }
  return true;
}

// The walk ends at faces, edges and vertices, so the wires of a face are not dumped. A wire is
// taken apart only when it is reached directly or through a compound.
bool hasChildrenToDump(TopAbs_ShapeEnum type) {
  return type == TopAbs_COMPOUND || type == TopAbs_COMPSOLID || type == TopAbs_SOLID || type == TopAbs_SHELL ||
         type == TopAbs_WIRE;
}

}  // namespace intersection_log_detail

// Each wchar_t is taken as one whole code point, which fits platforms where it has 32 bits.
std::string toUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) intersection_log_detail::appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

namespace logging {

std::string shapeTypeToString(TopAbs_ShapeEnum type) {
  // The names stand in the order of TopAbs_ShapeEnum, from TopAbs_COMPOUND as 0 to TopAbs_SHAPE as
  // 8, because the enumerator itself is the index.
  static const std::array<const char*, 9> names = {"Compound", "CompSolid", "Solid",  "Shell", "Face",
                                                   "Wire",     "Edge",      "Vertex", "Shape"};
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(names.size())) throw std::logic_error("Shapetype is not implemented.");
  return names[static_cast<std::size_t>(index)];
}

std::string spaceTypeToString(WSpaceType type) {
  // Indexed by the numeric value of WSpaceType, so a change to that enumeration has to be repeated
  // here and in spaceTypeToWString().
  static const std::array<const char*, 6> names = {"Undefined", "Point", "Curve", "Polycurve", "Surface", "Volume"};
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(names.size())) throw std::logic_error("Space type is not implemented.");
  return names[static_cast<std::size_t>(index)];
}

std::wstring spaceTypeToWString(WSpaceType type) {
  // The poly-curve is spelled "PolyCurve" here and "Polycurve" in spaceTypeToString(), so the two
  // results cannot be compared as text.
  static const std::array<const wchar_t*, 6> names = {L"Undefined", L"Point",   L"Curve",
                                                      L"PolyCurve", L"Surface", L"Volume"};
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(names.size())) throw std::logic_error("Spacetype is not implemented.");
  return names[static_cast<std::size_t>(index)];
}

std::string localTimeText() { return intersection_log_detail::formatLocalTime("%Y-%m-%d %H:%M:%S"); }

// Has no colons or blanks, unlike localTimeText(), since colons are not allowed in file names on
// every platform. Names in this form also sort by time.
std::string localTimeFolderName() { return intersection_log_detail::formatLocalTime("%Y-%m-%d_%H-%M-%S"); }

// True only when this call created the folder. False therefore covers both a folder that already
// exists and one that could not be made in any of the attempts.
bool createDirectoriesWithRetries(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::exists(folder, error)) return false;
  for (int attempt = 0; attempt < intersection_log_detail::DirectoryAttempts; ++attempt) {
    error.clear();
    if (std::filesystem::create_directories(folder, error) && !error) return true;
  }
  return false;
}

std::string pointText(double x, double y, double z) { return intersection_log_detail::cornerText(x, y, z); }

// Normally every run gets the same folder, which the logger empties at its start. With the toggle
// on, each run gets a subfolder named after its time, so earlier logs stay.
std::filesystem::path makeIntersectionLogFolder(const std::filesystem::path& baseFolder, const DebugToggles& toggles) {
  const std::filesystem::path logs = baseFolder / intersection_log::FolderName;
  if (!toggles.isOn(DebugToggle::KeepAllFoldersOnLoggingIntersectionDetails)) return logs;
  return logs / localTimeFolderName();
}

void writeShapeBRep(const TopoDS_Shape& shape, const std::filesystem::path& pathWithoutExtension) {
  std::filesystem::path path = pathWithoutExtension;
  // The extension is appended rather than replaced, so a dot inside the name survives: "a.b"
  // becomes "a.b.brep".
  path += ".brep";
  std::ofstream file(path, std::ios::binary);
  file << writeBRepText(shape);
}

// ---- IntersectionShapeDumper ----

IntersectionShapeDumper::IntersectionShapeDumper(std::ostream& stream, const std::filesystem::path& folder,
                                                 const DebugToggles& toggles)
    : logStream(&stream),
      writeShapeFiles(toggles.isOn(DebugToggle::DumpIntersectionShapes)),
      subshapesFolder(folder / intersection_log_detail::SubshapesFolderName),
      dumpFolder(folder) {
  // This also creates the dump folder above the subfolder if it is not there yet. Without shape
  // files no folder is made here.
  if (writeShapeFiles) createDirectoriesWithRetries(subshapesFolder);
}

IntersectionShapeDumper::~IntersectionShapeDumper() = default;

// Describes the shape and then its children, one depth further and indented by two more blanks. If
// a compound named "input_" gets number 1 at depth 0, its base name is "input_1_Compound", and a
// solid directly inside it becomes "input_2_sub_1_Solid".
void IntersectionShapeDumper::dump(const TopoDS_Shape& shape, const std::wstring& name, std::uint64_t depth) {
  using namespace intersection_log_detail;
  const std::string indent(2 * depth, ' ');
  if (shape.IsNull()) {
    *logStream << indent << "Shape is null" << '\n';
    return;
  }
  // The number goes up for each shape that is not null, across all calls on this dumper, which
  // keeps the file names apart even when the given name repeats.
  ++dumpCount;
  const std::string typeName = shapeTypeToString(shape.ShapeType());
  std::string baseName = toUtf8(name) + std::to_string(dumpCount) + "_";
  if (depth > 0) baseName += "sub_" + std::to_string(depth) + "_";
  baseName += typeName;
  if (writeShapeFiles) writeShapeBRep(shape, (depth == 0 ? dumpFolder : subshapesFolder) / baseName);
  describe(shape, baseName, indent);
  if (hasChildrenToDump(shape.ShapeType()))
    for (TopoDS_Iterator children(shape); children.More(); children.Next()) dump(children.Value(), name, depth + 1);
  logStream->flush();
}

void IntersectionShapeDumper::describe(const TopoDS_Shape& shape, const std::string& baseName,
                                       const std::string& indent) {
  using namespace intersection_log_detail;
  std::ostream& out = *logStream;
  out << indent << "Name: " << baseName << '\n';
  out << indent << "Type: " << shapeTypeToString(shape.ShapeType()) << '\n';
  if (shape.ShapeType() == TopAbs_FACE) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(shape));
    out << indent << "Face Type: " << (surface.IsNull() ? "" : surface->DynamicType()->Name()) << '\n';
  }
  Bnd_Box box;
  // The last argument lets the box use an existing triangulation of the shape.
  BRepBndLib::Add(shape, box, Standard_True);
  // A shape without geometry leaves the box void, and a void box has no corners to ask for.
  if (!box.IsVoid()) {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    out << indent << "Bounding box Min: " << cornerText(xmin, ymin, zmin) << " Max: " << cornerText(xmax, ymax, zmax)
        << '\n';
    out << indent << "Bounding box diagonal: " << gp_Pnt(xmin, ymin, zmin).Distance(gp_Pnt(xmax, ymax, zmax)) << '\n';
  }
  // Written as a number because the logger sets boolalpha on its stream, under which a bool would
  // appear as a word.
  out << indent << "Is valid: " << (isShapeValid(shape) ? 1 : 0) << '\n';
  // Points, curves and shapes of no kind (an empty compound) have no faces to judge.
  const int kind = classifyShapeKind(shape);
  if (kind == shape_kind::OpenSurface || kind == shape_kind::ClosedSurfaceOrSolid)
    out << indent << "Subfaces are at least C1: " << (facesAtLeastC1(shape) ? 1 : 0) << '\n';
  ShapeAnalysis_ShapeTolerance tolerances;
  // The second argument selects the value: negative for the smallest tolerance in the shape,
  // positive for the largest.
  out << indent << "Min tolerance: " << tolerances.Tolerance(shape, -1) << '\n';
  out << indent << "Max tolerance: " << tolerances.Tolerance(shape, 1) << '\n';
  out << '\n';
  out.flush();
}

FilteredIntersectionShapeDumper::FilteredIntersectionShapeDumper(std::ostream& stream,
                                                                 const std::filesystem::path& folder,
                                                                 const DebugToggles& toggles, Filter newFilter)
    : IntersectionShapeDumper(stream, folder, toggles), filter(std::move(newFilter)) {}

FilteredIntersectionShapeDumper::~FilteredIntersectionShapeDumper() = default;

// The filter names what to leave out: a shape for which it returns true is neither described nor
// written.
void FilteredIntersectionShapeDumper::dump(const TopoDS_Shape& shape, const std::wstring& name, std::uint64_t depth) {
  if (!filter(shape, name, depth)) IntersectionShapeDumper::dump(shape, name, depth);
}

// ---- IntersectionLogger ----

IntersectionLogger::IntersectionLogger() = default;

// Only a pointer to the toggles is kept, and logFailingOutputs() reads it later, so the toggles
// have to outlive the logger.
IntersectionLogger::IntersectionLogger(const std::filesystem::path& baseFolder, const DebugToggles& newToggles)
    : toggles(&newToggles) {
  enabled = newToggles.isOn(DebugToggle::LogIntersectionDetails);
  // Leaves the dumper null and the stream closed, which is why each method that uses them must
  // test enabled first.
  if (!enabled) return;
  startTicks = currentSystemTicks();
  folder = makeIntersectionLogFolder(baseFolder, newToggles);
  std::error_code error;
  // The old folder has to go first, because createDirectoriesWithRetries() does nothing for a
  // folder that exists. The error code overload keeps a failed removal from throwing.
  std::filesystem::remove_all(folder, error);
  createDirectoriesWithRetries(folder);
  // Set before the first write, so that all numbers in the log have the same form on every host.
  stream.imbue(std::locale::classic());
  stream.setf(std::ios::boolalpha);
  stream.open(folder / intersection_log::FileName, std::ios::out | std::ios::app | std::ios::binary);
  stream << "Logging session started at " << localTimeText() << '\n';
  stream.flush();
  dumper = std::make_unique<IntersectionShapeDumper>(stream, folder, newToggles);
}

IntersectionLogger::~IntersectionLogger() {
  // The dumper goes before the stream it writes to.
  dumper.reset();
}

void IntersectionLogger::log(const std::wstring& message) {
  if (!enabled) return;
  stream << '(' << formatElapsedSeconds(startTicks) << "): " << toUtf8(message) << '\n';
  // Flushing after each message keeps it in the file even if the process dies in the next step.
  stream.flush();
}

void IntersectionLogger::logInputShape(const TopoDS_Shape& shape, WSpaceType spaceType, const std::wstring& name) {
  if (!enabled) return;
  stream << "Quelto name: " << toUtf8(name) << std::endl;
  stream << "Quelto space type: " << toUtf8(spaceTypeToWString(spaceType)) << std::endl;
  dumper->dump(shape, L"input_", 0);
}

// Every source of every result needs an entry in the name map; a source without one ends the
// logging with std::out_of_range.
void IntersectionLogger::logOutputShapes(const std::vector<SourcedObject*>& results, const InputNameMap& sourceNames) {
  if (!enabled) return;
  log(L"\n!!!________________________START_DUMPING_OUTPUT_SHAPES________________________!!!\n");
  for (const SourcedObject* object : results) {
    stream << "Quelto parents names: ";
    for (std::size_t i = 0; i < object->getSourceCount(); ++i) {
      const auto found = sourceNames.find(object->getSource(i));
      if (found == sourceNames.end()) throw std::out_of_range("invalid map<K, T> key");
      stream << toUtf8(found->second) << ' ';
    }
    stream << std::endl;
    stream << "Quelto space type: " << toUtf8(spaceTypeToWString(toSpaceType(object->getShapeKind()))) << std::endl;
    // An object that is not a WObject yields a null shape, so the dump shows the line "Shape is
    // null" and the loop goes on.
    const auto* held = dynamic_cast<const WObject*>(object->getObject());
    dumper->dump(held != nullptr ? held->getShape() : TopoDS_Shape(), L"output_", 0);
  }
  log(L"\n!!!____________________________END_DUMPING_OUTPUT_SHAPES________________________!!!\n");
}

void IntersectionLogger::logFailingOutputs(const ValidationRecordHolder& holder) {
  // A disabled logger has no folder: its dumps would land wherever the process happens to run.
  if (!enabled) return;
  const std::optional<FailingOutputsReport> report = getFailingOutputs(holder);
  if (!report) return;
  log(intersectionErrorText(report->code, report->names));
  stream << std::endl;
  const auto validityTest = holder.record->validityTest;
  FilteredIntersectionShapeDumper failing(
      stream, folder, *toggles,
      [validityTest](const TopoDS_Shape& shape, const std::wstring&, std::uint64_t) { return validityTest(shape); });
  for (const FailingOutput& item : report->items) {
    stream << "Quelto parents names: " << toUtf8(item.parentNames) << std::endl;
    failing.dump(item.shape, L"failing_output_", 0);
  }
}

// Returns nothing only when there is no record. If all pieces pass the test, the report still
// exists, with its code but no items.
std::optional<FailingOutputsReport> getFailingOutputs(const ValidationRecordHolder& holder) {
  if (!holder.record) return std::nullopt;
  const ValidationRecord& record = *holder.record;
  const PieceSourceMap sources = mapPiecesToSources(holder.context, record.fusedToFixed);
  FailingOutputsReport report;
  report.code = record.code;
  // Only the direct children of the result are judged, each as a whole.
  for (TopoDS_Iterator pieces(record.shape); pieces.More(); pieces.Next()) {
    const TopoDS_Shape& piece = pieces.Value();
    if (record.validityTest(piece)) continue;
    SourceNameSet names;
    // A piece that cannot be traced to an input stays in the report, with no parent names. A
    // traced source that lacks a name throws instead.
    if (const std::vector<const WObject_Export*>* found = sources.Seek(piece)) {
      for (const WObject_Export* source : *found) {
        const auto name = holder.context.inputNames.find(source);
        if (name == holder.context.inputNames.end()) throw std::out_of_range("invalid map<K, T> key");
        names.insert(name->second);
      }
    }
    report.items.push_back(FailingOutput{piece, joinParentNames(names)});
    // Gathers the names over all failing pieces: one piece from A and B and another from B and C
    // give A, B and C, with B once.
    report.names.insert(names.begin(), names.end());
  }
  return report;
}

}  // namespace logging
}  // namespace qvx
