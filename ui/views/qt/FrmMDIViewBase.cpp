/*
 * Implements what all view windows share and connects the Qt windows to the toolkit-independent
 * view code. Every close, from the user or from CloseWindow, arrives in closeEvent and goes on to
 * FormClose, which asks the view list to remove the window instead of letting Qt close it. The
 * list frees windows through the deleter set by initializeViewsQt, here DeleteLater, which hides
 * at once and deletes when no modal loop can still be using the window. The main form is reached
 * through the functions in MDIViewServices, which may be empty. initializeViewsQt and
 * finalizeViewsQt set up and take down these hooks and must be called in pairs.
 */
#include "ui/views/qt/FrmMDIViewBase.h"

#include "ui/views/PlotFactory.h"
#include "ui/views/qt/AnimationNotificationForm.h"
#include "ui/views/qt/FormHintBox.h"
#include "ui/views/qt/ModalDialogs.h"
#include "ui/views/qt/PartialGeometryDialog.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/QtMouseHandler3D.h"
#include "ui/views/qt/QtOpenGLPropWindow.h"
#include "ui/views/qt/SelectStructureForm.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "ui/views/qt/ViewFactoryMakers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>

#include <utility>

#include "project/manager/ProjectManager.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/ViewsInit.h"
#include "ui/views/qt/VistarImageResources.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/Manipulators.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// Created on first use, so the main form can fill it whatever the order of static initialization.
// All views share this one object.
TMDIViewServices& MDIViewServices() {
  static TMDIViewServices services;
  return services;
}

TFrmMDIViewBase::TFrmMDIViewBase(QWidget* AOwner, std::unique_ptr<TVisualizationData> AVisualizationData,
                                 TProjectManager* AProjectManager)
    : TFrmMDIViewBase(AOwner, AProjectManager) {
  // The delegated constructor has finished by now; the data is owned from here on.
  FVisualizationData = std::move(AVisualizationData);
}

TFrmMDIViewBase::TFrmMDIViewBase(QWidget* AOwner, TProjectManager* AProjectManager)
    : QWidget(AOwner), FProjectManager(AProjectManager), FManipulatorList(std::make_unique<TManipulatorList>()) {
  setFocusPolicy(Qt::StrongFocus);
}

TFrmMDIViewBase::~TFrmMDIViewBase() {
  // Named with its class because an override in a derived view can no longer run here: that part
  // of the object is already gone.
  TFrmMDIViewBase::UpdateMainFormButtons();
  // The manipulators go first, while the visualization data and the other members still exist.
  FManipulatorList.reset();
}

QMdiSubWindow* TFrmMDIViewBase::PlaceInMdiArea(QMdiArea& AArea) {
  QMdiSubWindow* window = AArea.addSubWindow(this);
  // A sub-window made by addSubWindow deletes itself on close by default, which would take the
  // view with it although the view list owns it.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  return window;
}

// addSubWindow makes the sub-window the view's parent. Null for a view that was never placed in an
// MDI area.
QMdiSubWindow* TFrmMDIViewBase::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void TFrmMDIViewBase::FreeAndNilVisualizationData() {
  // Code further up the stack may be inside a modal loop and still use the data; it then stays
  // until the destructor releases it.
  if (!KeepsDataForModalLoops()) FVisualizationData.reset();
}

// A mark made now has returned only if no modal loop is running.
bool TFrmMDIViewBase::KeepsDataForModalLoops() const { return !TModalLoopMark().Returned(); }

void TFrmMDIViewBase::CloseWindow() {
  // Closing the sub-window makes it close the view inside, so both branches end in closeEvent.
  if (QMdiSubWindow* window = SubWindow()) window->close();
  else close();
}

void TFrmMDIViewBase::SetSelectorHandlers(const TNotifyEvent& AOnUpdateStepsComboBox,
                                          const TNotifyEvent& AOnUpdatePlotTypeComboBox,
                                          const TNotifyEvent& AOnActiveFormChanged) {
  FOnUpdateStepsComboBox = AOnUpdateStepsComboBox;
  FOnUpdatePlotTypeComboBox = AOnUpdatePlotTypeComboBox;
  FOnActiveFormChanged = AOnActiveFormChanged;
}

TVistarViewList* TFrmMDIViewBase::ViewList() const {
  // The owner comes first. The casts below also accept a null project manager, and then the result
  // is null.
  if (TVistarViewList* list = OwnerList()) return list;
  const auto* project = dynamic_cast<const TVistarProjectManager*>(FProjectManager);
  return project ? dynamic_cast<TVistarViewList*>(project->ViewList()) : nullptr;
}

void TFrmMDIViewBase::FormActivate() { UpdateMainFormButtons(); }

void TFrmMDIViewBase::FormClose(bool& AAllowClose) {
  // The framework never hides or frees a view: its list does.
  AAllowClose = false;
  // While a print job runs the request is dropped; the user has to close the window again later.
  if (const auto& printing = MDIViewServices().IsPrintJobRunning; printing && printing()) return;
  // Its modal dialogs go first; one that will not close keeps the window open.
  if (QMdiSubWindow* window = SubWindow(); !CloseModalDialogsOf(window ? static_cast<QWidget&>(*window) : *this))
    return;
  // Has to stay the last step, since the list may delete or schedule the deletion of this window.
  if (TVistarViewList* list = ViewList()) list->RemoveView(this);
}

void TFrmMDIViewBase::UpdateMainFormButtons() {
  if (const auto& set = MDIViewServices().SetMainFormButtons) set(false, false);
}

std::string TFrmMDIViewBase::HandleCommand(const std::string&) { return "NYI"; }

std::unique_ptr<TObject> TFrmMDIViewBase::PlotToGraphic(const TPrintRec*) { return nullptr; }

void TFrmMDIViewBase::DetermineCaption() {
  // Without a project the window keeps the caption it has.
  if (!FProjectManager) return;
  const QString caption = QString::fromStdString(
      DetermineViewCaption(*FProjectManager, GetViewDescription(), MDIViewServices().DescribeDatabaseLocation));
  setWindowTitle(caption);
  if (QMdiSubWindow* window = SubWindow()) window->setWindowTitle(caption);
}

namespace frm_mdi_view_base {

// Copies an action and, by recursion, everything beneath it. A File menu with Open, a separator
// and an Export submenu of two entries gives three items, the last with two of its own. Hidden
// entries are kept and marked by Visible.
TMenuOutlineItem OutlineOf(const QAction& AAction) {
  TMenuOutlineItem item;
  item.Caption = AAction.text().toStdString();
  item.Visible = AAction.isVisible();
  item.IsSeparator = AAction.isSeparator();
  if (const QMenu* menu = AAction.menu())
    for (const QAction* child : menu->actions()) item.Items.push_back(OutlineOf(*child));
  return item;
}

}  // namespace frm_mdi_view_base

std::vector<TMenuOutlineItem> TFrmMDIViewBase::MenuOutlineOf(const std::vector<QMenu*>& AMenus) {
  std::vector<TMenuOutlineItem> items;
  for (const QMenu* menu : AMenus)
    if (menu) items.push_back(frm_mdi_view_base::OutlineOf(*menu->menuAction()));
  return items;
}

void TFrmMDIViewBase::ExportMenu(const QMenuBar& AMainMenu, const std::vector<QMenu*>& AViewMenu,
                                 const std::string& AWindowCaption) {
  std::vector<TMenuOutlineItem> mainMenu;
  for (const QAction* action : AMainMenu.actions()) mainMenu.push_back(frm_mdi_view_base::OutlineOf(*action));
  const std::string text = MenuOutline(mainMenu, MenuOutlineOf(AViewMenu), AWindowCaption);
  // Replaces whatever the clipboard held.
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TFrmMDIViewBase::closeEvent(QCloseEvent* AEvent) {
  // The base FormClose leaves this false, so Qt is told to ignore the close; only an override that
  // sets it to true lets the window close.
  bool allowClose = false;
  FormClose(allowClose);
  // Nothing may touch the window after this: its list may have scheduled its deletion.
  if (allowClose) AEvent->accept();
  else AEvent->ignore();
}

bool TFrmMDIViewBase::event(QEvent* AEvent) {
  // Activation is handled before the base class sees the event.
  if (AEvent->type() == QEvent::WindowActivate) FormActivate();
  if (AEvent->type() == QEvent::WindowDeactivate) FormDeactivate();
  const bool handled = QWidget::event(AEvent);
  // Comes after QWidget::event, so that the resize handlers have run before the panels are marked.
  if (AEvent->type() == QEvent::Resize) RepaintWholeArea();
  return handled;
}

void TFrmMDIViewBase::RepaintWholeArea() {
  // After a resize the toolkit may repaint an opaque panel only where it was before it grew (a window restored
  // to a small size on its way to its tiled place keeps that small part): every panel is marked whole. The
  // plots draw their frames on their own resize.
  update();
  // The search goes through all levels, so panels inside panels are marked too. update only
  // schedules a repaint, and repeated calls before the next paint are merged.
  for (QWidget* child : findChildren<QWidget*>())
    if (!qobject_cast<QOpenGLWidget*>(child)) child->update();
}

namespace frm_mdi_view_base {

// Hides the window at once and frees it (with its sub-window) once the event loop has finished the current event
// and no modal loop that runs now is still running.
void DeleteLater(TFrmMDIViewBase_Virtual* AWindow) {
  auto* view = dynamic_cast<TFrmMDIViewBase*>(AWindow);
  if (!view) {
    // Not a Qt view, so there is no widget to hide and no event to wait for: it is deleted at
    // once.
    delete AWindow;
    return;
  }
  QMdiSubWindow* sub = view->SubWindow();
  // The sub-window is the view's parent, so deleting it deletes the view as well. A view without
  // one is deleted itself.
  QWidget* outer = sub ? static_cast<QWidget*>(sub) : view;
  outer->hide();
  if (sub)
    if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  DeleteAfterModalLoops(outer);
}

// Holds the deleter that was in place before initializeViewsQt, for finalizeViewsQt to put back.
TViewWindowDeleter& PreviousDeleter() {
  static TViewWindowDeleter previous;
  return previous;
}

TDistanceInfoShower& PreviousDistanceShower() {
  static TDistanceInfoShower previous;
  return previous;
}

// The distance tool's two picked points: their information tree (the tables' window), over the active window.
void ShowDistanceInformation(TVisualizationData* AView, const TDistanceEnds& AEnds) {
  const TDistanceMeasurementHook& show = DistanceMeasurementHook();
  TDataModel* model = AView ? AView->DataModel() : nullptr;
  TVisualizationProject_Abstract* project = AView ? AView->ProjectManager() : nullptr;
  // A null view leaves model and project null, so this test also covers the use of AView further
  // down.
  if (!show || !model || !project) return;
  TDistPoint first, second;
  // Type and number identify each point and must be set before FillDistPoint is called with it.
  first.PointType = AEnds.FirstType;
  first.PointNr = AEnds.First;
  second.PointType = AEnds.SecondType;
  second.PointNr = AEnds.Second;
  model->FillDistPoint(first);
  model->FillDistPoint(second);
  const TCallType call = project->GetCallType();
  // Previewed intermediate results count as results, like those of a finished calculation.
  const bool results = call == TCallType::cltCalculationResults || call == TCallType::cltPreviewIntermediateResults;
  show(QApplication::activeWindow(), project, first, second, AView->Is3D(), results);
}

}  // namespace frm_mdi_view_base

void initializeViewsQt() {
  // The toolkit-independent part comes first; the Qt hooks below are set on top of it.
  initializeViews();
  frm_mdi_view_base::PreviousDeleter() = SetViewWindowDeleter(&frm_mdi_view_base::DeleteLater);
  InstallQtManipulatorScreen();
  InstallViewFactory();
  InstallStructuresViewMaker();
  InstallOpenGLPropWindow();
  InstallSelectStructureForm();
  InstallHintBox();
  InstallPartialGeometryDialog();
  InstallSpnavDevice();
  // A view's animation (Ctrl+Alt+M, the main form's "Create animation...") films it over the project's steps.
  frm_mdi_view_base::PreviousDistanceShower() = SetDistanceInfoShower(&frm_mdi_view_base::ShowDistanceInformation);
  NeighbourWindows().CreateAnimation = [](TFrmVisualization& AView) {
    // A view without visualization data has nothing to film, and the command does nothing.
    if (TVisualizationData* data = AView.GetVisualizationData())
      TFrmAnimationNotification::CreateAnimation(&AView, *data);
  };
  // The plot factory of the command language opens and closes its windows through the view factory.
  TPlotFactoryViews& plots = PlotFactoryViews();
  // These functions adapt the factory's reference parameters to the pointers that TViewFactory
  // takes.
  plots.AddStructuresView = [](TVistarProjectManager& AProject, TDisplayManager* AActive) {
    return TViewFactory::AddStructuresView(&AProject, AActive);
  };
  plots.AddSoilStructureForcesView = [](TVistarProjectManager& AProject, TObject* AViewData) {
    return TViewFactory::AddSoilStructureForcesView(&AProject, AViewData);
  };
  plots.AddCrossSectionView = [](TVistarProjectManager& AProject, TDisplayManager* AActive, TStateManager* AParent,
                                 const TCrossSectionPoints_Virtual& APoints) {
    return TViewFactory::AddCrossSectionView(&AProject, AActive, AParent, APoints, false);
  };
  plots.AddCSStructureView = [](TVistarProjectManager& AProject, TDisplayManager* AActive, TStateManager* AParent,
                                TModelComponentSet ATypes, const std::vector<std::int32_t>& AIndices,
                                const TCrossSectionPoints_Virtual& APoints) {
    return TViewFactory::AddCSStructureView(&AProject, AActive, AParent, ATypes, AIndices, APoints);
  };
  plots.DelayedCloseView = [](TFrmMDIViewBase_Virtual& AView) {
    auto* view = dynamic_cast<TFrmMDIViewBase*>(&AView);
    // window gives the outermost widget around the view. Only when that is the main form and the
    // view sits in a sub-window is the close passed on; in any other case nothing happens.
    auto* form = view ? dynamic_cast<TZirVstMainForm*>(view->window()) : nullptr;
    if (form && view->SubWindow()) form->DelayedCloseView(view->SubWindow());
  };
}

// Puts the saved hooks back and clears the installed ones, ending with the toolkit-independent
// part that was set up first.
void finalizeViewsQt() {
  SetDistanceInfoShower(std::move(frm_mdi_view_base::PreviousDistanceShower()));
  NeighbourWindows().CreateAnimation = nullptr;
  UninstallPartialGeometryDialog();
  ViewFactoryMakers().Structures = nullptr;
  UninstallOpenGLPropWindow();
  // Empties all entries at once, so none of the functions set above can be called any more.
  PlotFactoryViews() = {};
  UninstallViewFactory();
  UninstallQtManipulatorScreen();
  // Views deleted through the list after this go to the earlier deleter and not to DeleteLater.
  SetViewWindowDeleter(std::move(frm_mdi_view_base::PreviousDeleter()));
  finalizeViews();
}

}  // namespace qvx
