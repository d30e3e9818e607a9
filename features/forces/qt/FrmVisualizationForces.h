// The forces view window: a model view of the forces that act on the soil body
// its visible selection makes (TVisualizationDataForces), with the "Forces"
// settings window (shown with the view, again with "Forces" of "&Geometry" or
// Ctrl+Shift+F and Ctrl+Alt+F, hidden while the view is inactive) whose
// changes become the view's force flags, and the table command, which opens
// the three force tables in a table window; after a step change an open table
// window is replaced by one of the new forces. The menus of results the view
// does not show are hidden, and the settings the step does not hold are grey.
//
// initializeForcesQt installs it as the view factory's forces maker
// (TViewFactory::AddForcesView).
#pragma once

#include <QPointer>

#include <memory>

#include "features/forces/ForceSettings.h"
#include "ui/views/qt/FrmVisualizationModel.h"

class QLabel;

namespace qvx {

class TFrmModelTable;
class TQtForceSettingsDialog;
class TVisualizationDataForces;

class TFrmVisualizationForces : public TFrmVisualizationModel {
public:
  TFrmVisualizationForces(QWidget* AOwner, std::unique_ptr<TVisualizationDataForces> AData,
                          TProjectManager* AProjectManager);
  ~TFrmVisualizationForces() override;
  std::string ClassName() const override { return "TFrmVisualizationForces"; }

  TVisualizationDataForces* VisualizationData() const;
  // The settings window and its model.
  TQtForceSettingsDialog* SettingsDialog() const { return FSettingsDialog; }
  TFrmForceSettingsDialog& Settings() { return FSettings; }
  // The open table window; null when none is.
  TFrmModelTable* TableWindow() const { return FTableWindow; }
  // The view-kind picture in the bottom bar (null without a bottom bar).
  QLabel* ViewKindPicture() const { return FViewKindPicture; }

  void AdjustMenuToCurrentView() override;
  bool FormKeyDown(int AKey, TShiftState AShift) override;
  void FormActivate() override;
  void FormDeactivate() override;
  void ReInitializeDisplay() override;
  // The tables of the view's forces in a table window, unless one is open.
  void OnTableClick() override;
  void ShowSettings();

private:
  void settingsChanged();
  void openTables();
  // The water loads and the total stress are offered where the step holds a water pressure (the active pore
  // pressure, or a water load on the model's boundary); a stress the step does not hold gives way to the normal
  // stress.
  void updateAvailableSettings();

  TFrmForceSettingsDialog FSettings;
  TQtForceSettingsDialog* FSettingsDialog = nullptr;  // owned by the window
  QPointer<TFrmModelTable> FTableWindow;              // owned by the window
  QLabel* FViewKindPicture = nullptr;                 // owned by the bottom bar
  bool FShowSettingsOnActivate = false;
};

void InstallForcesWindows();
void UninstallForcesWindows();

}  // namespace qvx
