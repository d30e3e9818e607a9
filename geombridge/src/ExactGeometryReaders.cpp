#include "geombridge/Importer.h"

#include "geombridge/DxfControl.h"
#include "geombridge/LengthUnits.h"
#include "geombridge/TextForm.h"
#include "KernelSignals.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressRange.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string_view>

namespace qvx {

namespace exact_geometry_readers_detail {

// The whole file as text; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) return false;
  text = std::move(content).str();
  return true;
}

// The BRep text from its version line on. A BRep file may begin with lines of its own (a file
// written by the kernel starts with the name of its drawable class); the kernel's reader passes
// over them to the version line, and so does this.
std::string_view fromVersionLine(std::string_view text) {
  constexpr std::string_view VersionStart = "CASCADE Topology V";
  if (text.substr(0, VersionStart.size()) == VersionStart) return text;
  const std::size_t at = text.find("\n" + std::string(VersionStart));
  return at == std::string_view::npos ? text : text.substr(at + 1);
}

}  // namespace exact_geometry_readers_detail

WImporterBRep::~WImporterBRep() = default;

bool WImporterBRep::readFile(std::vector<TopoDS_Shape>& shapes) {
  // The text is checked in full before the kernel's reader, which trusts its input, sees it.
  std::string text;
  TopoDS_Shape shape;
  using namespace exact_geometry_readers_detail;
  if (!readWholeFile(getFileName(), text) || !readBRepText(std::string(fromVersionLine(text)), shape))
    addError(importer_error::ReadFailed);
  if (shape.IsNull()) return false;
  collectLeafShapes(shape, shapes);
  return true;
}

WImporterSTEP::~WImporterSTEP() = default;

int WImporterSTEP::getFileUnits() const { return fileUnits; }

double WImporterSTEP::scaleFactor() const { return 1.0; }

bool WImporterSTEP::readFile(std::vector<TopoDS_Shape>& shapes) {
  fileUnits = unit_code::Unspecified;
  const std::lock_guard<std::mutex> lock(stepUnitSettingsLock());
  // A fault inside the kernel's translator comes back here as an exception, so that the lock is
  // released on the way out.
  const KernelSignalScope signals;
  try {
    OCC_CATCH_SIGNALS
    return readLocked(shapes);
  } catch (const Standard_Failure&) {
    throw;
  }
}

bool WImporterSTEP::readLocked(std::vector<TopoDS_Shape>& shapes) {
  STEPControl_Reader reader;
  if (reader.ReadFile(getFileName().c_str()) != IFSelect_RetDone) {
    reader.ClearShapes();
    addError(importer_error::ReadFailed);
    return false;
  }
  if (reader.NbRootsForTransfer() == 0) {
    addError(importer_error::NoRoots);
    return false;
  }
  // The system unit in millimetres: the shapes arrive in metres.
  reader.SetSystemLengthUnit(1000.0);
  reader.TransferRoots(Message_ProgressRange());
  TColStd_SequenceOfAsciiString lengthUnits, angleUnits, solidAngleUnits;
  reader.FileUnits(lengthUnits, angleUnits, solidAngleUnits);
  if (!lengthUnits.IsEmpty()) fileUnits = stepUnitCode(lengthUnits.First().ToCString());
  for (int i = 1; i <= reader.NbShapes(); ++i) collectLeafShapes(reader.Shape(i), shapes);
  reader.ClearShapes();
  return true;
}

WImporterDXF::~WImporterDXF() = default;

int WImporterDXF::getFileUnits() const { return fileUnits; }

double WImporterDXF::scaleFactor() const { return fileUnits != unit_code::Unspecified ? 0.001 : getScale(); }

bool WImporterDXF::readFile(std::vector<TopoDS_Shape>& shapes) {
  fileUnits = unit_code::Unspecified;
  if (hasErrors()) return false;
  DxfControl_Reader reader;
  reader.ReadFile(getFileName().c_str());
  // The unit comes from the header the reader parsed, so that it always matches the lengths the
  // reader delivers (millimetres exactly when the header declares a unit of 1 to 20).
  const int declared = reader.InsUnits();
  if (declared > unit_code::Unspecified && declared <= unit_code::Last) fileUnits = declared;
  reader.TransferRoots(Message_ProgressRange());
  for (const std::string& message : reader.Messages()) getLog().writeIndented(message);
  const TopoDS_Shape shape = reader.OneShape();
  if (shape.IsNull()) return false;
  collectLeafShapes(shape, shapes);
  return true;
}

}  // namespace qvx

qvx::WImporter_Export* CreateWImporterBRep() { return new qvx::WImporterBRep(); }

qvx::WImporter_Export* CreateWImporterSTEP() { return new qvx::WImporterSTEP(); }

qvx::WImporter_Export* CreateWImporterDXF() { return new qvx::WImporterDXF(); }
