#include "ui/views/qt/FrmVisualization.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "runtime/Format.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/NavigationManipulators.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/Plot.h"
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
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

namespace frm_visualization {

// A panel of the window's frame in the button-face colour.
QWidget* MakeFiller(QWidget* AParent) {
  auto* filler = new QWidget(AParent);
  filler->setAutoFillBackground(true);
  return filler;
}

TVirtualKey VirtualKeyOf(const QKeyEvent& AEvent) {
  switch (AEvent.key()) {
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Plus: return AEvent.modifiers().testFlag(Qt::KeypadModifier) ? 0x6B : 0xBB;
    case Qt::Key_Minus: return AEvent.modifiers().testFlag(Qt::KeypadModifier) ? 0x6D : 0xBD;
    default: return static_cast<TVirtualKey>(AEvent.key() & 0xFFFF);
  }
}

constexpr std::int32_t kPickSize = 3;

}  // namespace frm_visualization

using namespace frm_visualization;

TFrmVisualization::TFrmVisualization(QWidget* AOwner, std::unique_ptr<TVisualizationData> AVisualizationData,
                                     TProjectManager* AProjectManager)
    : TFrmMDIViewBase(AOwner, std::move(AVisualizationData), AProjectManager) {
  CreatePanels();
  // The camera commands; the view's menus show the same actions.
  FZoomOutAction = new QAction(QString::fromStdString(TranslateText("Zoom &out")), this);
  FZoomOutAction->setEnabled(false);
  connect(FZoomOutAction, &QAction::triggered, this, [this] { OnZoomOutClick(); });
  FResetViewAction = new QAction(QString::fromStdString(TranslateText("&Reset view")), this);
  FResetViewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  FResetViewAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  FResetViewAction->setEnabled(false);
  connect(FResetViewAction, &QAction::triggered, this, [this] { OnResetViewClick(); });
  addAction(FZoomOutAction);
  addAction(FResetViewAction);
  ManipulatorList().AddNotifyChangeHandler(
      this, [this](TObject* ASender) { HandleManipulatorListChange(ASender != nullptr); });
}

TFrmVisualization::~TFrmVisualization() {
  FDestroying = true;
  ManipulatorList().RemoveNotifyChangeHandler(this);
  if (FVisualization) {
    FVisualization->SetOnDrawPanels({});
    FVisualization->SetOnDrawInteractive({});
  }
  // The plot refers to the render data of the view's data, which the base frees: it goes first.
  delete FPlotPanel;
  FPlotPanel = nullptr;
  FDisplayManager = nullptr;
}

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
  FRenderLayout = new QGridLayout(FRenderPanel);
  FRenderLayout->setContentsMargins(0, 0, 0, 0);
  FRenderLayout->setSpacing(0);
  body->addWidget(FRenderPanel, 1);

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
  FRenderLayout->addWidget(FBottomPanel, 2, 1, 1, 2);
  FRenderLayout->setRowStretch(1, 1);
  FRenderLayout->setColumnStretch(1, 1);

  // The legend's lock indicator and button at its bottom-right corner.
  const QString hint = QString::fromStdString(TranslateText("Lock the legend"));
  const TVistarImageResources& images = GetVistarImageResources();
  FLockLegend = new QToolButton(FLegendPanel);
  FUnLockLegend = new QToolButton(FLegendPanel);
  FLockLegend->setIcon(images.Icon(TVistarImageList::LockImages, 0));
  FUnLockLegend->setIcon(images.Icon(TVistarImageList::LockImages, 1));
  for (QToolButton* button : {FLockLegend, FUnLockLegend}) {
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    button->hide();
  }
  connect(FLockLegend, &QToolButton::clicked, this, [this] { LockLegendClicked(); });
  connect(FUnLockLegend, &QToolButton::clicked, this, [this] { UnLockLegendClicked(); });
  FLegendPanel->installEventFilter(this);

  FStatusBar = new QStatusBar(this);
  FStatusBar->setSizeGripEnabled(false);
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* label = new QLabel(FStatusBar);
    label->setFixedWidth(kStatusPanelWidths[static_cast<std::size_t>(i)]);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    if (i == 0) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FStatusBar->addWidget(label);
    FStatusPanels[static_cast<std::size_t>(i)] = label;
  }
  FProgressBar = new QProgressBar(FStatusPanels[0]);
  FProgressBar->setTextVisible(false);
  FProgressBar->hide();
  root->addWidget(FStatusBar);
}

std::string TFrmVisualization::GetViewDescription() const {
  return GetVisualizationData() ? GetVisualizationData()->GetDescription() : std::string();
}

int TFrmVisualization::PixelsPerInch() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }

void TFrmVisualization::AttachVisualization() {
  KeepVisualization();
  AttachPlot();
}

void TFrmVisualization::KeepVisualization() {
  TVisualizationData* data = GetVisualizationData();
  if (!data) return;
  FDisplayManager = data->DisplayManager();
  FVisualization = data->Visualization();
}

void TFrmVisualization::FreeAndNilVisualizationData() {
  if (FVisualization) {
    FVisualization->SetOnDrawPanels({});
    FVisualization->SetOnDrawInteractive({});
  }
  FVisualization = nullptr;
  FDisplayManager = nullptr;
  // The plot refers to the data's renderer and camera.
  delete FPlotPanel;
  FPlotPanel = nullptr;
  TFrmMDIViewBase::FreeAndNilVisualizationData();
}

void TFrmVisualization::AttachPlot() {
  TVisualizationData* data = GetVisualizationData();
  if (!data) return;
  InitializeView();
  FPlotPanel->SetManipulatorList(&ManipulatorList());
  FPlotPanel->SetRenderData(data->Renderer(), data->PlotData(), data->PlotWorld(), data->PlotOutputSettings());
  if (FVisualization) {
    FVisualization->SetOnDrawPanels([this] { HandleDrawPanels(); });
    FVisualization->SetOnDrawInteractive([this] {
      if (TManipulatorUserIO* manipulator = ActiveManipulator()) manipulator->Paint();
    });
  }
  UpdatePanelLayout();
}

void TFrmVisualization::InitializeView() {
  TFrmMDIViewBase::InitializeView();
  FBottomPanel->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintBottomPanel(ACanvas); });
  FHorizontalRuler->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintHorizontalRuler(ACanvas); });
  FVerticalRuler->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintVerticalRuler(ACanvas); });
  FLegendPanel->SetOnPaint([this](TQvxDrawPanel&, TCanvas& ACanvas) { PaintLegendPanel(ACanvas); });
  FPlotPanel = new TPlot(FRenderPanel, nullptr, nullptr, FVisualization);
  FRenderLayout->addWidget(FPlotPanel, 1, 1);
  FPlotPanel->OnMouseMove = [this](TPlot&, TManMouseButton, TShiftState, std::int32_t X, std::int32_t Y) {
    HandlePlotPanelMouseMove(X, Y);
  };
  FPlotPanel->OnPaint = [this](TPlot&) {
    if (!FVisualization || FDestroying) return;
    FVisualization->DrawPlot();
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

void TFrmVisualization::InitializeFormForProjectType() {
  const TVisualizationData* data = GetVisualizationData();
  if (!data || !data->ProjectManager()) return;
  FIs3DProject = IsViewProjectType3D(data->ProjectManager()->GetProjectType());
  if (FIs3DProject) FStatusPanels[2]->setFixedWidth(0);
}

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
}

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
  if (inputs.Title && data) {
    data->UpdateTitle();
    TQtImageCanvas measure(1, 1);
    measure.SetFontPixelsPerInch(inputs.PixelsPerInch);
    inputs.TitleHeight = data->TitleDrawer().CalculateHeight(measure);
  }
  return qvx::CalculatePanelSizes(inputs);
}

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
  FFillTopLeft->setFixedSize(sizes.VerticalRulerWidth, sizes.HorizontalRulerHeight);
  FFillTopLeft->setVisible(sizes.VerticalRulerWidth != 0 && sizes.HorizontalRulerHeight != 0);
  FFillTopRight->setFixedSize(sizes.LegendWidth, sizes.HorizontalRulerHeight);
  FFillTopRight->setVisible(sizes.LegendWidth != 0 && sizes.HorizontalRulerHeight != 0);
  FFillBottomLeft->setFixedSize(sizes.VerticalRulerWidth, sizes.TitleHeight);
  FFillBottomLeft->setVisible(sizes.VerticalRulerWidth != 0 && sizes.TitleHeight != 0);
  // The explorer's panel shows with its flag once an explorer lives in it (an empty panel shows nothing).
  const bool explorer = FDisplayManager && FDisplayManager->FlagManager().IsViewFlagSet(TViewFlag::vfModelExplorer) &&
                        !FModelExplorerPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
  FModelExplorerPanel->setVisible(explorer);
  FExplorerSplitter->setVisible(explorer);
  FLegendSettingsEnabled = FLegendPanel->isVisibleTo(this);
}

void TFrmVisualization::UpdateLegendParameters() {
  TVisualizationData* data = GetVisualizationData();
  if (!data || !FDisplayManager) return;
  data->LegendDrawer().SetLegendParameters(data->DetermineUnitText(), FDisplayManager->LegendData().GetUnitExponent(),
                                           FDisplayManager->GetLegendMode());
  const bool locked = FDisplayManager->LegendLocked();
  FLockLegend->setVisible(locked);
  FUnLockLegend->setVisible(!locked);
  if (FLegendPanel->isVisible() && FLegendPanel->width() > 0) FLegendPanel->repaint();
}

void TFrmVisualization::UpdatePanelLayout() {
  ArrangePanels();
  UpdateLegendParameters();
  if (FBottomPanel->isVisible()) FBottomPanel->update();
}

bool TFrmVisualization::CanShowForm() const { return FVisualization != nullptr; }

// --- the manipulator list ----------------------------------------------------------------------

TManipulatorSetInputs TFrmVisualization::ManipulatorSetInputs() const {
  TManipulatorSetInputs inputs;
  inputs.Kind = ManipulatorSetKind();
  const TVisualizationData* data = GetVisualizationData();
  const TProjectManager* project = ProjectManager();
  inputs.Is3D =
      data && data->ProjectManager() ? IsViewProjectType3D(data->ProjectManager()->GetProjectType()) : FIs3DProject;
  if (project) {
    inputs.IsMPM = project->IsMPM();
    inputs.CallType = project->GetCallType();
  }
  return inputs;
}

void TFrmVisualization::HandlePlotPanelCameraChange(TObject*) {
  TVisualizationData* data = GetVisualizationData();
  TPlotWorld* world = data ? data->PlotWorld() : nullptr;
  const bool zoomOut = world && world->IsZoomOutAvailable();
  const bool reset = world && !world->IsCompleteZoomOut();
  FZoomOutAction->setEnabled(zoomOut);
  ManipulatorList().EnableManipulatorByType<TManipulatorZoomOut>(zoomOut);
  FResetViewAction->setEnabled(reset);
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(reset);
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmInteractionChanged});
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

void TFrmVisualization::HandleSelection(TObject*) {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  if (!selection || selection->ElementCount() == 0) return;
  if ((selection->GetSelectedElementTypes() & SelectableStructuralElements).Empty()) return;
  TViewFactory::AddStructuresView(project, FDisplayManager);
}

void TFrmVisualization::HandleManipulatorListChange(bool) {
  const TManipulatorBase* active = ManipulatorList().ActiveManipulator();
  if (active && !active->Enabled()) SetDefaultManipulator();
}

void TFrmVisualization::HandleAfterCrossSection(TManipulatorBase*, TObject*) {
  SetDefaultManipulator();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmInteractionChanged});
}

void TFrmVisualization::SetDefaultManipulator() {
  if (ManipulatorList().Count() > 0) ManipulatorList().SetActiveManipulator(ManipulatorList().GetManipulator(0));
}

void TFrmVisualization::OnZoomInClick() {
  FZoomOutAction->setEnabled(true);
  FResetViewAction->setEnabled(true);
  if (const auto& button = MDIViewServices().EnableZoomResetButton) button(true);
}

void TFrmVisualization::OnZoomOutClick() {
  TVisualizationData* data = GetVisualizationData();
  if (data && data->PlotWorld()) data->PlotWorld()->ZoomPrevious();
  HandlePlotPanelCameraChange(this);
  if (FPlotPanel) FPlotPanel->RepaintIfInvalidated();
}

void TFrmVisualization::OnResetViewClick() {
  TVisualizationData* data = GetVisualizationData();
  if (data && data->PlotWorld()) data->PlotWorld()->ResetZoom();
  HandlePlotPanelCameraChange(this);
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmCameraChanged});
  if (FPlotPanel) FPlotPanel->RepaintIfInvalidated();
}

void TFrmVisualization::PaintHorizontalRuler(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !data->PlotWorld() || FHorizontalRuler->height() == 0) return;
  const TRect client{0, 0, FHorizontalRuler->width(), FHorizontalRuler->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  const TPlotWorld& world = *data->PlotWorld();
  if (world.DrawingWidth() <= 0 || world.DrawingHeight() <= 0) return;
  const TRRect view = world.GetViewRect(static_cast<double>(world.DrawingWidth()) / world.DrawingHeight());
  data->RulerDrawer().SetParameters(TDir::rHorz, view.Left, view.Right);
  data->RulerDrawer().DrawToCanvas(ACanvas, client);
}

void TFrmVisualization::PaintVerticalRuler(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !data->PlotWorld() || FVerticalRuler->width() == 0) return;
  const TRect client{0, 0, FVerticalRuler->width(), FVerticalRuler->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  const TPlotWorld& world = *data->PlotWorld();
  if (world.DrawingWidth() <= 0 || world.DrawingHeight() <= 0) return;
  const TRRect view = world.GetViewRect(static_cast<double>(world.DrawingWidth()) / world.DrawingHeight());
  data->RulerDrawer().SetParameters(TDir::rVert, view.Top, view.Bottom);
  data->RulerDrawer().DrawToCanvas(ACanvas, client);
}

void TFrmVisualization::PaintLegendPanel(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data) return;
  const TRect client{0, 0, FLegendPanel->width(), FLegendPanel->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  data->LegendDrawer().DrawToCanvas(ACanvas, client, true);
}

void TFrmVisualization::PaintBottomPanel(TCanvas& ACanvas) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data) return;
  const TRect client{0, 0, FBottomPanel->width(), FBottomPanel->height()};
  ACanvas.SetBrushColor(clBtnFace);
  ACanvas.FillRect(client);
  data->UpdateTitle();
  data->TitleDrawer().DrawToCanvas(ACanvas, client);
}

void TFrmVisualization::HandleDrawPanels() {
  if (FDestroying || !FVisualization) return;
  const TVisChangeModesSet changes = FVisualization->VisualizationChanged();
  const bool all = changes.Contains(TVisChangeModes::vcmAllChanged);
  if (all || changes.Contains(TVisChangeModes::vcmCameraChanged)) {
    FHorizontalRuler->update();
    FVerticalRuler->update();
  }
  if (all || (FDisplayManager && FDisplayManager->GetLegendMode() == TLegendMode::lmDistance)) FLegendPanel->update();
  if (all && FBottomPanel->isVisible()) FBottomPanel->update();
}

TManipulatorUserIO* TFrmVisualization::ActiveManipulator() const {
  return dynamic_cast<TManipulatorUserIO*>(ManipulatorList().ActiveManipulator());
}

void TFrmVisualization::FormActivate() {
  if (FDestroying || !FDisplayManager || !GetVisualizationData()) return;
  TFrmMDIViewBase::FormActivate();
  if (OnUpdatePlotTypeComboBox()) OnUpdatePlotTypeComboBox()(this);
  if (OnUpdateStepsComboBox()) OnUpdateStepsComboBox()(this);
  if (OnActiveFormChanged()) OnActiveFormChanged()(this);
  // The manipulators' cursors show on this view's plot.
  if (auto* screen = dynamic_cast<TQtManipulatorScreen*>(&ManipulatorScreen())) screen->SetTarget(FPlotPanel);
  ResumeInteraction();
  FHorizontalRuler->update();
  FVerticalRuler->update();
  if (FBottomPanel->isVisible()) FBottomPanel->update();
  if (FIs3DProject) ShowViewpointInStatusBar();
}

void TFrmVisualization::FormDeactivate() {
  TFrmMDIViewBase::FormDeactivate();
  if (FDisplayManager) FDisplayManager->WriteToRegistry();
}

void TFrmVisualization::FormClose(bool& AAllowClose) {
  if (FDisplayManager) FDisplayManager->WriteToRegistry();
  TFrmMDIViewBase::FormClose(AAllowClose);
}

void TFrmVisualization::SuspendInteraction() {
  if (TManipulatorBase* manipulator = ManipulatorList().ActiveManipulator()) manipulator->DeActivate();
}

void TFrmVisualization::ResumeInteraction() {
  if (TManipulatorBase* manipulator = ManipulatorList().ActiveManipulator()) manipulator->Activate();
}

void TFrmVisualization::ReInitializeDisplay() {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !FDisplayManager) return;
  data->ReInitialize();
  DetermineCaption();
  UpdatePanelLayout();
  FormActivate();
}

void TFrmVisualization::UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) { ReInitializeDisplay(); }

std::string TFrmVisualization::StatusText(int APanel) const {
  if (APanel < 0 || APanel >= kStatusPanels) return {};
  return FStatusPanels[static_cast<std::size_t>(APanel)]->text().toStdString();
}

void TFrmVisualization::SetStatusText(int APanel, const std::string& AText) {
  if (APanel < 0 || APanel >= kStatusPanels) return;
  QLabel* panel = FStatusPanels[static_cast<std::size_t>(APanel)];
  const QString text = QString::fromStdString(AText);
  panel->setText(text);
  // The panels keep their widths; a longer text is there in full as the panel's tip.
  panel->setToolTip(text);
}

void TFrmVisualization::HandlePlotPanelMouseMove(std::int32_t X, std::int32_t Y) {
  TVisualizationData* data = GetVisualizationData();
  if (FDestroying || !data || !FPlotPanel || !FPlotPanel->Renderer()) return;
  SetStatusText(1, "");
  TRenderer_Abstract* renderer = FPlotPanel->Renderer();
  const std::unique_ptr<TPlotRecList> records = renderer->PlotRecsAt(X, Y, kPickSize);
  TPlotRec* record = records ? FindFirstModelPlotRec(records.get()) : nullptr;
  SetStatusText(4, "");
  if (record) {
    try {
      SetStatusText(4,
                    record->GetShortDescription(data->ProjectManager() ? data->ProjectManager()->GetModel() : nullptr));
    } catch (const std::exception&) {
      SetStatusText(4, std::to_string(reinterpret_cast<std::uintptr_t>(record)));
    }
  }
  TQvxPointRec point{};
  if (data->PlotData()) data->PlotData()->HitPlane().SetZPlane(0);
  auto* openGL = dynamic_cast<TRenderer*>(renderer);
  if (!openGL || !record || !openGL->ClientToWorldFromPlotRec(X, Y, record, point))
    point = openGL ? openGL->ClientToWorldNoHit(X, Y) : renderer->ClientToWorld(X, Y);
  const std::string text = FormatPoint(point, FIs3DProject, data->DataModel());
  SetStatusText(1, FIs3DProject ? text : "(" + text + ")");
}

void TFrmVisualization::ShowViewpointInStatusBar() {
  const TVisualizationData* data = GetVisualizationData();
  if (!FIs3DProject || !data || !data->PlotWorld()) return;
  const TQvxPointRec eye = data->PlotWorld()->CamPosition();
  SetStatusText(3, TranslateText("Viewpoint") + " (" + FormatPoint(eye, true, data->DataModel()) + ")");
}

void TFrmVisualization::LockLegendClicked() {
  if (!FDisplayManager) return;
  FDisplayManager->UnlockMinMax();
  FDisplayManager->ResetMinMaxValues();
  if (FVisualization) FVisualization->Invalidate({TVisChangeModes::vcmAllChanged});
  FLockLegend->hide();
  FUnLockLegend->show();
}

void TFrmVisualization::UnLockLegendClicked() {
  if (!FDisplayManager) return;
  FDisplayManager->LockMinMax();
  FLockLegend->show();
  FUnLockLegend->hide();
}

bool TFrmVisualization::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The lock buttons keep to the legend's bottom-right corner.
  if (AWatched == FLegendPanel && AEvent->type() == QEvent::Resize) {
    const QPoint corner(FLegendPanel->width() - 30, FLegendPanel->height() - 30);
    FLockLegend->move(corner);
    FUnLockLegend->move(corner);
  }
  return TFrmMDIViewBase::eventFilter(AWatched, AEvent);
}

void TFrmVisualization::keyPressEvent(QKeyEvent* AEvent) {
  TVirtualKey key = VirtualKeyOf(*AEvent);
  if (FPlotPanel && FPlotPanel->hasFocus())
    if (TManipulatorUserIO* manipulator = ActiveManipulator()) manipulator->KeyDown(this, key, KeyboardShiftState());
  ShowViewpointInStatusBar();
  if (FPlotPanel) FPlotPanel->RepaintIfInvalidated();
  TFrmMDIViewBase::keyPressEvent(AEvent);
}

void TFrmVisualization::keyReleaseEvent(QKeyEvent* AEvent) {
  TVirtualKey key = VirtualKeyOf(*AEvent);
  if (TManipulatorUserIO* manipulator = ActiveManipulator()) manipulator->KeyUp(this, key, KeyboardShiftState());
  TFrmMDIViewBase::keyReleaseEvent(AEvent);
}

void TFrmVisualization::wheelEvent(QWheelEvent* AEvent) {
  if (!FPlotPanel) return;
  const QPoint inPlot = FPlotPanel->mapFrom(this, AEvent->position().toPoint());
  if (!FPlotPanel->rect().contains(inPlot)) return;
  FPlotPanel->ZoomMouseWheel(-AEvent->angleDelta().y());
  AEvent->accept();
}

void TFrmVisualization::resizeEvent(QResizeEvent* AEvent) {
  TFrmMDIViewBase::resizeEvent(AEvent);
  if (!FDestroying) UpdatePanelLayout();
}

}  // namespace qvx
