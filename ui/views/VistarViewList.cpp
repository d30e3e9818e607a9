/*
 * Keeps the open windows of one project together with three things that must agree with them: the
 * list of their data, the active window and the reserved cross-section numbers. A window enters
 * through AddView, which announces its data and wires it to the project and the main form, and
 * leaves through RemoveView, which undoes this before the window is destroyed. Closing goes the
 * long way round, through the window's own close handling. Because handlers may change the list
 * while it is being worked on, several methods walk a copy or look a window up again by address.
 */
#include "ui/views/VistarViewList.h"

#include <algorithm>

#include "project/manager/ProjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/scene/SceneServices.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {

namespace vistar_view_list {

// One deleter serves the lists of the whole process; while it is empty, windows are deleted at
// once.
TViewWindowDeleter& InstalledDeleter() {
  static TViewWindowDeleter deleter;
  return deleter;
}

// Gives null for a null project and for one of another kind. Callers test the result and leave out
// the plots, synchronisation and stress points that need a viewer project.
TVistarProjectManager* AsVistarProject(TProjectManager* AProject) {
  return dynamic_cast<TVistarProjectManager*>(AProject);
}

}  // namespace vistar_view_list

using namespace vistar_view_list;

TViewWindowDeleter SetViewWindowDeleter(TViewWindowDeleter ADeleter) {
  // After the swap the parameter holds the former deleter, which the caller can pass in again to
  // restore it.
  std::swap(InstalledDeleter(), ADeleter);
  return ADeleter;
}

// The deleter is looked up when a window is destroyed, not when it joins, so a newly installed one
// also applies to windows already in the lists.
void TVistarViewList::TWindowDeleter::operator()(TFrmMDIViewBase_Virtual* AWindow) const {
  if (const TViewWindowDeleter& deleter = InstalledDeleter()) deleter(AWindow);
  else delete AWindow;
}

TVistarViewList::TVistarViewList(TProjectManager* AProjectManager, IViewListMainForm* AMainForm)
    : FOnAddedVisualizationData(std::make_unique<TDataEvent>(this)),
      FOnRemovedVisualizationData(std::make_unique<TDataEvent>(this)),
      FProjectManager(AProjectManager),
      FMainForm(AMainForm),
      FCrossSectionObserver(std::make_unique<TObservable>()) {}

TVistarViewList::~TVistarViewList() {
  while (!FViews.empty()) {
    TFrmMDIViewBase_Virtual* window = FViews.back().get();
    try {
      RemoveView(window);
    } catch (...) {
      // A handler that raises while the project goes must not keep a window alive.
    }
    // If RemoveView raised before it took the window out, the same window is still last. Dropping
    // it here makes every round shorten the list; otherwise the loop would not end.
    if (!FViews.empty() && FViews.back().get() == window) FViews.pop_back();
  }
  // The windows' data is gone: the project they saw may go.
  FVisualizationProject.reset();
  FProjectManager = nullptr;
  FMainForm = nullptr;
  FOnUpdate = nullptr;
}

// Made on the first call and kept. Without a viewer project nothing is stored, and a later call
// tries again.
TVisualizationProject_Abstract* TVistarViewList::VisualizationProject() {
  if (!FVisualizationProject)
    if (TVistarProjectManager* project = AsVistarProject(FProjectManager))
      FVisualizationProject = std::make_unique<TVistarVisualizationProject>(*project);
  return FVisualizationProject.get();
}

// Compares addresses without touching the window, so it can be asked about a pointer whose window
// may already be gone.
bool TVistarViewList::Contains(const TFrmMDIViewBase_Virtual* AWindow) const {
  return AWindow &&
         std::any_of(FViews.begin(), FViews.end(), [&](const TOwnedWindow& w) { return w.get() == AWindow; });
}

void TVistarViewList::DoUpdate() {
  if (FOnUpdate) FOnUpdate(FProjectManager);
}

bool TVistarViewList::AddView(std::unique_ptr<TFrmMDIViewBase_Virtual> AWindow) {
  if (!AWindow || Contains(AWindow.get())) return false;
  TFrmMDIViewBase_Virtual* window = AWindow.get();
  // The window is in the list and knows its owner before anything is announced, so the handlers
  // called below find both in place.
  FViews.emplace_back(AWindow.release());
  window->FOwnerList = this;
  if (TVisualizationData* data = window->GetVisualizationData()) {
    FVisualisationDataList.push_back(data);
    if (auto* model = dynamic_cast<TVisualizationDataModel*>(data)) ConnectModelView(*model);
    // The views of structural forces need the project's centre-lines manager listening before they join.
    if (TVistarProjectManager* project = AsVistarProject(FProjectManager);
        project && data->ClassName().starts_with("TVisualizationDataStructuralForces"))
      project->GetCenterLinesManager();
    // Listeners hear of the data once it is in the data list and, for a model view, connected. The
    // project gets its plot after that, and the synchronisation last.
    FOnAddedVisualizationData->Notify(data);
    if (TVistarProjectManager* project = AsVistarProject(FProjectManager)) {
      project->AddPlotFromVisualizationData(data);
      if (window->IsVisualizationWindow())
        if (const TPlotFormSynchronization* synchronization = window->PlotFormSynchronization())
          project->AddPlotFormSynchronization(*synchronization);
    }
  }
  // The selector handlers count as a set: unless both combo box handlers are present, the window
  // is not wired and no active-form event is sent. The combo box handlers receive the list as
  // sender, the active-form handler the window.
  if (FOnUpdateStepsComboBox && FOnUpdatePlotTypeComboBox) {
    window->SetSelectorHandlers(FOnUpdateStepsComboBox, FOnUpdatePlotTypeComboBox, FOnActiveFormChanged);
    FOnUpdateStepsComboBox(this);
    FOnUpdatePlotTypeComboBox(this);
    if (FOnActiveFormChanged) FOnActiveFormChanged(window);
  }
  DoUpdate();
  return true;
}

// Both functions capture this list, so they must be taken from the model again before the list
// goes; RemoveView does that.
void TVistarViewList::ConnectModelView(TVisualizationDataModel& AView) {
  // Read at each build: the list's views and the project's selection as they are then.
  AView.SetOpenViews([this] {
    std::vector<TVisualizationDataView*> views;
    for (TVisualizationData* data : FVisualisationDataList)
      if (auto* view = dynamic_cast<TVisualizationDataView*>(data)) views.push_back(view);
    return views;
  });
  AView.SetSelectedStressPoints([this] {
    const TVistarProjectManager* project = AsVistarProject(FProjectManager);
    return project ? project->GetSelectedStressPoints() : std::vector<TStressPoint*>{};
  });
}

// Takes a window apart from the outside in: its number, the announcement, the connections, the
// project's plot, its data, and the window itself at the end. The update handler is told once the
// list is complete again.
bool TVistarViewList::RemoveView(TFrmMDIViewBase_Virtual* AWindow) {
  const auto it = std::find_if(FViews.begin(), FViews.end(), [&](const TOwnedWindow& w) { return w.get() == AWindow; });
  if (!AWindow || it == FViews.end()) return false;
  // Read now because the window no longer exists when the other views are told about the section
  // below.
  const std::int32_t crossSection = AWindow->CrossSectionNumber();
  if (crossSection >= 0) FreeCrossectionNumber(crossSection);
  if (TVisualizationData* data = AWindow->GetVisualizationData()) {
    // Announced while the data is still alive and still in the data list, so listeners can read
    // it.
    FOnRemovedVisualizationData->Notify(data);
    if (auto* model = dynamic_cast<TVisualizationDataModel*>(data)) {
      // Empty functions cut the model's way back into this list before its data is taken out and
      // freed.
      model->SetOpenViews({});
      model->SetSelectedStressPoints({});
    }
    FVisualisationDataList.erase(std::remove(FVisualisationDataList.begin(), FVisualisationDataList.end(), data),
                                 FVisualisationDataList.end());
    if (TVistarProjectManager* project = AsVistarProject(FProjectManager))
      project->RemovePlotFromVisualizationData(data);
    // Freed after the data list and the project have let go of the pointer, so that neither keeps
    // one to freed data.
    AWindow->FreeAndNilVisualizationData();
  }
  // The handlers above may have changed the list: find the window again.
  const auto owned =
      std::find_if(FViews.begin(), FViews.end(), [&](const TOwnedWindow& w) { return w.get() == AWindow; });
  // The active window is not owned through this pointer, so it has to be cleared before the window
  // goes.
  if (FActiveView == AWindow) FActiveView = nullptr;
  if (owned != FViews.end()) {
    // Ownership moves to a local and the empty slot is erased before the window is destroyed. Code
    // that runs during the destruction then sees a list without the window, and a window without
    // an owner.
    TOwnedWindow window = std::move(*owned);
    window->FOwnerList = nullptr;
    FViews.erase(owned);
    window.reset();
  }
  if (crossSection >= 0)
    for (const TOwnedWindow& view : FViews)
      if (view->IsModelView()) view->RemoveCrossSectionPlane();
  DoUpdate();
  return true;
}

void TVistarViewList::Close(TFrmMDIViewBase_Virtual* AWindow) {
  // Closing one window may have taken others with it, so a pointer from a snapshot is checked
  // before it is used.
  if (!Contains(AWindow)) return;
  try {
    AWindow->CloseWindow();
  } catch (...) {
    // The window stays in the list.
  }
}

void TVistarViewList::CloseAllViews() {
  // Closing removes windows from the list, which would invalidate iterators into it; the loop
  // therefore runs over copied pointers.
  std::vector<TFrmMDIViewBase_Virtual*> snapshot;
  snapshot.reserve(FViews.size());
  for (const TOwnedWindow& view : FViews) snapshot.push_back(view.get());
  // Each window once, the last first: one that refuses stays and is not asked again.
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) Close(*it);
}

TFrmMDIViewBase_Virtual* TVistarViewList::GetViews(std::int32_t Index) const {
  if (Index < 0 || Index >= GetCount()) return nullptr;
  return FViews[static_cast<std::size_t>(Index)].get();
}

TVisualizationData* TVistarViewList::GetVisualisationData(std::int32_t Index) const {
  const TFrmMDIViewBase_Virtual* window = GetViews(Index);
  return window ? window->GetVisualizationData() : nullptr;
}

TFrmMDIViewBase_Virtual* TVistarViewList::FindActiveOrFirstSoilView() const {
  // With an active window that is no model view, the first model view in the order of adding is
  // taken.
  if (FActiveView && FActiveView->IsModelView()) return FActiveView;
  for (const TOwnedWindow& view : FViews)
    if (view->IsModelView()) return view.get();
  return nullptr;
}

// Scans from 0 upwards, so a freed number is the first to be used again: with 0, 1 and 3 taken the
// answer is 2.
std::int32_t TVistarViewList::PeekCrossSectionNumber() const {
  for (std::int32_t i = 0; i < kCrossSectionNumbers; ++i)
    if (!FCrossSectionID[static_cast<std::size_t>(i)]) return i;
  return -1;
}

std::int32_t TVistarViewList::ReserveCrossSectionNumber() {
  const std::int32_t number = PeekCrossSectionNumber();
  if (number >= 0) FCrossSectionID[static_cast<std::size_t>(number)] = true;
  return number;
}

// Freeing a number that is not reserved changes nothing.
void TVistarViewList::FreeCrossectionNumber(std::int32_t ANumber) {
  if (ANumber >= 0 && ANumber < kCrossSectionNumbers) FCrossSectionID[static_cast<std::size_t>(ANumber)] = false;
}

bool TVistarViewList::IsCrossSectionNumberReserved(std::int32_t ANumber) const {
  return ANumber >= 0 && ANumber < kCrossSectionNumbers && FCrossSectionID[static_cast<std::size_t>(ANumber)];
}

// Works on a snapshot and checks membership before each call, since rebuilding one window may
// remove another.
void TVistarViewList::ReInitializeViews() {
  TFrmMDIViewBase_Virtual* active = FActiveView;
  std::vector<TFrmMDIViewBase_Virtual*> snapshot;
  for (const TOwnedWindow& view : FViews) snapshot.push_back(view.get());
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    if (*it != active && Contains(*it)) (*it)->ReInitializeDisplay();
  if (active && Contains(active)) {
    active->ReInitializeDisplay();
    // Rebuilding the other windows may have moved the active mark; it is put back on the window
    // that had it at the start.
    FActiveView = active;
  }
}

void TVistarViewList::UnitsChanged(const TSystemOfUnits* AOldUnits, const TSystemOfUnits* ANewUnits) {
  // This walks the live list, unlike the methods above, so a window must not join or leave while
  // it handles the change.
  for (auto it = FViews.rbegin(); it != FViews.rend(); ++it) (*it)->UnitsChanged(AOldUnits, ANewUnits);
}

void TVistarViewList::ActiveFormChanged(TFrmMDIViewBase_Virtual* ANewActiveForm) {
  // A window of another list clears the mark here, and the loop then deactivates the visualization
  // windows of this list without exception.
  FActiveView = Contains(ANewActiveForm) ? ANewActiveForm : nullptr;
  for (const TOwnedWindow& view : FViews)
    if (view.get() != ANewActiveForm && view->IsVisualizationWindow()) view->DeactivateForm();
}

bool TVistarViewList::AddSamplePointToActiveView(const TQvxPointRec& APoint) const {
  TFrmMDIViewBase_Virtual* active = FMainForm ? FMainForm->ActiveMDIChild() : FActiveView;
  if (!active || !active->IsVisualizationWindow()) return false;
  active->AddSamplePoint(APoint);
  return true;
}

namespace vistar_view_list {

// Leads from the project to its own view list; a project with no list, or one of another type, is
// passed over silently.
class TActiveViewService final : public IVistarActiveView {
public:
  void AddSamplePoint(TVistarProjectManager& AProjectManager, const TQvxPointRec& APoint) override {
    if (auto* list = dynamic_cast<TVistarViewList*>(AProjectManager.ViewList()))
      list->AddSamplePointToActiveView(APoint);
  }
};

std::shared_ptr<IVistarActiveView>& PreviousActiveView() {
  static std::shared_ptr<IVistarActiveView> previous;
  return previous;
}

}  // namespace vistar_view_list

void InstallVistarActiveView() {
  vistar_view_list::PreviousActiveView() =
      SetVistarActiveView(std::make_shared<vistar_view_list::TActiveViewService>());
}

// Puts back the service that was active before the installation.
void UninstallVistarActiveView() { SetVistarActiveView(std::move(vistar_view_list::PreviousActiveView())); }

TDisplayManager* TVistarViewList::GetActiveDisplayManager() const {
  if (!FMainForm || !FProjectManager) return nullptr;
  const std::vector<TFrmMDIViewBase_Virtual*> children = FMainForm->MDIChildren();
  if (children.empty()) return nullptr;
  // The tests stand in this order because each guards the next: null, then the kind of window,
  // then its project, and only then the mode.
  const auto sameMode = [this](const TFrmMDIViewBase_Virtual* AWindow) {
    return AWindow && AWindow->IsVisualizationWindow() && AWindow->ProjectManager() &&
           AWindow->ProjectManager()->ProjectMode() == FProjectManager->ProjectMode();
  };
  if (TFrmMDIViewBase_Virtual* active = FMainForm->ActiveMDIChild(); sameMode(active)) return active->DisplayManager();
  // The children come from the lowest index up, so walking backwards finds the highest matching
  // one. Windows of other projects count too, as long as the mode agrees.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (sameMode(*it)) return (*it)->DisplayManager();
  return nullptr;
}

void TVistarViewList::OnCopyClick(TObject*) {
  if (FMainForm) FMainForm->CopyCommand();
}

}  // namespace qvx
