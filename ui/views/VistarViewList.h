// The open view windows of one project and what the list asks of them.
//
// TFrmMDIViewBase_Virtual is what every view window is to its list: the
// window base of the user interface (ui/views/qt) implements it, and windows
// of higher subsystems (cross sections, charts, tables) override the kind
// queries. TVistarViewList owns the windows of one project: adding hands a
// window over, removing destroys it through the installed window deleter (the
// user interface defers the deletion to its event loop, so that a window
// leaving the list inside its own close handling is never destroyed under
// that handler). Around that it keeps the windows' visualization data,
// announces data that joins or leaves, reserves the numbers of cross-section
// views, remembers the active view, wires new windows to the main form's
// selector handlers and to the project's plot synchronisation, and
// re-initialises or re-units all windows on request.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "core/QvxPoint.h"
#include "core/MulticastEvent.h"
#include "core/Observers.h"
#include "project/manager/VistarProjectServices.h"
#include "visualization/core/ViewServices.h"

namespace qvx {

class TDisplayManager;
class TPlotFormSynchronization;
class TVistarViewList;
class TProjectManager;
class TSystemOfUnits;
class TVisualizationData;
class TVisualizationDataModel;
class TVisualizationProject_Abstract;

// One view window as its view list sees it.
class TFrmMDIViewBase_Virtual : public TFrmMDIViewBase_Abstract {
public:
  std::string ClassName() const override { return "TFrmMDIViewBase_Virtual"; }

  // The project the window shows (not owned).
  virtual TProjectManager* ProjectManager() const = 0;
  // Frees the window's visualization data and forgets it (when the window leaves its list).
  virtual void FreeAndNilVisualizationData() = 0;
  // Closes the window as the user would: its close handling removes it from
  // its list, unless it refuses (a print job in progress). May raise.
  virtual void CloseWindow() = 0;
  // Rebuilds what the window shows after the project data changed.
  virtual void ReInitializeDisplay() = 0;
  // Redraws for a change of display units.
  virtual void UnitsChanged(const TSystemOfUnits* AOldUnits, const TSystemOfUnits* ANewUnits) = 0;
  // The main form's selector handlers, copied in by the list.
  virtual void SetSelectorHandlers(const TNotifyEvent& AOnUpdateStepsComboBox,
                                   const TNotifyEvent& AOnUpdatePlotTypeComboBox,
                                   const TNotifyEvent& AOnActiveFormChanged) = 0;

  // The kind queries; windows of other kinds override them.
  // The number of a cross-section window; -1 for every other window.
  virtual std::int32_t CrossSectionNumber() const { return -1; }
  // A result view window (with a plot, a display manager and a camera).
  virtual bool IsVisualizationWindow() const { return false; }
  // A model view (a view of the soil).
  virtual bool IsModelView() const { return false; }
  // Gives the keyboard focus to what the user works with in the window.
  virtual void FocusView() {}
  // The display manager of a visualization window; null for others.
  virtual TDisplayManager* DisplayManager() const { return nullptr; }
  // The window side of the plot synchronisation of a visualization window; null for others.
  virtual const TPlotFormSynchronization* PlotFormSynchronization() const { return nullptr; }
  // A visualization window that is no longer the active one lets go of its interaction.
  virtual void DeactivateForm() {}
  // A model view drops the cross-section plane it shows when a cross-section window goes.
  virtual void RemoveCrossSectionPlane() {}
  // A visualization window marks the point in its view (the debugging helper's
  // sample point); nothing for others.
  virtual void AddSamplePoint(const TQvxPointRec& APoint) {}

  // The list that owns the window; null before it joins one.
  TVistarViewList* OwnerList() const { return FOwnerList; }

private:
  friend class TVistarViewList;
  TVistarViewList* FOwnerList = nullptr;
};

// What the view list asks of the main form: its MDI children from the lowest
// index up (the user interface's order of the windows), the active one, and
// its copy command.
class IViewListMainForm {
public:
  virtual ~IViewListMainForm() = default;
  virtual std::vector<TFrmMDIViewBase_Virtual*> MDIChildren() const = 0;
  virtual TFrmMDIViewBase_Virtual* ActiveMDIChild() const = 0;
  virtual void CopyCommand() {}
};

// The active view of the debugging helper (SetVistarActiveView): the sample
// point goes to the active view of the project's view list.
void InstallVistarActiveView();
void UninstallVistarActiveView();

// Frees a window that left its list. The default deletes it at once; the user
// interface installs one that defers the deletion to its event loop. Installing
// answers the one before (an empty one restores the default).
using TViewWindowDeleter = std::function<void(TFrmMDIViewBase_Virtual* AWindow)>;
TViewWindowDeleter SetViewWindowDeleter(TViewWindowDeleter ADeleter);

class TVistarViewList : public TVistarViewList_Abstract, public IVistarViewList {
public:
  static constexpr std::int32_t kCrossSectionNumbers = 256;
  using TDataEvent = TMulticastEvent<TVisualizationData*>;

  // The project and the main form are not owned; either may be null.
  TVistarViewList(TProjectManager* AProjectManager, IViewListMainForm* AMainForm);
  // Removes every window, the last first.
  ~TVistarViewList() override;
  TVistarViewList(const TVistarViewList&) = delete;
  TVistarViewList& operator=(const TVistarViewList&) = delete;

  std::string ClassName() const override { return "TVistarViewList"; }

  // Takes the window over; false for none.
  bool AddView(std::unique_ptr<TFrmMDIViewBase_Virtual> AWindow);
  // Destroys the window; false (and no event) for none or one not in the list.
  bool RemoveView(TFrmMDIViewBase_Virtual* AWindow);
  // Closes the window through its own close handling; errors are swallowed
  // (the window then stays).
  void Close(TFrmMDIViewBase_Virtual* AWindow);
  // Closes every window once, the last first; a window that refuses or whose
  // close raises stays in the list.
  void CloseAllViews() override;

  std::int32_t GetCount() const override { return static_cast<std::int32_t>(FViews.size()); }
  std::int32_t Count() const { return GetCount(); }
  // The window at the index; null outside 0 .. count - 1.
  TFrmMDIViewBase_Virtual* GetViews(std::int32_t Index) const override;
  TVisualizationData* GetVisualisationData(std::int32_t Index) const;
  bool Contains(const TFrmMDIViewBase_Virtual* AWindow) const;
  // The data of the windows that have data, in the order they were added.
  const std::vector<TVisualizationData*>& VisualisationDataList() const { return FVisualisationDataList; }

  // The active window when it is a model view, else the first model view, else null.
  TFrmMDIViewBase_Virtual* FindActiveOrFirstSoilView() const;

  // The lowest free number 0 .. 255, marked (Reserve) or not (Peek); -1 when all are taken.
  std::int32_t ReserveCrossSectionNumber();
  std::int32_t PeekCrossSectionNumber() const;
  // Frees a number; numbers outside 0 .. 255 are ignored.
  void FreeCrossectionNumber(std::int32_t ANumber);
  bool IsCrossSectionNumberReserved(std::int32_t ANumber) const;

  // Every window rebuilds what it shows, the active one last; it stays the active one.
  void ReInitializeViews();
  void ReinitializeViews() override { ReInitializeViews(); }
  // Every window, the last first.
  void UnitsChanged(const TSystemOfUnits* AOldUnits, const TSystemOfUnits* ANewUnits);
  // The new active window of the main form (null or a window of another
  // project: none of this list); the other visualization windows let go.
  void ActiveFormChanged(TFrmMDIViewBase_Virtual* ANewActiveForm);
  // The display manager a new window of this project starts from: the main
  // form's active visualization window's when its project has this project's
  // mode, else the last such MDI child's, else null.
  TDisplayManager* GetActiveDisplayManager() const;
  // Marks the point in the active view: the main form's active child when it is
  // a visualization window (without main form, this list's active view). False
  // when no such window is active.
  bool AddSamplePointToActiveView(const TQvxPointRec& APoint) const;
  void OnCopyClick(TObject* Sender);

  TFrmMDIViewBase_Virtual* ActiveView() const { return FActiveView; }
  TProjectManager* ProjectManager() const { return FProjectManager; }
  IViewListMainForm* MainForm() const { return FMainForm; }
  TDataEvent& OnAddedVisualizationData() const { return *FOnAddedVisualizationData; }
  TDataEvent& OnRemovedVisualizationData() const { return *FOnRemovedVisualizationData; }
  // The view windows notify it when they make or change a cross section.
  TObservable& CrossSectionObserver() const { return *FCrossSectionObserver; }
  // The project as the views' data sees it, made on first need and freed
  // after the last window left the list; null without a viewer project.
  TVisualizationProject_Abstract* VisualizationProject();

  // The main form's handlers (written by the project manager).
  void SetOnUpdate(std::function<void(TProjectManager* ASender)> AHandler) override { FOnUpdate = std::move(AHandler); }
  void SetOnUpdateStepsComboBox(TNotifyEvent AHandler) override { FOnUpdateStepsComboBox = std::move(AHandler); }
  void SetOnUpdatePlotTypeComboBox(TNotifyEvent AHandler) override { FOnUpdatePlotTypeComboBox = std::move(AHandler); }
  void SetOnActiveFormChanged(TNotifyEvent AHandler) override { FOnActiveFormChanged = std::move(AHandler); }
  // Tells the main form's update handler (a view's tools were made anew).
  void NotifyUpdate() { DoUpdate(); }

private:
  struct TWindowDeleter {
    void operator()(TFrmMDIViewBase_Virtual* AWindow) const;
  };
  using TOwnedWindow = std::unique_ptr<TFrmMDIViewBase_Virtual, TWindowDeleter>;

  void DoUpdate();
  // Hands a model view the list's open views and the project's selected stress points.
  void ConnectModelView(TVisualizationDataModel& AView);

  TNotifyEvent FOnUpdateStepsComboBox;
  TNotifyEvent FOnUpdatePlotTypeComboBox;
  TNotifyEvent FOnActiveFormChanged;
  std::unique_ptr<TDataEvent> FOnAddedVisualizationData;
  std::unique_ptr<TDataEvent> FOnRemovedVisualizationData;
  std::vector<TOwnedWindow> FViews;
  TProjectManager* FProjectManager = nullptr;
  IViewListMainForm* FMainForm = nullptr;
  std::function<void(TProjectManager* ASender)> FOnUpdate;
  std::vector<TVisualizationData*> FVisualisationDataList;
  TFrmMDIViewBase_Virtual* FActiveView = nullptr;
  std::array<bool, kCrossSectionNumbers> FCrossSectionID{};
  std::unique_ptr<TObservable> FCrossSectionObserver;
  std::unique_ptr<TVisualizationProject_Abstract> FVisualizationProject;
};

}  // namespace qvx
