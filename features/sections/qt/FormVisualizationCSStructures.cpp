/*
 * Runs the window on structures cut by a cross section and plugs the section windows into the view
 * factory. The window keeps no cut of its own: each handler fetches the cut data from the base
 * view and does nothing when it is absent or of another kind. Menu items and keys move the cut
 * through one method, which changes the data, redraws and then notifies the project's observers.
 * Tables, dialogs and curve windows are opened from the cut as it stands at the click. The start
 * function fills the hooks through which new and stored section views become windows, and the end
 * function empties them again.
 */
#include "features/sections/qt/CrossSectionToolDialogs.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"

#include <QAction>

#include <algorithm>
#include <vector>

#include <QMenu>

#include "core/QvxIntegerList.h"
#include "core/Translate.h"
#include "features/sections/CrossSectionWindowHooks.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationCSStructures.h"
#include "features/sections/VisualizationDataCSStructures.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/GenInfo.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Utf.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/KeyboardInput.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {

namespace form_visualization_cs_structures {

// The keys of the moves: the keypad's plus and minus, the plus or equals key, the minus key and the brackets.

std::vector<std::int32_t> IndicesOf(const TQvxIntegerList& AList) {
  // Order and duplicates are kept, so position i of the result is entry i of the list; an empty
  // list gives an empty vector.
  std::vector<std::int32_t> indices;
  for (std::int32_t i = 0; i < AList.Count(); ++i) indices.push_back(AList.Get(i));
  return indices;
}

// The items the view hides whatever the catalogue says.
constexpr std::string_view kHiddenItems[] = {"&Vertical cross section",
                                             "Free cross section",
                                             "Horizontal cross section",
                                             "&Element contours",
                                             "Element deformation &contours",
                                             "Show whole structures",
                                             "Show structure on cross section",
                                             "Forces",
                                             "&Fixities",
                                             "Connection axes",
                                             "Element n&umbers",
                                             "M&aterial set numbers",
                                             "Structure material set numbers",
                                             "Group numbering",
                                             "&Stresses",
                                             "Filter",
                                             "Create chart",
                                             "Select for curves",
                                             "Cross section structures"};

// One caption serves both to find the action that the constructor connects and to switch the item
// on or off later, so the two uses must stay the same text.
constexpr const char* kCurvesItem = "Cross section curves";

// The catalogue's table entries under AEntry none of whose results a cut point holds (a table of the structures'
// mesh quality) are not offered: their tables would read no value.
void HideTablesWithoutCutValues(TMenuEntry& AEntry) {
  // Works depth first over the whole menu tree. The entry passed in is never hidden itself, only
  // what lies under it, so a submenu whose tables have all gone stays visible here.
  for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
    TMenuEntry& child = AEntry.Items(i);
    // The descent comes before the checks below because a plain submenu carries no report item:
    // the `continue` would otherwise skip its children as well.
    HideTablesWithoutCutValues(child);
    const TReportMenuData* data = child.ReportData();
    const TReportInformation* item = data ? data->ReportInformation : nullptr;
    if (!child.Visible() || !item || item->OutputType() != TReportOutputType::otTable) continue;
    const std::vector<TContourType> values = item->ValueColumns();
    // One column the cut can fill is enough to keep a table: with three value columns of which one
    // is held at cut points, the entry stays. A table that declares no value columns stays too,
    // since nothing shows that it would be empty.
    if (values.empty() || std::any_of(values.begin(), values.end(), CutPointHolds)) continue;
    // Nothing in this function turns an entry back on, so an entry hidden here stays so until
    // other code shows it.
    child.SetVisible(false);
    child.SetEnabled(false);
  }
}

}  // namespace form_visualization_cs_structures

namespace fvcs = form_visualization_cs_structures;

// The data passes up to the base class, so AData is null once the base is constructed. The body
// must reach the cut through the getter and not through the parameter.
TFormVisualizationCSStructures::TFormVisualizationCSStructures(QWidget* AOwner,
                                                               std::unique_ptr<TVisualizationDataCSStructures> AData,
                                                               TProjectManager* AProjectManager)
    : TFrmVisualizationStructures(AOwner, std::unique_ptr<TVisualizationDataStructures>(AData.release()),
                                  AProjectManager) {
  setObjectName("TFormVisualizationCSStructures");
  // The lookup may give null, and the item is then left unconnected. Using `this` as the context
  // object ends the connection together with the window.
  if (QAction* height = MenuAction("Cross section h&eight"))
    connect(height, &QAction::triggered, this, [this] { mnuCrossSectionHeightClick(); });
  if (QAction* points = MenuAction("Cross section &points"))
    connect(points, &QAction::triggered, this, [this] { mnuCrossSectionPointsClick(); });
  if (QAction* curves = MenuAction(fvcs::kCurvesItem))
    connect(curves, &QAction::triggered, this, [this] { mnuCrossSectionCurvesClick(); });
  // The cast is unchecked: it relies on this window's menu entries being Qt entries, which is what
  // offers AddItem with a handler. Both items call the same move, with the sign giving the
  // direction.
  if (auto* tools = static_cast<TQtMenuEntry*>(Menus().Find("&Tools"))) {
    tools->AddItem(TranslateText("Move cross section forward"), [this](TMenuEntry&) { MoveCrossSection(kMoveStep); });
    tools->AddItem(TranslateText("Move cross section backward"), [this](TMenuEntry&) { MoveCrossSection(-kMoveStep); });
  }
  // The structure tables of the cut, when the tables' windows are there.
  FillProjectMenu(TProjectMenuItems::pmiCSStructures);
}

TFormVisualizationCSStructures::~TFormVisualizationCSStructures() = default;

// Null when the view holds no data or data of another kind, so callers have to test the result
// before using it.
TVisualizationDataCSStructures* TFormVisualizationCSStructures::GetVisualizationDataCSStructures() const {
  return dynamic_cast<TVisualizationDataCSStructures*>(GetVisualizationData());
}

// A cut that yields no correct data keeps the window from being shown, even where the base class
// would allow it.
bool TFormVisualizationCSStructures::CanShowForm() const {
  return TFrmVisualizationStructures::CanShowForm() && Visualization()->HasCorrectData();
}

// -1 stands for no cut. Real numbers run from 0 to 255, as they are stored in one byte, so the two
// cannot be confused.
std::int32_t TFormVisualizationCSStructures::CrossSectionNumber() const {
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  return data ? data->CrossSectionData().CrossSectionNumber() : -1;
}

// The base class adjusts the menus first and this method then takes items away. In the other order
// the base could show again what was hidden here.
void TFormVisualizationCSStructures::AdjustMenuToCurrentView() {
  TFrmVisualizationStructures::AdjustMenuToCurrentView();
  fvcs::HideTablesWithoutCutValues(MainMenuEntries());
  const TViewMenus& menus = Menus();
  for (const std::string_view caption : fvcs::kHiddenItems) {
    menus.Hide({caption});
    // The popup's twins too: a structure cut of a structure cut means nothing.
    if (QAction* twin = PopupAction(caption)) twin->setVisible(false);
  }
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  // Exactly one of the two cut dialogs is on offer: the height for a horizontal cut, the points
  // for every other kind. Without data the points item is the one switched on, and its handler
  // then returns at once.
  const bool horizontal = data && data->CrossSectionType() == TCrossSectionType::cstHorizontal;
  menus.SetOn("Cross section h&eight", horizontal);
  menus.SetOn("Cross section &points", !horizontal);
  // The item follows the installed opener, which is tested again at the click because it can
  // change after the menus were adjusted.
  menus.SetOn(fvcs::kCurvesItem, HasCsCurvesOpener());
}

bool TFormVisualizationCSStructures::FormKeyDown(int AKey, TShiftState AShift) {
  // Zero means that the key moves nothing, so it must not be passed on as a move.
  const double move = CrossSectionKeyMove(AKey, AShift, kMoveStep, kFineMoveStep);
  if (move != 0) MoveCrossSection(move);
  // The base call stands left of `||` so that it runs even after a move; swapping the operands
  // would keep moving keys from the base class. The key counts as handled if either side used it.
  return TFrmVisualizationStructures::FormKeyDown(AKey, AShift) || move != 0;
}

// AFraction is signed, a negative value moving the cut backward. The menu items and the keys both
// end up here, so anything that must follow a move belongs in this method.
void TFormVisualizationCSStructures::MoveCrossSection(double AFraction) {
  TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  if (!data) return;
  // The data moves first: the layout, the repaint and the observers below all read the new
  // position, and notifying earlier would show them the old cut.
  data->MoveCrossSection(AFraction);
  UpdatePanelLayout();
  if (PlotPanel()) PlotPanel()->update();
  // Other views hear of the move through the project's view list. With another kind of project or
  // list the move still happens, only without notice.
  if (auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager()))
    if (auto* list = dynamic_cast<TVistarViewList*>(project->ViewList()))
      list->CrossSectionObserver().NotifyObservers();
}

// Opens the table for the result the view shows now, so it needs a display manager. The handler
// for a clicked table item takes its result from that item instead.
void TFormVisualizationCSStructures::OnTableClick() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  if (!project || !data || !DisplayManager()) return;
  TViewFactory::AddCSStructureTableView(project, &DisplayManager()->DisplayType(), data->StructureTypes(),
                                        fvcs::IndicesOf(data->StructureIndices()), CrossSectionNumber(),
                                        data->CrossSectionData().GetCSPoints());
}

void TFormVisualizationCSStructures::HandleTableReportInformationClicked(const TReportInformation& AItem) {
  // Items of other output types are dropped here without falling back to the base class.
  if (AItem.OutputType() != TReportOutputType::otTable) return;
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  if (!project || !data) return;
  TViewFactory::AddCSStructureTableView(project, &AItem, data->StructureTypes(),
                                        fvcs::IndicesOf(data->StructureIndices()), CrossSectionNumber(),
                                        data->CrossSectionData().GetCSPoints());
}

// --- the cut's dialogs -------------------------------------------------------------------------

void TFormVisualizationCSStructures::ShowDialog(TFrmCrossSectionDialog* ADialog) {
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  // Remembers the dialog opened last; a further dialog replaces the entry without closing the
  // earlier one.
  FLastDialog = ADialog;
  ShowViewCrossSectionDialog(*ADialog, data ? data->DataModel() : nullptr);
}

void TFormVisualizationCSStructures::mnuCrossSectionHeightClick() {
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  if (!data) return;
  ShowDialog(MakeViewCrossSectionHeightDialog(this, data->DataModel(), data->CrossSectionData()));
}

void TFormVisualizationCSStructures::mnuCrossSectionPointsClick() {
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  if (!data) return;
  const TDataModel* model = data->DataModel();
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  const TBaseCrossSection& cut = data->CrossSectionData();
  const TCrossSectionType kind = cut.CrossSectionType();
  // These kinds are fixed by two points in x and y, so a cut from (0, 3) to (6, 3) fills the
  // fields with 0, 3, 6, 3 and its z values are not shown. The remaining kinds go to the
  // three-point dialog with full coordinates.
  if (kind == TCrossSectionType::cstVertical || kind == TCrossSectionType::cst2D) {
    auto* dialog = new TFrmCrossSectionPoints(this, info);
    dialog->SetIs3D(data->Is3D());
    dialog->SetPoints(cut.StartPoint().X, cut.StartPoint().Y, cut.EndPoint().X, cut.EndPoint().Y);
    ShowDialog(dialog);
    return;
  }
  // The groups keep the form's captions: the cut's letter is not set here.
  auto* dialog = new TFrmCrossSectionThreePoints(this, info);
  dialog->SetPoints(cut.StartPoint(), cut.EndPoint(), cut.P3());
  ShowDialog(dialog);
}

void TFormVisualizationCSStructures::mnuCrossSectionCurvesClick() {
  const TVisualizationDataCSStructures* data = GetVisualizationDataCSStructures();
  TProjectManager* project = ProjectManager();
  if (!HasCsCurvesOpener() || !data || !project) return;
  // The factory is made from the cut at this moment, and the connection carrying it is handed over
  // to the opener, so it is null here after the call.
  auto connection = std::make_unique<TCsCurvesConnectionData>(data->CreateCrossSectionCurveDataFactory());
  connection->ResultMenus =
      CsCurvesResultMenusOf(Menus(), {"&Deformations", "F&orces", "Interface &stresses", "Discontinuity &stresses"});
  OpenCsCurvesView(*project, DisplayManager(), std::move(connection));
}

// --- start and end -------------------------------------------------------------------------------

void initializeSectionsQt() {
  // Assigning the makers replaces whatever was set before. None of the lambdas captures anything,
  // so they depend only on the arguments of the call.
  InstallCrossSectionToolDialogs();
  ViewFactoryMakers().CSStructures = [](QWidget* AOwner, TVistarProjectManager& AProject, TDisplayManager* ADisplay,
                                        TStateManager* AParentVisibility, TModelComponentSet AStructureTypes,
                                        const std::vector<std::int32_t>& AStructureIndices, std::int32_t ANumber,
                                        const TCrossSectionPoints_Virtual& APoints) -> TViewWindow {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    const auto* points = dynamic_cast<const TCrossSectionPoints*>(&APoints);
    // The number is narrowed to one byte below, where 256 would turn into 0 and -1 into 255,
    // giving the cut another cut's number. A null window tells the caller that no view was made.
    if (!list || !points || ANumber < 0 || ANumber > 255) return nullptr;
    TQvxIntegerList indices;
    for (const std::int32_t index : AStructureIndices) indices.Add(index);
    std::unique_ptr<TVisualizationDataCSStructures> data = TVisualizationDataCSStructures::Create(
        list->VisualizationProject(), ADisplay, AStructureTypes, indices, static_cast<std::uint8_t>(ANumber), *points);
    // The parent's visibility is copied while the data is still held here; the next statement
    // moves it into the window.
    if (AParentVisibility) data->VisibilityManager().Assign(*AParentVisibility);
    return std::make_unique<TFormVisualizationCSStructures>(AOwner, std::move(data), &AProject);
  };
  ViewFactoryMakers().CrossSection = [](QWidget* AOwner, TVistarProjectManager& AProject, TDisplayManager* ADisplay,
                                        TStateManager* AParentVisibility, std::int32_t ANumber,
                                        const TCrossSectionPoints_Virtual& APoints) -> TViewWindow {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    const auto* points = dynamic_cast<const TCrossSectionPoints*>(&APoints);
    // A section of no kind is turned away here because Create raises EArgumentException for it;
    // the caller gets a null window instead.
    if (!list || !points || ANumber < 0 || ANumber > 255 || points->CSType == TCrossSectionType::cstNone)
      return nullptr;
    std::unique_ptr<TVisualizationDataCrossSection> data = TVisualizationDataCrossSection::Create(
        list->VisualizationProject(), ADisplay, static_cast<std::uint8_t>(ANumber), *points);
    if (AParentVisibility) data->VisibilityManager().Assign(*AParentVisibility);
    return std::make_unique<TFrmVisualizationCrossSection>(AOwner, std::move(data), &AProject);
  };
  // A stored cross-section view comes back in its own window, under a new cross-section number.
  RegisterStoredDataKind(
      TStoredDataKind::sdkCrossSection,
      {[](const TVisualizationDataBase& AData) {
         // The predicate and the maker below must name the same data classes: a class accepted
         // here but not handled there would give no window.
         return dynamic_cast<const TVisualizationDataCSStructures*>(&AData) ||
                dynamic_cast<const TVisualizationDataCrossSection*>(&AData);
       },
       [](QWidget* AOwner, TVistarProjectManager& AProject, std::unique_ptr<TVisualizationDataBase> AClone,
          std::int32_t ANumber) -> TViewWindow {
         // On this path the clone is still owned by the parameter and is destroyed with it.
         if (ANumber < 0 || ANumber > 255) return nullptr;
         // The kind is tested on the raw pointer before ownership moves, so a clone that does not
         // match stays in AClone for the next test. After a match the release and the new owner
         // follow each other directly, leaving no gap in which the object could leak.
         if (auto* structures = dynamic_cast<TVisualizationDataCSStructures*>(AClone.get())) {
           AClone.release();
           std::unique_ptr<TVisualizationDataCSStructures> owned(structures);
           owned->CrossSectionData().SetCrossSectionNumber(static_cast<std::uint8_t>(ANumber));
           return std::make_unique<TFormVisualizationCSStructures>(AOwner, std::move(owned), &AProject);
         }
         if (auto* soil = dynamic_cast<TVisualizationDataCrossSection*>(AClone.get())) {
           AClone.release();
           std::unique_ptr<TVisualizationDataCrossSection> owned(soil);
           // The number is set before the window is built, so the window never sees the number the
           // clone came with.
           owned->CrossSectionData().SetCrossSectionNumber(static_cast<std::uint8_t>(ANumber));
           return std::make_unique<TFrmVisualizationCrossSection>(AOwner, std::move(owned), &AProject);
         }
         return nullptr;
       }});
}

// Undoes the start function in reverse order. Empty entries take the place of the hooks, so no
// section window can be made through them until the start function runs again.
void finalizeSectionsQt() {
  UninstallCrossSectionToolDialogs();
  RegisterStoredDataKind(TStoredDataKind::sdkCrossSection, {});
  ViewFactoryMakers().CrossSection = {};
  ViewFactoryMakers().CSStructures = {};
}

}  // namespace qvx
