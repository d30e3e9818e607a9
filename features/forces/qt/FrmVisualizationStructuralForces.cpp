/*
 * Provides the windows for structural forces in volumes: a shared base with one window for 3D
 * projects and one for 2D projects, and a separate window for a cut of a 3D project. The cut's
 * window derives from the cross-section window, so it shares code through the helper namespace and
 * the free AdjustStructuralForcesMenus, not through the base. Choosing a force leads to
 * UpdateContourType, which sets the type, recalculates the centre lines and redraws. Menu
 * corrections have to run after the inherited menu pass, which would otherwise undo them.
 */
#include "features/forces/qt/FrmVisualizationStructuralForces.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "features/forces/CenterLinesCsCurves.h"
#include "features/forces/ForceTypeLists.h"
#include "features/forces/SoilStructureForcesOptions.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/StructuralForcesCrossSection.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/forces/qt/FrmImportCenterLines.h"
#include "features/forces/qt/FrmSoilStructureForcesOptions.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "core/MessageBoxes.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "features/sections/CrossSectionWindowHooks.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"
#include "runtime/Exceptions.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/MenuEntry.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_visualization_structural_forces {

using enum TContourType;

// The order of these arrays is the order of the menu items made from them.
constexpr std::array kForces3D{ctX,
                               ctY,
                               ctZ,
                               ctLinearStructureN,
                               ctPlaneStructureQ13,
                               ctPlaneStructureQ23,
                               ctLinearStructureM2,
                               ctLinearStructureM3};
constexpr std::array kForces2D{ctX, ctY, ct2DNx, ct2DQ, ct2DM};
constexpr std::array kForcesCrossSection{ctPlaneStructureN11, ctPlaneStructureN22, ctPlaneStructureQ12,
                                         ctPlaneStructureQ23, ctPlaneStructureQ13, ctPlaneStructureM11,
                                         ctPlaneStructureM22, ctPlaneStructureM12};

// Entries are looked up by caption, so the text must match the menu's own, including the position
// of the ampersand.
constexpr const char* kForcesMenu = "F&orces";
// The view-kind pictures (those of the menu commands that open the views).
constexpr std::int32_t kPlatesImage = 41;
constexpr std::int32_t kPilesImage = 42;
constexpr const char* kCurvesItem = "Cross section curves";
constexpr const char* kOptionsItem = "Structural forces in volumes options...";
// Names the hidden setting that decides whether the options item is offered in the 2D window.
constexpr const char* kAdvancedOptionsToggle = "VISTAR_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_OPTIONS";

// What a model view offers and these views do not.
constexpr std::string_view kHiddenItems[] = {"Interface &stresses",
                                             "Discontinuity &stresses",
                                             "&Deformations",
                                             "&Vertical cross section",
                                             "&Hint box",
                                             "Cross section h&eight",
                                             "Cross section &points",
                                             "Show whole structures",
                                             "Show structure on cross section",
                                             "&Loads",
                                             "Prescribed &displacements",
                                             "&Select points for curves",
                                             "C&urves manager...",
                                             "&Stresses",
                                             "Create chart",
                                             "Select for curves",
                                             "Cross section structures",
                                             "&Distance measurement..."};

// The leading contour type of a catalogue item: an image's first scalar, a table's first column.
TContourType LeadingContourType(const TReportInformation& AItem) {
  // ctNone is the answer for an item without contours, so such an item is never taken for mesh
  // quality or element area.
  if (AItem.IsImage()) return AItem.HasScalar() ? AItem.GetScalarContour(0) : ctNone;
  return AItem.ContourCount() > 0 ? AItem.GetContourType(0) : ctNone;
}

// Hides the catalogue's entries of the mesh quality and the element areas (plots and tables), and the
// connectivity plot, everywhere below the entry.
void HideCatalogueEntries(TMenuEntry& AEntry) {
  if (const TReportMenuData* data = AEntry.ReportData(); data && data->ReportInformation) {
    const TReportInformation& item = *data->ReportInformation;
    const TContourType type = LeadingContourType(item);
    // The connectivity plot is recognized by its exact description, not by a contour type.
    if (type == ctQualityMesh || type == ctArea || item.FDescription == "Connectivity plot") {
      AEntry.SetVisible(false);
      AEntry.SetEnabled(false);
    }
  }
  // The children are visited in any case, also below an entry that has no report data or has just
  // been hidden.
  for (std::int32_t i = 0; i < AEntry.Count(); ++i) HideCatalogueEntries(AEntry.Items(i));
}

// Both tests are needed: the name picks out the manual tool, and the cast proves that it is a
// polyline tool. Callers rely on the second for their static_cast. A null pointer gives false.
bool IsManualCenterLineTool(const TManipulatorBase* AManipulator) {
  return AManipulator && AManipulator->ClassName() == "TManipulatorCenterLine" &&
         dynamic_cast<const TManipulatorPolyLine*>(AManipulator);
}

// One "F&orces" item per force (the catalogue's plot item and the symbol; the symbol alone without an item),
// tagged with its force; the items, in order.
std::vector<QAction*> AddForceItems(TViewMenus& AMenus, std::span<const TContourType> AForces,
                                    const std::function<void(TContourType)>& AOnClick) {
  std::vector<QAction*> actions;
  // Without the forces menu no items are made and the caller gets an empty list.
  auto* forces = static_cast<TQtMenuEntry*>(AMenus.Find(kForcesMenu));
  if (!forces) return actions;
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  for (const TContourType type : AForces) {
    std::string caption = ForceTitle(catalogue, type, {});
    // A title may begin with a blank where a leading part is empty. Only one is removed: \" N\"
    // becomes \"N\".
    if (!caption.empty() && caption.front() == ' ') caption.erase(0, 1);
    // The handler is copied into each item together with its force, because the items outlive this
    // call.
    TQtMenuEntry& item = forces->AddItem(caption, [AOnClick, type](TMenuEntry&) { AOnClick(type); });
    item.SetTag(static_cast<std::int32_t>(type));
    item.SetImageIndex(1);
    actions.push_back(item.Action());
  }
  return actions;
}

// "Lines" with "Clear all" in the popup.
void AddLinesMenu(TQtMenuEntry& APopup, std::function<void()> AOnClearAll) {
  // Used by both window families, which pass their own way of clearing.
  TQtMenuEntry& lines = APopup.AddMenu(TranslateText("Lines"));
  lines.AddItem(TranslateText("Clear all"), [AOnClearAll](TMenuEntry&) { AOnClearAll(); });
}

// Every centre line leaves the view (nothing to do without any).
void ClearCenterLines(TStructuralForcesCenterLines* ALines, TPlot* APlot) {
  // Returns before the repaint as well, so an empty view is not redrawn for nothing.
  if (!ALines || ALines->Count() == 0) return;
  ALines->Clear();
  if (APlot) APlot->update();
}

// What the cross-section curves of clones of the lines are connected to: the view's forces menu and their values
// in the units the view gives them in (AValueQuantity; unset: the forces' own).
std::unique_ptr<TCsCurvesConnectionData> CenterLinesCsCurvesConnection(const TStructuralForcesCenterLines& ALines,
                                                                       const TViewMenus& AMenus,
                                                                       TCsCurvesValueQuantity AValueQuantity = {}) {
  // Gathers the lines in the view's order. The pointers are not owned here.
  std::vector<TStructuralForcesCenterLine*> pointers;
  for (int i = 0; i < ALines.Count(); ++i) pointers.push_back(ALines.Items(i));
  auto connection = std::make_unique<TCenterLinesCsCurvesConnectionData>(pointers, std::vector<std::string>{});
  // The curves window is given the forces menu alone as its choice of results.
  connection->ResultMenus = CsCurvesResultMenusOf(AMenus, {kForcesMenu});
  connection->ValueQuantity = std::move(AValueQuantity);
  return connection;
}

// The automatic centre-line wizard's tool becomes the active one, when the list holds it.
void ActivateAutomaticCenterLine(TManipulatorList& AList) {
  // When the list holds no tool of this class, the active tool stays as it is.
  for (std::int32_t i = 0; i < AList.Count(); ++i)
    if (TManipulatorBase* tool = AList.GetManipulator(i); tool->ClassName() == "TManipulatorAutomaticCenterLine")
      AList.SetActiveManipulator(tool);
}

// Normal force, shear force and bending moment are scaled separately; all windows here return the
// same three groups.
std::vector<TScaleGroup> ForceScaleGroups() {
  using enum TScaleGroup;
  return {sgStructuralForcesNormalForce, sgStructuralForcesShearForce, sgStructuralForcesBendingMoment};
}

}  // namespace frm_visualization_structural_forces

namespace fvsf = frm_visualization_structural_forces;

// Keeps the order and drops the types whose parent vector is ctXYZ, so coordinates do not become
// force items. A list of one such type followed by ct2DNx and ct2DQ gives the last two.
std::vector<TContourType> StructuralForcesMenuTypes(std::span<const TContourType> AList) {
  std::vector<TContourType> types;
  for (const TContourType type : AList)
    if (GetParentVectorContourType(type) != TContourType::ctXYZ) types.push_back(type);
  return types;
}

// The spans refer to constant arrays with static storage, so callers may keep them.
std::span<const TContourType> StructuralForces3DList() { return fvsf::kForces3D; }
std::span<const TContourType> StructuralForces2DList() { return fvsf::kForces2D; }
std::span<const TContourType> StructuralForcesCrossSectionList() { return fvsf::kForcesCrossSection; }

// Corrects the menus after the general rules have set them, and can be repeated without harm
// because it sets states and does not add items. The items wanted are switched on first, then the
// ones these views lack are hidden, and the curves item is settled last by whether a curves opener
// is installed.
void AdjustStructuralForcesMenus(TViewMenus& AMenus, TMenuEntry& AMainMenu) {
  // 1. The forces and the centre lines' local axes.
  AMenus.SetOn(fvsf::kForcesMenu, true);
  AMenus.SetOn("Local axes", true);
  // 2. What these views do not offer, in both menus.
  for (const std::string_view caption : fvsf::kHiddenItems) {
    AMenus.Hide({caption});
    // The context menu can hold an entry of the same caption, which is separate from the main
    // menu's and has to be hidden and disabled on its own.
    if (TMenuEntry* twin = AMenus.FindPopup(caption)) {
      twin->SetVisible(false);
      twin->SetEnabled(false);
    }
  }
  // 3. The catalogue's mesh quality, element areas and connectivity plot.
  fvsf::HideCatalogueEntries(AMainMenu);
  // The curves of the centre lines, where the curves are there to open them.
  AMenus.SetOn(fvsf::kCurvesItem, HasCsCurvesOpener());
}

// --- the menu rules ----------------------------------------------------------------------------

// --- the shared base ---------------------------------------------------------------------------

TFrmVisualizationStructuralForces::TFrmVisualizationStructuralForces(
    QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForces> AData, TProjectManager* AProjectManager)
    : TFrmVisualizationModel(AOwner, std::unique_ptr<TVisualizationDataModel>(AData.release()), AProjectManager) {
  // The rules object must be exchanged first, because the cast in the next statement relies on its
  // type.
  UseMenuRules<TStructuralForcesViewMenus>();
  // The lambda calls the virtual method, so after a step change a derived window's own additions
  // are applied too.
  static_cast<TStructuralForcesViewMenus&>(Menus()).AfterStep = [this] { AdjustStructuralForcesMenus(); };
  if (QAction* curves = MenuAction(fvsf::kCurvesItem))
    connect(curves, &QAction::triggered, this, [this] { mnuCSCurveClick(); });
  if (TVisualizationDataStructuralForces* data = StructuralForcesData()) {
    // The data lives as long as the window; the window leaves no call behind it (the queued call is its own).
    auto& added = data->StructuralForcesCenterLineAdded();
    // The handler is stored with the data's event, not with the window. The guarded pointer turns
    // a call after the window's end into nothing.
    QPointer<TFrmVisualizationStructuralForces> self(this);
    added.AddHandler(
        added.MakeAnonymousHandler([self](TVisualizationData* const&, TStructuralForcesCenterLine* const&) {
          if (self) self->centerLineJoined();
        }));
  }
}

// Gathers several new lines into one recalculation. If three lines join before control returns to
// the event loop, the first queues the update and the other two find FRefreshPending set and
// return.
void TFrmVisualizationStructuralForces::centerLineJoined() {
  if (FRefreshPending) return;
  FRefreshPending = true;
  // With the window as context object, Qt drops the queued call if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Lowered before the update, so a line that joins during it queues another one.
    FRefreshPending = false;
    if (TVisualizationDataStructuralForces* data = StructuralForcesData()) UpdateContourType(data->GetContourType());
  });
}

// Called by the derived constructors, since only they know the list of forces and the picture. It
// adds entries on each call, so it must run once per window.
void TFrmVisualizationStructuralForces::SetupView(std::span<const TContourType> AForces, std::int32_t AImage) {
  FForceActions = fvsf::AddForceItems(Menus(), StructuralForcesMenuTypes(AForces),
                                      [this](TContourType AType) { UpdateContourType(AType); });
  PopupEntries().AddSeparator();
  fvsf::AddLinesMenu(PopupEntries(), [this] { mnuClearAllClick(); });
  if (QStatusBar* bar = StatusBar()) FViewKindPicture = ShowViewKindPicture(*bar, FViewKindPicture, AImage);
}

TVisualizationDataStructuralForces* TFrmVisualizationStructuralForces::StructuralForcesData() const {
  // Null when the view holds no data or data of another kind; the commands below test for that and
  // do nothing.
  return dynamic_cast<TVisualizationDataStructuralForces*>(GetVisualizationData());
}

TStructuralForcesCenterLines* TFrmVisualizationStructuralForces::CenterLines() const {
  const TVisualizationDataStructuralForces* data = StructuralForcesData();
  // Null is passed on when there is no data, so callers need a single test.
  return data ? data->GetCenterLines() : nullptr;
}

void TFrmVisualizationStructuralForces::AdjustMenuToCurrentView() {
  // The inherited pass has to come first, as the next call overrides part of what it sets.
  TFrmVisualizationModel::AdjustMenuToCurrentView();
  AdjustStructuralForcesMenus();
}

void TFrmVisualizationStructuralForces::AdjustStructuralForcesMenus() {
  // The namespace qualifier is needed: without it the name would find the member function, which
  // takes no arguments.
  qvx::AdjustStructuralForcesMenus(Menus(), MainMenuEntries());
}

std::vector<TScaleGroup> TFrmVisualizationStructuralForces::GetScaleGroups() const { return fvsf::ForceScaleGroups(); }

// Makes AContourType the force on display. The type is set before the lines are calculated,
// because their values depend on it, and the scene is invalidated only when the new values are
// there. centerLineJoined calls it with the current type, just to bring new lines up to date.
void TFrmVisualizationStructuralForces::UpdateContourType(TContourType AContourType) {
  TVisualizationDataStructuralForces* data = StructuralForcesData();
  if (!data) return;
  data->SetContourType(AContourType);
  if (TStructuralForcesCenterLines* lines = data->GetCenterLines()) lines->CalculateCenterlines();
  if (TVisualizationBase* scene = Visualization()) scene->Invalidate({TVisChangeModes::vcmAllChanged});
  if (PlotPanel()) PlotPanel()->update();
  // The window's caption names the force too.
  DetermineCaption();
}

void TFrmVisualizationStructuralForces::OnTableClick() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TVisualizationDataStructuralForces* data = StructuralForcesData();
  // Both are needed: the project takes the new view, and the data supplies the visibility and the
  // centre lines.
  if (!project || !data) return;
  TViewFactory::AddSoilStructureForcesTableView(project, &data->VisibilityManager(), data->GetCenterLines());
}

void TFrmVisualizationStructuralForces::mnuCSCurveClick() {
  TStructuralForcesCenterLines* lines = CenterLines();
  TProjectManager* project = ProjectManager();
  // All conditions are tested before interaction is suspended, so an early return leaves nothing
  // to resume.
  if (!HasCsCurvesOpener() || !lines || !project) return;
  SuspendInteraction();
  // Interaction comes back however the command ends.
  struct TResume {
    TFrmVisualizationStructuralForces* Window;
    ~TResume() { Window->ResumeInteraction(); }
  } resume{this};
  // If this throws, the destructor of resume still gives interaction back while the stack unwinds.
  OpenCsCurvesView(*project, DisplayManager(), CreateCsCurvesConnection());
}

std::unique_ptr<TCsCurvesConnectionData> TFrmVisualizationStructuralForces::CreateCsCurvesConnection() const {
  const TStructuralForcesCenterLines* lines = CenterLines();
  // The quantity function makes the curves show their values in the units of the view; without
  // centre line data the connection is null.
  return lines ? fvsf::CenterLinesCsCurvesConnection(*lines, Menus(), &CenterLineForceQuantity) : nullptr;
}

void TFrmVisualizationStructuralForces::mnuClearAllClick() { fvsf::ClearCenterLines(CenterLines(), PlotPanel()); }

void TFrmVisualizationStructuralForces::RebuildManipulatorList() {
  // The model view's constructor built its list while the view was a model view.
  ManipulatorList().Clear();
  // Called from a derived constructor's body, where virtual calls already reach that class's
  // overrides. During the base constructor they would not.
  BuildManipulatorList(*this);
}

void TFrmVisualizationStructuralForces::ActivateInitialManipulator() {
  // The view starts with the automatic centre-line tool, provided the list has one.
  fvsf::ActivateAutomaticCenterLine(ManipulatorList());
}

// --- piles of a 3D project -----------------------------------------------------------------------

TFrmVisualizationStructuralForces3D::TFrmVisualizationStructuralForces3D(
    QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForces3D> AData, TProjectManager* AProjectManager)
    : TFrmVisualizationStructuralForces(AOwner, std::unique_ptr<TVisualizationDataStructuralForces>(AData.release()),
                                        AProjectManager) {
  setObjectName("TFrmVisualizationStructuralForces3D");
  // The menus are set up before the tools are rebuilt; both need the derived class and so cannot
  // move to the base constructor.
  SetupView(StructuralForces3DList(), fvsf::kPilesImage);
  RebuildManipulatorList();
}

TManipulatorSetInputs TFrmVisualizationStructuralForces3D::ManipulatorSetInputs() const {
  // Takes the inherited inputs and adds the one mark that sets this view apart.
  TManipulatorSetInputs inputs = TFrmVisualizationStructuralForces::ManipulatorSetInputs();
  inputs.Is3DStructuralForcesView = true;
  return inputs;
}

// Lets the user pick stored centre lines and reads them into the scene. Without a scene nothing is
// read, yet the default tool still becomes active, so the import command does not remain the
// current tool. The filer may be null and is passed on as it is.
void TFrmVisualizationStructuralForces3D::HandleImportCenterLines() {
  auto* data = dynamic_cast<TVisualizationDataStructuralForces3D*>(StructuralForcesData());
  TVisualizationStructuralForces* scene = data ? data->StructuralForcesVisualization() : nullptr;
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TProjectFiler* filer = project && project->ProjectDir() ? project->ProjectDir()->ProjectFiler() : nullptr;
  if (scene) {
    // A function set in FImportForm takes the dialog's place; otherwise the dialog is run with
    // this window as its parent.
    const std::function<bool(TImportCenterLinesModel&)> show =
        FImportForm ? FImportForm
                    : [this](TImportCenterLinesModel& AModel) { return TFrmImportCenterLines::Execute(AModel, this); };
    try {
      scene->ReadParametricDefinitions(filer, show);
    } catch (const Exception& AError) {
      ShowInfoMessage(AError.Message(), TranslateText("Import centerlines"));
    }
  }
  SetDefaultManipulator();
}

// --- plates of a 2D project ----------------------------------------------------------------------

TFrmVisualizationSoilStructureForces::TFrmVisualizationSoilStructureForces(
    QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForces2D> AData, TProjectManager* AProjectManager)
    : TFrmVisualizationStructuralForces(AOwner, std::unique_ptr<TVisualizationDataStructuralForces>(AData.release()),
                                        AProjectManager) {
  setObjectName("TFrmVisualizationSoilStructureForces");
  SetupView(StructuralForces2DList(), fvsf::kPlatesImage);
  // If there is no tools menu, the options command is left out and the rest of the window is set
  // up as usual.
  if (auto* tools = static_cast<TQtMenuEntry*>(Menus().Find("&Tools")))
    tools->AddItem(TranslateText(fvsf::kOptionsItem), [this](TMenuEntry&) { mnuSoilStructureForcesOptionsClick(); });
  // Added once here; OnPopupMenuPopup decides at each opening whether it is visible.
  PopupEntries().AddItem(TranslateText("&Finish"), [this](TMenuEntry&) { mnuFinishClick(); });
  RebuildManipulatorList();
}

TManipulatorSetInputs TFrmVisualizationSoilStructureForces::ManipulatorSetInputs() const {
  TManipulatorSetInputs inputs = TFrmVisualizationStructuralForces::ManipulatorSetInputs();
  // Marks the inputs as those of the 2D window; the 3D window sets a different flag.
  inputs.IsSoilStructureForcesView = true;
  return inputs;
}

TVisualizationDataStructuralForces2D* TFrmVisualizationSoilStructureForces::SoilStructureForcesData() const {
  return dynamic_cast<TVisualizationDataStructuralForces2D*>(GetVisualizationData());
}

void TFrmVisualizationSoilStructureForces::AdjustStructuralForcesMenus() {
  // The shared corrections run first, then the options item follows the hidden setting.
  TFrmVisualizationStructuralForces::AdjustStructuralForcesMenus();
  Menus().SetOn(fvsf::kOptionsItem, GetHiddenSetting(fvsf::kAdvancedOptionsToggle));
}

// Fits the context menu to the active tool each time it opens. With another tool or none,
// \"Lines\" shows and \"&Finish\" does not. With the manual tool \"Lines\" is hidden, and
// \"&Finish\" appears only once the polyline is valid; until then neither is shown.
void TFrmVisualizationSoilStructureForces::OnPopupMenuPopup() {
  const TManipulatorBase* active = ManipulatorList().ActiveManipulator();
  const bool manual = fvsf::IsManualCenterLineTool(active);
  if (TMenuEntry* lines = Menus().FindPopup("Lines")) lines->SetVisible(!manual);
  // The cast is reached only when manual is true, which also rules out a null tool.
  if (TMenuEntry* finish = Menus().FindPopup("&Finish"))
    finish->SetVisible(manual && static_cast<const TManipulatorPolyLine*>(active)->IsValid());
}

void TFrmVisualizationSoilStructureForces::mnuFinishClick() {
  TManipulatorBase* active = ManipulatorList().ActiveManipulator();
  // The menu hides this command for other tools, but the tool is tested again here because the
  // cast below depends on it.
  if (!fvsf::IsManualCenterLineTool(active)) throw EInvalidCast("Invalid class typecast");
  static_cast<TManipulatorPolyLine*>(active)->Finish();
}

void TFrmVisualizationSoilStructureForces::mnuSoilStructureForcesOptionsClick() {
  TVisualizationDataStructuralForces2D* data = SoilStructureForcesData();
  TVisualizationSoilStructureForces* scene = data ? data->SoilStructureForcesVisualization() : nullptr;
  // Without a scene there are no options to show, so no dialog is made.
  if (!scene) return;
  // One use: made on the command, released afterwards (after OK and after Cancel alike).
  QPointer<TFrmSoilStructureForcesOptions> dialog = new TFrmSoilStructureForcesOptions(this);
  // The dialog starts from the scene's present options, so OK without a change writes the same
  // choices back.
  dialog->SetOptions(SoilStructureForcesOptionsOf(*scene));
  const int result = ExecModal(*dialog);
  // The modal loop handles other events too. If this window was destroyed in it, the dialog went
  // with it as its child, and neither the dialog nor the scene may be used any more.
  if (!dialog) return;
  if (result == QDialog::Accepted) {
    // The centre lines are passed along with the scene, because the subdivision counts concern
    // their cross sections.
    ApplySoilStructureForcesOptions(dialog->Options(), *scene, data->GetCenterLines());
    if (PlotPanel()) PlotPanel()->update();
  }
  dialog->deleteLater();
}

// --- plates on a cross section of a 3D project -------------------------------------------------

TFrmVisualizationStructuralForcesCrossSection::TFrmVisualizationStructuralForcesCrossSection(
    QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForcesCrossSection> AData,
    TProjectManager* AProjectManager)
    : TFrmVisualizationCrossSection(AOwner, std::unique_ptr<TVisualizationDataCrossSection>(AData.release()),
                                    AProjectManager) {
  setObjectName("TFrmVisualizationStructuralForcesCrossSection");
  // As in the shared base, the rules must be exchanged before the cast that sets AfterStep.
  UseMenuRules<TStructuralForcesCrossSectionViewMenus>();
  static_cast<TStructuralForcesCrossSectionViewMenus&>(Menus()).AfterStep = [this] {
    qvx::AdjustStructuralForcesMenus(Menus(), MainMenuEntries());
    Menus().SetOn("Local axes", true);
  };
  // This list goes into the menu as it is, without the filter that SetupView applies.
  FForceActions = fvsf::AddForceItems(Menus(), StructuralForcesCrossSectionList(),
                                      [this](TContourType AType) { UpdateContourType(AType); });
  SetViewKindImage(fvsf::kPlatesImage);
  fvsf::AddLinesMenu(PopupEntries(), [this] { mnuClearAllClick(); });
  // The curves are those of the centre lines, not of the cut's soil.
  if (QAction* curves = MenuAction(fvsf::kCurvesItem)) {
    // Removes the inherited connection from this action to the window. It has to happen before the
    // new connect, which it would remove as well; without it one click would run both commands.
    disconnect(curves, &QAction::triggered, this, nullptr);
    connect(curves, &QAction::triggered, this, [this] { mnuCSCurveClick(); });
  }
}

// For callers that cannot go on without the data: it throws where CenterLines returns null.
TVisualizationDataStructuralForcesCrossSection& TFrmVisualizationStructuralForcesCrossSection::GetStructuralForcesData()
    const {
  auto* data = dynamic_cast<TVisualizationDataStructuralForcesCrossSection*>(GetVisualizationData());
  if (!data) throw EInvalidCast("Invalid class typecast");
  return *data;
}

TStructuralForcesCenterLines* TFrmVisualizationStructuralForcesCrossSection::CenterLines() const {
  auto* data = dynamic_cast<TVisualizationDataStructuralForcesCrossSection*>(GetVisualizationData());
  return data ? data->GetCenterLines() : nullptr;
}

void TFrmVisualizationStructuralForcesCrossSection::AdjustMenuToCurrentView() {
  // The cross-section window's own pass runs first and is then corrected for the forces.
  TFrmVisualizationCrossSection::AdjustMenuToCurrentView();
  qvx::AdjustStructuralForcesMenus(Menus(), MainMenuEntries());
  Menus().SetOn("Local axes", true);
}

std::vector<TScaleGroup> TFrmVisualizationStructuralForcesCrossSection::GetScaleGroups() const {
  return fvsf::ForceScaleGroups();
}

// Follows the same order as the method of the shared base, but other data raises an exception here
// and is not silently ignored.
void TFrmVisualizationStructuralForcesCrossSection::UpdateContourType(TContourType AContourType) {
  TVisualizationDataStructuralForcesCrossSection& data = GetStructuralForcesData();
  data.SetContourType(AContourType);
  if (TStructuralForcesCenterLines* lines = data.GetCenterLines()) lines->CalculateCenterlines();
  if (TVisualizationBase* scene = Visualization()) scene->Invalidate({TVisChangeModes::vcmAllChanged});
  if (PlotPanel()) PlotPanel()->update();
  // The window's caption names the force too.
  DetermineCaption();
}

void TFrmVisualizationStructuralForcesCrossSection::OnTableClick() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  // Tested before the data is fetched, so without a project the method returns quietly and cannot
  // throw.
  if (!project) return;
  TVisualizationDataStructuralForcesCrossSection& data = GetStructuralForcesData();
  // The final argument is set only by this window, so its table view is told apart from that of
  // the other two.
  TViewFactory::AddSoilStructureForcesTableView(project, &data.VisibilityManager(), data.GetCenterLines(), true);
}

void TFrmVisualizationStructuralForcesCrossSection::mnuCSCurveClick() {
  TStructuralForcesCenterLines* lines = CenterLines();
  TProjectManager* project = ProjectManager();
  // As in the shared base, the tests come before interaction is suspended.
  if (!HasCsCurvesOpener() || !lines || !project) return;
  SuspendInteraction();
  // Interaction comes back however the command ends.
  struct TResume {
    TFrmVisualizationStructuralForcesCrossSection* Window;
    ~TResume() { Window->ResumeInteraction(); }
  } resume{this};
  // No value quantity is given, so the curves use the units of the forces themselves.
  OpenCsCurvesView(*project, DisplayManager(), fvsf::CenterLinesCsCurvesConnection(*lines, Menus()));
}

void TFrmVisualizationStructuralForcesCrossSection::mnuClearAllClick() {
  fvsf::ClearCenterLines(CenterLines(), PlotPanel());
}

void TFrmVisualizationStructuralForcesCrossSection::ActivateInitialManipulator() {
  // Uses the same choice of first tool as the windows of the shared base.
  fvsf::ActivateAutomaticCenterLine(ManipulatorList());
}

// --- start and end -------------------------------------------------------------------------------

void InstallStructuralForcesWindows() {
  // The maker picks the window from the kind of the parent view's data. A cut in a 3D project
  // gives the cross-section window, other 3D data the 3D window, and a parent that is not 3D the
  // 2D window, even if it is a cut.
  ViewFactoryMakers().SoilStructureForces = [](QWidget* AOwner, TVistarProjectManager& AProject,
                                               TObject* AParentData) -> TViewWindow {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    const auto* parent = dynamic_cast<const TVisualizationData*>(AParentData);
    // Null tells the factory that no window could be made; the parent is required because its data
    // decides the kind.
    if (!list || !parent) return nullptr;
    TVisualizationProject_Abstract* project = list->VisualizationProject();
    // A soil cut of a 3D project: the plates on its cross section.
    if (const auto* cut = dynamic_cast<const TVisualizationDataCrossSection*>(parent); cut && parent->Is3D())
      return std::make_unique<TFrmVisualizationStructuralForcesCrossSection>(
          AOwner, TVisualizationDataStructuralForcesCrossSection::Create(project, nullptr, *cut), &AProject);
    // Must come after the test for a cut, because a cut of a 3D project is 3D as well and would
    // end up here.
    if (parent->Is3D())
      return std::make_unique<TFrmVisualizationStructuralForces3D>(
          AOwner, TVisualizationData::Create<TVisualizationDataStructuralForces3D>(project, nullptr, nullptr),
          &AProject);
    return std::make_unique<TFrmVisualizationSoilStructureForces>(
        AOwner, TVisualizationData::Create<TVisualizationDataStructuralForces2D>(project, nullptr, nullptr), &AProject);
  };
}

// Clears the maker set at installation; windows that are already open are not affected.
void UninstallStructuralForcesWindows() { ViewFactoryMakers().SoilStructureForces = {}; }

}  // namespace qvx
