/*
 * Collects shapes and writes them as BRep, STEP or DXF. FileWriter::addObject takes the shape out
 * of an object, refuses discrete geometry where the format does not accept it, scales the shape
 * and passes it to the format's addShape; write then calls the format's writeFile. Since scaling
 * happens while an object is added, setUnit has to come before addObject for BRep and DXF.
 * StepWriter instead leaves the unit conversion to Open CASCADE at write time.
 */
#include "geombridge/FileWriters.h"

#include "geombridge/DxfControl.h"
#include "geombridge/LengthUnits.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"

#include <BRepTools.hxx>
#include <GeomAbs_CurveType.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qvx {

namespace file_writers_detail {

// Whether the shape holds a discrete surface or a poly-line of GeomBridge's own.
bool holdsDiscreteGeometry(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    if (getFaceSurfaceType(TopoDS::Face(faces.Current())) == GeomAbs_OtherSurface) return true;
  for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next())
    if (getEdgeCurveType(TopoDS::Edge(edges.Current())) == GeomAbs_OtherCurve) return true;
  return false;
}

// Creates Open CASCADE's STEP parameters and keeps shapes in metres, once per process.
void initializeStepOnce() {
  static const bool done = [] {
    // Constructing a writer is what registers the STEP parameters; SetCVal returns false for a
    // parameter that does not exist yet. If the throw below is taken, the static stays
    // uninitialised and the next call tries again.
    STEPControl_Writer writer;
    if (!Interface_Static::SetCVal("xstep.cascade.unit", "M"))
      throw std::runtime_error("Cannot initilize global variable xstep.cascade.unit");
    return true;
  }();
  (void)done;
}

}  // namespace file_writers_detail

FileWriter_Export::~FileWriter_Export() = default;

int FileWriter::addObject(WObject_Export* object, double factor) {
  TopoDS_Shape shape = heldShape(object);
  // Refused and Nothing leave the writer unchanged, so a caller can go on with further objects.
  if (shape.IsNull()) return file_writer_added::Nothing;
  if (!acceptsDiscreteGeometry() && file_writers_detail::holdsDiscreteGeometry(shape))
    return file_writer_added::Refused;
  // The unit's scale and the caller's factor multiply: a scale of 1000 and a factor of 2 enlarge
  // the shape 2000 times. In StepWriter, whose scaleFactor is 1, the same call enlarges it twice.
  scaleShape(shape, scaleFactor() * factor);
  addShape(shape);
  return file_writer_added::Added;
}

// A null path becomes an empty string, because constructing std::string from a null pointer is
// undefined.
bool FileWriter::write(const char* path) { return writeFile(path != nullptr ? std::string(path) : std::string()); }

// Goes through applyUnit so that the STEP and DXF writers can also record the unit for their file.
// Shapes already added keep the scale they were added with.
void FileWriter::setUnit(int code) { applyUnit(code); }

double FileWriter::applyUnit(int code) {
  scale = unitScaleFactor(code);
  return scale;
}

double FileWriter::scaleFactor() const { return scale; }

bool FileWriter::acceptsDiscreteGeometry() const { return false; }

BRepWriter::BRepWriter() { builder.MakeCompound(compound); }

BRepWriter::~BRepWriter() = default;

bool BRepWriter::writeFile(const std::string& path) {
  // A compound without children means nothing was added; no file is written then.
  if (compound.IsNull() || !TopoDS_Iterator(compound).More()) return false;
  // Discrete geometry is written through GeomBridge's own BRep text handler.
  ensureGeomBridgeInitialized();
  // Triangulations are stored, their normals are not.
  return BRepTools::Write(compound, path.c_str(), Standard_True, Standard_False, TopTools_FormatVersion_VERSION_3);
}

void BRepWriter::addShape(const TopoDS_Shape& shape) { builder.Add(compound, shape); }

bool QvxBRepWriter::acceptsDiscreteGeometry() const { return true; }

StepWriter::StepWriter() = default;

StepWriter::~StepWriter() = default;

double StepWriter::applyUnit(int code) {
  stepUnit = stepUnitName(code);
  return FileWriter::applyUnit(code);
}

bool StepWriter::writeFile(const std::string& path) {
  // Interface_Static holds its parameters for the whole process. The lock covers the setting, the
  // transfer and the writing, so that another thread using it cannot change the unit in between.
  const std::lock_guard<std::mutex> lock(stepUnitSettingsLock());
  file_writers_detail::initializeStepOnce();
  // A writer whose unit was never chosen writes metres.
  const std::string unit = stepUnit.empty() ? "M" : stepUnit;
  // Set before the writer is made and the shapes are transferred, and set on every write, since an
  // earlier file may have left another unit behind.
  if (!Interface_Static::SetCVal("write.step.unit", unit.c_str()))
    throw std::runtime_error("Cannot initilize global variable write.step.unit");
  STEPControl_Writer writer;
  for (const TopoDS_Shape& shape : shapes) writer.Transfer(shape, STEPControl_AsIs);
  return writer.Write(path.c_str()) == IFSelect_RetDone;
}

void StepWriter::addShape(const TopoDS_Shape& shape) { shapes.Append(shape); }

double StepWriter::scaleFactor() const { return 1.0; }

DxfWriter::DxfWriter() = default;

DxfWriter::~DxfWriter() = default;

double DxfWriter::applyUnit(int code) {
  // Codes outside 1 to unit_code::Last are recorded as Unspecified, so the header never carries an
  // unknown number.
  dxfUnit = code >= 1 && code <= unit_code::Last ? code : unit_code::Unspecified;
  return FileWriter::applyUnit(code);
}

bool DxfWriter::writeFile(const std::string& path) {
  DxfControl_Writer writer;
  for (const TopoDS_Shape& shape : shapes) writer.TransferShape(shape, 0);
  if (writer.WriteFile(path.c_str()) != IFSelect_RetDone) return false;
  return insertUnitsHeader(path);
}

void DxfWriter::addShape(const TopoDS_Shape& shape) { shapes.Append(shape); }

// Adds the unit to a finished DXF file by copying it line by line to a .tmp file beside it and
// then putting the copy in its place.
bool DxfWriter::insertUnitsHeader(const std::string& path) const {
  const std::filesystem::path target = std::filesystem::u8path(path);
  const std::filesystem::path copy = std::filesystem::u8path(path + ".tmp");
  {
    // The copy is made only once the written file could be opened.
    std::ifstream input(target);
    if (!input) return false;
    std::ofstream output(copy, std::ios::trunc);
    if (!output) return false;
    std::string line;
    bool inserted = false;
    while (std::getline(input, line)) {
      output << line << '\n';
      if (inserted) continue;
      // The search uses an upper-case copy; the line itself is written as it was read. The cast to
      // unsigned char matters because toupper is undefined for negative values.
      std::string upper = line;
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      if (upper.find("HEADER") == std::string::npos) continue;
      // A DXF entry is a pair of lines, group code then value: 9 introduces the variable name and
      // 70 its integer. Only the first line containing HEADER gets the entry.
      output << "  9\n$INSUNITS\n  70\n     " << dxfUnit << '\n';
      inserted = true;
    }
    // The flush brings out write errors such as a full disk while the original still exists. The
    // streams close with this block, before the files are removed and renamed, which Windows would
    // refuse for open files.
    if (input.bad() || !output.flush()) return false;
  }
  std::error_code error;
  if (!std::filesystem::remove(target, error)) return false;
  std::filesystem::rename(copy, target, error);
  return !error;
}

}  // namespace qvx

// The caller owns the returned writer. The two BRep writers differ in whether addObject accepts
// discrete geometry.
qvx::FileWriter_Export* CreateBRepWriter() { return new qvx::BRepWriter(); }
qvx::FileWriter_Export* CreateQvxBRepWriter() { return new qvx::QvxBRepWriter(); }
qvx::FileWriter_Export* CreateStepWriter() { return new qvx::StepWriter(); }
qvx::FileWriter_Export* CreateDxfWriter() { return new qvx::DxfWriter(); }
