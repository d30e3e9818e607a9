/*
 * Ties a forces view to its settings window, its flag manager and its table window. Changes in the
 * settings model arrive in settingsChanged, which writes them to the view's flags and redraws; in
 * the other direction updateAvailableSettings looks at the step's results and takes settings away
 * that it cannot fill. The settings window follows the activation of the view, and the table
 * window is replaced when the display is initialized again. The install function registers two
 * ways to make such a window: for a new view and for a stored one.
 */
#include "features/forces/qt/FrmVisualizationForces.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include "features/forces/TableDataForceStress.h"
#include "features/forces/VisualizationDataForces.h"
#include "features/forces/qt/FrmForceSettingsDialogQt.h"
#include "core/Translate.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "features/tables/base/qt/InfoForms.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

namespace {
constexpr int kKeyF = 'F';
// The view-kind picture: that of the menu command that opens a forces view.
constexpr std::int32_t kForcesImage = 22;
}  // namespace

TFrmVisualizationForces::TFrmVisualizationForces(QWidget* AOwner, std::unique_ptr<TVisualizationDataForces> AData,
                                                 TProjectManager* AProjectManager)
    : TFrmVisualizationModel(AOwner, std::move(AData), AProjectManager) {
  setObjectName("TFrmVisualizationForces");
  // Runs before the flags are read, so flags of unavailable forces are already dropped when the
  // settings take them over. The settings window does not exist yet, which updateAvailableSettings
  // allows for.
  updateAvailableSettings();
  if (DisplayManager()) FSettings.SetGeometryFlags(DisplayManager()->FlagManager().GeometryFlags());
  FSettingsDialog = new TQtForceSettingsDialog(FSettings, this);
  FSettingsDialog->setWindowTitle(QString::fromUtf8("Forces"));
  // Connected only after the settings are filled, so that filling them does not run
  // settingsChanged on a half-built window.
  FSettings.SetOnChange([this](TFrmForceSettingsDialog&) { settingsChanged(); });
  if (QAction* forces = MenuAction("Forces")) connect(forces, &QAction::triggered, this, [this] { ShowSettings(); });
  if (QStatusBar* bar = StatusBar()) FViewKindPicture = ShowViewKindPicture(*bar, FViewKindPicture, kForcesImage);
  ShowSettings();
}

// The callback captures this, so it is removed before the window's parts are taken down.
TFrmVisualizationForces::~TFrmVisualizationForces() { FSettings.SetOnChange({}); }

TVisualizationDataForces* TFrmVisualizationForces::VisualizationData() const {
  return dynamic_cast<TVisualizationDataForces*>(GetVisualizationData());
}

void TFrmVisualizationForces::ShowSettings() {
  if (!FSettingsDialog) return;
  // The model is set to shown first, then the controls take its marks, and only then does the
  // window appear.
  FSettings.Show();
  FSettingsDialog->Refresh();
  FSettingsDialog->show();
}

void TFrmVisualizationForces::settingsChanged() {
  if (!DisplayManager()) return;
  // The flags come first: the menus, the panel layout and the scene are brought up to date after
  // them.
  ApplyForceSettings(DisplayManager()->FlagManager(), FSettings);
  AdjustMenus();
  UpdatePanelLayout();
  if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  if (PlotPanel()) PlotPanel()->update();
}

// Decides whether the step has water and passes this on to the settings, the flags and the
// settings window. Without results water counts as present, so nothing is greyed out. With results
// that lack ctPActive, one enabled water load is enough; if all such loads are disabled, the three
// water controls get the reason text.
void TFrmVisualizationForces::updateAvailableSettings() {
  const TVisualizationDataForces* data = VisualizationData();
  TDataModel* model = data ? data->DataModel() : nullptr;
  const TResultData* results = model ? model->ResultData() : nullptr;
  bool water = !results || results->IsContourTypePresent(TContourType::ctPActive);
  if (model && !water)
    for (const TStructure* load : model->GetStructureTypeList(TStructureType::fsWDistLoad))
      water = water || (load && load->Enabled());
  // An empty reason stands for an available control, so a later step with water lifts the reason
  // an earlier step set.
  const std::string reason = water ? std::string() : TranslateText("The step stores no water pressures");
  using D = TFrmForceSettingsDialog;
  for (const D::TControl control : {D::fcStressWater, D::fcStressTotal, D::fcForceWater})
    FSettings.SetUnavailable(control, reason);
  // The scene is invalidated only when a flag was really dropped; without a display manager there
  // are no flags to check.
  if (DisplayManager() && DropUnavailableForceFlags(DisplayManager()->FlagManager(), FSettings) && Visualization())
    Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  if (FSettingsDialog) FSettingsDialog->Refresh();
}

void TFrmVisualizationForces::AdjustMenuToCurrentView() {
  // The base class sets the menus for a general model view first; the lines after it override
  // that, so the order matters.
  TFrmVisualizationModel::AdjustMenuToCurrentView();
  updateAvailableSettings();
  Menus().Hide({"F&orces", "Interface &stresses", "Discontinuity &stresses", "&Deformations", "&Vertical cross section",
                "&Hint box", "Local axes", "Cross section curves", "Cross section h&eight", "Cross section &points",
                "Show whole structures", "Show structure on cross section", "&Select points for curves",
                "C&urves manager...", "&Stresses", "Create chart", "Select for curves", "Cross section structures"});
  // The model view hides "Forces" of "&Geometry"; here it shows the settings window.
  Menus().SetOn("Forces", true);
}

bool TFrmVisualizationForces::FormKeyDown(int AKey, TShiftState AShift) {
  const bool handled = TFrmVisualizationModel::FormKeyDown(AKey, AShift);
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  const TShiftState ctrlAlt{TShiftStateItem::ssCtrl, TShiftStateItem::ssAlt};
  // The base class has already seen the key, but its answer is not used for the shortcut. The
  // comparison is exact: Ctrl, Shift and Alt together match neither set.
  if (AKey == kKeyF && (AShift == ctrlShift || AShift == ctrlAlt)) {
    ShowSettings();
    return true;
  }
  return handled;
}

void TFrmVisualizationForces::FormDeactivate() {
  TFrmVisualizationModel::FormDeactivate();
  // The settings window itself becoming the active one (a click into it, on its Close button) leaves it as it is:
  // it goes with the view when another window takes over.
  if (FSettingsDialog && FSettingsDialog->isVisible() && QApplication::activeWindow() != FSettingsDialog) {
    FSettingsDialog->hide();
    // Set only when the view itself hid the window. One that the user had closed is not visible
    // here and stays closed on the next activation.
    FShowSettingsOnActivate = true;
  }
}

void TFrmVisualizationForces::FormActivate() {
  TFrmVisualizationModel::FormActivate();
  if (FShowSettingsOnActivate && FSettingsDialog) FSettingsDialog->show();
  FShowSettingsOnActivate = false;
}

void TFrmVisualizationForces::openTables() {
  TVisualizationDataForces* data = VisualizationData();
  if (!data) return;
  // The tables point to the force data held by the view's data, so they must not outlive it.
  auto tables = TTabelDataModel::Create<TTableDataForceStress>(data->ProjectManager(), &data->ForceData());
  FTableWindow = new TFrmModelTable(this, data->ProjectManager(), std::move(tables));
  FTableWindow->show();
}

void TFrmVisualizationForces::OnTableClick() {
  if (!FTableWindow) openTables();
}

void TFrmVisualizationForces::ReInitializeDisplay() {
  // The base class renews the display first, so that new tables are made from the new forces.
  TFrmVisualizationModel::ReInitializeDisplay();
  if (!FTableWindow) return;
  // The tables were made from the forces before the change: a new window shows the new ones.
  delete FTableWindow.data();
  openTables();
}

void InstallForcesWindows() {
  ViewFactoryMakers().Forces = [](QWidget* AOwner, TVistarProjectManager& AProject, TDisplayManager*) -> TViewWindow {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    // The new view's data needs the list's visualization project, so without such a list no window
    // is made.
    if (!list) return nullptr;
    return std::make_unique<TFrmVisualizationForces>(
        AOwner, TVisualizationData::Create<TVisualizationDataForces>(list->VisualizationProject(), nullptr, nullptr),
        &AProject);
  };
  // A stored forces view comes back as a forces view (before the model view's kind, from which it derives).
  RegisterStoredDataKind(
      TStoredDataKind::sdkForces,
      {[](const TVisualizationDataBase& AData) { return dynamic_cast<const TVisualizationDataForces*>(&AData); },
       [](QWidget* AOwner, TVistarProjectManager& AProject, std::unique_ptr<TVisualizationDataBase> AClone,
          std::int32_t) -> TViewWindow {
         // The type is checked before ownership moves. If the cast fails, AClone still owns the
         // object and destroys it; after release() the new unique_ptr is the sole owner.
         auto* forces = dynamic_cast<TVisualizationDataForces*>(AClone.get());
         if (!forces) return nullptr;
         AClone.release();
         return std::make_unique<TFrmVisualizationForces>(AOwner, std::unique_ptr<TVisualizationDataForces>(forces),
                                                          &AProject);
       }});
}

// Empty entries take the place of both makers, so neither registration keeps a function of this
// module.
void UninstallForcesWindows() {
  RegisterStoredDataKind(TStoredDataKind::sdkForces, {});
  ViewFactoryMakers().Forces = {};
}

}  // namespace qvx
