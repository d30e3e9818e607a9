/*
 * Shows structural forces along centre lines on a cross section: a scene draws the lines and their
 * axes, and a view data object builds that scene, its display manager and its texts. The contour
 * type is held by the display manager; the view reads and writes it there through the scene, and
 * the manager's change event carries it on to the centre line visualization. The list of lines
 * belongs to the view's centre line data and is handed to the scene, which listens to it and
 * rebuilds its items when a line is added. Titles and contour type go through the scene, so asking
 * for them before it exists ends in EInvalidCast.
 */
#include "features/forces/StructuralForcesCrossSection.h"

#include <array>

#include "core/Translate.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace structural_forces_cross_section {
// The geometry flag "Structure axes".
constexpr int kStructureAxesFlag = 62;
}  // namespace structural_forces_cross_section

// --- Scene ---------------------------------------------------------------------------

TVisualizationStructuralForcesCrossSection::TVisualizationStructuralForcesCrossSection(
    TDisplayManagerCrossSectionStructuralForces* ADisplayManager, TVisualizationProject_Abstract* AProject,
    TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection, TStructuralForcesCenterLines* ACenterLines)
    : TVisualizationCrossSection(ADisplayManager, AProject, AVisibilityManager, ACrossSection),
      FCrossSectionData(ACrossSection) {
  ACenterLines->StructuralForcesCLAdded().AddHandler(
      {this, &TVisualizationStructuralForcesCrossSection::centerLineAdded});
  ACenterLines->StructuralForcesCLDeleted().AddHandler(
      {this, &TVisualizationStructuralForcesCrossSection::centerLineDeleted});
  // The cast yields null for a state manager that is no TVisibilityManager, and that null is
  // passed on without an exception here.
  FCenterLineVisualization =
      std::make_unique<TCenterLineVisualization>(ADisplayManager, AProject, ProjectObjectManager(AProject),
                                                 dynamic_cast<TVisibilityManager*>(AVisibilityManager), ACenterLines);
  ADisplayManager->OnContourTypeChanged().AddHandler(
      {this, &TVisualizationStructuralForcesCrossSection::contourTypeChanged});
}

TVisualizationStructuralForcesCrossSection::~TVisualizationStructuralForcesCrossSection() = default;

// The base class holds the manager under its general type, so the cast is repeated on each call; a
// missing manager fails it just as one of another kind does.
TDisplayManagerCrossSectionStructuralForces&
TVisualizationStructuralForcesCrossSection::StructuralForcesDisplayManager() const {
  auto* manager = dynamic_cast<TDisplayManagerCrossSectionStructuralForces*>(DisplayManager());
  if (!manager) throw EInvalidCast("Invalid class typecast");
  return *manager;
}

// The rebuild replaces what the scene displays, so it is handed to the UI thread rather than run
// directly on the caller's.
void TVisualizationStructuralForcesCrossSection::HandleInvalidation() {
  RunOnUiThread([this] { RebuildCenterLineItems(*this, *CenterLines()); });
}

void TVisualizationStructuralForcesCrossSection::CalcMinMax() {
  double low = 0, high = 0;
  // Without a range the zeros in low and high mean nothing, so the display manager keeps the
  // limits it has.
  if (!FCenterLineVisualization->CalcMinMax(low, high)) return;
  DisplayManager()->SetMinMaxValues(low, high, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Draws one triplet of axes per calculated line, at the middle between its first segment's start
// and its last segment's end. For a line from (0, 0, 0) to (4, 0, 0) and the normal (0, 0, 1), the
// triplet sits at (2, 0, 0) with the axes (1, 0, 0), (0, 0, 1) and (0, -1, 0).
void TVisualizationStructuralForcesCrossSection::DrawCrossSectionAxes() {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(structural_forces_cross_section::kStructureAxesFlag)) return;
  const TQvxPointRec normal = FCrossSectionData.Normal();
  TStructuralForcesCenterLines& lines = *CenterLines();
  for (int i = 0; i < lines.Count(); ++i) {
    TStructuralForcesCenterLine* line = lines.Items(i);
    // Both tests are needed: a line without segments counts as calculated, and front() and back()
    // on an empty list are undefined. A line not yet calculated is skipped, not computed, because
    // its end points are valid only once the primary cut exists.
    if (!line->IsCalculated() || line->Segments().empty()) continue;
    const TQvxPointRec start = line->Segments().front()->SegmentStartPoint();
    const TQvxPointRec end = line->Segments().back()->SegmentEndPoint();
    TQvxPointRec along = end - start;
    const double length = std::sqrt(along.X * along.X + along.Y * along.Y + along.Z * along.Z);
    // When start and end coincide the division is left out; along and the cross product below then
    // stay zero vectors instead of becoming NaN.
    if (length > 0) along = (1 / length) * along;
    // The cross product along × normal, in that order; swapping the factors would flip the third
    // axis.
    const TQvxPointRec third{along.Y * normal.Z - along.Z * normal.Y, along.Z * normal.X - along.X * normal.Z,
                             along.X * normal.Y - along.Y * normal.X};
    const std::array<TQvxPointRec, 3> axes{along, normal, third};
    DrawAxesTriplet(0.5 * (start + end), normal, axes);
  }
}

void TVisualizationStructuralForcesCrossSection::centerLineAdded(TStructuralForcesCenterLine* const& ACenterLine) {
  // Asking for the event also makes the line's segments listen to the project's step changes, so a
  // later step reaches this scene through the line.
  ACenterLine->OnInvalidated().AddHandler({this, &TVisualizationStructuralForcesCrossSection::centerLineInvalidated});
  HandleInvalidation();
}

void TVisualizationStructuralForcesCrossSection::contourTypeChanged(const TContourType& AContourType) {
  FCenterLineVisualization->SetContourType(AContourType);
}

// --- View data -----------------------------------------------------------------------

std::unique_ptr<TVisualizationDataStructuralForcesCrossSection> TVisualizationDataStructuralForcesCrossSection::Create(
    TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
    const TVisualizationDataCrossSection& AOriginal) {
  std::unique_ptr<TVisualizationDataStructuralForcesCrossSection> view(
      new TVisualizationDataStructuralForcesCrossSection(AProjectManager));
  // Only the address is kept, so AOriginal must outlive every use the view makes of it.
  view->FOriginal = &AOriginal;
  const TBaseCrossSection& source = AOriginal.CrossSectionData();
  // The section is built from the source's number and points; the source's cut itself is not
  // handed over.
  view->ConstructSection(ADisplayManager, source.CrossSectionNumber(), source.GetCSPoints());
  return view;
}

TVisualizationStructuralForcesCrossSection*
TVisualizationDataStructuralForcesCrossSection::StructuralForcesVisualization() const {
  auto* scene = dynamic_cast<TVisualizationStructuralForcesCrossSection*>(Visualization());
  if (!scene) throw EInvalidCast("Invalid class typecast");
  return scene;
}

TContourType TVisualizationDataStructuralForcesCrossSection::GetContourType() const {
  return StructuralForcesVisualization()->StructuralForcesDisplayManager().GetContourType();
}

void TVisualizationDataStructuralForcesCrossSection::SetContourType(TContourType AContourType) {
  StructuralForcesVisualization()->StructuralForcesDisplayManager().SetContourType(AContourType);
}

TStructuralForcesCenterLines* TVisualizationDataStructuralForcesCrossSection::GetCenterLines() const {
  return StructuralForcesVisualization()->CenterLines();
}

std::string TVisualizationDataStructuralForcesCrossSection::GetForceTitle() const {
  return ForceTitle(GetReportInfoManager(), GetContourType(), DisplayManager()->DisplayType().FDescription);
}

TTitleLines TVisualizationDataStructuralForcesCrossSection::DetermineTitleText() const {
  TTitleLines lines = TVisualizationDataCrossSection::DetermineTitleText();
  // Only the first line is replaced, by the force title and the suffix; the others stay as the
  // base class made them.
  lines[0] = GetForceTitle() + DetermineTitleSuffix();
  return lines;
}

std::string TVisualizationDataStructuralForcesCrossSection::DetermineUnitText() const {
  const TDataModel* model = DataModel();
  return model ? model->GetUnit(GetContourType()) : std::string();
}

std::string TVisualizationDataStructuralForcesCrossSection::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  std::string description = project ? CallTypeNames()[project->GetCallType()] : std::string();
  description = Format("%s, %s", {description, TranslateText("Structural forces in volume plates")});
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  // An empty phase text is left out, so that no ", , " appears before the force title.
  if (!phaseStep.empty()) description = Format("%s, %s", {description, phaseStep});
  return Format("%s, %s", {description, GetForceTitle()});
}

// The scene needs both concrete types, so both casts are checked before anything is built; the
// second relies on CreateDisplayManager returning the matching kind.
void TVisualizationDataStructuralForcesCrossSection::CreateVisualization() {
  auto* lines =
      dynamic_cast<TStructuralForcesCenterLines*>(CenterLineVisualizationData().StructuralForcesCenterLines());
  auto* manager = dynamic_cast<TDisplayManagerCrossSectionStructuralForces*>(DisplayManager());
  if (!lines || !manager) throw EInvalidCast("Invalid class typecast");
  SetVisualization(std::make_unique<TVisualizationStructuralForcesCrossSection>(
      manager, ProjectManager(), &VisibilityManager(), CrossSectionData(), lines));
}

// Both arguments are ignored: the view starts with the image entry for N11, whatever the caller
// displayed. If the catalogue has none, total displacements serve instead, and without a catalogue
// the display type stays null. A project is required, since it is dereferenced below.
std::unique_ptr<TDisplayManager> TVisualizationDataStructuralForcesCrossSection::CreateDisplayManager(
    const TDisplayManager*, const TReportInformation*) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  const TReportInformation* displayType =
      catalogue ? catalogue->FindInformationOfContourType(TReportOutputType::otImage, TContourType::ctPlaneStructureN11)
                : nullptr;
  if (!displayType && catalogue) displayType = catalogue->NamedItem(TNamedReportItem::nriTotalDisplacements);
  auto manager = TDisplayManager::Create<TDisplayManagerCrossSectionStructuralForces>(
      displayType, nullptr, TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
  manager->SetPlotTypes();
  return manager;
}

void TVisualizationDataStructuralForcesCrossSection::DoReInitialize() {
  TVisualizationDataCrossSection::DoReInitialize();
  // Passes the scene's current contour type to the centre line data, so that both agree after the
  // base class has reinitialized; it needs the scene to be in place.
  CenterLineVisualizationData().SetContourType(GetContourType());
}

}  // namespace qvx
