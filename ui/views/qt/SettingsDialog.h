// TFrmSettingsDialog: the modal "Settings" dialog of the main window. It edits,
// in memory, the render settings and the colours the window hands it (working
// copies), and the process-wide manipulator and viewer settings. OK and
// "&Apply" write the controls into the four objects and call the apply event
// (JustView: true for Apply, false for OK); "&Cancel" puts the colours back as
// they were and calls the event once more with them. The dialog stores nothing
// in the registry itself.
//
//   TFrmSettingsDialog dialog(parent, &renderSettings, &colors);
//   dialog.SetOnApply([&](TColorManager& AColors, TOpenGLRenderSettings* ARender, bool AJustView) { ... });
//   if (dialog.exec() == QDialog::Accepted) ...
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

#include "core/CanvasRestorer.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class TColorManager;
class TOpenGLRenderSettings;

class TFrmSettingsDialog : public QDialog {
public:
  using TApplySettings =
      std::function<void(TColorManager& AColors, TOpenGLRenderSettings* ARenderSettings, bool AJustView)>;
  // Picks a colour starting from the current one; none when the user cancels.
  using TColorChooser = std::function<std::optional<TColor>(QWidget* AParent, TColor ACurrent)>;

  // Either object may be absent: its controls are disabled then.
  TFrmSettingsDialog(QWidget* AOwner, TOpenGLRenderSettings* ARenderSettings, TColorManager* AColors);
  ~TFrmSettingsDialog() override;

  // Shows "&Apply" exactly when an event is set.
  void SetOnApply(TApplySettings AOnApply);
  void ShowApply(bool AValue);
  void SetColorChooser(TColorChooser AChooser) { FColorChooser = std::move(AChooser); }

  // The dialog over the objects, modally; true for OK. The main window's road.
  static bool Run(QWidget* AParent, TOpenGLRenderSettings* ARenderSettings, TColorManager& AColors,
                  bool AApplyAvailable, TApplySettings AOnApply);

  // The controls, for the window's tests.
  QTabWidget* Pages() const { return FPages; }
  QSlider* SymbolSize() const { return FSymbolSize; }
  QSlider* DiffuseShading() const { return FDiffuseShading; }
  QComboBox* AntiAliasing() const { return FAntiAliasing; }
  QComboBox* Method() const { return FMethod; }
  QTreeWidget* ColorTree() const { return FColorTree; }
  QRadioButton* PanDefault() const { return FPan; }
  QRadioButton* RotateDefault() const { return FRotate; }
  QRadioButton* MiddleSwitches() const { return FMiddleSwitches; }
  QCheckBox* StressForNonporous() const { return FStressForNonporous; }
  QPushButton* ApplyButton() const { return FApply; }
  // "Change..." for the selected node (nothing for a group node or no selection).
  void ChangeSelectedColor();
  void ResetColors();
  // OK and "&Apply".
  void ApplyControls(bool AJustView);
  void CancelChanges();

protected:
  void closeEvent(QCloseEvent* AEvent) override;

private:
  void FillQualityLists();
  void LoadControls();
  void FillColorTree();
  void RedrawColors();

  TOpenGLRenderSettings* FRenderSettings;
  TColorManager* FColors;
  std::unique_ptr<TColorManager> FBackupColors;
  TApplySettings FOnApply;
  TColorChooser FColorChooser;
  QTabWidget* FPages = nullptr;
  QGroupBox* FSizeGroup = nullptr;
  QSlider* FSymbolSize = nullptr;
  QSlider* FDiffuseShading = nullptr;
  QComboBox* FAntiAliasing = nullptr;
  QComboBox* FMethod = nullptr;
  QTreeWidget* FColorTree = nullptr;
  QRadioButton* FPan = nullptr;
  QRadioButton* FRotate = nullptr;
  QRadioButton* FMiddleSame = nullptr;
  QRadioButton* FMiddleSwitches = nullptr;
  QCheckBox* FStressForNonporous = nullptr;
  QCheckBox* FNodes = nullptr;
  QCheckBox* FStressPoints = nullptr;
  QCheckBox* FDisabledStructures = nullptr;
  QCheckBox* FReactionForces = nullptr;
  QPushButton* FApply = nullptr;
};

}  // namespace qvx
