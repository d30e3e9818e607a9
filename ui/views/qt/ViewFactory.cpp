/*
 * Opens the windows of a project's views and adds them to its view list. An operation checks its
 * project and maker, has the window built while redraw of the MDI area is off, then passes it to
 * the list and, if there is a host, has the host show it. Cross sections also reserve a number
 * before the window is made and give it back when the maker throws, nothing can be shown or the
 * list refuses. The makers, hooks and stored-data kinds are process-wide slots that have to be
 * filled before the operations that use them are called; an operation whose maker is empty returns
 * false or -1.
 */
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"

#include <QMdiArea>
#include <QWidget>

#include <array>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "ui/views/ViewFactoryRules.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {

// A function-local static is constructed on the first call, so makers can be registered from any
// static initialiser, whatever the order of the translation units. The reference is mutable:
// makers are installed by assigning to its members.
TViewFactoryMakers& ViewFactoryMakers() {
  static TViewFactoryMakers makers;
  return makers;
}

namespace view_factory {

// The slot functions of this namespace share one pattern: a static made on first use, written by a
// Set function and read by a getter of the same name.
TProjectTablesMaker& ProjectTablesMakerSlot() {
  static TProjectTablesMaker maker;
  return maker;
}

}  // namespace view_factory

// Replaces the stored maker outright and does not return the old one, unlike
// RegisterStoredDataKind, so a caller cannot put the former maker back through this call.
void SetProjectTablesMaker(TProjectTablesMaker AMaker) { view_factory::ProjectTablesMakerSlot() = std::move(AMaker); }

// The reference is to the live slot, not a copy: a later SetProjectTablesMaker changes what a held
// reference calls.
const TProjectTablesMaker& ProjectTablesMaker() { return view_factory::ProjectTablesMakerSlot(); }

namespace view_factory {

TCurvesManagerFormMaker& CurvesManagerFormMakerSlot() {
  static TCurvesManagerFormMaker maker;
  return maker;
}

TSelectPointsFormMaker& SelectPointsFormMakerSlot() {
  static TSelectPointsFormMaker maker;
  return maker;
}

TParaViewExportHook& ParaViewExportHookSlot() {
  static TParaViewExportHook hook;
  return hook;
}

}  // namespace view_factory

void SetCurvesManagerFormMaker(TCurvesManagerFormMaker AMaker) {
  view_factory::CurvesManagerFormMakerSlot() = std::move(AMaker);
}

const TCurvesManagerFormMaker& CurvesManagerFormMaker() { return view_factory::CurvesManagerFormMakerSlot(); }

namespace view_factory {
TCurvesManagerProjectFollower& CurvesManagerProjectFollowerSlot() {
  static TCurvesManagerProjectFollower follower;
  return follower;
}
}  // namespace view_factory

void SetCurvesManagerProjectFollower(TCurvesManagerProjectFollower AFollower) {
  view_factory::CurvesManagerProjectFollowerSlot() = std::move(AFollower);
}

const TCurvesManagerProjectFollower& CurvesManagerProjectFollower() {
  return view_factory::CurvesManagerProjectFollowerSlot();
}

namespace view_factory {
TCurvesManagerPointForwarder& CurvesManagerPointForwarderSlot() {
  static TCurvesManagerPointForwarder forwarder;
  return forwarder;
}
}  // namespace view_factory

void SetCurvesManagerPointForwarder(TCurvesManagerPointForwarder AForwarder) {
  view_factory::CurvesManagerPointForwarderSlot() = std::move(AForwarder);
}

const TCurvesManagerPointForwarder& CurvesManagerPointForwarder() {
  return view_factory::CurvesManagerPointForwarderSlot();
}

void SetSelectPointsFormMaker(TSelectPointsFormMaker AMaker) {
  view_factory::SelectPointsFormMakerSlot() = std::move(AMaker);
}

const TSelectPointsFormMaker& SelectPointsFormMaker() { return view_factory::SelectPointsFormMakerSlot(); }

void SetParaViewExportHook(TParaViewExportHook AHook) { view_factory::ParaViewExportHookSlot() = std::move(AHook); }

const TParaViewExportHook& ParaViewExportHook() { return view_factory::ParaViewExportHookSlot(); }

namespace view_factory {

TSelfTestRunnerHook& SelfTestRunnerHookSlot() {
  static TSelfTestRunnerHook hook;
  return hook;
}

}  // namespace view_factory

void SetSelfTestRunnerHook(TSelfTestRunnerHook AHook) { view_factory::SelfTestRunnerHookSlot() = std::move(AHook); }

const TSelfTestRunnerHook& SelfTestRunnerHook() { return view_factory::SelfTestRunnerHookSlot(); }

namespace view_factory {

TDistanceMeasurementHook& DistanceMeasurementHookSlot() {
  static TDistanceMeasurementHook hook;
  return hook;
}

}  // namespace view_factory

void SetDistanceMeasurementHook(TDistanceMeasurementHook AHook) {
  view_factory::DistanceMeasurementHookSlot() = std::move(AHook);
}

const TDistanceMeasurementHook& DistanceMeasurementHook() { return view_factory::DistanceMeasurementHookSlot(); }

namespace view_factory {

// The enumerator of TStoredDataKind is used unchecked as the array index, so its values must stay
// within 0 to 7; a new kind beyond that needs a larger count here.
constexpr std::size_t kStoredKinds = 8;

// The position in the array is also the priority: AddFromStoredView tests the entries from index 0
// upwards and the first match decides.
std::array<TStoredDataKindEntry, kStoredKinds>& StoredKinds() {
  static std::array<TStoredDataKindEntry, kStoredKinds> kinds;
  return kinds;
}

// The application that owns the project doubles as the window host when it implements the
// interface. Null otherwise, and callers then carry on without a parent, a redraw switch or the
// showing of the window.
IViewWindowHost* HostOf(const TVistarProjectManager& AProject) {
  return dynamic_cast<IViewWindowHost*>(AProject.OwnerApplication());
}

QWidget* OwnerOf(const TVistarProjectManager& AProject) {
  IViewWindowHost* host = HostOf(AProject);
  return host ? host->ViewOwner() : nullptr;
}

// Null when the project has no view list or one of another class; nothing can be added then, and
// the operations fail.
TVistarViewList* ListOf(const TVistarProjectManager& AProject) {
  return dynamic_cast<TVistarViewList*>(AProject.ViewList());
}

// Redraw of the MDI area is off while it lives; on again and the area repainted after.
class TRedrawOff {
public:
  // Without a host or an MDI area the guard does nothing. The switch is not counted: if two guards
  // nest, the end of the inner one turns redraw on again for both.
  explicit TRedrawOff(const TVistarProjectManager& AProject) {
    if (IViewWindowHost* host = HostOf(AProject)) FArea = host->ViewArea();
    if (FArea) FArea->setUpdatesEnabled(false);
  }
  ~TRedrawOff() {
    if (!FArea) return;
    FArea->setUpdatesEnabled(true);
    FArea->update();
  }
  // A copy would turn redraw on at its own end, while the original still expects it to be off.
  TRedrawOff(const TRedrawOff&) = delete;
  TRedrawOff& operator=(const TRedrawOff&) = delete;

private:
  QMdiArea* FArea = nullptr;
};

// Hands the window to the project's view list and shows it; false (the window freed) when the list refuses it.
bool AddToList(TVistarProjectManager& AProject, TViewWindow AWindow, TFrmMDIViewBase** AAdded = nullptr) {
  TVistarViewList* list = ListOf(AProject);
  if (!list || !AWindow) return false;
  TFrmMDIViewBase* window = AWindow.get();
  // Ownership leaves AWindow here, so the raw pointer was taken before; it is used further down
  // only once the list has accepted the window.
  if (!list->AddView(std::unique_ptr<TFrmMDIViewBase_Virtual>(AWindow.release()))) return false;
  // Written on success only; after a failure the caller's variable keeps the value it had.
  if (AAdded) *AAdded = window;
  if (IViewWindowHost* host = HostOf(AProject)) host->ShowViewWindow(AProject, *window);
  return true;
}

// The window a maker makes, between the redraw switches.
template <class Maker, class... Args>
TViewWindow MakeWindow(TVistarProjectManager& AProject, const Maker& AMaker, Args&&... AArgs) {
  // The guard ends when this function returns, so the window is built with redraw off but redraw
  // is on again before AddToList has the host show it.
  TRedrawOff redraw(AProject);
  // The maker is called without a test, so each caller checks that it is not empty first. A null
  // result may be passed on, as AddToList and AddTable refuse it.
  return AMaker(OwnerOf(AProject), AProject, std::forward<Args>(AArgs)...);
}

// The frame of both cross-section operations: the number, the window, the question whether it shows anything.
template <class Make>
std::int32_t AddCrossSection(TVistarProjectManager* AProject, const char* AEmptyMessage, bool AReport, Make AMake) {
  // The result is the number of the new cross section, or -1 on failure. From the reservation on,
  // each handled failure has to free the number, or it would stay taken with no window using it.
  if (!AProject) return -1;
  TVistarViewList* list = ListOf(*AProject);
  if (!list) return -1;
  // Reserved before the window exists because the maker needs the number. A negative result means
  // none was reserved, so there is nothing to free.
  const std::int32_t number = list->ReserveCrossSectionNumber();
  if (number < 0) return -1;
  TViewWindow window;
  try {
    window = AMake(number);
  } catch (...) {
    // A maker that throws must not keep the number; the exception itself still reaches the caller.
    list->FreeCrossectionNumber(number);
    throw;
  }
  // Two cases end here: the maker made no window, which stays silent, and the window has nothing
  // to show, which is reported when AReport is set.
  if (!window || !window->CanShowForm()) {
    if (window && AReport) ShowErrorMessage(TranslateText(AEmptyMessage), TranslateText("Note"));
    // The window goes before its number is freed, so the number is not available for reuse while a
    // window still carries it.
    window.reset();
    list->FreeCrossectionNumber(number);
    return -1;
  }
  // On refusal AddToList has already destroyed the window; only the number is left to give back.
  if (!AddToList(*AProject, std::move(window))) {
    list->FreeCrossectionNumber(number);
    return -1;
  }
  // Comes after the window is in the list, so observers that look through the list find the new
  // cross section.
  list->CrossSectionObserver().NotifyObservers();
  return number;
}

// Looks the ID up by index in the catalogue. The result points to the catalogue's item and must
// not be deleted; null when there is no catalogue or the ID is not in it.
const TReportInformation* ReportItemOfID(std::int32_t AID) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return nullptr;
  const std::int32_t index = catalogue->IndexOfID(AID);
  return index >= 0 ? &catalogue->Items(index) : nullptr;
}

// A project without a model or calculation info counts as not flow-only.
bool IsFlowOnly(const TVistarProjectManager& AProject) {
  const TDataModel* model = AProject.DataModel();
  return model && model->CalcInfo() && model->CalcInfo()->CalcMode2D() == TCalculationMode::cmFlow;
}

// The input program's camera or viewport on the new view, when usable.
void ApplyLinkCamera(TVisualizationData& AData, const TIOCommunicationData* ALinkData) {
  if (!ALinkData) return;
  // A usable 2D viewport wins over the camera: with both usable only the viewport is set, while an
  // unusable viewport lets the camera have its turn.
  const bool viewport = ALinkData->Has2DViewPort() && IsUsableLinkViewPort(ALinkData->ViewPort2D);
  const bool camera = !viewport && ALinkData->Has3DCamera() && IsUsableLinkCamera(ALinkData->Camera3D);
  if (!viewport && !camera) return;
  // The data is initialised and its plot drawn before the plot world is asked for. If there is
  // still no plot world, the link's camera is dropped and the view opens without it.
  AData.Initialize();
  if (AData.Visualization()) AData.Visualization()->DrawPlot();
  TPlotWorld* world = AData.PlotWorld();
  if (!world) return;
  if (viewport) {
    world->SetViewPort2D(ToPointRec(ALinkData->ViewPort2D.TopLeft), ToPointRec(ALinkData->ViewPort2D.BottomRight));
  } else {
    const T3DCamera& c = ALinkData->Camera3D;
    world->Set3DCamera(ToPointRec(c.CameraPos), ToPointRec(c.LookAtPoint), ToPointRec(c.ViewUpVector), c.FieldOfView);
  }
}

// Compares whole class names, so a derived class that reports a name of its own does not match,
// which a dynamic_cast would accept.
bool IsOfClass(const TVisualizationDataBase& AData, std::initializer_list<const char*> ANames) {
  const std::string name = AData.ClassName();
  for (const char* n : ANames)
    if (name == n) return true;
  return false;
}

}  // namespace view_factory

using namespace view_factory;

// Swaps the entries and returns the former one, so a caller can register it again later. An empty
// entry clears the kind: AddFromStoredView skips kinds that have no test.
TStoredDataKindEntry RegisterStoredDataKind(TStoredDataKind AKind, TStoredDataKindEntry AEntry) {
  std::swap(StoredKinds()[static_cast<std::size_t>(AKind)], AEntry);
  return AEntry;
}

const TStoredDataKindEntry& StoredDataKindEntry(TStoredDataKind AKind) {
  return StoredKinds()[static_cast<std::size_t>(AKind)];
}

bool TViewFactory::AddModelView(TVistarProjectManager* AProjectManager, const TIOCommunicationData* ALinkData) {
  if (!AProjectManager) return false;
  TVistarProjectManager& project = *AProjectManager;
  const bool is3D = project.Is3D();
  // The call type, the dimension and the flow-only mode together decide whether a view is made at
  // all, which report it starts with and whether it takes over the active view's display manager.
  const TModelViewChoice choice = ChooseModelView(project.GetCallType(), is3D, IsFlowOnly(project));
  if (!choice.CreateView) return false;
  TVistarViewList* list = ListOf(project);
  if (!list) return false;
  TDisplayManager* active = choice.UseActiveDisplayManager ? list->GetActiveDisplayManager() : nullptr;
  std::unique_ptr<TVisualizationDataModel> data = TVisualizationData::Create<TVisualizationDataModel>(
      list->VisualizationProject(), active, ReportItemOfID(choice.DefaultReportID));
  if (choice.ClearNodeSelection && data->DisplayManager()) data->DisplayManager()->SetNodeSelection(false);
  // Has to happen while the data is still held here, as the window takes it over below.
  ApplyLinkCamera(*data, ALinkData);
  // The inner block ends the redraw guard before AddToList shows the window.
  TViewWindow window;
  {
    TRedrawOff redraw(project);
    window = std::make_unique<TFrmVisualizationModel>(OwnerOf(project), std::move(data), &project);
  }
  return AddToList(project, std::move(window));
}

bool TViewFactory::AddForcesView(TVistarProjectManager* AProjectManager) {
  const auto& maker = ViewFactoryMakers().Forces;
  if (!AProjectManager || !maker) return false;
  TVistarViewList* list = ListOf(*AProjectManager);
  if (!list) return false;
  return AddToList(*AProjectManager, MakeWindow(*AProjectManager, maker, list->GetActiveDisplayManager()));
}

bool TViewFactory::AddStructuresView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager) {
  const auto& maker = ViewFactoryMakers().Structures;
  if (!AProjectManager || !maker) return false;
  const TSelectionManager* selection = AProjectManager->SelectionManager();
  // Without selected elements there is nothing to show, so the operation fails before a window is
  // made.
  if (!selection || selection->ElementCount() == 0) return false;
  return AddToList(*AProjectManager, MakeWindow(*AProjectManager, maker, ADisplayManager));
}

std::int32_t TViewFactory::AddCrossSectionView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                               TStateManager* AParentVisibility,
                                               const TCrossSectionPoints_Virtual& APoints, bool AReport) {
  const auto& maker = ViewFactoryMakers().CrossSection;
  if (!maker) return -1;
  // Capturing by reference is sound because AddCrossSection runs the lambda before it returns, and
  // it tests the project for null before the lambda dereferences it.
  return AddCrossSection(
      AProjectManager, "Cross section does not intersect any soil elements.", AReport, [&](std::int32_t ANumber) {
        return MakeWindow(*AProjectManager, maker, ADisplayManager, AParentVisibility, ANumber, APoints);
      });
}

std::int32_t TViewFactory::AddCSStructureView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                              TStateManager* AParentVisibility, TModelComponentSet AStructureTypes,
                                              const std::vector<std::int32_t>& AStructureIndices,
                                              const TCrossSectionPoints_Virtual& APoints) {
  const auto& maker = ViewFactoryMakers().CSStructures;
  if (!maker) return -1;
  return AddCrossSection(AProjectManager, "Cross section does not intersect any structures", true,
                         [&](std::int32_t ANumber) {
                           TModelComponentSet types = AStructureTypes;
                           // An empty set of types stands for the types of the elements selected
                           // now. Without a selection manager it stays empty and goes to the maker
                           // as it is.
                           if (types.Empty())
                             if (const TSelectionManager* selection = AProjectManager->SelectionManager())
                               types = selection->GetSelectedElementTypes();
                           return MakeWindow(*AProjectManager, maker, ADisplayManager, AParentVisibility, types,
                                             AStructureIndices, ANumber, APoints);
                         });
}

bool TViewFactory::AddCSCurvesView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                   const std::vector<std::int32_t>& ASteps, const TObject* AStepSelection,
                                   const TObject* AConnection) {
  const TViewFactoryMakers& makers = ViewFactoryMakers();
  if (!AProjectManager || !makers.CSCurvesOfSteps) return false;
  // The optional loader runs before the window is made, so the maker finds the charts already
  // loaded.
  if (makers.LoadCharts) makers.LoadCharts(*AProjectManager);
  return AddToList(*AProjectManager, MakeWindow(*AProjectManager, makers.CSCurvesOfSteps, ADisplayManager, ASteps,
                                                AStepSelection, AConnection));
}

bool TViewFactory::AddCSCurvesView(TVistarProjectManager* AProjectManager, TObject* AGraph) {
  const auto& maker = ViewFactoryMakers().CSCurvesOfGraph;
  if (!AProjectManager || !maker) return false;
  return AddToList(*AProjectManager, MakeWindow(*AProjectManager, maker, AGraph));
}

bool TViewFactory::AddChartView(TVistarProjectManager* AProjectManager, TObject* AGraph) {
  const TViewFactoryMakers& makers = ViewFactoryMakers();
  if (!AProjectManager || !makers.Chart) return false;
  TFrmMDIViewBase* added = nullptr;
  if (!AddToList(*AProjectManager, MakeWindow(*AProjectManager, makers.Chart, AGraph), &added)) return false;
  // Runs only for a window the list has accepted; added is set in that case alone.
  if (makers.ChartAdded) makers.ChartAdded(*added);
  return true;
}

namespace view_factory {

// A table window: initialised, then added.
bool AddTable(TVistarProjectManager& AProject, TViewWindow AWindow) {
  // The test comes first because the initialiser gets the window by reference. Initialising is
  // optional and is done before adding, so the list receives a table that is ready.
  if (!AWindow) return false;
  if (const auto& initialize = ViewFactoryMakers().InitializeTable) initialize(*AWindow);
  return AddToList(AProject, std::move(AWindow));
}

}  // namespace view_factory

bool TViewFactory::AddModelTableView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                     const TSoilElemList* ASoilElements) {
  // The report is the one the display manager shows now; without a manager the maker gets a null
  // report item.
  const TReportInformation* item = ADisplayManager ? &ADisplayManager->DisplayType() : nullptr;
  return AddModelTableView(AProjectManager, item, ASoilElements);
}

bool TViewFactory::AddModelTableView(TVistarProjectManager* AProjectManager, const TReportInformation* AReportItem,
                                     const TSoilElemList* ASoilElements) {
  const auto& maker = ViewFactoryMakers().ModelTable;
  if (!AProjectManager || !maker) return false;
  return AddTable(*AProjectManager, MakeWindow(*AProjectManager, maker, AReportItem, ASoilElements));
}

bool TViewFactory::AddStructuresTableView(TVistarProjectManager* AProjectManager, const TReportInformation* AReportItem,
                                          TModelComponentSet AStructureTypes,
                                          const std::vector<std::int32_t>& AStructureIndices,
                                          std::uint16_t ATableOptions) {
  const auto& maker = ViewFactoryMakers().StructuresTable;
  if (!AProjectManager || !maker) return false;
  return AddTable(*AProjectManager,
                  MakeWindow(*AProjectManager, maker, AReportItem, AStructureTypes, AStructureIndices, ATableOptions));
}

// The number is that of a cross section the caller already has. None is reserved here, so none is
// freed on failure either.
bool TViewFactory::AddCrossSectionTableView(TVistarProjectManager* AProjectManager,
                                            const TReportInformation* AReportItem, std::int32_t AStateParameterIndex,
                                            std::int32_t ACrossSectionNumber,
                                            const TCrossSectionPoints_Virtual& APoints) {
  const auto& maker = ViewFactoryMakers().CrossSectionTable;
  if (!AProjectManager || !maker) return false;
  return AddTable(*AProjectManager,
                  MakeWindow(*AProjectManager, maker, AReportItem, AStateParameterIndex, ACrossSectionNumber, APoints));
}

bool TViewFactory::AddCSStructureTableView(TVistarProjectManager* AProjectManager,
                                           const TReportInformation* AReportItem, TModelComponentSet AStructureTypes,
                                           const std::vector<std::int32_t>& AStructureIndices,
                                           std::int32_t ACrossSectionNumber,
                                           const TCrossSectionPoints_Virtual& APoints) {
  const auto& maker = ViewFactoryMakers().CSStructuresTable;
  if (!AProjectManager || !maker) return false;
  return AddTable(*AProjectManager, MakeWindow(*AProjectManager, maker, AReportItem, AStructureTypes, AStructureIndices,
                                               ACrossSectionNumber, APoints));
}

bool TViewFactory::AddSoilStructureForcesView(TVistarProjectManager* AProjectManager, TObject* AParentData) {
  // The parent data is required here, whereas the table version passes a null ACenterLines on to
  // its maker.
  const auto& maker = ViewFactoryMakers().SoilStructureForces;
  if (!AProjectManager || !AParentData || !maker) return false;
  return AddToList(*AProjectManager, MakeWindow(*AProjectManager, maker, AParentData));
}

bool TViewFactory::AddSoilStructureForcesTableView(TVistarProjectManager* AProjectManager, TStateManager* AVisibility,
                                                   TObject* ACenterLines, bool AOfCrossSection) {
  const auto& maker = ViewFactoryMakers().SoilStructureForcesTable;
  if (!AProjectManager || !maker) return false;
  // The casts only add const, so the maker receives both objects read-only.
  return AddTable(*AProjectManager, MakeWindow(*AProjectManager, maker, static_cast<const TStateManager*>(AVisibility),
                                               static_cast<const TObject*>(ACenterLines), AOfCrossSection));
}

bool TViewFactory::AddFromStoredView(TVistarProjectManager* AProjectManager,
                                     const TVisualizationDataBase& AStoredData) {
  if (!AProjectManager) return false;
  TVistarProjectManager& project = *AProjectManager;
  TVistarViewList* list = ListOf(project);
  if (!list) return false;
  // The window gets a copy of its own, so the stored data stays unchanged and can be restored
  // again.
  std::unique_ptr<TVisualizationDataBase> clone = AStoredData.Clone();
  if (!clone) return false;
  // This guard lives to the end of the function, so here redraw is also off while AddToList shows
  // the window, unlike in the operations that go through MakeWindow.
  TRedrawOff redraw(project);
  for (std::size_t k = 0; k < kStoredKinds; ++k) {
    const auto kind = static_cast<TStoredDataKind>(k);
    const TStoredDataKindEntry& entry = StoredKinds()[k];
    // Kinds without a test were never registered or have been cleared. Once a test holds, each
    // path below returns, so the clone is not used again after it has been moved into a maker.
    if (!entry.Test || !entry.Test(*clone)) continue;
    // The first kind that holds decides; one without a maker restores nothing (the clone goes).
    if (!entry.Maker) return false;
    // Kinds other than cross sections need no number and get -1 in its place.
    if (kind != TStoredDataKind::sdkCrossSection)
      return AddToList(project, entry.Maker(OwnerOf(project), project, std::move(clone), -1));
    // Follows the same rule as AddCrossSection: the number is freed if the maker throws or the
    // list refuses. A null window counts as refused. CanShowForm is not asked here.
    const std::int32_t number = list->ReserveCrossSectionNumber();
    if (number < 0) return false;
    TViewWindow window;
    try {
      window = entry.Maker(OwnerOf(project), project, std::move(clone), number);
    } catch (...) {
      list->FreeCrossectionNumber(number);
      throw;
    }
    if (!AddToList(project, std::move(window))) {
      list->FreeCrossectionNumber(number);
      return false;
    }
    list->CrossSectionObserver().NotifyObservers();
    return true;
  }
  return false;
}

namespace view_factory {

// The main window's own kinds of stored data: structural forces (derived from
// the model's data, and never restored) before the model view.
void RegisterOwnStoredKinds() {
  // The entry has a test but no maker: stored structural forces match here and restore nothing.
  // Without it they would go on to the model test, whose dynamic_cast accepts derived classes. The
  // enumerators' values, not the order of these calls, put this test first.
  RegisterStoredDataKind(
      TStoredDataKind::sdkStructuralForces,
      {[](const TVisualizationDataBase& AData) {
         return IsOfClass(AData, {"TVisualizationDataStructuralForces2D", "TVisualizationDataStructuralForces3D"});
       },
       {}});
  RegisterStoredDataKind(
      TStoredDataKind::sdkModel,
      {[](const TVisualizationDataBase& AData) { return dynamic_cast<const TVisualizationDataModel*>(&AData); },
       [](QWidget* AOwner, TVistarProjectManager& AProject, std::unique_ptr<TVisualizationDataBase> AClone,
          std::int32_t) -> TViewWindow {
         auto* model = dynamic_cast<TVisualizationDataModel*>(AClone.get());
         if (!model) return nullptr;
         // Released only after the cast has succeeded; on a failed cast AClone still owns the data
         // and frees it.
         AClone.release();
         return std::make_unique<TFrmVisualizationModel>(AOwner, std::unique_ptr<TVisualizationDataModel>(model),
                                                         &AProject);
       }});
}

// What the project manager asks of the views (its scripting and its dialogs).
class TViewFactoryService final : public IVistarViewFactory {
public:
  // The interface returns nothing, so the success flag is dropped here and in the other methods.
  // No link data means the view keeps its own camera.
  void AddModelView(TVistarProjectManager& AProjectManager) override {
    TViewFactory::AddModelView(&AProjectManager, nullptr);
  }
  void AddForcesView(TVistarProjectManager& AProjectManager) override { TViewFactory::AddForcesView(&AProjectManager); }
  void AddStructuresView(TVistarProjectManager& AProjectManager) override {
    TVistarViewList* list = ListOf(AProjectManager);
    // The list may be missing; the call then gets a null display manager and reports failure by
    // itself.
    TViewFactory::AddStructuresView(&AProjectManager, list ? list->GetActiveDisplayManager() : nullptr);
  }
  void AddCrossSectionView(TVistarProjectManager& AProjectManager, const TCrossSectionPoints_Virtual& APoints,
                           bool AShowErrorMessage) override {
    // As the tools' cut of the active view makes it: from that view's plot, legend and visibility.
    TVistarViewList* list = ListOf(AProjectManager);
    TDisplayManager* active = list ? list->GetActiveDisplayManager() : nullptr;
    TStateManager* visibility = nullptr;
    // Stops at the first view that uses the active display manager and has data. With views using
    // managers B, A, A and A active, index 0 is passed over, index 1 supplies the visibility and
    // index 2 is not looked at. If none fits, the visibility stays null.
    for (std::int32_t i = 0; list && active && !visibility && i < list->Count(); ++i)
      if (TFrmMDIViewBase_Virtual* view = list->GetViews(i);
          view && view->DisplayManager() == active && view->GetVisualizationData())
        visibility = &view->GetVisualizationData()->VisibilityManager();
    TViewFactory::AddCrossSectionView(&AProjectManager, active, visibility, APoints, AShowErrorMessage);
  }
};

// Holds the service that was in place before InstallViewFactory until UninstallViewFactory puts it
// back. There is room for one, so the two calls must alternate.
std::shared_ptr<IVistarViewFactory>& PreviousService() {
  static std::shared_ptr<IVistarViewFactory> previous;
  return previous;
}

}  // namespace view_factory

void InstallViewFactory() {
  // The kinds are registered before the service is published, so stored views can be restored as
  // soon as the service is reachable.
  RegisterOwnStoredKinds();
  PreviousService() = SetVistarViewFactory(std::make_shared<TViewFactoryService>());
}

void UninstallViewFactory() {
  // Moving leaves the slot empty, so it no longer keeps the former service alive. The two kinds
  // are then cleared, not set back to entries they may have had before the install.
  SetVistarViewFactory(std::move(PreviousService()));
  RegisterStoredDataKind(TStoredDataKind::sdkStructuralForces, {});
  RegisterStoredDataKind(TStoredDataKind::sdkModel, {});
}

}  // namespace qvx
