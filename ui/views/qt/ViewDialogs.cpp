#include "ui/views/qt/ViewDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QAction>
#include <QVBoxLayout>

#include <cmath>

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace view_dialogs {

QString Tr(std::string_view AText) { return QString::fromStdString(TranslateText(std::string(AText))); }

QDoubleSpinBox* NumberEdit(QWidget* AParent, double AMin, double AMax, int ADecimals) {
  auto* edit = new QDoubleSpinBox(AParent);
  edit->setRange(AMin, AMax);
  edit->setDecimals(ADecimals);
  edit->setKeyboardTracking(false);
  return edit;
}

}  // namespace view_dialogs

using view_dialogs::NumberEdit;
using view_dialogs::Tr;

// --- viewpoint -----------------------------------------------------------------------------------

TFrmViewpointDialog::TFrmViewpointDialog(QWidget* AOwner, TPlotWorld* APlotWorld, double AMeshDiagonal,
                                         const std::string& ALengthUnit, std::function<void()> AChanged)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint), FPlotWorld(APlotWorld), FChanged(std::move(AChanged)) {
  setObjectName("TFrmViewpointDialog");
  setWindowTitle(Tr("Viewpoint"));
  auto* viewpoint = new QGroupBox(Tr("Viewpoint "), this);
  auto* grid = new QGridLayout(viewpoint);
  const auto angleEdit = [viewpoint] {
    auto* edit = new QSpinBox(viewpoint);
    edit->setRange(-90000, 90000);
    edit->setKeyboardTracking(false);
    return edit;
  };
  FSeAlpha1 = angleEdit();
  FSeAlpha2 = angleEdit();
  FSeDistance = NumberEdit(viewpoint, 0.5 * AMeshDiagonal, 1e20, 2);
  FSeDistance->setValue(5 * AMeshDiagonal);
  FSeDistance->setEnabled(false);
  FSeDistance->setButtonSymbols(QAbstractSpinBox::NoButtons);
  grid->addWidget(new QLabel(Tr("Angle around Z-axis"), viewpoint), 0, 0);
  grid->addWidget(FSeAlpha1, 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("º"), viewpoint), 0, 2);
  grid->addWidget(new QLabel(Tr("Angle out of XY-plane"), viewpoint), 1, 0);
  grid->addWidget(FSeAlpha2, 1, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("º"), viewpoint), 1, 2);
  grid->addWidget(new QLabel(Tr("Distance"), viewpoint), 2, 0);
  grid->addWidget(FSeDistance, 2, 1);
  grid->addWidget(new QLabel(QString::fromStdString(ALengthUnit), viewpoint), 2, 2);
  for (QSpinBox* edit : {FSeAlpha1, FSeAlpha2})
    connect(edit, &QSpinBox::editingFinished, this,
            [edit] { edit->setValue(static_cast<int>(std::lround(WrapDegrees(edit->value())))); });

  auto* standards = new QGroupBox(Tr("Standard viewpoints "), this);
  auto* buttons = new QGridLayout(standards);
  int index = 0;
  for (const TStandardViewpoint& standard : StandardViewpoints()) {
    auto* button = new QPushButton(Tr(standard.Caption), standards);
    button->setAutoDefault(false);
    buttons->addWidget(button, index / 2, index % 2);
    ++index;
    FStandard.push_back(button);
    connect(button, &QPushButton::clicked, this, [this, standard] {
      FSeAlpha1->setValue(static_cast<int>(standard.Angle1));
      FSeAlpha2->setValue(static_cast<int>(standard.Angle2));
      Apply();
    });
  }
  FBtnClose = new QPushButton(Tr("&Close"), this);
  FBtnClose->setAutoDefault(false);
  FBtnApply = new QPushButton(Tr("&Apply"), this);
  FBtnApply->setDefault(true);
  connect(FBtnClose, &QPushButton::clicked, this, &QDialog::hide);
  connect(FBtnApply, &QPushButton::clicked, this, [this] { Apply(); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(FBtnClose);
  bottom->addWidget(FBtnApply);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(viewpoint);
  layout->addWidget(standards);
  layout->addLayout(bottom);
  RestoreFormPlacement(this, {});
}

TFrmViewpointDialog::~TFrmViewpointDialog() { SaveFormPlacement(this, {}); }

QPushButton* TFrmViewpointDialog::StandardButton(std::string_view ACaption) const {
  for (QPushButton* button : FStandard)
    if (button->text() == Tr(ACaption)) return button;
  return nullptr;
}

void TFrmViewpointDialog::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (FPlotWorld) {
    std::int32_t a1 = 0, a2 = 0;
    ViewpointAnglesOf(*FPlotWorld, a1, a2);
    FSeAlpha1->setValue(a1);
    FSeAlpha2->setValue(a2);
  }
  FSeAlpha1->setFocus();
}

void TFrmViewpointDialog::keyPressEvent(QKeyEvent* AEvent) {
  // Enter moves to the next control rather than pressing a button.
  if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}

void TFrmViewpointDialog::Apply() {
  // A value being typed counts.
  for (QSpinBox* edit : {FSeAlpha1, FSeAlpha2}) {
    edit->interpretText();
    edit->setValue(static_cast<int>(std::lround(WrapDegrees(edit->value()))));
  }
  if (!FPlotWorld) return;
  ApplyViewpoint(*FPlotWorld, FSeAlpha1->value(), FSeAlpha2->value());
  FViewpointChanged = true;
  if (FChanged) FChanged();
}

// --- legend --------------------------------------------------------------------------------------

TFrmLegendDialog::TFrmLegendDialog(QWidget* AOwner, TLegendMode AMode, double AMinDisplayed, double AMaxDisplayed,
                                   const TLegendData& ALegend)
    : QDialog(AOwner), FModel(ALegend, AMinDisplayed, AMaxDisplayed) {
  setObjectName("TFrmLegendDialog");
  setWindowTitle(Tr("Legend settings"));
  const TLegendDialogValues& v = FModel.Values;
  auto* scaling = new QGroupBox(Tr("Scaling"), this);
  auto* sg = new QGridLayout(scaling);
  FRbAutomatic = new QRadioButton(Tr("Automatic"), scaling);
  FRbManual = new QRadioButton(Tr("Manual"), scaling);
  FSeIntervals = new QSpinBox(scaling);
  FSeIntervals->setRange(1, 128);
  FSeIntervals->setValue(v.Intervals);
  FSeMaximum = NumberEdit(scaling, -1e100, 1e100, 2);
  FSeMinimum = NumberEdit(scaling, -1e100, 1e100, 2);
  FSeMaximum->setValue(v.Maximum);
  FSeMinimum->setValue(v.Minimum);
  FSeMaximum->setSingleStep(FModel.SpinStep());
  FSeMinimum->setSingleStep(FModel.SpinStep());
  sg->addWidget(FRbAutomatic, 0, 0);
  sg->addWidget(FRbManual, 0, 1);
  sg->addWidget(new QLabel(Tr("Number of intervals"), scaling), 1, 0);
  sg->addWidget(FSeIntervals, 1, 1);
  sg->addWidget(new QLabel(Tr("Maximum value"), scaling), 2, 0);
  sg->addWidget(FSeMaximum, 2, 1);
  sg->addWidget(new QLabel(Tr("Minimum value"), scaling), 3, 0);
  sg->addWidget(FSeMinimum, 3, 1);
  connect(FSeMinimum, &QDoubleSpinBox::editingFinished, this, [this] {
    Collect();
    FModel.LeaveMinimum();
    FSeMinimum->setValue(FModel.Values.Minimum);
  });
  connect(FSeMaximum, &QDoubleSpinBox::editingFinished, this, [this] {
    Collect();
    FModel.LeaveMaximum();
    FSeMaximum->setValue(FModel.Values.Maximum);
  });
  connect(FRbAutomatic, &QRadioButton::toggled, this, [this] { ScalingChanged(); });

  FGbSelected = new QGroupBox(Tr(AMode == TLegendMode::lmQuality ? "Maximum" : "Selected"), this);
  auto* selected = new QHBoxLayout(FGbSelected);
  FSeIso = NumberEdit(FGbSelected, -1e100, 1e100, 2);
  FSeIso->setValue(v.IsoValue);
  selected->addWidget(new QLabel(Tr("Value"), FGbSelected));
  selected->addWidget(FSeIso);
  FGbSelected->setVisible(AMode == TLegendMode::lmShadingIso || AMode == TLegendMode::lmQuality);

  auto* logarithmic = new QGroupBox(Tr("Logarithmic"), this);
  auto* lg = new QGridLayout(logarithmic);
  FCbLogarithmic = new QCheckBox(Tr("Logarithmic"), logarithmic);
  FCbInverse = new QCheckBox(Tr("Inverse"), logarithmic);
  FSeLogBase = NumberEdit(logarithmic, 0.1, 10, 2);
  FCbLogarithmic->setChecked(v.Logarithmic);
  FCbInverse->setChecked(v.Inverse);
  FSeLogBase->setValue(v.LogBase);
  lg->addWidget(FCbLogarithmic, 0, 0);
  lg->addWidget(FCbInverse, 0, 1);
  lg->addWidget(new QLabel(Tr("Log base"), logarithmic), 1, 0);
  lg->addWidget(FSeLogBase, 1, 1);

  FGbColouring = new QGroupBox(Tr("Colouring"), this);
  auto* cg = new QVBoxLayout(FGbColouring);
  FCbGrayScale = new QCheckBox(Tr("Grayscale"), FGbColouring);
  FCbLargestUp = new QCheckBox(Tr("Largest signal value up"), FGbColouring);
  FCbGrayScale->setChecked(v.GrayScale);
  FCbLargestUp->setChecked(v.LargestValueUp);
  cg->addWidget(FCbGrayScale);
  cg->addWidget(FCbLargestUp);
  FGbColouring->setVisible(AMode == TLegendMode::lmShading || AMode == TLegendMode::lmShadingIso ||
                           AMode == TLegendMode::lmColorLines || AMode == TLegendMode::lmQuality);
  connect(FCbGrayScale, &QCheckBox::toggled, this, [this](bool AOn) { FModel.SetGrayScale(AOn); });

  FBtnOK = new QPushButton(Tr("&OK"), this);
  FBtnOK->setDefault(true);
  auto* cancel = new QPushButton(Tr("&Cancel"), this);
  connect(FBtnOK, &QPushButton::clicked, this, [this] {
    FBtnOK->setFocus();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(FBtnOK);
  bottom->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QWidget* group : {static_cast<QWidget*>(scaling), static_cast<QWidget*>(FGbSelected),
                         static_cast<QWidget*>(logarithmic), static_cast<QWidget*>(FGbColouring)})
    layout->addWidget(group);
  layout->addLayout(bottom);
  (v.Automatic ? FRbAutomatic : FRbManual)->setChecked(true);
  ScalingChanged();
  RestoreFormPlacement(this, {});
}

TFrmLegendDialog::~TFrmLegendDialog() { SaveFormPlacement(this, {}); }

void TFrmLegendDialog::ScalingChanged() {
  const bool manual = !FRbAutomatic->isChecked();
  for (QWidget* edit :
       {static_cast<QWidget*>(FSeIntervals), static_cast<QWidget*>(FSeMinimum), static_cast<QWidget*>(FSeMaximum)})
    edit->setEnabled(manual);
}

void TFrmLegendDialog::Collect() {
  TLegendDialogValues& v = FModel.Values;
  v.Automatic = FRbAutomatic->isChecked();
  v.Intervals = FSeIntervals->value();
  v.Minimum = FSeMinimum->value();
  v.Maximum = FSeMaximum->value();
  v.IsoValue = FSeIso->value();
  v.Logarithmic = FCbLogarithmic->isChecked();
  v.Inverse = FCbInverse->isChecked();
  v.LogBase = FSeLogBase->value();
  v.LargestValueUp = FCbLargestUp->isChecked();
  FModel.SetGrayScale(FCbGrayScale->isChecked());
}

void TFrmLegendDialog::ReadLegendData(TLegendData& ALegend) {
  Collect();
  FModel.Store(ALegend);
}

// --- scale factors -------------------------------------------------------------------------------

TFrameScaleFactor::TFrameScaleFactor(QWidget* AParent, TScaleFactorManager& AManager, const TScaleTab& ATab)
    : QWidget(AParent), FManager(AManager), FModel(AManager, ATab.Group, ATab.TrueScaleAllowed) {
  auto* layout = new QVBoxLayout(this);
  FLblMessage = new QLabel(Tr(ATab.Message), this);
  FLblMessage->setWordWrap(true);
  FLblMessage->setVisible(!ATab.Message.empty());
  layout->addWidget(FLblMessage);
  using enum TScalingType;
  const auto radio = [this, layout](TScalingType AType, std::string_view ACaption) {
    auto* button = new QRadioButton(Tr(ACaption), this);
    FButtons.emplace_back(AType, button);
    layout->addWidget(button);
    connect(button, &QRadioButton::clicked, this, [this, AType] {
      FModel.Choose(AType);
      Show();
    });
    return button;
  };
  radio(stTrueScaling, "True scale")->setEnabled(ATab.TrueScaleAllowed);
  radio(stAutoScaling, "Auto scale");
  radio(stManualScaling, "Manual scale");
  auto* factor = new QHBoxLayout;
  factor->addWidget(new QLabel(Tr("Scale factor"), this));
  FSeScaleFactor = NumberEdit(this, 0, std::max(0.0, FModel.MaxValue()), 4);
  FSeScaleFactor->setSingleStep(0.1);
  factor->addWidget(FSeScaleFactor, 1);
  layout->addLayout(factor);
  connect(FSeScaleFactor, &QDoubleSpinBox::editingFinished, this, [this] {
    if (!FModel.EditEnabled()) return;
    FModel.Enter(FSeScaleFactor->value());
    Show();
  });
  auto* times = new QHBoxLayout;
  for (const double f : {0.2, 0.5}) {
    auto* button = new QPushButton(QString("X %1").arg(f), this);
    FTimes.emplace_back(f, button);
    times->addWidget(button);
  }
  FBtnAuto = new QPushButton(Tr("Auto"), this);
  times->addWidget(FBtnAuto);
  for (const double f : {2.0, 5.0}) {
    auto* button = new QPushButton(QString("X %1").arg(f), this);
    FTimes.emplace_back(f, button);
    times->addWidget(button);
  }
  for (const auto& [f, button] : FTimes)
    connect(button, &QPushButton::clicked, this, [this, f = f] {
      FModel.Enter(FSeScaleFactor->value());
      FModel.Multiply(f);
      Show();
    });
  connect(FBtnAuto, &QPushButton::clicked, this, [this] {
    FModel.Auto();
    Show();
  });
  layout->addLayout(times);
  radio(stLogManualScaling, "Manual scale (logarithmic)")->setEnabled(FModel.LogarithmicAllowed());
  radio(stLogAutoScaling, "Auto scale (logarithmic)")->setEnabled(FModel.LogarithmicAllowed());
  layout->addStretch(1);
  Show();
}

QRadioButton* TFrameScaleFactor::Button(TScalingType AType) const {
  for (const auto& [type, button] : FButtons)
    if (type == AType) return button;
  return nullptr;
}

QPushButton* TFrameScaleFactor::TimesButton(double AFactor) const {
  for (const auto& [f, button] : FTimes)
    if (f == AFactor) return button;
  return nullptr;
}

void TFrameScaleFactor::Show() {
  if (QRadioButton* checked = Button(FModel.Type())) checked->setChecked(true);
  FSeScaleFactor->setValue(FModel.EditValue());
  const bool on = FModel.EditEnabled();
  FSeScaleFactor->setEnabled(on);
  for (const auto& [f, button] : FTimes) button->setEnabled(on);
  FBtnAuto->setEnabled(on);
}

void TFrameScaleFactor::Apply() {
  if (FModel.EditEnabled()) FModel.Enter(FSeScaleFactor->value());
  FModel.Apply(FManager);
  Show();
}

TScaleFactorDialogForm::TScaleFactorDialogForm(QWidget* AOwner, const TReportInformation* ADisplayType,
                                               TScaleFactorManager& AManager, std::function<void()> AScaleChanged,
                                               const std::vector<TScaleGroup>& ADefaultGroups,
                                               const std::vector<TScaleGroup>& AGroups, TScaleGroup ADisplayGroup)
    : QDialog(AOwner), FScaleChanged(std::move(AScaleChanged)) {
  setObjectName("TScaleFactorDialogForm");
  setWindowTitle(Tr("Scale factor"));
  FPgScales = new QTabWidget(this);
  const bool truePossible = ADisplayType && AManager.IsTrueScalingPossible(*ADisplayType);
  for (const TScaleTab& tab : ScaleTabs(AManager, AGroups, ADefaultGroups, ADisplayGroup, truePossible)) {
    auto* frame = new TFrameScaleFactor(FPgScales, AManager, tab);
    FPgScales->addTab(frame, Tr(ScaleGroupNames()[tab.Group]));
    FScaleFrames.push_back(frame);
  }
  FPgScales->tabBar()->setVisible(FPgScales->count() != 1);
  FPgScales->setCurrentIndex(0);
  FBtnOK = new QPushButton(Tr("&OK"), this);
  FBtnOK->setDefault(true);
  FBtnApply = new QPushButton(Tr("&Apply"), this);
  FBtnCancel = new QPushButton(Tr("&Cancel"), this);
  connect(FBtnApply, &QPushButton::clicked, this, [this] {
    for (TFrameScaleFactor* frame : FScaleFrames) frame->Apply();
    if (FScaleChanged) FScaleChanged();
  });
  connect(FBtnOK, &QPushButton::clicked, this, [this] {
    FBtnOK->setFocus();
    for (TFrameScaleFactor* frame : FScaleFrames) frame->Apply();
    accept();
  });
  connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(FBtnOK);
  bottom->addWidget(FBtnApply);
  bottom->addWidget(FBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPgScales, 1);
  layout->addLayout(bottom);
  resize(360, 360);
  RestoreFormPlacement(this, {});
}

TScaleFactorDialogForm::~TScaleFactorDialogForm() { SaveFormPlacement(this, {}); }

// --- quick settings ------------------------------------------------------------------------------

TFormQuickSettings::TFormQuickSettings(QWidget* AOwner, const std::function<QAction*(TViewFlag)>& AViewFlagAction,
                                       const std::function<QAction*(int)>& AGeometryFlagAction)
    : QWidget(AOwner, Qt::Tool) {
  setObjectName("TFormQuickSettings");
  setWindowTitle(Tr("Quick settings"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setSpacing(0);
  const auto label = [this, layout](std::string_view ACaption) {
    auto* text = new QLabel(Tr(ACaption), this);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet("color: blue;");
    if (layout->count() > 0) layout->addSpacing(8);
    layout->addWidget(text);
  };
  const auto button = [this, layout](QAction* AAction, bool AVisibleOnly) {
    if (!AAction || (AVisibleOnly && !AAction->isVisible())) return;
    auto* tool = new QToolButton(this);
    tool->setDefaultAction(AAction);
    tool->setCheckable(true);
    tool->setAutoRaise(true);
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tool->setText(AAction->text().remove('&'));
    layout->addWidget(tool);
    FButtons.push_back(tool);
  };
  const auto view = [&](TViewFlag AFlag) { button(AViewFlagAction(AFlag), true); };
  // The cluster contours need only an existing item.
  const auto geometry = [&](int AFlag) { button(AGeometryFlagAction(AFlag), AFlag != 15); };
  label("View");
  view(TViewFlag::vfRulers);
  view(TViewFlag::vfTitle);
  view(TViewFlag::vfLegend);
  geometry(62);
  view(TViewFlag::vfAxes);
  geometry(15);
  view(TViewFlag::vfModelContour);
  label("Geometry");
  for (const int flag : {1, 2, 68, 87, 69}) geometry(flag);
  label("Other");
  for (const int flag : {3, 4, 10, 73, 12}) geometry(flag);
  label("Labels");
  for (const int flag : {17, 19, 20, 26, 21, 23, 24, 81, 82, 83}) geometry(flag);
  RestoreFormPlacement(this, {});
}

TFormQuickSettings::~TFormQuickSettings() { SaveFormPlacement(this, {}); }

QToolButton* TFormQuickSettings::ButtonOf(const QAction* AAction) const {
  for (QToolButton* tool : FButtons)
    if (tool->defaultAction() == AAction) return tool;
  return nullptr;
}

// --- the view's commands -------------------------------------------------------------------------

void ShowQuickSettings(TFrmVisualization& AView) {
  auto* form = FindOwnChild<TFormQuickSettings>(AView);
  if (!form)
    form = new TFormQuickSettings(
        &AView, [&AView](TViewFlag AFlag) { return AView.ViewFlagAction(AFlag); },
        [&AView](int AFlag) { return AView.GeometryFlagAction(AFlag); });
  form->show();
  form->raise();
}

void ShowViewpointDialog(TFrmVisualization& AView) {
  TVisualizationData* data = AView.GetVisualizationData();
  if (!AView.Is3DProject() || !data || !data->PlotWorld()) return;
  auto* dialog = FindOwnChild<TFrmViewpointDialog>(AView);
  if (!dialog) {
    const TDataModel* model = data->DataModel();
    const std::string unit = model && model->GenInfo()
                                 ? model->GenInfo()->QuantityTypeToString(static_cast<TQuantityType_DataModel>(5))
                                 : std::string();
    // The view draws the new camera at once, and its camera items follow.
    dialog = new TFrmViewpointDialog(&AView, data->PlotWorld(), data->PlotWorld()->MeshDiag(), unit,
                                     [&AView] { AView.CameraChangedFromOutside(); });
  }
  dialog->show();
  dialog->raise();
}

void ShowLegendDialog(TFrmVisualization& AView) {
  TDisplayManager* display = AView.DisplayManager();
  if (!display || display->GetLegendMode() == TLegendMode::lmDistance) return;
  AView.SuspendInteraction();
  {
    TFrmLegendDialog dialog(&AView, display->GetLegendMode(), display->MinDisplayedValue(),
                            display->MaxDisplayedValue(), display->LegendData());
    if (ExecModal(dialog) == QDialog::Accepted) dialog.ReadLegendData(display->LegendData());
  }
  AView.ResumeInteraction();
}

void ShowScaleFactorDialog(TFrmVisualization& AView) {
  TDisplayManager* display = AView.DisplayManager();
  TVisualizationData* data = AView.GetVisualizationData();
  if (!display || !data) return;
  AView.SuspendInteraction();
  {
    const TScaleGroup group = display->GetScaleGroup();
    TScaleFactorDialogForm dialog(
        &AView, &display->DisplayType(), display->ScaleFactors(),
        [data] {
          if (data->Visualization()) data->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
        },
        display->GetDefaultScaleGroups(), AView.GetScaleGroups(), group);
    ExecModal(dialog);
  }
  if (data->Visualization()) data->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  AView.ResumeInteraction();
}

}  // namespace qvx
