/*
 * Runs one import from a file path to a list of parametric objects. import() resets the state of
 * the previous run, checks the path and hands over to readAndConvert(), which reads the shapes,
 * prepares and scales each one and passes it to convertShape(). Objects enter the list through
 * addCreatedObject(), while problems collect as numeric codes in the error and warning lists.
 * setUnit() changes the scale that a run reads, so it has to be called before import().
 */
#include "geombridge/Importer.h"

#include "geombridge/ImporterException.h"
#include "geombridge/LengthUnits.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/WObject.h"
#include "KernelSignals.h"

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <filesystem>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace qvx {

namespace importer_detail {

// The text the standard library of the importers' first platform gave for an index past the end;
// hosts compare it.
constexpr const char* BadSubscript = "invalid vector subscript";

// An index equal to the size already throws: with two codes, 0 and 1 are answered and 2 is
// refused.
int codeAt(const std::vector<int>& codes, std::size_t index) {
  if (index >= codes.size()) throw std::out_of_range(BadSubscript);
  return codes[index];
}

std::string formatScale(double scale) {
  std::ostringstream text;
  // The classic locale keeps a decimal point and no digit grouping, whatever global locale the
  // host has set.
  text.imbue(std::locale::classic());
  text << "Converting shapes to parametric objects, scaling them with factor " << scale << ':';
  return text.str();
}

}  // namespace importer_detail

WImporter_Export::~WImporter_Export() = default;

WImporter::WImporter() = default;

WImporter::~WImporter() = default;

bool WImporter::import(const char* name, double callerScale) {
  // The reset comes before the file check, because a missing file adds an error that a later clear
  // would wipe.
  forgetObjects();
  errors.clear();
  warnings.clear();
  log.writeLine("\n*****************   LOADING AND CONVERTING SHAPES   *****************\n");
  if (!setFileName(name == nullptr ? "" : name)) return false;
  log.writeLine("Loading shapes from file...");

  std::string failure;
  {
    // A fault inside the kernel while reading or converting ends the run as an error.
    const KernelSignalScope signals;
    try {
      // Has to stand inside the try block: where the kernel turns signals into exceptions, this
      // macro marks the point to which a signal returns.
      OCC_CATCH_SIGNALS
      if (!readAndConvert(callerScale)) return false;
    } catch (const ImporterException& e) {
      // A failure that brings its own code keeps it; the handlers below all end as ReadFailed.
      log.writeLine("ERROR during import: ");
      log.writeIndented(e.what());
      addError(e.getErrorCode());
      return false;
    } catch (const std::exception& e) {
      failure = std::string("ERROR during import: ") + e.what();
    } catch (const Standard_Failure& e) {
      failure = std::string("OCC ERROR during import: ") + e.GetMessageString();
    } catch (...) {
      failure = "Unknown ERROR during import, no details available.";
    }
  }
  if (!failure.empty()) {
    log.writeLine(failure);
    addError(importer_error::ReadFailed);
    return false;
  }
  // A run that read its file but made no object still counts as failed.
  if (!objects.empty()) return true;
  addError(importer_error::NothingMade);
  return false;
}

bool WImporter::readAndConvert(double callerScale) {
  std::vector<TopoDS_Shape> shapes;
  if (!readFile(shapes)) {
    log.writeLine("ERROR: shapes are not loaded.");
    // The general code is added only when readFile() has not left a more exact one.
    if (errors.empty()) addError(importer_error::ReadFailed);
    return false;
  }
  log.writeLine("Number of successfully loaded shapes: " + std::to_string(shapes.size()));
  // Both scales multiply: a unit scale of 0.001 and a caller scale of 2 give a factor of 0.002.
  const double factor = scaleFactor() * callerScale;
  log.writeLine(importer_detail::formatScale(callerScale));
  for (const TopoDS_Shape& read : shapes) {
    const int kind = classifyShapeKind(read);
    if (kind >= shape_kind::Point && kind <= shape_kind::ClosedSurfaceOrSolid) {
      TopoDS_Shape shape = splitC0Surfaces(read);
      if (repairsShapes()) shape = removeInternalEntities(shape);
      scaleShape(shape, factor);
      log.logLoadedShape(shape);
      convertShape(shape);
    } else {
      log.writeIndented("The shape has been filtered out, because it has undefined space type");
      // A shape of another kind costs a warning and the loop goes on; if no shape yields an
      // object, import() reports NothingMade.
      addWarning(importer_warning::ShapeLeftOut);
      log.logLoadedShape(read);
    }
  }
  log.writeLine("\nConversion to parametric objects is done.");
  log.writeSummary(shapes, std::vector<WObject_Export*>(objects.begin(), objects.end()));
  return true;
}

// The list holds plain pointers, so clearing it deletes none of the objects.
void WImporter::forgetObjects() { objects.clear(); }

double WImporter::setUnit(int code) { return applyUnit(code); }

std::size_t WImporter::getObjectCount() const { return objects.size(); }

// An index past the end gives null here, whereas getError() and getWarning() throw.
WObject_Export* WImporter::getObject(std::size_t index) const {
  return index < objects.size() ? objects[index] : nullptr;
}

std::size_t WImporter::getErrorCount() const { return errors.size(); }

int WImporter::getError(std::size_t index) const { return importer_detail::codeAt(errors, index); }

std::size_t WImporter::getWarningCount() const { return warnings.size(); }

int WImporter::getWarning(std::size_t index) const { return importer_detail::codeAt(warnings, index); }

int WImporter::getFileUnits() const { return unit_code::Unspecified; }

void WImporter::setLogFile(const char* path) {
  log = ConversionLog(std::filesystem::path(path == nullptr ? "" : path));
}

void WImporter::closeLog() { log = ConversionLog(); }

bool WImporter::repairsShapes() const { return true; }

bool WImporter::setFileName(const char* name) {
  fileName = name;
  log.writeLine("File name: " + fileName);
  std::error_code error;
  if (!fileName.empty() && std::filesystem::exists(std::filesystem::path(fileName), error)) return true;
  log.writeLine("File does not exist: " + fileName);
  addError(importer_error::FileMissing);
  return false;
}

double WImporter::applyUnit(int code) {
  const double perMetre = unitScaleFactor(code);
  // With 1000 units to the metre the stored scale is 0.001, while the caller gets 1000 back.
  scale = 1.0 / perMetre;
  return perMetre;
}

double WImporter::scaleFactor() const { return scale; }

void WImporter::addCreatedObject(std::unique_ptr<WObject> object) {
  if (object == nullptr) return;
  log.logCreatedObject(*object);
  // Room is made before release(), so that push_back() need not allocate, and cannot fail doing
  // so, once no unique_ptr owns the object.
  objects.reserve(objects.size() + 1);
  objects.push_back(object.release());
}

}  // namespace qvx
