/*
 * Edits a segment's start and end radius in a modal dialog, and plugs this and the other
 * centre-line windows into the hooks through which they are opened. The dialog fills its edits
 * once from a TEditRadiiModel and writes both radii back only on OK.
 * InstallCenterLineEditingWindows has to run before those hooks can reach these windows, and
 * UninstallCenterLineEditingWindows empties them again.
 */
#include "features/forces/qt/FrmEditRadii.h"

#include "features/forces/CenterLinesManager.h"

#include <QPushButton>

#include "core/Translate.h"
#include "features/forces/CenterLineVisualization.h"
#include "features/forces/EditRadiiModel.h"
#include "features/forces/ManipulatorCenterLine.h"
#include "features/forces/ManipulatorEditRadii.h"
#include "features/forces/qt/CenterLineManipulatorCreators.h"
#include "features/forces/qt/FrmCrossSectionPoint.h"
#include "features/sections/CrossSectionPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/ViewFactory.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Prompts.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui_FrmEditRadii.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace edit_radii_form {

QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

void SetUp(ui::TQvxValueEdit& AEdit, double AValue) {
  AEdit.SetPrecision(3);
  // No negative radius: it would leave every secondary cut empty.
  AEdit.SetMinValue(0);
  AEdit.SetMaxValue(1e12);
  // Set last, so that the precision and limits are already in force when the value arrives.
  AEdit.SetValue(AValue);
}

}  // namespace edit_radii_form

namespace erf = edit_radii_form;

TFrmEditRadii::TFrmEditRadii(TEditRadiiModel& AModel, QWidget* AParent)
    : QDialog(AParent), FUi(std::make_unique<::Ui::TFrmEditRadii>()), FModel(AModel) {
  FUi->setupUi(this);
  setWindowTitle(erf::Tr(windowTitle()));
  // CustomizeWindowHint drops the default title-bar buttons, so there is a title but no close
  // button; the user leaves by OK, Cancel or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  for (QLabel* label : {FUi->lblStartRadius, FUi->lblEndRadius}) label->setText(erf::Tr(label->text()));
  const QString unit = QString::fromStdString(FModel.Unit());
  FUi->lblUnit1->setText(unit);
  FUi->lblUnit2->setText(unit);
  FUi->btnOK->setText(erf::Tr(FUi->btnOK->text()));
  FUi->btnCancel->setText(erf::Tr(FUi->btnCancel->text()));
  erf::SetUp(*FUi->seStartRadius, FModel.StartRadius());
  erf::SetUp(*FUi->seEndRadius, FModel.EndRadius());
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  // Goes straight to reject, so the model keeps the radii it had.
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  RestoreFormPlacement(this, "");
}

TFrmEditRadii::~TFrmEditRadii() { SaveFormPlacement(this, ""); }

ui::TQvxValueEdit* TFrmEditRadii::StartRadiusEdit() const { return FUi->seStartRadius; }
ui::TQvxValueEdit* TFrmEditRadii::EndRadiusEdit() const { return FUi->seEndRadius; }
QWidget* TFrmEditRadii::OkButton() const { return FUi->btnOK; }
QWidget* TFrmEditRadii::CancelButton() const { return FUi->btnCancel; }

void TFrmEditRadii::btnOKClick() {
  // The edits take what was typed when they lose the focus.
  FUi->btnOK->setFocus();
  // The model gets both radii before accept() ends the modal loop, so they are already handed over
  // when Execute returns true. With 2.5 and 4 typed, the call is Accept(2.5, 4).
  FModel.Accept(FUi->seStartRadius->Value(), FUi->seEndRadius->Value());
  accept();
}

bool TFrmEditRadii::Execute(TStructuralForcesSegment& ASegment, TVisualizationData& AData) {
  // Without a project manager, or with one that has no data model, the radii model is built with a
  // null GenInfo.
  TDataModel* model = AData.ProjectManager() ? AData.ProjectManager()->GetDataModel() : nullptr;
  TEditRadiiModel radii(ASegment, model ? model->GenInfo() : nullptr);
  // The dialog is created inside the callback, so it exists only while RunPrompt runs it, and it
  // is destroyed before the radii model it refers to. Any result other than Accepted gives false.
  return RunPrompt([&] {
           TFrmEditRadii dialog(radii);
           return ExecModal(dialog);
         }) == QDialog::Accepted;
}

void InstallCenterLineEditingWindows() {
  TManipulatorEditRadii::SetRadiiDialog(&TFrmEditRadii::Execute);
  TManipulatorEditRadii::SetCutViewOpener([](const TCrossSectionPoints& ASource, TVisualizationData& AData) {
    // Passes the scene's own visibility manager, so this view does not start from the whole model
    // as the default opener's does.
    TViewFactory::AddCrossSectionView(VistarProjectOf(AData.ProjectManager()), AData.DisplayManager(),
                                      &AData.VisibilityManager(), ASource, true);
  });
  // The inspection toggle's views of a scene's secondary cuts, told when a cut meets no soil. They start from
  // the whole model's visibility: the forces view hides the soil its cuts are meant to show.
  SetDefaultCrossSectionViewOpener([](TVisualizationProject_Abstract* AProject, TDisplayManager* ADisplayManager,
                                      TVisibilityManager*, const TCrossSectionPoints& ASource) {
    // If VistarProjectOf yields null, no view is opened and the caller gets no sign of it.
    if (TVistarProjectManager* project = VistarProjectOf(AProject))
      TViewFactory::AddCrossSectionView(project, ADisplayManager, nullptr, ASource, true);
  });
  // Each call makes a new parentless window owned by the caller, which has to release it before
  // AModel goes away.
  SetCenterLinePointsWindowMaker([](TCenterLinePointsModel& AModel) -> std::unique_ptr<ICenterLinePointsWindow> {
    return std::make_unique<TFrmCrossSectionPoint>(AModel);
  });
  InstallCenterLineManipulatorCreators();
}

// Undoes the installation in reverse order, handing each setter an empty value. A hook added to
// the install function needs its counterpart here, or it stays set afterwards.
void UninstallCenterLineEditingWindows() {
  UninstallCenterLineManipulatorCreators();
  SetCenterLinePointsWindowMaker({});
  SetDefaultCrossSectionViewOpener({});
  TManipulatorEditRadii::SetCutViewOpener({});
  TManipulatorEditRadii::SetRadiiDialog({});
}

}  // namespace qvx
