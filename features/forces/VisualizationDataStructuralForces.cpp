/*
 * Provides the view data for forces along centre lines through volume piles (3D) and volume plates
 * (2D). The force on show is held by the display manager, and the title, the unit and the
 * centre-line data all take it from there. The shared base does this work, while the 3D and 2D
 * classes supply the caption, the scene and a display manager with its first force. The
 * centre-line object must exist before a scene can be created, though it may still hold no lines.
 * Copies receive clones of the lines and are then told which force to show.
 */
#include "features/forces/VisualizationDataStructuralForces.h"

#include "visualization/core/StringDrawingUtil.h"
#include "core/Translate.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/ForceTypeLists.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// The texts are initialised on each call, so the caption can be asked for before anything else has
// set them up.
std::string ForceContourTypeSymbol(TContourType AContourType) {
  InitializeGlobalDataModelTexts();
  return ContourTypeCaptions()[AContourType];
}

// The checked way to the display manager: a missing one and one of another class both throw.
// GetContourType and SetContourType go through here, so they throw as well, and so does everything
// that asks for the current force.
TDisplayManagerStructuralForcesBase& TVisualizationDataStructuralForces::StructuralForcesDisplayManager() const {
  auto* manager = dynamic_cast<TDisplayManagerStructuralForcesBase*>(DisplayManager());
  if (!manager) throw EInvalidCast("Invalid class typecast");
  return *manager;
}

TContourType TVisualizationDataStructuralForces::GetContourType() const {
  return StructuralForcesDisplayManager().GetContourType();
}

void TVisualizationDataStructuralForces::SetContourType(TContourType AContourType) {
  StructuralForcesDisplayManager().SetContourType(AContourType);
}

// Null when there is no centre-line object or it is of another class. The callers differ in what
// they make of this: the title reports no lines, copying skips them, and creating a scene throws.
TStructuralForcesCenterLines* TVisualizationDataStructuralForces::GetCenterLines() const {
  return dynamic_cast<TStructuralForcesCenterLines*>(CenterLineVisualizationData().StructuralForcesCenterLines());
}

const TReportInformation* TVisualizationDataStructuralForces::ForcesDisplayType(TContourType AContourType) const {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return nullptr;
  // Prefers the image entry of this force and falls back to total displacements. Null is returned
  // if there is no catalogue, and may also come from the fallback lookup.
  if (const TReportInformation* item =
          catalogue->FindInformationOfContourType(TReportOutputType::otImage, AContourType))
    return item;
  return catalogue->NamedItem(TNamedReportItem::nriTotalDisplacements);
}

// The fallback text is used both without a catalogue and when it has no image entry for the force.
// The symbol is added in each case: a description "Bending moments" with the symbol "M" gives
// "Bending moments M".
std::string ForceTitle(const TReportInfoManager_Abstract* ACatalogue, TContourType AForce,
                       const std::string& AFallback) {
  const TReportInformation* item =
      ACatalogue ? ACatalogue->FindInformationOfContourType(TReportOutputType::otImage, AForce) : nullptr;
  return (item ? item->FDescription : AFallback) + " " + ForceContourTypeSymbol(AForce);
}

std::string TVisualizationDataStructuralForces::GetForceTitle() const {
  return ForceTitle(GetReportInfoManager(), GetContourType(), DisplayManager()->DisplayType().FDescription);
}

TTitleLines TVisualizationDataStructuralForces::DetermineTitleText() const {
  TTitleLines lines = TVisualizationDataModel::DetermineTitleText();
  // Replaces only the first line; the base class's other lines stay unless there are no centre
  // lines.
  lines[0] = GetForceTitle() + DetermineTitleSuffix();
  // Forces come from centre lines: before the first there is no force, not one of 0.
  if (const TStructuralForcesCenterLines* centerLines = GetCenterLines(); !centerLines || centerLines->Count() == 0) {
    lines[1] = TranslateText("No centre line runs through the volumes yet");
    // A blank overwrites what the base class put here, so that no value is left standing below the
    // message.
    lines[2] = " ";
  }
  return lines;
}

std::string TVisualizationDataStructuralForces::DetermineUnitText() const {
  const TDataModel* model = DataModel();
  if (!model) return {};
  const TContourType force = GetContourType();
  // Centre-line forces have quantities of their own, which are asked for first. Only a force
  // without one (qtdmUndefined) takes the model's unit for the contour type.
  const TQuantityType_DataModel quantity = CenterLineForceQuantity(force);
  if (quantity != TQuantityType_DataModel::qtdmUndefined) return model->GenInfo()->QuantityTypeToString(quantity);
  return model->GetUnit(force);
}

std::string TVisualizationDataStructuralForces::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  std::string description = project ? CallTypeNames()[project->GetCallType()] : std::string();
  // The text grows in steps: call type, kind, phase if there is one, then force title. The text so
  // far is passed as an argument and never as the pattern, so a percent sign in a phase name is
  // not read as a placeholder.
  description = Format("%s, %s", {description, GetKindCaption()});
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  if (!phaseStep.empty()) description = Format("%s, %s", {description, phaseStep});
  return Format("%s, %s", {description, GetForceTitle()});
}

std::unique_ptr<TVisualizationDataBase> TVisualizationDataStructuralForces::Clone() const {
  // The base class's copy must be of this class for the unchecked cast below, so each derived
  // class has to create its own type in CreateEmptyClone.
  std::unique_ptr<TVisualizationDataBase> copy = TVisualizationDataModel::Clone();
  // Assigning a display manager copies its general settings, not the force it shows.
  static_cast<TVisualizationDataStructuralForces&>(*copy).SetContourType(GetContourType());
  return copy;
}

void TVisualizationDataStructuralForces::DoReInitialize() {
  TVisualizationDataModel::DoReInitialize();
  // SetContourType above only reaches the display manager. This line passes the force on to the
  // centre-line data, after the base class has done its part, so both name the same force
  // following each re-initialisation.
  CenterLineVisualizationData().SetContourType(GetContourType());
}

// Shared by both CreateEmptyClone methods, with T as the class to create. The current display
// manager is handed to Create as the one to start from.
template <class T>
std::unique_ptr<TVisualizationData> TVisualizationDataStructuralForces::CopyWithCenterLines() const {
  std::unique_ptr<T> copy = Create<T>(ProjectManager(), DisplayManager(), nullptr);
  // Each line is cloned, so the two views do not share line objects. release() gives up ownership,
  // which AddCenterLine has to take over. Without a centre-line object the copy is returned with
  // no lines added.
  if (TStructuralForcesCenterLines* lines = GetCenterLines())
    for (int i = 0; i < lines->Count(); ++i)
      copy->CenterLineVisualizationData().AddCenterLine(lines->Items(i)->Clone().release());
  return copy;
}

// --- 3D ------------------------------------------------------------------------------------

std::string TVisualizationDataStructuralForces3D::GetKindCaption() const {
  return TranslateText("Structural forces in volume piles");
}

// The cast is unchecked and relies on CreateVisualization being what sets the scene. Before a
// scene is set the result is null.
TVisualizationStructuralForces* TVisualizationDataStructuralForces3D::StructuralForcesVisualization() const {
  return static_cast<TVisualizationStructuralForces*>(Visualization());
}

void TVisualizationDataStructuralForces3D::CreateVisualization() {
  auto* lines = GetCenterLines();
  // Only a missing object throws, not an empty list: the scene keeps a plain pointer to the lines
  // and can be made before the first line is drawn.
  if (!lines) throw EInvalidCast("Invalid class typecast");
  SetVisualization(std::make_unique<TVisualizationStructuralForces>(
      static_cast<TDisplayManagerStructuralForces*>(DisplayManager()), ProjectManager(), &VisibilityManager(), lines));
}

std::unique_ptr<TDisplayManager> TVisualizationDataStructuralForces3D::CreateDisplayManager(const TDisplayManager*,
                                                                                            const TReportInformation*) {
  // Both arguments are ignored; a new manager is made each time, opening on ctLinearStructureN.
  // CreateVisualization casts to exactly this class without a check, so the two must change
  // together. A project is required, as it is dereferenced.
  auto manager = TDisplayManager::Create<TDisplayManagerStructuralForces>(
      ForcesDisplayType(TContourType::ctLinearStructureN), nullptr,
      TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
  manager->SetPlotTypes();
  return manager;
}

std::unique_ptr<TVisualizationData> TVisualizationDataStructuralForces3D::CreateEmptyClone() const {
  return CopyWithCenterLines<TVisualizationDataStructuralForces3D>();
}

// --- 2D ------------------------------------------------------------------------------------

std::string TVisualizationDataStructuralForces2D::GetKindCaption() const {
  return TranslateText("Structural forces in volume plates");
}

// Unchecked in the same way as the 3D accessor: the type holds because CreateVisualization below
// sets this scene class.
TVisualizationSoilStructureForces* TVisualizationDataStructuralForces2D::SoilStructureForcesVisualization() const {
  return static_cast<TVisualizationSoilStructureForces*>(Visualization());
}

void TVisualizationDataStructuralForces2D::CreateVisualization() {
  auto* lines = GetCenterLines();
  // The same rule as in 3D: an empty list is accepted, a missing one is not.
  if (!lines) throw EInvalidCast("Invalid class typecast");
  SetVisualization(std::make_unique<TVisualizationSoilStructureForces>(
      static_cast<TDisplayManagerSoilStructureForces*>(DisplayManager()), ProjectManager(), &VisibilityManager(),
      lines));
}

std::unique_ptr<TDisplayManager> TVisualizationDataStructuralForces2D::CreateDisplayManager(const TDisplayManager*,
                                                                                            const TReportInformation*) {
  // The plane view opens on ct2DM instead of a normal force type. The class made here has to match
  // the cast in CreateVisualization above.
  auto manager = TDisplayManager::Create<TDisplayManagerSoilStructureForces>(
      ForcesDisplayType(TContourType::ct2DM), nullptr,
      TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
  manager->SetPlotTypes();
  return manager;
}

std::unique_ptr<TVisualizationData> TVisualizationDataStructuralForces2D::CreateEmptyClone() const {
  return CopyWithCenterLines<TVisualizationDataStructuralForces2D>();
}

}  // namespace qvx
