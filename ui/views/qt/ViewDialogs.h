// The small dialogs of a view window:
// - TFrmViewpointDialog ("Viewpoint"): the camera angles of a 3D view by number
//   or by standard viewpoints; a tool window of the view, shown again and again;
// - TFrmLegendDialog ("Legend settings"): the legend's scaling, logarithm,
//   colouring and selected value, modal;
// - TScaleFactorDialogForm ("Scale factor"): one TFrameScaleFactor tab per
//   scale group the view shows, modal.
// Each keeps its placement; the rules are those of ui/views/ViewDialogRules.h.
#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "ui/views/ViewDialogRules.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QAction;

namespace qvx {

class TFrmVisualization;
class TPlotWorld;
class TReportInformation;

class TFrmViewpointDialog : public QDialog {
public:
  // AChanged runs after an angle was applied (the view redraws).
  TFrmViewpointDialog(QWidget* AOwner, TPlotWorld* APlotWorld, double AMeshDiagonal, const std::string& ALengthUnit,
                      std::function<void()> AChanged);
  ~TFrmViewpointDialog() override;

  QSpinBox* Alpha1() const { return FSeAlpha1; }
  QSpinBox* Alpha2() const { return FSeAlpha2; }
  QDoubleSpinBox* Distance() const { return FSeDistance; }
  QPushButton* ApplyButton() const { return FBtnApply; }
  QPushButton* CloseButton() const { return FBtnClose; }
  // The standard viewpoint's button by its caption ("Top view" ...); null for none.
  QPushButton* StandardButton(std::string_view ACaption) const;
  bool ViewpointChanged() const { return FViewpointChanged; }
  void Apply();

protected:
  void showEvent(QShowEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

private:
  TPlotWorld* FPlotWorld = nullptr;
  std::function<void()> FChanged;
  bool FViewpointChanged = false;
  QSpinBox* FSeAlpha1 = nullptr;
  QSpinBox* FSeAlpha2 = nullptr;
  QDoubleSpinBox* FSeDistance = nullptr;
  QPushButton* FBtnApply = nullptr;
  QPushButton* FBtnClose = nullptr;
  std::vector<QPushButton*> FStandard;
};

class TFrmLegendDialog : public QDialog {
public:
  TFrmLegendDialog(QWidget* AOwner, TLegendMode AMode, double AMinDisplayed, double AMaxDisplayed,
                   const TLegendData& ALegend);
  ~TFrmLegendDialog() override;

  // Writes the dialog into the legend and notifies its listeners.
  void ReadLegendData(TLegendData& ALegend);
  TLegendDialogModel& Model() { return FModel; }

  QRadioButton* AutomaticButton() const { return FRbAutomatic; }
  QRadioButton* ManualButton() const { return FRbManual; }
  QSpinBox* Intervals() const { return FSeIntervals; }
  QDoubleSpinBox* Minimum() const { return FSeMinimum; }
  QDoubleSpinBox* Maximum() const { return FSeMaximum; }
  QGroupBox* SelectedGroup() const { return FGbSelected; }
  QGroupBox* ColouringGroup() const { return FGbColouring; }
  QPushButton* OKButton() const { return FBtnOK; }

private:
  void ScalingChanged();
  void Collect();

  TLegendDialogModel FModel;
  QRadioButton* FRbAutomatic = nullptr;
  QRadioButton* FRbManual = nullptr;
  QSpinBox* FSeIntervals = nullptr;
  QDoubleSpinBox* FSeMinimum = nullptr;
  QDoubleSpinBox* FSeMaximum = nullptr;
  QGroupBox* FGbSelected = nullptr;
  QDoubleSpinBox* FSeIso = nullptr;
  QCheckBox* FCbLogarithmic = nullptr;
  QCheckBox* FCbInverse = nullptr;
  QDoubleSpinBox* FSeLogBase = nullptr;
  QGroupBox* FGbColouring = nullptr;
  QCheckBox* FCbGrayScale = nullptr;
  QCheckBox* FCbLargestUp = nullptr;
  QPushButton* FBtnOK = nullptr;
};

class TFrameScaleFactor : public QWidget {
public:
  TFrameScaleFactor(QWidget* AParent, TScaleFactorManager& AManager, const TScaleTab& ATab);
  void Apply();
  TScaleFrameModel& Model() { return FModel; }
  QRadioButton* Button(TScalingType AType) const;
  QDoubleSpinBox* ScaleFactor() const { return FSeScaleFactor; }
  QPushButton* TimesButton(double AFactor) const;
  QLabel* Message() const { return FLblMessage; }

private:
  void Show();

  TScaleFactorManager& FManager;
  TScaleFrameModel FModel;
  QLabel* FLblMessage = nullptr;
  std::vector<std::pair<TScalingType, QRadioButton*>> FButtons;
  std::vector<std::pair<double, QPushButton*>> FTimes;
  QPushButton* FBtnAuto = nullptr;
  QDoubleSpinBox* FSeScaleFactor = nullptr;
};

class TScaleFactorDialogForm : public QDialog {
public:
  TScaleFactorDialogForm(QWidget* AOwner, const TReportInformation* ADisplayType, TScaleFactorManager& AManager,
                         std::function<void()> AScaleChanged, const std::vector<TScaleGroup>& ADefaultGroups,
                         const std::vector<TScaleGroup>& AGroups, TScaleGroup ADisplayGroup);
  ~TScaleFactorDialogForm() override;
  QTabWidget* Pages() const { return FPgScales; }
  const std::vector<TFrameScaleFactor*>& Frames() const { return FScaleFrames; }
  QPushButton* OKButton() const { return FBtnOK; }
  QPushButton* ApplyButton() const { return FBtnApply; }
  QPushButton* CancelButton() const { return FBtnCancel; }

private:
  std::function<void()> FScaleChanged;
  QTabWidget* FPgScales = nullptr;
  std::vector<TFrameScaleFactor*> FScaleFrames;
  QPushButton* FBtnOK = nullptr;
  QPushButton* FBtnApply = nullptr;
  QPushButton* FBtnCancel = nullptr;
};

// TFormQuickSettings ("Quick settings"): a column of toggle buttons bound to
// the view's display-flag actions (pressed and enabled mirror them), made once
// for the items visible then.
class TFormQuickSettings : public QWidget {
public:
  TFormQuickSettings(QWidget* AOwner, const std::function<QAction*(TViewFlag)>& AViewFlagAction,
                     const std::function<QAction*(int)>& AGeometryFlagAction);
  ~TFormQuickSettings() override;
  // The button of an action; null when none was made.
  QToolButton* ButtonOf(const QAction* AAction) const;
  std::size_t ButtonCount() const { return FButtons.size(); }

private:
  std::vector<QToolButton*> FButtons;
};

// The view's child of class T (found by its C++ class: these forms have no
// meta-object of their own, so findChild would take any widget); null for none.
template <class T>
T* FindOwnChild(const QObject& AOwner) {
  for (QObject* child : AOwner.children())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

// The view window's commands: nothing in 2D projects (viewpoint) or for a
// distance legend (legend).
void ShowViewpointDialog(TFrmVisualization& AView);
void ShowLegendDialog(TFrmVisualization& AView);
void ShowScaleFactorDialog(TFrmVisualization& AView);
// Made on first use, kept by the view.
void ShowQuickSettings(TFrmVisualization& AView);

}  // namespace qvx
