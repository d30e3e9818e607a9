#include "geombridge/Importer.h"

#include "geombridge/DxfControl.h"
#include "geombridge/LengthUnits.h"
#include "geombridge/TextForm.h"
#include "KernelSignals.h"
#include "StepTextCheck.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_ReportEntity.hxx>
#include <Message_ProgressRange.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_MeasureWithUnit.hxx>
#include <StepBasic_NamedUnit.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepRepr_ItemDefinedTransformation.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_PropertyDefinitionRepresentation.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_VertexPoint.hxx>
#include <StepVisual_StyledItem.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>

#include <fstream>
#include <cmath>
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

// Whether the kernel's shape translation reads entities of this kind: geometric and topological
// items, the representations that hold them with their contexts and units, the transformations
// between them and the product structure that leads to them. Styles are not read.
bool readByShapeTranslation(const Handle(Standard_Transient)& entity) {
  if (entity->IsKind(STANDARD_TYPE(StepVisual_StyledItem))) return false;
  static const Handle(Standard_Type) kinds[] = {
      STANDARD_TYPE(StepRepr_RepresentationItem),
      STANDARD_TYPE(StepRepr_Representation),
      STANDARD_TYPE(StepRepr_RepresentationContext),
      STANDARD_TYPE(StepRepr_RepresentationMap),
      STANDARD_TYPE(StepRepr_RepresentationRelationship),
      STANDARD_TYPE(StepRepr_ItemDefinedTransformation),
      STANDARD_TYPE(StepRepr_PropertyDefinition),
      STANDARD_TYPE(StepRepr_PropertyDefinitionRepresentation),
      STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation),
      STANDARD_TYPE(StepBasic_Product),
      STANDARD_TYPE(StepBasic_ProductDefinition),
      STANDARD_TYPE(StepBasic_ProductDefinitionFormation),
      STANDARD_TYPE(StepBasic_ProductDefinitionRelationship),
      STANDARD_TYPE(StepBasic_NamedUnit),
      STANDARD_TYPE(StepBasic_MeasureWithUnit),
  };
  for (const Handle(Standard_Type)& kind : kinds)
    if (entity->IsKind(kind)) return true;
  return false;
}

// The first entity that the shape translation reads and that failed to read (a reference to an
// entity of the wrong kind, a parameter missing), described with its
// label, its kind and the first failure: "#62 StepGeom_Vector: Parameter n0.2 (orientation) : Entity
// has illegal type". Empty when there is none. Such an entity keeps null fields, which the
// translation follows without a check.
std::string firstUnreadableEntity(const Handle(Interface_InterfaceModel)& model) {
  if (model.IsNull()) return {};
  for (int number = 1; number <= model->NbEntities(); ++number) {
    if (!model->IsErrorEntity(number)) continue;
    const Handle(Standard_Transient) entity = model->Value(number);
    if (entity.IsNull() || !readByShapeTranslation(entity)) continue;
    std::string text = model->StringLabel(entity)->ToCString();
    text += std::string(" ") + entity->DynamicType()->Name();
    const Handle(Interface_Check) check = model->ReportEntity(number)->Check();
    if (check->NbFails() > 0) text += std::string(": ") + check->CFail(1);
    return text;
  }
  return {};
}

// Whether a point that the translation takes as a point in space is one: three finite coordinates.
// The kernel reads a point of two coordinates without complaint, and its translation of a vertex
// or a placement then follows the empty point that such a point makes.
bool isPointInSpace(const Handle(StepGeom_CartesianPoint)& point) {
  if (point.IsNull() || point->NbCoordinates() != 3) return false;
  for (int i = 1; i <= 3; ++i)
    if (!std::isfinite(point->CoordinatesValue(i))) return false;
  return true;
}

// The first vertex or 3D placement whose point is no point in space, described as
// "#24 StepShape_VertexPoint"; empty when there is none.
std::string firstVertexWithoutPoint(const Handle(Interface_InterfaceModel)& model) {
  if (model.IsNull()) return {};
  for (int number = 1; number <= model->NbEntities(); ++number) {
    const Handle(Standard_Transient) entity = model->Value(number);
    bool broken = false;
    if (const auto vertex = Handle(StepShape_VertexPoint)::DownCast(entity); !vertex.IsNull())
      broken = vertex->VertexGeometry().IsNull() ||
               (vertex->VertexGeometry()->IsKind(STANDARD_TYPE(StepGeom_CartesianPoint)) &&
                !isPointInSpace(Handle(StepGeom_CartesianPoint)::DownCast(vertex->VertexGeometry())));
    else if (const auto placement = Handle(StepGeom_Axis2Placement3d)::DownCast(entity); !placement.IsNull())
      broken = !isPointInSpace(placement->Location());
    if (broken) return std::string(model->StringLabel(entity)->ToCString()) + " " + entity->DynamicType()->Name();
  }
  return {};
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
  // The text is checked first: the kernel's reader repairs what it cannot parse into entities that
  // are never freed, and its translation follows a cycle of references without end.
  if (std::string text; exact_geometry_readers_detail::readWholeFile(getFileName(), text)) {
    const std::string fault = step_text_check::findTextFault(text);
    if (!fault.empty()) {
      getLog().writeLine("ERROR: the file cannot be read: " + fault);
      addError(importer_error::ReadFailed);
      return false;
    }
  }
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
  // The translation trusts the entities it follows; a file in which one of them failed to read is
  // refused as unreadable before the translation starts.
  std::string unreadable = exact_geometry_readers_detail::firstUnreadableEntity(reader.Model());
  if (unreadable.empty()) unreadable = exact_geometry_readers_detail::firstVertexWithoutPoint(reader.Model());
  if (!unreadable.empty()) {
    getLog().writeLine("ERROR: the file holds an entity that cannot be read: " + unreadable);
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
