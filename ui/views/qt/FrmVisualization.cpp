/*
 * Runs one view window of a project: the plot in the middle, rulers, legend and title around it,
 * side panels, status bar, menus and keys. Construction makes the panels and menus;
 * AttachVisualization later takes over the data's display manager and visualization and makes the
 * plot panel, so many methods have to expect these pointers to be null. A typical command changes
 * a setting in the display manager, brings the menu items in line, marks the visualization invalid
 * and asks the plot panel to update; the drawing then calls HandleDrawPanels to refresh the panels
 * around it. At the end of its life the window drops its tools first, then the plot panel, and the
 * data last, since each of these refers to the next.
 */
#include "ui/views/qt/CrossSectionTools.h"
#include "ui/views/qt/FrmVisualization.h"

#include "visualization/core/VisualizationItemSample.h"
#include "visualization/core/VisualizationProject.h"

#include <optional>
#include <QPointer>

#include "ui/views/qt/DevelopMenus.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/PlasticPointsDialogs.h"
#include "ui/views/qt/QtMouseHandler3D.h"
#include "ui/views/qt/StoredViewsForm.h"
#include "ui/views/qt/ViewCommandPanel.h"
#include "ui/views/qt/ViewDialogs.h"
// The model explorer's panel and the custom formulas.
#include "ui/views/qt/CalculationResultForms.h"
#include "ui/views/qt/PartialGeometryDialog.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

#include <QActionGroup>
#include <QMenu>

#include "core/ChooseLanguage.h"
#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "runtime/Format.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "ui/views/MainFormTabs.h"
#include "ui/views/StepSelector.h"
#include "ui/views/StoredViews.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/scene/ObservablePlot.h"
#include "project/manager/CalculationStage.h"
#include "runtime/AsciiText.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/HintInformation.h"
#include "ui/views/NavigationManipulators.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/QvxSplitter.h"
#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/RulerDrawer.h"
#include "visualization/core/TitleDrawer.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/OpenGLProp.h"
#include "visualization/rendering/Renderer.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_visualization {

// A panel of the window's frame in the button-face colour.
QWidget* MakeFiller(QWidget* AParent) {
  // A plain child widget paints no background of its own in Qt; with auto-fill the palette's
  // window colour fills the corner between two bars.
  auto* filler = new QWidget(AParent);
  filler->setAutoFillBackground(true);
  return filler;
}

// Turns a Qt key into the Windows virtual key code that FormKeyDown and the manipulators compare
// with. A key without a counterpart gives 0, which matches none of the codes tested in
// FormKeyDown.
TVirtualKey VirtualKeyOf(const QKeyEvent& AEvent) {
  switch (AEvent.key()) {
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    // The plus and minus of the number pad have codes of their own on Windows, so the keypad
    // modifier decides: 0x6B for the pad's plus, 0xBB for the one in the main block.
    case Qt::Key_Plus: return AEvent.modifiers().testFlag(Qt::KeypadModifier) ? 0x6B : 0xBB;
    case Qt::Key_Minus: return AEvent.modifiers().testFlag(Qt::KeypadModifier) ? 0x6D : 0xBD;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    default:
      // F1 to F24 lie in one run in both numberings, so the distance from F1 is enough: F5 gives
      // 0x70 + 4 = 0x74. The test has to come before the one for Key_Escape below, because Qt's
      // function keys also lie above Key_Escape.
      if (AEvent.key() >= Qt::Key_F1 && AEvent.key() <= Qt::Key_F24)
        return static_cast<TVirtualKey>(0x70 + (AEvent.key() - Qt::Key_F1));
      // Qt's other special keys have codes of their own; no virtual key stands for them.
      if (AEvent.key() >= Qt::Key_Escape) return 0;
      // For letters and digits Qt's code is the upper-case ASCII code, which is the virtual key
      // code too: the C key gives 0x43 with or without Shift. That is why FormKeyDown can compare
      // with 'C' or 'R' directly.
      return static_cast<TVirtualKey>(AEvent.key() & 0xFFFF);
  }
}

constexpr std::int32_t kPickSize = 3;

}  // namespace frm_visualization

using namespace frm_visualization;

// AProjectManager may be null: the casts then give null and the window listens to no selection.
// The steps depend on their order: the menus have to exist before the develop menus can fill
// theirs. There is no plot panel yet when the constructor ends; InitializeView makes it.
TFrmVisualization::TFrmVisualization(QWidget* AOwner, std::unique_ptr<TVisualizationData> AVisualizationData,
                                     TProjectManager* AProjectManager)
    : TFrmMDIViewBase(AOwner, std::move(AVisualizationData), AProjectManager) {
  CreatePanels();
  // The camera commands; the view's menus show the same actions.
  FZoomOutAction = new QAction(QString::fromStdString(TranslateText("Zoom &out")), this);
  // Both camera actions start disabled, as there is no camera to move back yet;
  // HandlePlotPanelCameraChange and OnZoomInClick enable them.
  FZoomOutAction->setEnabled(false);
  connect(FZoomOutAction, &QAction::triggered, this, [this] { OnZoomOutClick(); });
  FResetViewAction = new QAction(QString::fromStdString(TranslateText("&Reset view")), this);
  FResetViewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // Ctrl+R acts just while this view or one of its children has the focus. With a window-wide
  // context two open views would both claim the key, and Qt runs neither action of an ambiguous
  // shortcut.
  FResetViewAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  FResetViewAction->setEnabled(false);
  connect(FResetViewAction, &QAction::triggered, this, [this] { OnResetViewClick(); });
  // A shortcut works once its action has been added to a widget. The menu entries made by
  // CreateMenus are separate actions, and the one for the reset view is left without Ctrl+R there.
  addAction(FZoomOutAction);
  addAction(FResetViewAction);
  // The handler is registered under this window as its key; the destructor and
  // FreeAndNilVisualizationData remove it with the same key before they clear the list.
  ManipulatorList().AddNotifyChangeHandler(
      this, [this](TObject* ASender) { HandleManipulatorListChange(ASender != nullptr); });
  CreateMenus();
  FDevelopMenus = std::make_unique<TDevelopMenus>(*this, dynamic_cast<TVistarProjectManager*>(AProjectManager));
  // The menu is found by its translated caption, because CreateMenus translated the captions when
  // it added the entries.
  for (std::int32_t i = 0; i < FMainMenu->Count(); ++i)
    if (auto& menu = static_cast<TQtMenuEntry&>(FMainMenu->Items(i)); menu.Caption() == TranslateText("&Develop"))
      FDevelopMenus->FillMenus(menu);
  if (TSelectionManager* selection = AProjectManager ? AProjectManager->SelectionManager() : nullptr) {
    // The handler object is kept in a member, since DetachFromSelection has to hand the very same
    // object to RemoveHandler.
    FOnSelectionChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] { HandleSelectionChanged(); });
    selection->OnSelectionChanged().AddHandler(FOnSelectionChanged);
  }
}

// Adds a sample item at the given point to the scene and marks everything as changed. The
// visualization takes over the item. Without a project the item gets no colour manager, and
// without a visualization the call does nothing.
void TFrmVisualization::AddSamplePoint(const TQvxPointRec& APoint) {
  if (!FVisualization) return;
  TColorManager* colors = FVisualization->Project() ? &FVisualization->Project()->GetColorManager() : nullptr;
  auto sample = std::make_unique<TVisualizationItemSample>(FVisualization->DisplayManager(), colors);
  sample->SetSample(APoint);
  FVisualization->AddVisualizationItem(std::move(sample));
  FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
}

// The order counts: first the window stops listening, then the tools go, then the callbacks into
// the window are emptied, then the plot panel goes, and the base class frees the data at the end.
// If FreeAndNilVisualizationData has already run, FVisualization and FPlotPanel are null here and
// those steps have nothing left to do.
TFrmVisualization::~TFrmVisualization() {
  // Set before anything is freed: handlers such as HandleDrawPanels, FormActivate and
  // HandleSelectionChanged test it and return instead of working on a half-freed window.
  FDestroying = true;
  DetachFromSelection();
  DetachFromStates();
  ManipulatorList().RemoveNotifyChangeHandler(this);
  // The tools hold on to the view's scene and what it shows: they go before them.
  ManipulatorList().Clear();
  // Both callbacks capture this window, while the visualization lives on until the base class
  // frees the data, so they are emptied while the window is still whole.
  if (FVisualization) {
    FVisualization->SetOnDrawPanels({});
    FVisualization->SetOnDrawInteractive({});
  }
  // The plot refers to the render data of the view's data, which the base frees: it goes first.
  delete FPlotPanel;
  FPlotPanel = nullptr;
  FDisplayManager = nullptr;
}

// The root column holds a body row, the command panel and the status bar, in the order in which
// they are added. The body row runs from left to right: explorer, its splitter, the render panel,
// the splitter of the points panel and the points panel. Side panels start hidden; ArrangePanels
// decides later which of them show.
void TFrmVisualization::CreatePanels() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  root->addLayout(body, 1);

  FModelExplorerPanel = new QWidget(this);
  FModelExplorerPanel->setMinimumWidth(1);
  FModelExplorerPanel->setFixedWidth(220);
  FModelExplorerPanel->hide();
  body->addWidget(FModelExplorerPanel);
  FExplorerSplitter = new TQvxSplitter(this, TQvxSplitter::TAlign::alLeft);
  FExplorerSplitter->setFixedWidth(3);
  FExplorerSplitter->SetShowGrip(false);
  FExplorerSplitter->hide();
  body->addWidget(FExplorerSplitter);

  FRenderPanel = new QWidget(this);
  // The command line below the plot, made by the command line's factory when first shown.
  FCommandPanel = new QWidget(this);
  FCommandPanel->setObjectName(QStringLiteral("pnlCommand"));
  FCommandPanel->setMinimumHeight(160);
  auto* commandLayout = new QVBoxLayout(FCommandPanel);
  commandLayout->setContentsMargins(0, 0, 0, 0);
  FCommandPanel->hide();
  root->addWidget(FCommandPanel);
  // The grid has three rows and three columns around the plot: the horizontal ruler above it, the
  // vertical ruler at its left, the legend at its right and the title below. Cell (1, 1) stays
  // empty until InitializeView puts the plot panel there.
  FRenderLayout = new QGridLayout(FRenderPanel);
  FRenderLayout->setContentsMargins(0, 0, 0, 0);
  FRenderLayout->setSpacing(0);
  body->addWidget(FRenderPanel, 1);
  // The "Select points" panel at the right, filled by the curves side when node selection first shows it; the
  // bar before it sizes it.
  FSelectedPointsSplitter = new TQvxSplitter(this, TQvxSplitter::TAlign::alRight);
  FSelectedPointsSplitter->setObjectName(QStringLiteral("QvxSplitter3"));
  FSelectedPointsSplitter->setFixedWidth(3);
  FSelectedPointsSplitter->SetShowGrip(false);
  FSelectedPointsSplitter->hide();
  body->addWidget(FSelectedPointsSplitter);
  FSelectedPointsPanel = new QWidget(this);
  FSelectedPointsPanel->setObjectName(QStringLiteral("pnlSelectedPoints"));
  auto* pointsLayout = new QVBoxLayout(FSelectedPointsPanel);
  pointsLayout->setContentsMargins(0, 0, 0, 0);
  FSelectedPointsPanel->hide();
  body->addWidget(FSelectedPointsPanel);

  FFillTopLeft = MakeFiller(FRenderPanel);
  FFillTopRight = MakeFiller(FRenderPanel);
  FFillBottomLeft = MakeFiller(FRenderPanel);
  FHorizontalRuler = new TQvxDrawPanel(FRenderPanel);
  FVerticalRuler = new TQvxDrawPanel(FRenderPanel);
  FLegendPanel = new TQvxDrawPanel(FRenderPanel);
  FBottomPanel = new TQvxDrawPanel(FRenderPanel);
  FRenderLayout->addWidget(FFillTopLeft, 0, 0);
  FRenderLayout->addWidget(FHorizontalRuler, 0, 1);
  FRenderLayout->addWidget(FFillTopRight, 0, 2);
  FRenderLayout->addWidget(FVerticalRuler, 1, 0);
  FRenderLayout->addWidget(FLegendPanel, 1, 2);
  FRenderLayout->addWidget(FFillBottomLeft, 2, 0);
  // The title spans the columns of the plot and the legend, which is why there are three corner
  // fillers and none at the bottom right.
  FRenderLayout->addWidget(FBottomPanel, 2, 1, 1, 2);
  // The middle cell alone stretches: the bars around it keep the fixed sizes given by
  // ArrangePanels, and the plot gets what is left.
  FRenderLayout->setRowStretch(1, 1);
  FRenderLayout->setColumnStretch(1, 1);

  // The legend's lock indicator and button at its bottom-right corner.
  const QString hint = QString::fromStdString(TranslateText("Lock the legend"));
  const TVistarImageResources& images = GetVistarImageResources();
  FLockLegend = new QToolButton(FLegendPanel);
  FUnLockLegend = new QToolButton(FLegendPanel);
  FLockLegend->setIcon(images.Icon(TVistarImageList::LockImages, 0));
  FUnLockLegend->setIcon(images.Icon(TVistarImageList::LockImages, 1));
  // Both carry the hint; a screen reader names what each does: the one shown while the legend is locked unlocks it.
  FLockLegend->setAccessibleName(QString::fromStdString(TranslateText("Unlock the legend")));
  FUnLockLegend->setAccessibleName(hint);
  // The two buttons lie on top of each other in the same corner, and at most one shows at a time.
  // Both start hidden until UpdateLegendLockButtons finds a drawn legend.
  for (QToolButton* button : {FLockLegend, FUnLockLegend}) {
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    button->hide();
  }
  // The handlers are named after the button, not after their effect: the FLockLegend button shows
  // while the legend is locked, and its click unlocks it; the other one locks.
  connect(FLockLegend, &QToolButton::clicked, this, [this] { LockLegendClicked(); });
  connect(FUnLockLegend, &QToolButton::clicked, this, [this] { UnLockLegendClicked(); });
  // The filter sees the legend's resize events and moves the lock buttons along, since they stand
  // in no layout.
  FLegendPanel->installEventFilter(this);

  FStatusBar = new QStatusBar(this);
  FStatusBar->setSizeGripEnabled(false);
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* label = new QLabel(FStatusBar);
    // The panels share the bar by their widths: a bar narrower than their sum does not widen the view beyond its
    // window (its right part, the legend with its lock, would be cut off).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    if (i == 0) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The panel widths go in as stretch factors: widths of 200 and 100 would share the bar two to
    // one, however wide the window is.
    FStatusBar->addWidget(label, kStatusPanelWidths[static_cast<std::size_t>(i)]);
    FStatusPanels[static_cast<std::size_t>(i)] = label;
  }
  // The progress bar is a child of the first status panel, so it lies over that panel's text when
  // shown.
  FProgressBar = new QProgressBar(FStatusPanels[0]);
  FProgressBar->setTextVisible(false);
  FProgressBar->hide();
  root->addWidget(FStatusBar);
}

std::string TFrmVisualization::GetViewDescription() const {
  return GetVisualizationData() ? GetVisualizationData()->GetDescription() : std::string();
}

// Falls back to 96 when the widget reports no usable resolution, so that sizes and fonts derived
// from it do not collapse to zero.
int TFrmVisualization::PixelsPerInch() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }

// The pointers have to be kept first: AttachPlot makes the plot panel from FVisualization and
// arranges the panels by the flags of FDisplayManager.
void TFrmVisualization::AttachVisualization() {
  KeepVisualization();
  AttachPlot();
}

// These are borrowed pointers into the view's data, kept for quick access. Whoever frees the data
// has to null them, as FreeAndNilVisualizationData does; without data the old values stay.
void TFrmVisualization::KeepVisualization() {
  TVisualizationData* data = GetVisualizationData();
  if (!data) return;
  FDisplayManager = data->DisplayManager();
  FVisualization = data->Visualization();
}

// Needs the data to be alive, because the visibility manager belongs to it; hence the call comes
// before the data goes. Dropping the handler also lets AttachPlot register a new one later.
void TFrmVisualization::DetachFromStates() {
  TVisualizationData* data = GetVisualizationData();
  if (data && FOnStatesChanged) data->VisibilityManager().OnStateChanged().RemoveHandler(FOnStatesChanged);
  FOnStatesChanged.reset();
}

void TFrmVisualization::DetachFromSelection() {
  // Once: a window that left its view list is freed later, possibly after its project.
  if (FSelectionDetached) return;
  // Set before the selection manager is looked up, so a second call ends at once without touching
  // ProjectManager, which may be gone by then.
  FSelectionDetached = true;
  TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr;
  if (!selection) return;
  selection->OnSelectionChanged().RemoveHandler(FOnSelectionChanged);
  // The curve points' handler holds nothing of the view: it stays with the model (which is not made here).
  if (FOnTabsToUpdate) selection->OnSelectionChanged().RemoveHandler(FOnTabsToUpdate);
}

// Lets go of the data while the window object itself goes on living, in the same order as the
// destructor. FDestroying stays false here, so a handler that runs afterwards is kept off by the
// null checks on the data, FVisualization and FPlotPanel.
void TFrmVisualization::FreeAndNilVisualizationData() {
  // The view list lets go of the window while the project lives; the window itself goes later. Inside a modal
  // loop (a dialog of the view closed with it) the view keeps its data until it is freed itself, which waits for
  // that loop: the dialog's caller goes on with the view's data once the dialog has returned.
  if (KeepsDataForModalLoops()) return;
  DetachFromSelection();
  DetachFromStates();
  // The tools hold on to the view's scene: they go before it (the active one is deactivated while its data lives).
  ManipulatorList().RemoveNotifyChangeHandler(this);
  ManipulatorList().Clear();
  if (FVisualization) {
    FVisualization->SetOnDrawPanels({});
    FVisualization->SetOnDrawInteractive({});
  }
  // Cleared before the base class frees the data these two point into; the destructor also reads
  // FVisualization to see whether there is still something to detach.
  FVisualization = nullptr;
  FDisplayManager = nullptr;
  // The plot refers to the data's renderer and camera.
  delete FPlotPanel;
  FPlotPanel = nullptr;
  TFrmMDIViewBase::FreeAndNilVisualizationData();
}

// Joins the window to the render data. InitializeView makes the plot panel without renderer or
// camera, and SetRenderData below supplies them. Without data nothing is made, and the window
// stays without a plot.
void TFrmVisualization::AttachPlot() {
  TVisualizationData* data = GetVisualizationData();
  if (!data) return;
  InitializeView();
  // Registered once: a further attach finds the handler and does not add a second one, which would
  // queue its redraws twice.
  if (!FOnStatesChanged) {
    FOnStatesChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] {
      // Gathers a burst of state changes into one redraw. If 50 objects are hidden in a row, the
      // first change queues a call and the other 49 find the flag set; the queued call clears the
      // flag and updates the plot once. Qt drops the call if the window is deleted before it runs,
      // as the window is its context object.
      if (FRedrawQueued) return;
      FRedrawQueued = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            FRedrawQueued = false;
            if (FPlotPanel && !FDestroying) FPlotPanel->update();
          },
          Qt::QueuedConnection);
    });
    data->VisibilityManager().OnStateChanged().AddHandler(FOnStatesChanged);
  }
  FPlotPanel->SetManipulatorList(&ManipulatorList());
  FPlotPanel->SetRenderData(data->Renderer(), data->PlotData(), data->PlotWorld(), data->PlotOutputSettings());
  if (FVisualization) {
    // Both callbacks capture this window and are emptied again in the destructor and in
    // FreeAndNilVisualizationData. The second lets the active tool paint its own marks as part of
    // the drawing.
    FVisualization->SetOnDrawPanels([this] { HandleDrawPanels(); });
    FVisualization->SetOnDrawInteractive([this] {
      if (TManipulatorUserIO* manipulator = ActiveManipulator()) manipulator->Paint();
    });
  }
  UpdatePanelLayout();
}

// Hooks up the painters, makes the plot panel and fits the window to its project. The order
// matters: ArrangePanels returns at once without a plot panel, and FormActivate needs
// FIs3DProject, set by InitializeFormForProjectType, to know whether to show the viewpoint.
void TFrmVisualization::InitializeView() {
  TFrmMDIViewBase::InitializeView();
  FBottomPanel->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintBottomPanel(ACanvas); });
  FHorizontalRuler->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintHorizontalRuler(ACanvas); });
  FVerticalRuler->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintVerticalRuler(ACanvas); });
  FLegendPanel->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintLegendPanel(ACanvas); });
  // The two null arguments leave the plot without its render data for now; AttachPlot hands that
  // over with SetRenderData right after this method.
  FPlotPanel = new TPlot(FRenderPanel, nullptr, nullptr, FVisualization);
  FRenderLayout->addWidget(FPlotPanel, 1, 1);
  // The popup menu on a right click.
  FPlotPanel->installEventFilter(this);
  FPlotPanel->OnMouseMove = [this](TPlot&, TManMouseButton, TShiftState, std::int32_t X, std::int32_t Y) {
    HandlePlotPanelMouseMove(X, Y);
  };
  FPlotPanel->OnPaint = [this](TPlot&) {
    if (!FVisualization || FDestroying) return;
    FVisualization->DrawPlot();
    // Reports the first finished frame once per window. The flag is set before the callback runs,
    // so a repaint caused by the callback does not report a second time.
    if (FFramePainted) return;
    FFramePainted = true;
    if (const auto& painted = MDIViewServices().OnFirstFramePainted) painted(*this);
  };
  FPlotPanel->ActiveProjectView = [this]() -> const void* {
    return OwnerList() ? static_cast<const void*>(OwnerList()->ActiveView()) : nullptr;
  };
  InitializeFormForProjectType();
  InitializeFormForCallType();
  ArrangePanels();
  FormActivate();
}

// Keeps whether the project is 3D for the later handlers. In 3D the third status panel shrinks to
// nothing: InitializeFormForCallType still writes the analysis type into it, but the text stays
// out of sight.
void TFrmVisualization::InitializeFormForProjectType() {
  const TVisualizationData* data = GetVisualizationData();
  if (!data || !data->ProjectManager()) return;
  FIs3DProject = IsViewProjectType3D(data->ProjectManager()->GetProjectType());
  if (FIs3DProject) FStatusPanels[2]->setFixedWidth(0);
}

// Lists the call types a view window can be opened for. Curve results return early, without an
// analysis type or a plastic points dialog; a call type missing from the list throws, so a new one
// has to be entered here before views can open for it.
void TFrmVisualization::InitializeFormForCallType() {
  const TVisualizationData* data = GetVisualizationData();
  if (!data || !data->ProjectManager()) return;
  const TCallType callType = data->ProjectManager()->GetCallType();
  switch (callType) {
    case TCallType::cltCurveResults: return;
    case TCallType::cltGeneratedMesh:
    case TCallType::cltGeneratedMeshUnnamed:
    case TCallType::cltMeshPointSelection:
    case TCallType::cltWaterPreview:
    case TCallType::cltPreview:
    case TCallType::cltCalculationResults:
    case TCallType::cltProjectFile:
    case TCallType::cltPreviewIntermediateResults: break;
    default: throw Exception(Format("Unexpected CallType: %d", {static_cast<int>(callType)}));
  }
  if (ProjectManager()) SetStatusText(2, ProjectManager()->AnalysisTypeName());
  // Results can show plastic points: the view keeps their dialog.
  if (MenuCallType(callType) == TCallType::cltCalculationResults) CreatePlasticPointsDialog();
}

// Collects the flags, widths and title height and leaves the decision to the free function of the
// same name; the qvx:: in the call is needed, as the member would hide it. Without a display
// manager, or during destruction, the sizes come back as default values.
TViewPanelSizes TFrmVisualization::CalculatePanelSizes() {
  if (FDestroying || !FDisplayManager) return {};
  const TFlagManager& flags = FDisplayManager->FlagManager();
  TViewPanelInputs inputs;
  inputs.Rulers = flags.IsViewFlagSet(TViewFlag::vfRulers);
  inputs.Legend = flags.IsViewFlagSet(TViewFlag::vfLegend);
  inputs.Title = flags.IsViewFlagSet(TViewFlag::vfTitle);
  inputs.CanDisplayLegend = FDisplayManager->CanDisplayLegend();
  TVisualizationData* data = GetVisualizationData();
  if (data && data->ProjectManager()) inputs.CallType = data->ProjectManager()->GetCallType();
  inputs.PixelsPerInch = PixelsPerInch();
  inputs.ViewWidth = width();
  // The explorer counts together with its splitter: at the widths set in CreatePanels that is 220
  // + 3 = 223 pixels.
  if (flags.IsViewFlagSet(TViewFlag::vfModelExplorer) && FModelExplorerPanel)
    inputs.ExplorerWidth = FModelExplorerPanel->width() + (FExplorerSplitter ? FExplorerSplitter->width() : 0);
  // The title text is brought up to date before it is measured, as a changed text can need another
  // height. The 1 by 1 canvas is never shown; it just gives the font measures, at the view's own
  // resolution so that the height fits what PaintBottomPanel draws.
  if (inputs.Title && data) {
    data->UpdateTitle();
    TQtImageCanvas measure(1, 1);
    measure.SetFontPixelsPerInch(inputs.PixelsPerInch);
    inputs.TitleHeight = data->TitleDrawer().CalculateHeight(measure);
  }
  return qvx::CalculatePanelSizes(inputs);
}

// Applies the computed sizes, with 0 meaning that the panel is hidden, and makes the contents of
// the side panels when they are first wanted. It can run as often as needed: contents once made
// are kept and merely shown or hidden.
void TFrmVisualization::ArrangePanels() {
  if (!FPlotPanel) return;
  const TViewPanelSizes sizes = CalculatePanelSizes();
  FVerticalRuler->setFixedWidth(sizes.VerticalRulerWidth);
  FHorizontalRuler->setFixedHeight(sizes.HorizontalRulerHeight);
  FBottomPanel->setFixedHeight(sizes.TitleHeight);
  FLegendPanel->setFixedWidth(sizes.LegendWidth);
  FVerticalRuler->setVisible(sizes.VerticalRulerWidth != 0);
  FHorizontalRuler->setVisible(sizes.HorizontalRulerHeight != 0);
  FBottomPanel->setVisible(sizes.TitleHeight != 0);
  FLegendPanel->setVisible(sizes.LegendWidth != 0);
  // A corner filler shows just when both bars that meet there are present; with rulers but no
  // legend, the top right corner is hidden.
  FFillTopLeft->setFixedSize(sizes.VerticalRulerWidth, sizes.HorizontalRulerHeight);
  FFillTopLeft->setVisible(sizes.VerticalRulerWidth != 0 && sizes.HorizontalRulerHeight != 0);
  FFillTopRight->setFixedSize(sizes.LegendWidth, sizes.HorizontalRulerHeight);
  FFillTopRight->setVisible(sizes.LegendWidth != 0 && sizes.HorizontalRulerHeight != 0);
  FFillBottomLeft->setFixedSize(sizes.VerticalRulerWidth, sizes.TitleHeight);
  FFillBottomLeft->setVisible(sizes.VerticalRulerWidth != 0 && sizes.TitleHeight != 0);
  // The explorer's panel shows with its flag once an explorer lives in it (an empty panel shows nothing).
  if (FDisplayManager && FDisplayManager->FlagManager().IsViewFlagSet(TViewFlag::vfModelExplorer) &&
      FModelExplorerPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() && ModelExplorerPanelFactory())
    ModelExplorerPanelFactory()(FModelExplorerPanel, GetVisualizationData());
  // Three things have to hold: the flag is set, the view is wide enough for the explorer, and the
  // factory has put a widget into the panel. The splitter follows the panel, so no bar is left to
  // drag beside nothing.
  const bool explorer = FDisplayManager && FDisplayManager->FlagManager().IsViewFlagSet(TViewFlag::vfModelExplorer) &&
                        !sizes.ExplorerLeftOut &&
                        !FModelExplorerPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
  FModelExplorerPanel->setVisible(explorer);
  FExplorerSplitter->setVisible(explorer);
  const bool commandLine = FDisplayManager && !FDisplayManager->FlagManager().HideAllPanels() &&
                           FDisplayManager->FlagManager().IsViewFlagSet(TViewFlag::vfCommandLine);
  // The command line is made once and reused. If the factory returns null, the panel stays hidden
  // and the next arrangement asks again.
  if (commandLine && !FCommandPanelContent && ViewCommandPanelFactory()) {
    FCommandPanelContent = ViewCommandPanelFactory()(FCommandPanel, ProjectManager());
    if (FCommandPanelContent) FCommandPanel->layout()->addWidget(FCommandPanelContent);
  }
  FCommandPanel->setVisible(commandLine && FCommandPanelContent);
  // The points panel shows while nodes and stress points are being selected for curves.
  const bool selectingPoints = FDisplayManager && FDisplayManager->NodeSelection();
  // The form is made the first time node selection is on and then kept, so its contents survive
  // while the panel is hidden.
  if (selectingPoints && !FSelectPoints.Widget) CreateSelectPointsForm();
  FSelectedPointsPanel->setVisible(selectingPoints && FSelectPoints.Widget);
  // isVisibleTo answers for this window's own layout; isVisible would be false for as long as the
  // window itself is not on screen yet.
  FSelectedPointsSplitter->setVisible(FSelectedPointsPanel->isVisibleTo(this));
  // A legend left out of a narrow view is still there to set.
  FLegendSettingsEnabled = FLegendPanel->isVisibleTo(this) || sizes.LegendLeftOut;
  // "Legend settings..." offers itself exactly while there is a legend to set.
  if (QAction* legend = MenuAction("Legend settings...")) legend->setEnabled(FLegendSettingsEnabled);
}

// Fills the points panel with the form from the registered maker. When the project is of another
// kind, or no maker or widget is there, FSelectPoints.Widget stays empty; ArrangePanels then keeps
// the panel hidden and tries again at its next run.
void TFrmVisualization::CreateSelectPointsForm() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TSelectPointsFormMaker& maker = SelectPointsFormMaker();
  if (!project || !maker) return;
  FSelectPoints = maker(FSelectedPointsPanel, *project, ClosestPointsSearch());
  if (!FSelectPoints.Widget) return;
  FSelectedPointsPanel->layout()->addWidget(FSelectPoints.Widget);
  if (FSelectPoints.DesiredParentWidth) FSelectedPointsPanel->setFixedWidth(FSelectPoints.DesiredParentWidth());
  // The model's curve points tell the panel too. The handler stays with the model, which may outlive the
  // window: it holds the panel only through a guard.
  if (TModel* model = project->GetModel(); model && FSelectPoints.SelectionChanged) {
    const QPointer<QWidget> widget = FSelectPoints.Widget;
    FOnCurvePointsChanged =
        TMulticastEventNoArgs::MakeAnonymousHandler([widget, changed = FSelectPoints.SelectionChanged] {
          if (widget) changed();
        });
    model->OnCurvePointsChanged().AddHandler(FOnCurvePointsChanged);
  }
}

std::unique_ptr<TNodeStressPointList> TFrmVisualization::GetClosestNodesandStressPoints(const TQvxPointRec& APoint) {
  TVisualizationData* data = GetVisualizationData();
  return data ? data->GetClosestNodesAndStressPoints(APoint) : nullptr;
}

// The returned function can outlive the window, as it is handed to the points form. The QPointer
// turns null once Qt's base destructor runs, and FDestroying covers the time before that, while
// this class's own destructor is at work; in both cases the search gives null.
TClosestPointsSearch TFrmVisualization::ClosestPointsSearch() {
  return [view = QPointer<TFrmVisualization>(this)](const TQvxPointRec& APoint) {
    return view && !view->FDestroying ? view->GetClosestNodesandStressPoints(APoint) : nullptr;
  };
}

// A point picked in the plot goes to two receivers, each of them optional: the points panel of
// this window and the curves manager of the project.
void TFrmVisualization::HandleCoordSelected(const TQvxPointRec& APoint) {
  if (FDestroying) return;
  if (FSelectPoints.Widget && FSelectPoints.SetSelectedPoint) FSelectPoints.SetSelectedPoint(APoint);
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (const TCurvesManagerPointForwarder& forward = CurvesManagerPointForwarder(); forward && project)
    forward(*project, APoint);
}

// Hands the unit text, exponent and mode to the legend drawer and redraws the legend at once. The
// parameters have to be set before the repaint, because PaintLegendPanel draws from what the
// drawer holds. A hidden or zero-width legend is not repainted.
void TFrmVisualization::UpdateLegendParameters() {
  TVisualizationData* data = GetVisualizationData();
  if (!data || !FDisplayManager) return;
  data->LegendDrawer().SetLegendParameters(data->DetermineUnitText(), FDisplayManager->LegendData().GetUnitExponent(),
                                           FDisplayManager->GetLegendMode());
  UpdateLengthScale();
  UpdateLegendLockButtons();
  if (FLegendPanel->isVisible() && FLegendPanel->width() > 0) FLegendPanel->repaint();
}

// Gives the legend drawer the number of pixels per model length unit. A drawing 600 pixels high
// that shows 30 units of the model gives 600 / 30 = 20 pixels per unit.
void TFrmVisualization::UpdateLengthScale() {
  TVisualizationData* data = GetVisualizationData();
  if (!data || !FDisplayManager || !data->PlotWorld()) return;
  // The legend's length scale measures the model as the plot shows it: pixels per model length unit.
  const TPlotWorld& world = *data->PlotWorld();
  // Before the first drawing the plot world has no size; returning here avoids a division by zero
  // in the aspect ratio.
  if (world.DrawingWidth() <= 0 || world.DrawingHeight() <= 0) return;
  const TRRect view = world.GetViewRect(static_cast<double>(world.DrawingWidth()) / world.DrawingHeight());
  // Written as a negated comparison so that a height that is not a number also ends here, and not
  // just zero or a negative one.
  if (!(view.Bottom - view.Top > 0)) return;
  data->LegendDrawer().SetLengthScaleParameters(world.DrawingHeight() / (view.Bottom - view.Top),
                                                FDisplayManager->GetScaleGroup(), &FDisplayManager->ScaleFactors());
}

// Shows the closed or the open lock, or neither. Whether a legend was drawn is known after a
// paint, so PaintLegendPanel calls this again once it has drawn.
void TFrmVisualization::UpdateLegendLockButtons() {
  TVisualizationData* data = GetVisualizationData();
  // The lock belongs to a drawn legend of values: an empty legend frame shows none, nor a length scale.
  const bool drawn = data && FDisplayManager && data->LegendDrawer().DrewLegend() &&
                     FDisplayManager->GetLegendMode() != TLegendMode::lmDistance;
  const bool locked = FDisplayManager && FDisplayManager->LegendLocked();
  FLockLegend->setVisible(drawn && locked);
  FUnLockLegend->setVisible(drawn && !locked);
}

// The panels are arranged first, since UpdateLegendParameters repaints the legend just when it is
// visible and has a width.
void TFrmVisualization::UpdatePanelLayout() {
  ArrangePanels();
  UpdateLegendParameters();
  if (FBottomPanel->isVisible()) FBottomPanel->update();
  // The legend's range comes with the first drawing: "&Legend" follows the panel.
  if (FMenus && FDisplayManager && FLegendSettingsEnabled && !FDisplayManager->FlagManager().HideAllPanels())
    FMenus->Enable("&Legend", true);
}

bool TFrmVisualization::CanShowForm() const { return FVisualization != nullptr; }

// --- the manipulator list ----------------------------------------------------------------------

TManipulatorSetInputs TFrmVisualization::ManipulatorSetInputs() const {
  TManipulatorSetInputs inputs;
  inputs.Kind = ManipulatorSetKind();
  const TVisualizationData* data = GetVisualizationData();
  const TProjectManager* project = ProjectManager();
  // The project of the data decides. The flag kept from the window's start serves when the data or
  // its project is not there.
  inputs.Is3D =
      data && data->ProjectManager() ? IsViewProjectType3D(data->ProjectManager()->GetProjectType()) : FIs3DProject;
  if (project) {
    inputs.IsMPM = project->IsMPM();
    inputs.CallType = project->GetCallType();
  }
  return inputs;
}

// Brings everything that depends on the camera in line: the window's own actions, the zoom-out
// tool, the menu items and the main form's reset button. The scene itself has not changed, so the
// visualization is marked for the interaction alone; callers that also need the rulers redrawn add
// vcmCameraChanged themselves.
void TFrmVisualization::HandlePlotPanelCameraChange(TObject*) {
  TVisualizationData* data = GetVisualizationData();
  TPlotWorld* world = data ? data->PlotWorld() : nullptr;
  const bool zoomOut = world && world->IsZoomOutAvailable();
  // A view turned or moved at the whole model's zoom is no reset view either: the reset is there while a camera is.
  const bool reset = world != nullptr;
  FZoomOutAction->setEnabled(zoomOut);
  ManipulatorList().EnableManipulatorByType<TManipulatorZoomOut>(zoomOut);
  FResetViewAction->setEnabled(reset);
  if (QAction* item = MenuAction("Zoom &out")) item->setEnabled(zoomOut);
  if (QAction* item = MenuAction("&Reset view")) item->setEnabled(reset);
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(reset);
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmInteractionChanged});
  // Drawn at once: a tool that acts on its choice (zoom out, reset view) moves no pointer over the view.
  if (FPlotPanel) FPlotPanel->update();
  ShowViewpointInStatusBar();
}

void TFrmVisualization::HandleManipulatorRedraw(TManipulatorBase*, TObject*) {
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmInteractionChanged});
}

void TFrmVisualization::HandleManipulatorClose(TManipulatorBase*, TObject*) { SetDefaultManipulator(); }

void TFrmVisualization::ResetManipulator(TManipulatorBase*, TObject*) { SetDefaultManipulator(); }

void TFrmVisualization::HandleManipulatorPGSoilChange(TManipulatorBase*, TObject*) {
  if (FVisualization) FVisualization->Invalidate({});
  SetDefaultManipulator();
}

// Opens a structures view just when the selection holds at least one structural element of a
// selectable kind; the & takes the common part of the two sets.
void TFrmVisualization::HandleSelection(TObject*) {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  if (!selection || selection->ElementCount() == 0) return;
  if ((selection->GetSelectedElementTypes() & SelectableStructuralElements).Empty()) return;
  TViewFactory::AddStructuresView(project, FDisplayManager);
}

// The argument is not used. A tool that has become disabled while active is replaced by the
// default one, and the active tool is read again after that, as it may have changed. The node
// selector gets its callback once: when OnCoordSelected is already set, it stays.
void TFrmVisualization::HandleManipulatorListChange(bool) {
  const TManipulatorBase* active = ManipulatorList().ActiveManipulator();
  if (active && !active->Enabled()) SetDefaultManipulator();
  // The node selector's picked point (its double click) goes to the curve points' windows.
  if (auto* selector = dynamic_cast<TManipulatorNodeStressPointSelector*>(ManipulatorList().ActiveManipulator());
      selector && !selector->OnCoordSelected)
    selector->OnCoordSelected = [this](const TQvxPointRec& APoint) { HandleCoordSelected(APoint); };
}

void TFrmVisualization::HandleAfterCrossSection(TManipulatorBase*, TObject*) {
  SetDefaultManipulator();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmInteractionChanged});
}

// The first tool in the list is the default, so the order in which the list is built decides what
// Escape and a closed tool fall back to. With an empty list nothing happens.
void TFrmVisualization::SetDefaultManipulator() {
  if (ManipulatorList().Count() > 0) ManipulatorList().SetActiveManipulator(ManipulatorList().GetManipulator(0));
}

void TFrmVisualization::OnZoomInClick() {
  FZoomOutAction->setEnabled(true);
  FResetViewAction->setEnabled(true);
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(true);
}

// Goes back one camera step. The enabled states have to be worked out again afterwards, as this
// step may have been the last one to go back to.
void TFrmVisualization::OnZoomOutClick() {
  TVisualizationData* data = GetVisualizationData();
  if (data && data->PlotWorld()) data->PlotWorld()->ZoomPrevious();
  HandlePlotPanelCameraChange(this);
  if (FPlotPanel) FPlotPanel->RepaintIfInvalidated();
}

void TFrmVisualization::OnResetViewClick() {
  TVisualizationData* data = GetVisualizationData();
  if (data && data->PlotWorld()) data->PlotWorld()->ResetZoom();
  CameraChangedFromOutside();
}

// For a camera moved by a menu item or a command instead of the mouse in the plot. The camera mark
// makes HandleDrawPanels refresh the rulers, and the repaint happens at once instead of waiting
// for the next event.
void TFrmVisualization::CameraChangedFromOutside() {
  HandlePlotPanelCameraChange(this);
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmCameraChanged});
  if (FPlotPanel) FPlotPanel->RepaintIfInvalidated();
}

// The background is filled before the size of the drawing is checked, so the ruler is blank, not
// undefined, until the plot has been drawn once.
void TFrmVisualization::PaintHorizontalRuler(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !data->PlotWorld() || FHorizontalRuler->height() == 0) return;
  const TRect client{0, 0, FHorizontalRuler->width(), FHorizontalRuler->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  const TPlotWorld& world = *data->PlotWorld();
  if (world.DrawingWidth() <= 0 || world.DrawingHeight() <= 0) return;
  // The data's own ranges (a cut seen face-on measures along its plane), else the picture's.
  const double aspect = static_cast<double>(world.DrawingWidth()) / world.DrawingHeight();
  const TRRect view = world.GetViewRect(aspect);
  const TRulerRanges ranges =
      data->RulerRanges(world, aspect).value_or(TRulerRanges{view.Left, view.Right, view.Top, view.Bottom});
  // One ruler drawer serves both rulers, so direction and range are set right before each drawing;
  // what it holds may still be from the vertical one.
  data->RulerDrawer().SetParameters(TDir::rHorz, ranges.HorizontalMin, ranges.HorizontalMax);
  data->RulerDrawer().DrawToCanvas(ACanvas, client);
}

// The counterpart of PaintHorizontalRuler, with the vertical part of the same ranges. Both have to
// derive the view from the same aspect ratio, or the two rulers would disagree about the picture.
void TFrmVisualization::PaintVerticalRuler(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !data->PlotWorld() || FVerticalRuler->width() == 0) return;
  const TRect client{0, 0, FVerticalRuler->width(), FVerticalRuler->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  const TPlotWorld& world = *data->PlotWorld();
  if (world.DrawingWidth() <= 0 || world.DrawingHeight() <= 0) return;
  const double aspect = static_cast<double>(world.DrawingWidth()) / world.DrawingHeight();
  const TRRect view = world.GetViewRect(aspect);
  const TRulerRanges ranges =
      data->RulerRanges(world, aspect).value_or(TRulerRanges{view.Left, view.Right, view.Top, view.Bottom});
  data->RulerDrawer().SetParameters(TDir::rVert, ranges.VerticalMin, ranges.VerticalMax);
  data->RulerDrawer().DrawToCanvas(ACanvas, client);
}

void TFrmVisualization::PaintLegendPanel(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data) return;
  const TRect client{0, 0, FLegendPanel->width(), FLegendPanel->height()};
  // The length scale follows the zoom and the scale factors of the moment.
  if (FDisplayManager && FDisplayManager->GetLegendMode() == TLegendMode::lmDistance) UpdateLengthScale();
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  data->LegendDrawer().DrawToCanvas(ACanvas, client, true);
  // The lock follows what was drawn.
  UpdateLegendLockButtons();
}

// The title text is refreshed at each paint, but the panel's height comes from
// CalculatePanelSizes. A title that grows needs ArrangePanels to get more room.
void TFrmVisualization::PaintBottomPanel(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data) return;
  const TRect client{0, 0, FBottomPanel->width(), FBottomPanel->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  data->UpdateTitle();
  data->TitleDrawer().DrawToCanvas(ACanvas, client);
}

// Called by the visualization when it draws, and passes the kinds of change on to the panels
// around the plot. It uses update, which merely queues a paint, so the panels do not paint inside
// the plot's own drawing. In distance mode the legend is refreshed at each drawing, as its length
// scale depends on the zoom.
void TFrmVisualization::HandleDrawPanels() {
  if (FDestroying || !FVisualization) return;
  const TVisChangeModesSet changes = FVisualization->VisualizationChanged();
  const bool all = changes.Contains(TVisChangeModes::vcmAllChanged);
  if (all || changes.Contains(TVisChangeModes::vcmCameraChanged)) {
    FHorizontalRuler->update();
    FVerticalRuler->update();
    // The camera stands where the drawn model's bounds put it only once they are known (at the first draw).
    ShowViewpointInStatusBar();
  }
  if (all || (FDisplayManager && FDisplayManager->GetLegendMode() == TLegendMode::lmDistance)) FLegendPanel->update();
  if (all && FBottomPanel->isVisible()) FBottomPanel->update();
}

// Null when no tool is active or when the active one takes no mouse or key input; the callers test
// for it.
TManipulatorUserIO* TFrmVisualization::ActiveManipulator() const {
  return dynamic_cast<TManipulatorUserIO*>(ManipulatorList().ActiveManipulator());
}

// Makes this the view the main form works with. It also runs at the end of InitializeView and
// after each ReInitializeDisplay, so its steps have to bear repetition.
void TFrmVisualization::FormActivate() {
  if (FDestroying || !FDisplayManager || !GetVisualizationData()) return;
  TFrmMDIViewBase::FormActivate();
  if (OnUpdatePlotTypeComboBox()) OnUpdatePlotTypeComboBox()(this);
  if (OnUpdateStepsComboBox()) OnUpdateStepsComboBox()(this);
  if (OnActiveFormChanged()) OnActiveFormChanged()(this);
  // The manipulators' cursors show on this view's plot.
  if (auto* screen = dynamic_cast<TQtManipulatorScreen*>(&ManipulatorScreen())) screen->SetTarget(FPlotPanel);
  ResumeInteraction();
  // The old handler is let go before the device is opened again. Assigning the new one directly
  // would open the device while the old handler still held it, because the right-hand side is
  // built first.
  F3DMouse.reset();
  F3DMouse = std::make_unique<TQt3DMouseHandler>(OpenSpaceMouseDevice());
  F3DMouse->Handler().OnChange = [this](T3DMouseHandler& AHandler) { Handle3DMouseChange(AHandler); };
  FHorizontalRuler->update();
  FVerticalRuler->update();
  if (FBottomPanel->isVisible()) FBottomPanel->update();
  if (FIs3DProject) ShowViewpointInStatusBar();
  // The menus fit the project, the call type, the result and the data model; a project the menus do not know
  // keeps them as they are.
  try {
    AdjustMenus();
  } catch (const Exception& AError) {
    qWarning("The view's menus: %s", AError.what());
  }
  UpdateCustomTabs();
}

void TFrmVisualization::ActivateNodeStressPointSelector() {
  if (!ManipulatorList().HasManipulatorType<TManipulatorNodeStressPointSelector>()) return;
  // The selector picks into the project's curve points: a selection that follows none takes the project's list.
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  if (selection && selection->NodeSelectionMode() == TNodeSelectionMode::nsmNone)
    selection->SetNodeSelectionMode(project->NodeSelectionMode());
  ManipulatorList().ActivateManipulatorType<TManipulatorNodeStressPointSelector>();
}

void TFrmVisualization::OnScanLineClick() { ManipulatorList().ActivateManipulatorType<TManipulatorScanline>(); }

void TFrmVisualization::OnDistanceMeasurementClick() {
  if (ManipulatorList().HasManipulatorType<TManipulatorDistanceMes>())
    ManipulatorList().ActivateManipulatorType<TManipulatorDistanceMes>();
}

// The tool and the plastic points dialog step aside while the settings are open. The window may be
// on its way out when the call returns, hence the check before they are brought back.
void TFrmVisualization::OnSettingsClick() {
  const auto& settings = MDIViewServices().ShowSettings;
  if (!settings) return;
  SuspendInteraction();
  settings();
  if (!FDestroying) ResumeInteraction();
}

// Sets up the main form's tabs for the project and, when points are selected before the
// calculation, registers one handler that marks the tabs for update. That handler captures nothing
// of the window, so it may stay with the model after the window has gone; DetachFromSelection
// takes it off the selection manager.
void TFrmVisualization::UpdateCustomTabs() {
  const auto& tabsOf = MDIViewServices().CustomTabs;
  IMainFormTabStrip* tabs = tabsOf ? tabsOf() : nullptr;
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (!tabs || !project) return;
  SetUpMainFormTabs(*tabs, project->OpenMode());
  if (project->NodeSelectionMode() != TNodeSelectionMode::nsmPreCalc || FOnTabsToUpdate) return;
  // The strip is the main form's: it is asked for anew at each change.
  FOnTabsToUpdate = TMulticastEventNoArgs::MakeAnonymousHandler([] {
    const auto& strip = MDIViewServices().CustomTabs;
    if (IMainFormTabStrip* current = strip ? strip() : nullptr) MarkMainFormTabsForUpdate(*current);
  });
  if (TSelectionManager* selection = project->SelectionManager())
    selection->OnSelectionChanged().AddHandler(FOnTabsToUpdate);
  if (TModel* model = project->GetModel()) model->OnCurvePointsChanged().AddHandler(FOnTabsToUpdate);
}

void TFrmVisualization::Handle3DMouseChange(const T3DMouseHandler& AHandler) {
  TVisualizationData* data = GetVisualizationData();
  TPlotWorld* world = data ? data->PlotWorld() : nullptr;
  if (FDestroying || !world) return;
  // Cleared first, so that Changed below tells of this movement alone. A device that reports no
  // movement then causes no redraw.
  world->SetChanged(false);
  world->Pan(AHandler.TX() * 0.0002, AHandler.TZ() * 0.0002);
  // The zoom factor is centred on 1: a TY of 0 leaves the zoom as it is, 100 gives 100 * 0.001 + 1
  // = 1.1 and -100 gives 0.9.
  world->Zoom(AHandler.TY() * 0.001 + 1);
  world->Rotate(AHandler.R2() * 0.0005, AHandler.R1() * 0.0005);
  if (world->Changed() && data->Visualization()) data->Visualization()->Invalidate();
}

// The 3D mouse is let go here and opened again by FormActivate, so it follows the active view. The
// display settings are written at each change of view, not just at closing.
void TFrmVisualization::FormDeactivate() {
  TFrmMDIViewBase::FormDeactivate();
  F3DMouse.reset();
  if (FDisplayManager) FDisplayManager->WriteToRegistry();
}

// The settings are written before the base class sees AAllowClose, so they are stored even if the
// window then stays open.
void TFrmVisualization::FormClose(bool& AAllowClose) {
  if (FDisplayManager) FDisplayManager->WriteToRegistry();
  TFrmMDIViewBase::FormClose(AAllowClose);
}

// Pairs with ResumeInteraction around dialogs. The flag records that the plastic points dialog was
// open and hidden from here; a dialog that was already hidden stays so afterwards. A second call
// in a row does not lose the flag.
void TFrmVisualization::SuspendInteraction() {
  if (FPlasticPointsDialog && FPlasticPointsDialog->isVisible()) {
    FPlasticPointsDialog->hide();
    FNeedRestorePlasticPointsDialog = true;
  }
  if (TManipulatorBase* manipulator = ManipulatorList().ActiveManipulator()) manipulator->DeActivate();
}

// FormActivate also calls this without a suspension before it; the flag is then false and the
// active tool is simply activated. Clearing the flag keeps a later activation from reopening a
// dialog the user has closed since.
void TFrmVisualization::ResumeInteraction() {
  if (FPlasticPointsDialog && FNeedRestorePlasticPointsDialog) {
    FPlasticPointsDialog->show();
    FNeedRestorePlasticPointsDialog = false;
  }
  if (TManipulatorBase* manipulator = ManipulatorList().ActiveManipulator()) manipulator->Activate();
}

// Builds the display again after a change in the data or its settings. The data comes first,
// because the plastic point types, the caption and the panel sizes below are read from it.
void TFrmVisualization::ReInitializeDisplay() {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !FDisplayManager) return;
  data->ReInitialize();
  if (FPlasticPointsDialog) FPlasticPointsDialog->ReInitialize(GetAvailablePlasticPointTypes());
  DetermineCaption();
  UpdatePanelLayout();
  FormActivate();
}

// The two unit systems passed in are not used: the coefficient is read from the model's GenInfo,
// which therefore has to hold the new units when this is called.
void TFrmVisualization::UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) {
  // The scale factors measure the model in the lengths shown: the diagonal in the new length unit, the
  // automatic factors found again from it and the values of the new units.
  const TVisualizationData* data = GetVisualizationData();
  if (const TDataModel* model = data ? data->DataModel() : nullptr; FDisplayManager && model && model->GenInfo())
    FDisplayManager->SetMeshDiagonal(model->MeshDiag(), model->GenInfo()->GetDistancePresentationCoefficient());
  // The legend's range was found in the units shown before: found anew (a locked legend keeps the user's),
  // with the scene built again in the new ones.
  if (FDisplayManager && !FDisplayManager->LegendLocked()) FDisplayManager->ResetMinMaxValues();
  ReInitializeDisplay();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  // Drawn at once: the title and the legend follow the scene's new range when it is built.
  if (FPlotPanel) FPlotPanel->update();
}

std::string TFrmVisualization::StatusText(int APanel) const {
  if (APanel < 0 || APanel >= kStatusPanels) return {};
  return FStatusPanels[static_cast<std::size_t>(APanel)]->text().toStdString();
}

// The panels in use here are 1 for the cursor's position, 2 for the analysis type, 3 for the
// viewpoint and 4 for the item under the pointer; panel 0 holds the progress bar. A number outside
// the range is ignored.
void TFrmVisualization::SetStatusText(int APanel, const std::string& AText) {
  if (APanel < 0 || APanel >= kStatusPanels) return;
  QLabel* panel = FStatusPanels[static_cast<std::size_t>(APanel)];
  const QString text = QString::fromStdString(AText);
  panel->setText(text);
  // The panels keep their widths; a longer text is there in full as the panel's tip.
  panel->setToolTip(text);
}

// Shows what lies under the pointer and where it is. The renderer gives the records near the
// pointer, and the first one that belongs to the model is described in panel 4.
void TFrmVisualization::HandlePlotPanelMouseMove(std::int32_t X, std::int32_t Y) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !FPlotPanel || !FPlotPanel->Renderer()) return;
  SetStatusText(1, "");
  TRenderer_Abstract* renderer = FPlotPanel->Renderer();
  const std::unique_ptr<TPlotRecList> records = renderer->PlotRecsAt(X, Y, kPickSize);
  TPlotRec* record = records ? FindFirstModelPlotRec(records.get()) : nullptr;
  SetStatusText(4, "");
  if (record) {
    // A description that throws must not end a mouse move. The record's address then stands in for
    // it as a number.
    try {
      SetStatusText(4,
                    record->GetShortDescription(data->ProjectManager() ? data->ProjectManager()->GetModel() : nullptr));
    } catch (const std::exception&) {
      SetStatusText(4, std::to_string(reinterpret_cast<std::uintptr_t>(record)));
    }
  }
  TQvxPointRec point{};
  // Places the hit plane at z = 0 before the position is asked for, so that a pointer over empty
  // space still has a plane to meet.
  PrepareCursorHitPlane();
  // A hit record gives the point on the object itself. Without a record, without the OpenGL
  // renderer, or when the conversion fails, the position comes from the pointer alone.
  auto* openGL = dynamic_cast<TRenderer*>(renderer);
  if (!openGL || !record || !openGL->ClientToWorldFromPlotRec(X, Y, record, point))
    point = openGL ? openGL->ClientToWorldNoHit(X, Y) : renderer->ClientToWorld(X, Y);
  const std::string text = FormatPoint(point, FIs3DProject, data->DataModel());
  SetStatusText(1, FIs3DProject ? text : "(" + text + ")");
}

void TFrmVisualization::PrepareCursorHitPlane() {
  if (TVisualizationData* data = GetVisualizationData(); data && data->PlotData())
    data->PlotData()->HitPlane().SetZPlane(0);
}

void TFrmVisualization::ShowViewpointInStatusBar() {
  const TVisualizationData* data = GetVisualizationData();
  if (!FIs3DProject || !data || !data->PlotWorld()) return;
  const TQvxPointRec eye = data->PlotWorld()->CamPosition();
  SetStatusText(3, TranslateText("Viewpoint") + " (" + FormatPoint(eye, true, data->DataModel()) + ")");
}

// Runs from the button shown while the legend is locked, so it unlocks. The range is reset as well
// and found anew with the next drawing; the buttons change places at once instead of waiting for
// that.
void TFrmVisualization::LockLegendClicked() {
  if (!FDisplayManager) return;
  FDisplayManager->UnlockMinMax();
  FDisplayManager->ResetMinMaxValues();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  FLockLegend->hide();
  FUnLockLegend->show();
}

// Locks the range now shown. The values stay the same, so there is nothing to draw again.
void TFrmVisualization::UnLockLegendClicked() {
  if (!FDisplayManager) return;
  FDisplayManager->LockMinMax();
  FLockLegend->show();
  FUnLockLegend->hide();
}

// Watches two widgets: the plot panel for the context menu and the legend panel for its size.
// Other events go to the base class.
bool TFrmVisualization::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FPlotPanel && FPlotPanel && AEvent->type() == QEvent::ContextMenu && !FDestroying) {
    const auto* menuEvent = static_cast<QContextMenuEvent*>(AEvent);
    // Qt gives the position in logical pixels, while the plot works in device pixels: at a ratio
    // of 1.5 the point (100, 50) becomes (150, 75). The menu itself is placed by the global
    // position, which stays in Qt's units.
    const qreal ratio = FPlotPanel->devicePixelRatioF();
    PreparePopupMenu(static_cast<std::int32_t>(menuEvent->pos().x() * ratio),
                     static_cast<std::int32_t>(menuEvent->pos().y() * ratio));
    QMenu* popup = PopupMenuOfView();
    const QList<QAction*> items = popup ? popup->actions() : QList<QAction*>{};
    // A popup with nothing but separators or hidden items would open as an empty box, so it is not
    // shown. The event counts as handled in either case.
    if (std::any_of(items.begin(), items.end(), [](const QAction* A) { return A->isVisible() && !A->isSeparator(); })) {
      // The popup is kept without a parent: it goes with this view's window.
      SetBelongsTo(*popup, this);
      popup->popup(menuEvent->globalPos());
    }
    return true;
  }
  // The lock buttons keep to the legend's bottom-right corner.
  if (AWatched == FLegendPanel && AEvent->type() == QEvent::Resize) {
    // The buttons are 24 pixels wide and high, so an offset of 30 leaves 6 pixels to the right and
    // bottom edges.
    const QPoint corner(FLegendPanel->width() - 30, FLegendPanel->height() - 30);
    FLockLegend->move(corner);
    FUnLockLegend->move(corner);
  }
  return TFrmMDIViewBase::eventFilter(AWatched, AEvent);
}

// Builds the key code and the shift state that FormKeyDown expects. The base class gets the event
// as well, whatever FormKeyDown returned.
void TFrmVisualization::keyPressEvent(QKeyEvent* AEvent) {
  TVirtualKey key = VirtualKeyOf(*AEvent);
  TShiftState shift;
  if (AEvent->modifiers().testFlag(Qt::ShiftModifier)) shift.Include(TShiftStateItem::ssShift);
  if (AEvent->modifiers().testFlag(Qt::AltModifier)) shift.Include(TShiftStateItem::ssAlt);
  if (AEvent->modifiers().testFlag(Qt::ControlModifier)) shift.Include(TShiftStateItem::ssCtrl);
  FormKeyDown(key, shift);
  // Draws what the key has changed before the event goes on, so a held key shows its steps one by
  // one.
  if (FPlotPanel) FPlotPanel->RepaintIfInvalidated();
  TFrmMDIViewBase::keyPressEvent(AEvent);
}

void TFrmVisualization::keyReleaseEvent(QKeyEvent* AEvent) {
  TVirtualKey key = VirtualKeyOf(*AEvent);
  if (TManipulatorUserIO* manipulator = ActiveManipulator()) manipulator->KeyUp(this, key, KeyboardShiftState());
  TFrmMDIViewBase::keyReleaseEvent(AEvent);
}

// Zooms just when the pointer is over the plot itself, not over a ruler or the legend; hence the
// position is first mapped into the plot's coordinates. The sign is turned: one notch away from
// the user, which Qt reports as +120, reaches the plot as -120.
void TFrmVisualization::wheelEvent(QWheelEvent* AEvent) {
  if (!FPlotPanel) return;
  const QPoint inPlot = FPlotPanel->mapFrom(this, AEvent->position().toPoint());
  if (!FPlotPanel->rect().contains(inPlot)) return;
  FPlotPanel->ZoomMouseWheel(-AEvent->angleDelta().y());
  AEvent->accept();
}

// A narrower window can lose its legend or explorer and a wider one can get them back, so the
// layout is worked out at each change of size.
void TFrmVisualization::resizeEvent(QResizeEvent* AEvent) {
  TFrmMDIViewBase::resizeEvent(AEvent);
  if (!FDestroying) UpdatePanelLayout();
}

// --- Menus, commands and keys ----------------------------------------------------------------------

namespace frm_visualization {

// Ctrl+R in the menu design's encoding: 0x4000 for Ctrl and 0x52 for R give 0x4052. CreateMenus
// compares with it to leave the key off the menu item.
constexpr TShortCut kResetViewShortCut = 0x4000 | 'R';

// The structure kinds of the model tables' items ("&Stresses" menu); esNone for other items.
constexpr std::pair<std::string_view, TModelComponentType> kStructureTableItems[] = {
    {"Fixed-end anchors", TModelComponentType::esFixedNodeAnchor},
    {"Node-to-node anchors", TModelComponentType::esNodeToNodeAnchor},
    {"Wells", TModelComponentType::esWell},
    {"Drains", TModelComponentType::esDrain},
    {"Added mass", TModelComponentType::esAddedMass},
};

// Compares with the caption as it stands in the menu design, before translation.
TModelComponentType StructureTableKindOf(std::string_view ACaption) {
  for (const auto& [caption, kind] : kStructureTableItems)
    if (caption == ACaption) return kind;
  return TModelComponentType::esNone;
}

// The view's commands over its display manager, the catalogue and its flags.
class TViewWindowCommands final : public TViewCommandTarget {
public:
  // Holds a reference, so it must not outlive the view; HandleCommand makes one on the stack for
  // the length of a single command.
  explicit TViewWindowCommands(TFrmVisualization& AView) : FView(AView) {}
  TPlotTypes AvailablePlotTypes() const override {
    return FView.DisplayManager() ? FView.DisplayManager()->PlotTypeSet() : TPlotTypes{};
  }
  void UpdatePlotType(TPlotType APlotType) override { FView.UpdatePlotType(APlotType); }
  // A negative ID means that none was given, and the catalogue is then searched by the contour
  // type alone. Without a catalogue the result is null.
  const TReportInformation* FindImageItem(TContourType AContourType, std::int32_t AID) const override {
    const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
    if (!catalogue) return nullptr;
    return AID < 0 ? catalogue->FindInformationOfContourType(TReportOutputType::otImage, AContourType)
                   : catalogue->FindInformationOfContourTypeOrID(TReportOutputType::otImage, AContourType, AID);
  }
  void ShowImageItem(const TReportInformation& AItem) override { FView.HandlePlotReportInformationClicked(AItem); }
  TFlagManager* Flags() const override {
    return FView.DisplayManager() ? &FView.DisplayManager()->FlagManager() : nullptr;
  }
  void Repaint() override { FView.HandleFlagsChanged(); }

private:
  TFrmVisualization& FView;
};

}  // namespace frm_visualization

// Can be called again to change what the "&Project" menu offers. The old items are deleted from
// the end backwards, because deleting one would shift the places of those after it. Report entries
// are left alone, as they come from the catalogue and not from the tables.
void TFrmVisualization::FillProjectMenu(TProjectMenuItems AItems) {
  const TProjectTablesMaker& maker = ProjectTablesMaker();
  TVisualizationData* data = GetVisualizationData();
  if (!FProjectMenu || !maker || !data || !data->ProjectManager()) return;
  // The items of an earlier fill go (with their handlers); the catalogue's entries stay.
  for (std::int32_t i = FProjectMenu->Count() - 1; i >= 0; --i)
    if (!FProjectMenu->Items(i).IsReportEntry()) FProjectMenu->Delete(i);
  // Made at the first fill and kept for later ones; AdjustMenus calls its Update to follow the
  // model.
  if (!FProjectTables) FProjectTables = maker(this, data->ProjectManager());
  if (!FProjectTables) return;
  switch (AItems) {
    case TProjectMenuItems::pmiModel: FProjectTables->FillModelMenus(*FProjectMenu); break;
    case TProjectMenuItems::pmiStructures: FProjectTables->FillStructureMenus(*FProjectMenu); break;
    case TProjectMenuItems::pmiCrossSection: FProjectTables->FillCrossSectionMenus(*FProjectMenu); break;
    case TProjectMenuItems::pmiCSStructures: FProjectTables->FillCSStructureMenus(*FProjectMenu); break;
  }
}

namespace frm_visualization_tools {

// The cross-section tool of a "Tools" item.
std::optional<TCrossSectionTool> CrossSectionToolOf(std::string_view ACaption) {
  if (ACaption == "Horizontal cross section") return TCrossSectionTool::cstlHorizontal;
  if (ACaption == "&Vertical cross section") return TCrossSectionTool::cstlVertical;
  if (ACaption == "Free cross section") return TCrossSectionTool::cstlFree;
  if (ACaption == "Line cross section") return TCrossSectionTool::cstlLine;
  return std::nullopt;
}

}  // namespace frm_visualization_tools

// Builds the main menu and the popup from the two design tables. Handlers are chosen by the
// design's untranslated caption and the translation is for display, so a caption changed in the
// table has to be changed here as well or the item loses its action.
void TFrmVisualization::CreateMenus() {
  using frm_visualization_tools::CrossSectionToolOf;
  FMainMenu = std::make_unique<TQtMenuEntry>();
  FPopupEntries = std::make_unique<TQtMenuEntry>();
  TQtMenuEntry* menu = nullptr;
  // The popup is the one entry below its own root; PopupEntries and PopupMenuOfView rely on it
  // being item 0.
  TQtMenuEntry& popup = FPopupEntries->AddMenu(TranslateText("Popup"));
  for (const TViewMenuDesignItem& item : ViewMainMenuDesign()) {
    const std::string caption = TranslateText(std::string(item.Caption));
    // A row of level 0 opens a menu, and the rows after it go into that menu. The table therefore
    // has to start with a row of level 0, as menu is null until then.
    if (item.Level == 0) {
      menu = &FMainMenu->AddMenu(caption);
      menu->SetVisible(!item.Hidden);
      if (item.Caption == "&Project") FProjectMenu = menu;
      continue;
    }
    if (item.Caption == "-") {
      TQtMenuEntry& separator = menu->AddSeparator();
      separator.SetVisible(!item.Hidden);
      continue;
    }
    TMenuClickEvent onClick;
    // Flags go before captions. A geometry flag of 0 means none, but a view flag of 0 is a real
    // one, and there a negative value means none; hence the different comparisons.
    if (item.GeometryFlag > 0) {
      onClick = [this, flag = item.GeometryFlag, numbers = item.Numbers](TMenuEntry&) {
        OnGeometryFlagClick(flag, numbers);
      };
    } else if (item.ViewFlag >= 0) {
      onClick = [this, flag = static_cast<TViewFlag>(item.ViewFlag)](TMenuEntry&) { OnViewFlagClick(flag); };
    } else if (item.Caption == "Zoom &out") {
      onClick = [this](TMenuEntry&) { OnZoomOutClick(); };
    } else if (item.Caption == "Zoom &in") {
      onClick = [this](TMenuEntry&) { OnZoomInClick(); };
    } else if (item.Caption == "&Reset view") {
      onClick = [this](TMenuEntry&) { OnResetViewClick(); };
    } else if (item.Caption == "Hide all panels") {
      onClick = [this](TMenuEntry&) { mnuHideAllPanelsClick(); };
    } else if (item.Caption == "&Model") {
      onClick = [this](TMenuEntry&) {
        TViewFactory::AddModelView(dynamic_cast<TVistarProjectManager*>(ProjectManager()), nullptr);
      };
    } else if (const std::optional<TCrossSectionTool> tool = CrossSectionToolOf(item.Caption)) {
      // The tool's window is looked up at the click, not while the menu is built, so it may be
      // registered later. If there is none at that time, the click does nothing.
      onClick = [this, cut = *tool](TMenuEntry&) {
        if (const auto& define = CrossSectionTools().Define) define(*this, cut);
      };
    } else if (item.Caption == "&Forces view") {
      onClick = [this](TMenuEntry&) {
        TViewFactory::AddForcesView(dynamic_cast<TVistarProjectManager*>(ProjectManager()));
      };
    } else if (item.Caption == "C&urves manager...") {
      onClick = [this](TMenuEntry&) {
        auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
        if (const TCurvesManagerFormMaker& show = CurvesManagerFormMaker(); show && project) show(this, *project);
      };
    } else if (item.Caption == "Custom f&ormulas") {
      onClick = [this](TMenuEntry&) {
        RunCalculationResultsForm(this, GetVisualizationData() ? GetVisualizationData()->ProjectManager() : nullptr);
        try {
          AdjustMenus();
        } catch (const Exception& AError) {
          qWarning("The view's menus: %s", AError.what());
        }
      };
    } else if (item.Caption == "&Viewpoint...") {
      onClick = [this](TMenuEntry&) { ShowViewpointDialog(*this); };
    } else if (item.Caption == "Legend settings...") {
      onClick = [this](TMenuEntry&) { ShowLegendDialog(*this); };
    } else if (item.Caption == "Quick settings") {
      onClick = [this](TMenuEntry&) { ShowQuickSettings(*this); };
    } else if (item.Caption == "S&cale...") {
      onClick = [this](TMenuEntry&) { ShowScaleFactorDialog(*this); };
    } else if (item.Caption == "OpenGL properties") {
      onClick = [](TMenuEntry&) { TFormOpenGLProp::ShowDisplayInfo(); };
    } else if (item.Caption == "Select &all") {
      onClick = [this](TMenuEntry&) { mnuSelectAllClick(); };
    } else if (item.Caption == "Use result smoothing") {
      // Qt flips a checkable action before it reports the click, so isChecked already gives the
      // new state.
      onClick = [this](TMenuEntry& AEntry) {
        mnuUseResultSmoothingClick(static_cast<TQtMenuEntry&>(AEntry).Action()->isChecked());
      };
    } else if (item.Caption == "Hide items without strength reduction") {
      onClick = [this](TMenuEntry& AEntry) {
        mnuHideItemsWithoutStrengthReductionClick(static_cast<TQtMenuEntry&>(AEntry).Action()->isChecked());
      };
    } else if (item.Caption == "Show stress for nonporous material") {
      onClick = [this](TMenuEntry& AEntry) {
        mnuShowStressForNonporousMaterialClick(static_cast<TQtMenuEntry&>(AEntry).Action()->isChecked());
      };
    } else if (item.Caption == "S&tress points") {
      onClick = [this](TMenuEntry&) { OnDisplayStressPointsClick(); };
    } else if (item.Caption == "&Nodes") {
      onClick = [this](TMenuEntry&) { mnuDisplayNodesClick(); };
    } else if (item.Caption == "Shrink") {
      // These four items are two types with two directions: "Shrink" and "Expand" both pass
      // exImplode, "Explode" and "Implode" both pass exExplode. The first of each pair goes exOut,
      // the second exIn.
      onClick = [this](TMenuEntry&) { ExplodeClick(TExplodeType::exImplode, TExplodeDir::exOut); };
    } else if (item.Caption == "Expand") {
      onClick = [this](TMenuEntry&) { ExplodeClick(TExplodeType::exImplode, TExplodeDir::exIn); };
    } else if (item.Caption == "Explode") {
      onClick = [this](TMenuEntry&) { ExplodeClick(TExplodeType::exExplode, TExplodeDir::exOut); };
    } else if (item.Caption == "Implode") {
      onClick = [this](TMenuEntry&) { ExplodeClick(TExplodeType::exExplode, TExplodeDir::exIn); };
    } else if (item.Caption == "&Table") {
      onClick = [this](TMenuEntry&) { OnTableClick(); };
    } else if (item.Caption == "Filter") {
      onClick = [this](TMenuEntry&) {
        if (const auto& filter = NeighbourWindows().ShowFilter) filter(*this);
      };
    } else if (const TModelComponentType kind = StructureTableKindOf(item.Caption);
               kind != TModelComponentType::esNone) {
      onClick = [this, kind](TMenuEntry&) {
        if (const auto& table = NeighbourWindows().ShowStructureTable) table(*this, kind, false);
      };
    } else if (item.Caption == kSoilStructureForcesItem) {
      onClick = [this](TMenuEntry&) { mnuSoilStructureForcesViewClick(); };
    } else if (item.Caption == kStructuresItem) {
      onClick = [this](TMenuEntry&) { mnuStructuresOfModelClick(); };
    } else if (item.Caption == "Scan li&ne") {
      onClick = [this](TMenuEntry&) { OnScanLineClick(); };
    } else if (item.Caption == "&Distance measurement...") {
      onClick = [this](TMenuEntry&) { OnDistanceMeasurementClick(); };
    } else if (item.Caption == "&Hint box") {
      onClick = [this](TMenuEntry&) {
        if (ManipulatorList().HasManipulatorType<TManipulatorHint>())
          ManipulatorList().ActivateManipulatorType<TManipulatorHint>();
      };
    } else if (item.Caption == "&Settings...") {
      onClick = [this](TMenuEntry&) { OnSettingsClick(); };
    } else if (item.Caption == "&Copy...") {
      onClick = [this](TMenuEntry&) { PrintOrCopy(TCopyDestination::cdClipBoard); };
    } else if (item.Caption == "Export to file...") {
      onClick = [this](TMenuEntry&) { PrintOrCopy(TCopyDestination::cdExport); };
    } else if (item.Caption == "Export menu") {
      onClick = [this](TMenuEntry&) { mnuExportMenuClick(); };
    } else if (item.Caption == "Save view") {
      onClick = [this](TMenuEntry&) { SaveView(false); };
    } else if (item.Caption == "Show saved views...") {
      onClick = [this](TMenuEntry&) {
        TStoredViewsForm form(this);
        form.ShowStoredViews(dynamic_cast<TVistarProjectManager*>(ProjectManager()));
      };
    } else if (item.Caption == "&Deselect all") {
      onClick = [this](TMenuEntry&) {
        if (TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr)
          selection->RemoveAllElements();
      };
    }
    // A caption that matched none of the branches arrives here with an empty handler; its entry is
    // still added, with its caption, shortcut and states.
    TQtMenuEntry& entry = menu->AddItem(caption, std::move(onClick), item.Fixed ? kFixedMenuEntryHelpContext : 0);
    // Ctrl+R belongs to the window's own reset action.
    if (item.ShortCut != 0 && item.ShortCut != kResetViewShortCut) entry.SetShortCut(item.ShortCut);
    entry.SetVisible(!item.Hidden);
    entry.SetEnabled(!item.Disabled);
    QAction* action = entry.Action();
    // An item that is grey at times says what it needs; its menu shows the tips.
    if (!item.Hint.empty()) {
      action->setToolTip(QString::fromStdString(TranslateText(item.Hint)));
      if (QMenu* shown = menu->Menu()) shown->setToolTipsVisible(true);
    }
    // The actions are also kept in a table indexed by the flag, which is how UpdateFlagMenuItems
    // finds the item to check for each flag.
    if (item.GeometryFlag > 0) {
      action->setCheckable(true);
      FGeometryFlagActions[static_cast<std::size_t>(item.GeometryFlag)] = action;
    }
    if (item.ViewFlag >= 0) {
      action->setCheckable(true);
      FViewFlagActions[static_cast<std::size_t>(item.ViewFlag)] = action;
    }
    if (item.Caption == "Hide all panels") FHideAllPanelsAction = action;
    if (item.Caption == "Use result smoothing" || item.Caption == "Hide items without strength reduction" ||
        item.Caption == "Show stress for nonporous material")
      action->setCheckable(true);
  }
  // The plot types, radio items at the end of "&View".
  TQtMenuEntry& view = static_cast<TQtMenuEntry&>(FMainMenu->Items(0));
  // An action group is exclusive by default in Qt, so checking one plot type unchecks the others.
  // All types start hidden; UpdatePlotTypeMenuItems shows those the current result offers.
  auto* plotTypes = new QActionGroup(this);
  for (std::size_t i = 0; i < FPlotTypeActions.size(); ++i) {
    const auto plotType = static_cast<TPlotType>(i);
    TQtMenuEntry& entry =
        view.AddItem(PlotTypeDisplayName(plotType), [this, plotType](TMenuEntry&) { UpdatePlotType(plotType); });
    entry.SetTag(static_cast<std::int32_t>(i));
    entry.Action()->setCheckable(true);
    plotTypes->addAction(entry.Action());
    entry.SetVisible(false);
    FPlotTypeActions[i] = entry.Action();
  }
  // The popup's entries get no handlers in this loop; they are connected by caption further down,
  // once the menu rules can find them.
  for (const TViewMenuDesignItem& item : ViewPopupMenuDesign()) {
    TQtMenuEntry& entry =
        item.Caption == "-" ? popup.AddSeparator() : popup.AddItem(TranslateText(std::string(item.Caption)));
    if (item.ShortCut != 0) entry.SetShortCut(item.ShortCut);
    entry.SetVisible(!item.Hidden);
    entry.SetEnabled(!item.Disabled);
  }
  // The menu rules first: the popup's entries are found through them.
  SetMenuRules(std::make_unique<TViewMenus>(*FMainMenu, popup, MenuCaptionSetter()));
  if (QAction* structures = popup.Count() ? PopupAction("Structures") : nullptr)
    connect(structures, &QAction::triggered, this, [this] { OnStructuresClick(); });
  if (QAction* table = PopupAction("Table")) connect(table, &QAction::triggered, this, [this] { OnTableClick(); });
  if (QAction* selectAll = PopupAction("Select all"))
    connect(selectAll, &QAction::triggered, this, [this] { mnuSelectAllClick(); });
  if (QAction* deselectAll = PopupAction("Deselect all"))
    connect(deselectAll, &QAction::triggered, this, [this] {
      if (TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr)
        selection->RemoveAllElements();
    });
  if (QAction* copy = PopupAction("Copy..."))
    connect(copy, &QAction::triggered, this, [this] { PrintOrCopy(TCopyDestination::cdClipBoard); });
  if (QAction* print = PopupAction("Print..."))
    connect(print, &QAction::triggered, this, [this] { PrintOrCopy(TCopyDestination::cdPrinter); });
  if (QAction* scanLine = PopupAction("Scan line"))
    connect(scanLine, &QAction::triggered, this, [this] { OnScanLineClick(); });
  if (QAction* settings = PopupAction("Settings..."))
    connect(settings, &QAction::triggered, this, [this] { OnSettingsClick(); });
  // F10 belongs to the main form's own "Settings..." item, which stands for the whole window: the form's item
  // stands in for the menu's while the view's menus are the bar's, and the popup's shows the key but never takes
  // it (a second F10 would make the key ambiguous, and Qt then runs none of them).
  for (QAction* settings : {MenuAction("&Settings..."), PopupAction("Settings...")})
    if (settings) settings->setShortcutContext(Qt::WidgetShortcut);
  if (QAction* legend = PopupAction("Legend settings..."))
    connect(legend, &QAction::triggered, this, [this] { ShowLegendDialog(*this); });
  if (QAction* scale = PopupAction("Scale..."))
    connect(scale, &QAction::triggered, this, [this] { ShowScaleFactorDialog(*this); });
  FillProjectMenu(TProjectMenuItems::pmiModel);
  // The catalogue's result entries, each switching the picture to its item.
  if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
    catalogue->UpdateMainMenu(*FMainMenu, [this](const TReportInformation* AItem, std::int32_t AStateParameterIndex) {
      // The index of the chosen state or calculation parameter is stored before the picture is
      // switched, so that the new picture is already made for that parameter.
      if (!AItem) return;
      const TReportInfoManager_Abstract* items = GetReportInfoManager();
      if (items && FDisplayManager &&
          (AItem->IsEqual(items->StateParameterItem()) || AItem->IsEqual(items->CalcParameterItem())))
        FDisplayManager->SetStateParameterIndex(AStateParameterIndex);
      if (AItem->IsImage()) HandlePlotReportInformationClicked(*AItem);
      else if (AItem->OutputType() == TReportOutputType::otTable) HandleTableReportInformationClicked(*AItem);
    });
}

// Lets the menu rules, which work with plain menu entries, change the Qt side: the caption is
// translated here, and an image number without an icon leaves the present icon in place. Entries
// without an action are passed over.
TViewMenus::TSetCaption TFrmVisualization::MenuCaptionSetter() {
  return [](TMenuEntry& AEntry, const std::string& ACaption, std::int32_t AImage) {
    auto& entry = static_cast<TQtMenuEntry&>(AEntry);
    if (!entry.Action()) return;
    entry.SetCaption(TranslateText(ACaption));
    const QIcon icon = GetVistarImageResources().Icon(TVistarImageList::VisualizationMenuImages, AImage);
    if (!icon.isNull()) entry.Action()->setIcon(icon);
  };
}

// Replaces the rules object while the menu entries stay. The entry for the soil structure forces
// is looked up in the old rules before these are freed and handed to the new ones; at the first
// call there are no old rules and nothing is carried over.
void TFrmVisualization::SetMenuRules(std::unique_ptr<TViewMenus> AMenus) {
  TMenuEntry* soilStructureForces = FMenus ? FMenus->Find(kSoilStructureForcesItem) : nullptr;
  FMenus = std::move(AMenus);
  if (soilStructureForces) FMenus->SetSoilStructureForcesEntry(soilStructureForces);
  FMenus->OnAdjustToCurrentView = [this] { AdjustMenuToCurrentView(); };
}

// Gives an existing menu item another geometry flag. The item is first taken out of its old place
// in the table: if it stood under two flags, UpdateFlagMenuItems would set its check mark twice
// and the later flag would win. An unknown caption or a flag out of range changes nothing.
void TFrmVisualization::BindGeometryFlag(std::string_view ACaption, int AFlag) {
  auto* entry = FMenus ? static_cast<TQtMenuEntry*>(FMenus->Find(ACaption)) : nullptr;
  if (!entry || AFlag < kFirstGeometryFlag || AFlag >= static_cast<int>(FGeometryFlagActions.size())) return;
  QAction* action = entry->Action();
  for (QAction*& bound : FGeometryFlagActions)
    if (bound == action) bound = nullptr;
  FGeometryFlagActions[static_cast<std::size_t>(AFlag)] = action;
  action->setCheckable(true);
  entry->SetOnClick([this, AFlag](TMenuEntry&) { OnGeometryFlagClick(AFlag, false); });
}

TQtMenuEntry& TFrmVisualization::PopupEntries() const { return static_cast<TQtMenuEntry&>(FPopupEntries->Items(0)); }

std::vector<QMenu*> TFrmVisualization::ViewMenus() const {
  return FMainMenu ? FMainMenu->Menus() : std::vector<QMenu*>{};
}

std::vector<QAction*> TFrmVisualization::ViewKeyActions() const {
  return FMainMenu ? FMainMenu->KeyActions() : std::vector<QAction*>{};
}

QMenu* TFrmVisualization::PopupMenuOfView() const {
  return FPopupEntries && FPopupEntries->Count() ? static_cast<TQtMenuEntry&>(FPopupEntries->Items(0)).Menu() : nullptr;
}

// Null while no rules are set or when no entry has the caption. Callers pass the design's
// untranslated text and test the result.
QAction* TFrmVisualization::MenuAction(std::string_view ACaption) const {
  TMenuEntry* entry = FMenus ? FMenus->Find(ACaption) : nullptr;
  return entry ? static_cast<TQtMenuEntry*>(entry)->Action() : nullptr;
}

QAction* TFrmVisualization::PopupAction(std::string_view ACaption) const {
  TMenuEntry* entry = FMenus ? FMenus->FindPopup(ACaption) : nullptr;
  return entry ? static_cast<TQtMenuEntry*>(entry)->Action() : nullptr;
}

QAction* TFrmVisualization::PlotTypeAction(TPlotType APlotType) const {
  const auto i = static_cast<std::size_t>(APlotType);
  return i < FPlotTypeActions.size() ? FPlotTypeActions[i] : nullptr;
}

// Flag 0 gives null, as the menu design uses 0 for an item without a geometry flag.
QAction* TFrmVisualization::GeometryFlagAction(int AFlag) const {
  return AFlag > 0 && AFlag < static_cast<int>(FGeometryFlagActions.size())
             ? FGeometryFlagActions[static_cast<std::size_t>(AFlag)]
             : nullptr;
}

QAction* TFrmVisualization::ViewFlagAction(TViewFlag AFlag) const {
  const auto i = static_cast<std::size_t>(AFlag);
  return i < FViewFlagActions.size() ? FViewFlagActions[i] : nullptr;
}

// A view class with menus needs its own version: UpdatePlotType and the callback set in
// SetMenuRules both lead here, and this one throws.
void TFrmVisualization::AdjustMenuToCurrentView() {
  throw EReportException("Menu cannot be adjusted (abstract called)");
}

std::vector<TScaleGroup> TFrmVisualization::GetScaleGroups() const {
  if (!FDisplayManager) return {};
  return {FDisplayManager->GetScaleGroup()};
}

// Takes one picture of everything the menu rules ask about and changes nothing itself. Where the
// project, the display manager or the model is missing, the fields concerned keep their default
// values.
TViewMenuContext TFrmVisualization::MenuContext() const {
  TViewMenuContext context;
  if (const TProjectManager* project = ProjectManager()) {
    context.ProjectType = project->ProjectType();
    context.CallType = project->GetCallType();
    context.IsMPM = project->IsMPM();
    context.Axisymmetric = project->AnalysisType() == TAnalysisType::atAxisymmetric;
  }
  context.InteractionDiagram = GetHiddenSetting("INTERACTION_DIAGRAM");
  if (FDisplayManager) {
    context.PlotType = FDisplayManager->PlotType();
    context.CanDisplayScanLine = FDisplayManager->CanDisplayScanline();
    context.ScalableDisplay = FDisplayManager->IsScalable();
    // The scale dialog's groups: the defaults, or the result's own group for a plot drawn to a length scale.
    context.HasScaleGroups =
        !FDisplayManager->GetDefaultScaleGroups().empty() || IsScaledPlotType(FDisplayManager->PlotType());
  }
  context.CanShowLegendPanel = FLegendSettingsEnabled || (FDisplayManager && FDisplayManager->CanDisplayLegend());
  if (FDisplayManager) context.ResultHasPlasticPoints = FDisplayManager->DisplayType().HasPlasticPoints();
  if (const TDataModel* model = GetVisualizationData() ? GetVisualizationData()->DataModel() : nullptr) {
    context.HasStructures = !SelectableStructureTypes(model->StructureList()).Empty();
    // The kinds of the model tables' items of "&Stresses" the model holds.
    using enum TStructureType;
    TStructureTypeSet kinds;
    for (const TStructure* structure : model->StructureList())
      if (structure) kinds.Include(structure->StructureType());
    // An anchors' table is offered where the step holds the anchors' forces (its one column of results).
    const TResultData* results = model->ResultData();
    // Without any results the forces count as held, so before a calculation the tables go by the
    // structures alone. With results, a step that lacks the force hides the table of node-to-node
    // anchors; fixed anchors are offered regardless, and point supports just with their spring
    // force.
    const auto held = [results](TContourType AType) { return !results || results->IsContourTypePresent(AType); };
    context.HasFixedEndAnchorsOrPointSupports =
        kinds.Contains(fsFixedAnchor) || (kinds.Contains(fsPointSupport) && held(TContourType::ctSpringForce));
    context.HasNodeToNodeAnchors = kinds.Contains(fsNodeToNodeAnchor) &&
                                   held(model->Is3D() ? TContourType::ct3DAnchorForce : TContourType::ct2DAnchorForce);
    context.HasWells = kinds.Contains(fsWell);
    context.HasDrains = kinds.Contains(fsDrain) || kinds.Contains(fsSurfaceDrain);
    context.HasAddedMasses = kinds.Contains(fsAddedMass);
  }
  TStateManager* visibility = FVisualization ? FVisualization->VisibilityManager() : nullptr;
  // Stress points that are shown for a part of the model count as shown: just the state sFalse,
  // nothing visible, does not.
  if (TModel* model = visibility ? visibility->Model() : nullptr; model && model->StressPointsEntity())
    context.StressPointsShown =
        visibility->Visibilities().GetTriState(model->StressPointsEntity()) != TTriState::sFalse;
  return context;
}

// The steps build on one another: project type and call type set the frame, the result and model
// steps refine it, and the lines after them switch single items that depend on registered windows.
// The context is taken once at the start, so the steps all judge by the same state.
void TFrmVisualization::AdjustMenus() {
  if (!FMenus) return;
  const TViewMenuContext context = MenuContext();
  FMenus->AdjustMenuForProjectType(context);
  FMenus->AdjustMenuForCallType(context);
  UpdatePlotTypeMenuItems();
  FMenus->UpdateResultMenus(context);
  if (ProjectManager()) FMenus->AdjustModelMenus(context);
  // The model view of results offers its cross-section tools once their dialogs are there: a 3D model's four
  // kinds of cut, a 2D model's line between two points of its plane.
  if (ClassName() == "TFrmVisualizationModel" && CrossSectionTools().Define &&
      MenuCallType(context.CallType) == TCallType::cltCalculationResults) {
    if (FIs3DProject)
      for (const char* caption :
           {"&Vertical cross section", "Horizontal cross section", "Free cross section", "Line cross section"})
        FMenus->SetOn(caption, true);
    else FMenus->SetOn("&Vertical cross section", true);
  }
  // A model view offers the structures view of the model's structures, and on results the structural forces
  // in volumes of its project's kind (piles in 3D, plates in 2D), once their windows are there.
  const bool modelView = ClassName() == "TFrmVisualizationModel";
  if (TMenuEntry* structures = FMenus->Find(kStructuresItem)) {
    structures->SetVisible(modelView && ViewFactoryMakers().Structures);
    structures->SetEnabled(structures->Visible() && context.HasStructures);
  }
  if (modelView && ViewFactoryMakers().SoilStructureForces &&
      (MenuCallType(context.CallType) == TCallType::cltCalculationResults ||
       MenuCallType(context.CallType) == TCallType::cltPreviewIntermediateResults))
    FMenus->SetOn(kSoilStructureForcesItem, true);
  // Results' views of the kinds stored views can name are stored under a name.
  FMenus->SetOn("Save view", MenuCallType(context.CallType) == TCallType::cltCalculationResults && CanStoreView());
  // Items whose windows are not there are not offered.
  const TNeighbourWindows& windows = NeighbourWindows();
  if (!windows.ShowStructureTable)
    for (const auto& [caption, kind] : kStructureTableItems) FMenus->Hide({caption});
  if (!windows.ShowFilter) FMenus->Hide({"Filter"});
  if (!CurvesManagerFormMaker()) FMenus->Hide({"C&urves manager..."});
  FMenus->SetOn("&Table", ViewFactoryMakers().ModelTable || ViewFactoryMakers().StructuresTable);
  // The model-information items follow what the model now holds.
  if (FProjectTables) FProjectTables->Update();
  UpdateFlagMenuItems();
  const TMainFormButtonStates buttons = FMenus->MainFormButtons(context);
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(buttons.ZoomReset);
  if (const auto& set = MDIViewServices().SetMainFormButtons)
    set(buttons.SoilStructureForces, buttons.CrossSectionCurves);
}

// A stored view is identified by the class of its data; a negative identifier means that the kind
// has no place among the stored views.
bool TFrmVisualization::CanStoreView() const {
  const TVisualizationData* data = GetVisualizationData();
  return data && dynamic_cast<TVistarProjectManager*>(ProjectManager()) &&
         TVisualizationDataManager::GetIdentifier(data->ClassName()) >= 0;
}

// Asks for a name and stores the view under it. Temporary views and kinds that cannot be stored
// end here without a dialog.
void TFrmVisualization::SaveView(bool ATemporary) {
  if (ATemporary || !CanStoreView()) return;
  // The user names the view; the window's caption without the project's name is offered.
  QDialog dialog(this);
  dialog.setObjectName("TSaveViewDialog");
  dialog.setWindowTitle(QString::fromStdString(TranslateText("Save view")));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString::fromStdString(TranslateText("Name of the view:")), &dialog));
  auto* nameEdit = new QLineEdit(&dialog);
  nameEdit->setObjectName("edName");
  QString name = windowTitle();
  // Cuts the caption after the first dash: in "Dam - Deformed mesh" the dash part starts at 3, and
  // the text from 3 + 3 = 6 on is "Deformed mesh". Further dashes stay in the offered name, and a
  // caption without one is offered whole.
  if (const qsizetype dash = name.indexOf(QStringLiteral(" - ")); dash >= 0) name = name.mid(dash + 3);
  nameEdit->setText(name.trimmed());
  nameEdit->selectAll();
  nameEdit->setMinimumWidth(nameEdit->fontMetrics().averageCharWidth() * 96);
  layout->addWidget(nameEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A view is stored under a name.
  QObject::connect(nameEdit, &QLineEdit::textChanged, &dialog, [buttons](const QString& AText) {
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!AText.trimmed().isEmpty());
  });
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const std::string description = nameEdit->text().trimmed().toStdString();
  // The OK button follows later edits alone, as the first text was set before the connection was
  // made. An empty name that the user confirms untouched is caught here.
  if (description.empty()) return;
  // CanStoreView has found the data before the dialog opened, and FreeAndNilVisualizationData
  // keeps it for as long as a modal loop of the view runs.
  const TVisualizationData& data = *GetVisualizationData();
  TViewStorer::StoreView(ProjectManager(), data, description);
}

// All types are hidden first and the offered ones shown again, so without a display manager none
// remains. Checking the current type unchecks the one before through the action group. The main
// form's box is told at the end, since it shows the same choice.
void TFrmVisualization::UpdatePlotTypeMenuItems() {
  for (QAction* action : FPlotTypeActions) action->setVisible(false);
  if (!FDisplayManager) return;
  const TPlotTypes offered = FDisplayManager->PlotTypeSet();
  for (std::size_t i = 0; i < FPlotTypeActions.size(); ++i)
    if (offered.Contains(static_cast<TPlotType>(i))) FPlotTypeActions[i]->setVisible(true);
  if (QAction* current = PlotTypeAction(FDisplayManager->PlotType())) current->setChecked(true);
  if (OnUpdatePlotTypeComboBox()) OnUpdatePlotTypeComboBox()(this);
}

// Copies the state of the flags into the menu items; the flags stay the source. Qt's setChecked
// does not emit triggered, so this does not set off a click.
void TFrmVisualization::UpdateFlagMenuItems() {
  if (!FDisplayManager) return;
  const TFlagManager& flags = FDisplayManager->FlagManager();
  for (std::size_t i = 0; i < FViewFlagActions.size(); ++i)
    if (QAction* action = FViewFlagActions[i]) {
      action->setChecked(flags.IsViewFlagSet(static_cast<TViewFlag>(i)));
      action->setEnabled(flags.IsViewFlagEnabled(static_cast<TViewFlag>(i)));
    }
  // The text names what the next click will do, so it turns to "Show panels" while they are
  // hidden.
  if (FHideAllPanelsAction)
    FHideAllPanelsAction->setText(
        QString::fromStdString(TranslateText(flags.HideAllPanels() ? "Show panels" : "Hide panels")));
  const bool mpm = ProjectManager() && ProjectManager()->IsMPM();
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (QAction* action = GeometryFlagAction(flag)) {
      action->setChecked(flags.IsGeometryFlagSet(flag));
      // Visibility is changed for MPM projects alone; in other projects it stays as the menu rules
      // have set it.
      if (mpm) action->setVisible(GeometryFlagProperties(flag).IsAvailableForMPM);
      // The numbers follow "&Materials" and each other; the other items keep what the menus' steps gave them.
      if (std::find(std::begin(kNumberingGeometryFlags), std::end(kNumberingGeometryFlags), flag) !=
              std::end(kNumberingGeometryFlags) ||
          flag == 81 || flag == 82)
        action->setEnabled(IsFlagItemEnabled(flags, flag));
    }
  if (QAction* distance = MenuAction("&Distance measurement...")) distance->setEnabled(true);
}

// For flags that may concern the panels, so the layout is worked out again as well.
// OnGeometryFlagClick goes without that step, as its flags concern the drawn model.
void TFrmVisualization::HandleFlagsChanged() {
  UpdateFlagMenuItems();
  ArrangePanels();
  if (FVisualization) FVisualization->Invalidate({});
  if (FPlotPanel) FPlotPanel->update();
}

// ANumbers comes from the menu design and marks the items that switch numbering; those go through
// SwitchNumbersFlag instead of a plain switch. The menu is updated at once, because one flag can
// decide whether other items are enabled.
void TFrmVisualization::OnGeometryFlagClick(int AFlag, bool ANumbers) {
  if (!FDisplayManager) return;
  TFlagManager& flags = FDisplayManager->FlagManager();
  if (ANumbers) SwitchNumbersFlag(flags, AFlag);
  else flags.SwitchGeometryFlag(AFlag);
  UpdateFlagMenuItems();
  if (FVisualization) FVisualization->Invalidate({});
  if (FPlotPanel) FPlotPanel->update();
}

void TFrmVisualization::OnViewFlagClick(TViewFlag AFlag) {
  if (!FDisplayManager) return;
  FDisplayManager->FlagManager().SwitchViewFlag(AFlag);
  HandleFlagsChanged();
}

void TFrmVisualization::mnuHideAllPanelsClick() {
  if (!FDisplayManager) return;
  TFlagManager& flags = FDisplayManager->FlagManager();
  flags.SetHideAllPanels(!flags.HideAllPanels());
  HandleFlagsChanged();
}

// The one way to change the plot type, used by the menu's radio items, by commands and by
// PlotTypeSet. The scan line is switched off with each change. The panels are arranged after the
// type is set, because the legend and its mode can differ from one type to the next.
void TFrmVisualization::UpdatePlotType(TPlotType APlotType) {
  if (!FDisplayManager) return;
  FDisplayManager->SetPlotType(APlotType);
  FDisplayManager->SetScanLineType(TScanLineType::sltOFF);
  UpdatePlotTypeMenuItems();
  if (FMenus) {
    const TViewMenuContext context = MenuContext();
    FMenus->UpdateScanLineAndScaleMenus(context);
    AdjustMenuToCurrentView();
  }
  UpdatePanelLayout();
  if (FVisualization) FVisualization->Invalidate({});
  if (FPlotPanel) FPlotPanel->update();
}

// Switches the picture to another result. The flag items and the plastic points dialog are brought
// up to date before the early return, so choosing the result already shown can still bring back a
// plastic points dialog that was closed.
void TFrmVisualization::HandlePlotReportInformationClicked(const TReportInformation& AItem) {
  if (!AItem.IsImage() || !FDisplayManager) return;
  FDisplayManager->SetDisplayType(&AItem);
  UpdateFlagMenuItems();
  UpdatePlasticPointsDialog();
  if (!FDisplayManager->ChangedDisplaySettings()) return;
  DetermineCaption();
  // The set of plot types has to be renewed for the new result before the box and the menu are
  // filled, since both read it.
  FDisplayManager->SetPlotTypes();
  if (OnUpdatePlotTypeComboBox()) OnUpdatePlotTypeComboBox()(this);
  if (FMenus) {
    UpdatePlotTypeMenuItems();
    FMenus->UpdateResultMenus(MenuContext());
  }
  if (FVisualization) FVisualization->Invalidate({});
  if (FPlotPanel) FPlotPanel->update();
}

std::string TFrmVisualization::HandleCommand(const std::string& ACommand) {
  TViewWindowCommands commands(*this);
  return HandleViewCommand(ACommand, commands);
}

// The select and deselect items of both menus are enabled just while the selection holds a
// structural element. The points panel hears of the change from here too, if it exists.
void TFrmVisualization::HandleSelectionChanged() {
  if (FDestroying) return;
  const TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr;
  const bool structural = selection && !(selection->GetSelectedElementTypes() & SelectableStructuralElements).Empty();
  for (QAction* action :
       {MenuAction("Select &all"), MenuAction("&Deselect all"), PopupAction("Select all"), PopupAction("Deselect all")})
    if (action) action->setEnabled(structural);
  if (FSelectPoints.Widget && FSelectPoints.SelectionChanged) FSelectPoints.SelectionChanged();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmSelectionChanged});
  if (FPlotPanel) FPlotPanel->update();
}

// Opens the structures view of what is selected. With no structural selection, a kind is found
// first: the model's single kind is taken without asking, several kinds bring up a choice. All
// elements of that kind are then selected, and the view opens if the choice was to view them.
void TFrmVisualization::mnuStructuresOfModelClick() {
  TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr;
  const TVisualizationData* data = GetVisualizationData();
  const TDataModel* model = data ? data->DataModel() : nullptr;
  if (!selection || !model) return;
  if (!(selection->GetSelectedElementTypes() & SelectableStructuralElements).Empty()) {
    OnStructuresClick();
    return;
  }
  const TStructureTypeSet types = SelectableStructureTypes(model->StructureList());
  // Starts with the action "view" and no kind. A single kind fills in just the kind, and a model
  // without selectable structures keeps fsNone and leaves at the check below.
  TStructureChoice choice{TStructureChoiceAction::scView, TStructureType::fsNone};
  if (types.Count() == 1) types.ForEach([&](TStructureType AType) { choice.Type = AType; });
  else if (types.Count() > 1) {
    SuspendInteraction();
    choice = ChooseStructureType(types);
    if (!FDestroying) ResumeInteraction();
  }
  if (choice.Action == TStructureChoiceAction::scCancel || choice.Type == TStructureType::fsNone) return;
  TStateManager* visibility = FVisualization ? FVisualization->VisibilityManager() : nullptr;
  // When the selection reports that nothing came of it, no view is opened.
  if (!selection->SelectStructuralElementAll({StructureTypeToModelComponent(choice.Type)}, visibility)) return;
  if (choice.Action == TStructureChoiceAction::scView) OnStructuresClick();
}

void TFrmVisualization::mnuSelectAllClick() {
  TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr;
  if (selection && FVisualization) selection->SelectStructuralElementAll(FVisualization->VisibilityManager());
}

// The blocks are tried one after another and do not exclude each other: a key can go to the active
// tool and still run a command below. The result tells whether a command took the key; a key used
// by the tool alone does not count.
bool TFrmVisualization::FormKeyDown(int AKey, TShiftState AShift) {
  using enum TShiftStateItem;
  bool handled = false;
  // The tool gets keys just while the plot has the focus, so typing in a side panel or the command
  // line does not move the camera or the tool.
  if (FPlotPanel && FPlotPanel->hasFocus()) {
    if (TManipulatorUserIO* manipulator = ActiveManipulator()) {
      TVirtualKey key = static_cast<TVirtualKey>(AKey);
      manipulator->KeyDown(this, key, AShift);
    }
    if (AShift == TShiftState{ssCtrl} && AKey == 'C') {
      OnCopyClick();
      handled = true;
    }
  }
  // The shift state is compared as a whole set. Ctrl+Shift+Alt therefore belongs to this block
  // alone, and the next block, for Ctrl+Alt or Ctrl+Shift, does not see those keys.
  if (AShift == TShiftState{ssShift, ssCtrl, ssAlt}) {
    if (AKey == 'R') {
      TFrmChooseLanguage::ResetLanguage(true);
      handled = true;
    } else if (AKey == 'J') {
      mnuExportMenuClick();
      handled = true;
    }
  }
  if ((AShift == TShiftState{ssCtrl, ssAlt} || AShift == TShiftState{ssShift, ssCtrl}) && FDisplayManager) {
    if (AKey == 'C') {
      // Steps through the five colour schemes in a circle: after 3 comes 4, and after 4 comes (4 +
      // 1) % 5 = 0.
      FDisplayManager->SetColorScheme((FDisplayManager->ColorScheme() + 1) % 5);
      if (FVisualization) FVisualization->Invalidate({});
      if (FPlotPanel) FPlotPanel->update();
      handled = true;
    } else if (AKey == 'M') {
      // Animations are the animation window's; without one the key does nothing.
      if (const auto& animate = NeighbourWindows().CreateAnimation) {
        animate(*this);
        handled = true;
      }
    } else if (AKey == 'S') {
      if (TOpenGLRenderSettings* settings =
              FPlotPanel && FPlotPanel->Renderer() ? FPlotPanel->Renderer()->RenderSettings() : nullptr) {
        settings->SetSleep(!settings->Sleep());
        handled = true;
      }
    }
  }
  // Page Down (0x22) passes true and Page Up (0x21) passes false to the step change. The keys
  // count as handled even when the main form offers no such service.
  if (AShift == TShiftState{ssCtrl} && (AKey == 0x22 || AKey == 0x21)) {
    if (const auto& step = MDIViewServices().GoToStep) step(AKey == 0x22);
    handled = true;
  }
  // Enter does the same as the popup's "Structures" item and goes by that item's enabled state.
  if (AKey == 0x0D && AShift.Empty()) {
    if (QAction* structures = PopupAction("Structures"); structures && structures->isEnabled()) {
      OnStructuresClick();
      handled = true;
    }
  }
  // Escape works in two stages: while something is selected it clears the selection, and with
  // nothing selected it goes back to the default tool.
  if (AKey == 0x1B) {
    TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr;
    if (selection && selection->ElementCount() > 0) selection->RemoveAllElements();
    else SetDefaultManipulator();
    handled = true;
  }
  // A key may have moved the camera through the active tool, so the viewpoint is written again in
  // either case.
  ShowViewpointInStatusBar();
  return handled;
}

// --- Display options and visibilities ------------------------------------------------------------

void TFrmVisualization::mnuUseResultSmoothingClick(bool AChecked) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !FDisplayManager) return;
  // Set before Initialize, so that the display is built again with the new choice.
  FDisplayManager->SetUseSmoothing(AChecked);
  data->Initialize();
  if (FPlotPanel) FPlotPanel->update();
}

void TFrmVisualization::mnuHideItemsWithoutStrengthReductionClick(bool AChecked) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !FDisplayManager) return;
  // The menu item says "hide" and the display manager stores "show", hence the negation: a checked
  // item passes false.
  FDisplayManager->SetShouldShowInactiveSafetyClusters(!AChecked);
  data->Initialize();
  if (FPlotPanel) FPlotPanel->update();
}

void TFrmVisualization::mnuShowStressForNonporousMaterialClick(bool AChecked) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !data->DataModel()) return;
  // The setting sits in the data model and not in this window, so the whole list of views is built
  // again; a view outside a list does it for itself.
  data->DataModel()->SetShowStressForNonPorous(AChecked);
  if (TVistarViewList* list = ViewList()) list->ReInitializeViews();
  else ReInitializeDisplay();
}

void TFrmVisualization::OnDisplayStressPointsClick() {
  TStateManager* visibility = FVisualization ? FVisualization->VisibilityManager() : nullptr;
  TModel* model = visibility ? visibility->Model() : nullptr;
  if (FDestroying || !model || !model->StressPointsEntity()) return;
  visibility->Visibilities().ToggleState(model->StressPointsEntity(), true);
  // Stress points inside coloured materials cannot be seen: the materials go.
  if (FIs3DProject && FDisplayManager && visibility->Visibilities().GetState(model->StressPointsEntity()) &&
      FDisplayManager->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) {
    FDisplayManager->FlagManager().RemoveGeometryFlag(geometry_flags::kMaterials);
    UpdateFlagMenuItems();
  }
  // FVisualization cannot be null here, because the visibility manager tested above came from it.
  FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  UpdatePlasticPointsDialog();
  // The result menus depend on the shown stress points through the menu context, so they are
  // worked out again after the toggle.
  UpdateResultMenusToTheView();
  UpdateFlagMenuItems();
  if (FPlotPanel) FPlotPanel->update();
}

void TFrmVisualization::UpdateResultMenusToTheView() {
  if (FDestroying || !FMenus) return;
  UpdatePlotTypeMenuItems();
  FMenus->UpdateResultMenus(MenuContext());
}

void TFrmVisualization::mnuDisplayNodesClick() {
  TStateManager* visibility = FVisualization ? FVisualization->VisibilityManager() : nullptr;
  TModel* model = visibility ? visibility->Model() : nullptr;
  if (FDestroying || !model || !model->NodesEntity()) return;
  visibility->Visibilities().ToggleState(model->NodesEntity(), true);
  FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  UpdateFlagMenuItems();
  if (FPlotPanel) FPlotPanel->update();
}

void TFrmVisualization::ExplodeClick(TExplodeType AType, TExplodeDir ADirection) {
  if (FDestroying || !FDisplayManager) return;
  FDisplayManager->Explode(AType, ADirection);
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  if (FPlotPanel) FPlotPanel->update();
}

// --- Plastic points --------------------------------------------------------------------------------

std::uint8_t TFrmVisualization::GetAvailablePlasticPointTypes() const {
  const TVisualizationData* data = GetVisualizationData();
  const TDataModel* model = data ? data->DataModel() : nullptr;
  if (!model) return 0;
  // One bit for each of the types 3 to 6, with type 3 in the lowest bit. If types 3 and 5 are
  // available, the value is 1 + 4 = 5; without a model it is 0.
  std::uint8_t options = 0;
  for (std::int32_t type = 3; type <= 6; ++type)
    if (model->IsPlasticPointTypeAvailable(type)) options |= static_cast<std::uint8_t>(1u << (type - 3));
  return options;
}

// The dialog is made once and stays hidden until UpdatePlasticPointsDialog shows it. It comes in a
// form for plates when the view shows plates and no other kind of structure.
void TFrmVisualization::CreatePlasticPointsDialog() {
  if (FPlasticPointsDialog || !FDisplayManager) return;
  const TModelComponentSet components = FDisplayManager->StructureTypes();
  const bool platesOnly = components == TModelComponentSet{TModelComponentType::esPlate};
  FPlasticPointsDialog = MakePlasticPointsDialog(this, platesOnly, GetAvailablePlasticPointTypes()).release();
  // A tool window of the view: it stays over the view without taking its place among the MDI windows.
  FPlasticPointsDialog->setWindowFlag(Qt::Tool, true);
  FPlasticPointsDialog->OnChange = [this](TFrmPlasticPointsDialogBase&) { HandlePlasticPointsOptionsChange(); };
}

// Shows the dialog while the picture is one of plastic points and hides it for other results. The
// early returns leave it as it is: while a command runs, for structure kinds without plastic
// points and for call types without results.
void TFrmVisualization::UpdatePlasticPointsDialog() {
  if (!FPlasticPointsDialog || FDestroying || !FDisplayManager) return;
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (project && project->GetIsInterpreterBusy()) return;
  // Beams, embedded beams and 3D cables draw no plastic points.
  const TModelComponentSet components = FDisplayManager->StructureTypes();
  for (TModelComponentType kind : {TModelComponentType::esBeam, TModelComponentType::esEmbeddedPile,
                                   TModelComponentType::esEmbeddedPileRow, TModelComponentType::esCable3D})
    if (components.Contains(kind)) return;
  const TCallType callType = ProjectManager() ? ProjectManager()->GetCallType() : TCallType::cltUndefined;
  if (MenuCallType(callType) != TCallType::cltCalculationResults &&
      callType != TCallType::cltPreviewIntermediateResults)
    return;
  const TReportInformation& item = FDisplayManager->DisplayType();
  if (item.HasPlasticPoints() && item.GetLeadingContourType() == TContourType::ctPlasticPoint) {
    if (!FPlasticPointsDialog->isVisible()) FPlasticPointsDialog->show();
    // The options are set after each switch, so the boxes agree with the flags even if these were
    // changed elsewhere.
    FPlasticPointsDialog->SetPlasticPointsOptions(FDisplayManager->FlagManager().GeometryFlags());
  } else if (FPlasticPointsDialog->isVisible()) {
    FPlasticPointsDialog->hide();
  }
}

// The way back from the dialog: its options go into the display manager. The layout follows, as
// the legend can change with the points that are shown.
void TFrmVisualization::HandlePlasticPointsOptionsChange() {
  if (!FPlasticPointsDialog || FDestroying || !FDisplayManager) return;
  FDisplayManager->SetDisplayedPlasticPoints(FPlasticPointsDialog->GetPlasticPointsOptions());
  UpdatePanelLayout();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  if (FPlotPanel) FPlotPanel->update();
}

// --- Selection -------------------------------------------------------------------------------------

void TFrmVisualization::DeSelectNodes() {
  if (FDestroying || !FDisplayManager) return;
  // Switched off first, because ArrangePanels below reads this state to hide the points panel.
  FDisplayManager->SetNodeSelection(false);
  if (TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr) {
    // Without the mode's list there are only selected elements to forget.
    const TNodeSelectionMode mode = selection->NodeSelectionMode();
    if ((mode == TNodeSelectionMode::nsmPreCalc && selection->CurvePointsPreCalc()) ||
        (mode != TNodeSelectionMode::nsmNone && mode != TNodeSelectionMode::nsmPreCalc &&
         selection->CurvePointsPostCalc()))
      selection->Clear();
    else selection->RemoveAllElements();
    // Reset after the clearing, as the choice between Clear and RemoveAllElements goes by the
    // mode.
    selection->SetNodeSelectionMode(TNodeSelectionMode::nsmNone);
  }
  // In 3D the coloured materials come back; OnDisplayStressPointsClick takes them away so that the
  // points inside can be seen.
  if (FIs3DProject) FDisplayManager->FlagManager().AddGeometryFlag(geometry_flags::kMaterials);
  UpdateFlagMenuItems();
  ArrangePanels();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  if (FPlotPanel) FPlotPanel->update();
}

// Chooses a window by the kinds in the selection, tested in a fixed order: point supports,
// node-to-node anchors, fixed anchors, and the structures view for the rest. A mixed selection
// goes to the first kind that matches. With nothing selected nothing opens.
void TFrmVisualization::ShowSelectedElements() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  if (!selection || selection->ElementCount() == 0) return;
  const TModelComponentSet types = selection->GetSelectedElementTypes();
  // An anchor's force is what its view shows: where the step holds none, the view says so instead of a 0 or a
  // table without values.
  const TVisualizationData* data = GetVisualizationData();
  const TDataModel* model = data ? data->DataModel() : nullptr;
  const TResultData* results = model ? model->ResultData() : nullptr;
  const auto held = [results](TContourType AType) { return !results || results->IsContourTypePresent(AType); };
  const auto sayNotHeld = [](const char* AText) { ShowInfoMessage(TranslateText(AText), TranslateText("Structures")); };
  if (types.Contains(TModelComponentType::esPointSupport)) {
    const TCallType callType = MenuCallType(project->GetCallType());
    // The first selected element gives the structure; there is one, since an empty selection has
    // returned above.
    const TStructure* structure = selection->Elements().Items(0)->Structure();
    if ((callType != TCallType::cltCalculationResults && callType != TCallType::cltPreviewIntermediateResults) ||
        !structure)
      return;
    if (held(TContourType::ctSpringForce)) ShowSpringForceInformation(*structure);
    else sayNotHeld("The step stores no forces of the fixed-end anchors.");
    return;
  }
  const TNeighbourWindows& windows = NeighbourWindows();
  if (types.Contains(TModelComponentType::esNodeToNodeAnchor)) {
    if (!held(model && model->Is3D() ? TContourType::ct3DAnchorForce : TContourType::ct2DAnchorForce))
      sayNotHeld("The step stores no forces of the node-to-node anchors.");
    else if (windows.ShowStructureTable)
      windows.ShowStructureTable(*this, TModelComponentType::esNodeToNodeAnchor, true);
    return;
  }
  if (types.Contains(TModelComponentType::esFixedNodeAnchor)) {
    if (windows.ShowStructureTable) windows.ShowStructureTable(*this, TModelComponentType::esFixedNodeAnchor, true);
    return;
  }
  TViewFactory::AddStructuresView(project, FDisplayManager);
}

// Gives the force in the units the user sees, together with the unit's text. Without a model or
// its GenInfo the stored value comes back unconverted with an empty unit. A storage value has to
// pass through here before it is shown.
std::pair<double, std::string> TFrmVisualization::SpringForceOf(const TStructure& AStructure) const {
  const TVisualizationData* data = GetVisualizationData();
  const TDataModel* model = data ? data->DataModel() : nullptr;
  // The point support's force of the step, in storage units.
  const double force = AStructure.PSForce();
  if (!model || !model->GenInfo()) return {force, ""};
  const TGenInfo& units = *model->GenInfo();
  return {units.GetPresentationValueFromStorage(force, TQuantityType_DataModel::qtdmForce),
          units.QuantityTypeToString(TQuantityType_DataModel::qtdmForce)};
}

void TFrmVisualization::ShowSpringForceInformation(const TStructure& AStructure) {
  SuspendInteraction();
  const auto [force, unit] = SpringForceOf(AStructure);
  {
    // The inner block ends the dialog's life before the tool and the plastic points dialog come
    // back.
    TFrmSpringForceInformationDialog dialog(this, force, unit);
    ExecModal(dialog);
  }
  if (!FDestroying) ResumeInteraction();
}

void TFrmVisualization::mnuExportMenuClick() {
  // Stands in when the window has no main window or menu bar, so ExportMenu still gets a valid
  // reference. As a local static it is made at the first call, when the Qt application already
  // exists.
  static const QMenuBar noMenuBar;
  const auto* mainWindow = qobject_cast<const QMainWindow*>(window());
  const QMenuBar* bar = mainWindow && mainWindow->menuBar() ? mainWindow->menuBar() : &noMenuBar;
  ExportMenu(*bar, ViewMenus(), windowTitle().toStdString());
}

// Opens the forces view through a command of the interpreter instead of making the window
// directly. Returns false when the interpreter, the list or the plot is missing or when the
// command has opened no view.
bool TFrmVisualization::mnuSoilStructureForcesViewClick() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TQvxInterpreter_Virtual* interpreter = project ? project->Interpreter() : nullptr;
  TVistarViewList* list = ViewList();
  if (!interpreter || !list) return false;
  auto* plot = dynamic_cast<TObservablePlot*>(project->GetPlotFromVisualizationData(GetVisualizationData()));
  if (!plot) return false;
  // Plates carry the forces in 2D projects and in soil cross sections, piles in the 3D model.
  const bool plates = !FIs3DProject || plot->IsSoilCrossSectionPlot();
  const std::string command = interpreter->MakeCommandText(
      plates ? "structuralforcesinvolumeplatesplot" : "structuralforcesinvolumepilesplot", TConstArray{TVarRec(plot)});
  // The number of views before the command shows whether it opened one, since a command can
  // succeed without doing so. The new view is then the last in the list.
  const std::int32_t before = list->Count();
  if (!interpreter->Interpret(command) || list->Count() <= before) return false;
  // The new view's tools were made while the command ran, without those offered only outside commands: made
  // anew; then the view starts with its own first tool.
  if (auto* view = dynamic_cast<TFrmVisualization*>(list->GetViews(list->Count() - 1))) {
    view->ManipulatorList().Clear();
    BuildManipulatorList(*view);
    list->NotifyUpdate();
    view->ActivateInitialManipulator();
  }
  return true;
}

// --- What a command sets on the view's plot -----------------------------------------------------

const TPlotFormSynchronization* TFrmVisualization::PlotFormSynchronization() const {
  // Made at the first request. The method is const for its callers, so the members are reached
  // through a const_cast. The callbacks point back to this window, which owns the object, so they
  // do not outlive it through this member.
  if (!FPlotSynchronization) {
    auto* self = const_cast<TFrmVisualization*>(this);
    self->FPlotSynchronization = std::make_unique<TObservablePlotFormSynchronization>();
    self->FPlotSynchronization->OnPropertyChanged = {self, &TFrmVisualization::PlotPropertySet};
    self->FPlotSynchronization->OnPlotTypeChanged = {self, &TFrmVisualization::PlotTypeSet};
    self->FPlotSynchronization->OnCameraChanged = {self, &TFrmVisualization::PlotCameraSet};
  }
  return FPlotSynchronization.get();
}

// Gathers the properties a command sets into one refresh. A step or phase is noted before the
// queue is checked, so it counts even when it comes after another property: setting a scale and
// then "Phase" queues a single run, and that run knows about the step.
void TFrmVisualization::PlotPropertySet(const std::string& AName) {
  if (FDestroying) return;
  if (SameTextAscii(AName, "Step") || SameTextAscii(AName, "Phase")) FPlotStepSet = true;
  if (FPlotPropertiesQueued) return;
  FPlotPropertiesQueued = true;
  // Not inside the command: a step change reloads the project, and the command may set more.
  QTimer::singleShot(0, this, [this] { ShowPlotProperties(); });
}

// A type that is already shown ends here, which also stops the change from going round between
// plot and window.
void TFrmVisualization::PlotTypeSet(const TPlotType& APlotType) {
  if (FDestroying || !FDisplayManager || FDisplayManager->PlotType() == APlotType) return;
  UpdatePlotType(APlotType);
}

void TFrmVisualization::PlotCameraSet(TObject*) {
  if (!FDestroying) CameraChangedFromOutside();
}

// Runs once the command is over. Both flags are cleared before anything else, so a property set
// while this runs queues a new refresh instead of being lost.
void TFrmVisualization::ShowPlotProperties() {
  FPlotPropertiesQueued = false;
  const bool stepSet = std::exchange(FPlotStepSet, false);
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (FDestroying || !project || !GetVisualizationData()) return;
  // The window shows the project's step: the project goes to the plot's own (every view follows, as with the
  // Steps box); a step that fails to load leaves the project where it was.
  if (stepSet)
    if (auto* plot = dynamic_cast<TObservablePlot*>(project->GetPlotFromVisualizationData(GetVisualizationData())))
      if (TCalculationStep* step = plot->GetStep(); step && step->StepNr() != project->StepNr()) {
        // Remembered for a failed load. With the project at step 12 and a plot set to step 15 that
        // cannot be read, the project goes back to 12 if it has moved, and the plot is then told
        // to follow 12 as well.
        const std::int32_t before = project->StepNr();
        // As through the Steps box: a step that fails to load is kept as unreadable.
        TProjectStepSource steps(*project);
        if (steps.SetStepNr(step->StepNr()) != TChangeStepErrorType::ceNone) {
          if (project->StepNr() != before) project->SetStepNr(before);
          // The plot shows the step the project stays at; what failed is said as the Steps box says it.
          plot->FollowStep(project->GetCalculationStep(project->StepNr()));
          if (const std::string message = project->UnreadableStepMessage(step->StepNr()); !message.empty())
            ShowInfoMessage(message, TranslateText(kUnreadableStepCaption));
        }
        // Nothing is left to build here: after a successful change the views follow the project,
        // and after a failed one the project stands where it was.
        return;
      }
  // The scale factors and the drawn parts are the display manager's: the scene is built anew with them.
  ReInitializeDisplay();
  UpdateFlagMenuItems();
  ArrangePanels();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  if (FPlotPanel) FPlotPanel->update();
  if (FLegendPanel) FLegendPanel->update();
  if (FBottomPanel) FBottomPanel->update();
}

// Fills a request with the start values and leaves the dialog and its settings to RunPrintOrCopy.
// The callback receives the record as finally chosen and draws with it. It holds a plain pointer
// to the data, so the data has to live until the run is over.
void TFrmVisualization::PrintOrCopy(TCopyDestination ADestination) {
  TVisualizationData* data = GetVisualizationData();
  if (!data) return;
  TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = FDisplayManager && FDisplayManager->CanDisplayLegend();
  // Fonts at the resolution of report pictures, the print-and-copy dialog's own start value.
  record.FontScaling = TVisualizationData::kReportFontScaling;
  record.ProjectDescription =
      data->ProjectManager() ? data->ProjectManager()->GetCurrentProjectDescription() : std::string();
  TPrintOrCopyRequest request;
  request.Owner = this;
  request.Destination = ADestination;
  request.Project = ProjectManager();
  request.Group = TPrintSettingsGroup::psgPlot;
  request.ShowLayout = true;
  request.ShowTextScale = true;
  request.Record = record;
  RunPrintOrCopy(request,
                 [data, ADestination](const TPrintRecord& ARecord) { data->PrintDisplay(ADestination, ARecord); });
}

// Sets the popup's items for the current state just before it is used. The focus goes to the view
// first, so that the keys following the menu reach this window.
void TFrmVisualization::OnPopupMenuPopup() {
  if (!FMenus || FDestroying) return;
  setFocus();
  const auto set = [this](std::string_view ACaption, bool AVisible, bool AEnabled) {
    if (TMenuEntry* entry = FMenus->FindPopup(ACaption)) {
      entry->SetVisible(AVisible);
      // An invisible entry is disabled as well, so that its shortcut cannot run it.
      entry->SetEnabled(AVisible && AEnabled);
    }
  };
  // Copying and printing go through the print-and-copy settings; cross sections are not offered here, and the
  // cross-section structures have no window here either.
  const bool hasData = GetVisualizationData() != nullptr;
  set("Copy...", true, hasData);
  set("Print...", true, hasData);
  for (std::string_view caption : {"Cross section", "Cross section structures"}) set(caption, false, false);
  // Settings are the main form's.
  set("Settings...", static_cast<bool>(MDIViewServices().ShowSettings), true);
  // The rest as their twins of the main menu; the scan line needs its tool as well.
  const bool scanLineTool = ManipulatorList().HasManipulatorType<TManipulatorScanline>();
  // Each pair names the popup's item and its counterpart in the main menu, whose visible and
  // enabled states are copied. A counterpart that cannot be found hides the popup's item.
  for (const auto& [popup, main] : {std::pair<std::string_view, std::string_view>{"Scale...", "S&cale..."},
                                    {"Legend settings...", "Legend settings..."},
                                    {"Scan line", "Scan li&ne"},
                                    {"Table", "&Table"}}) {
    if (popup == "Scan line" && !scanLineTool) {
      set(popup, false, false);
      continue;
    }
    const QAction* twin = MenuAction(main);
    set(popup, twin && twin->isVisible(), twin && twin->isEnabled());
  }
  const TSelectionManager* selection = ProjectManager() ? ProjectManager()->SelectionManager() : nullptr;
  // Unlike the select items, which HandleSelectionChanged ties to structural elements, this one is
  // enabled by any selected element.
  if (TMenuEntry* structures = FMenus->FindPopup("Structures"))
    structures->SetEnabled(selection && selection->ElementCount() > 0);
}

}  // namespace qvx
