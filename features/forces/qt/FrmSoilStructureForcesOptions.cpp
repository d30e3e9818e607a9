/*
 * Wraps a generated form as an editor for one options value. SetOptions spreads the value over the
 * check boxes and spin boxes, and Options collects a new value from them; neither touches a scene.
 * The constructor has to create the form's widgets before it can translate their texts, set the
 * ranges and connect the buttons. Accepting or rejecting only sets the dialog's result, so the
 * caller decides whether to read Options.
 */
#include "features/forces/qt/FrmSoilStructureForcesOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"

#include "ui_FrmSoilStructureForcesOptions.h"

namespace qvx {

namespace frm_soil_structure_forces_options {
// Takes a QString, because the texts to translate are read back from the form's widgets.
QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }
}  // namespace frm_soil_structure_forces_options

TFrmSoilStructureForcesOptions::TFrmSoilStructureForcesOptions(QWidget* AParent)
    : QDialog(AParent), FUi(std::make_unique<Ui::TFrmSoilStructureForcesOptions>()) {
  using frm_soil_structure_forces_options::Tr;
  // Creates the widgets behind FUi; the pointers used below are not set before this call.
  FUi->setupUi(this);
  // Set after setupUi, which may give the dialog a name of its own.
  setObjectName("TFrmSoilStructureForcesOptions");
  // A dialog with its system menu and minimize icon.
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(Tr(windowTitle()));
  // The captions stay in the form, and each is replaced by its translation. This is done once, so
  // a text is not translated twice.
  for (QGroupBox* box : {FUi->gbRenderingOptions, FUi->gbSubdivisions}) box->setTitle(Tr(box->title()));
  for (QCheckBox* box : {FUi->chkSoilLine, FUi->chkForces, FUi->chkPrimarySamplePoints, FUi->chkSecondarySamplePoints})
    box->setText(Tr(box->text()));
  for (QLabel* label : {FUi->lblPrimarySubdivisionCount, FUi->lblSecondarySubdivisionCount})
    label->setText(Tr(label->text()));
  for (QPushButton* button : {FUi->btnOK, FUi->btnCancel}) button->setText(Tr(button->text()));
  // The range must stand before SetOptions is called, since a spin box clamps what setValue gives
  // it. With a maximum of 100, a count of 150 is shown as 100 and Options returns 100.
  for (QSpinBox* edit : {FUi->sePrimarySubdivisionCount, FUi->seSecondarySubdivisionCount})
    edit->setRange(0, kMaxSubdivisionCount);
  connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  RestoreFormPlacement(this, "");
}

TFrmSoilStructureForcesOptions::~TFrmSoilStructureForcesOptions() { SaveFormPlacement(this, ""); }

// Overwrites whatever the user has entered so far, so it belongs before the dialog is shown.
void TFrmSoilStructureForcesOptions::SetOptions(const TSoilStructureForcesOptions& AOptions) {
  FUi->chkSoilLine->setChecked(AOptions.SoilLine);
  FUi->chkForces->setChecked(AOptions.Forces);
  FUi->chkPrimarySamplePoints->setChecked(AOptions.PrimarySamplePoints);
  FUi->chkSecondarySamplePoints->setChecked(AOptions.SecondarySamplePoints);
  FUi->sePrimarySubdivisionCount->setValue(AOptions.PrimarySubdivisionCount);
  FUi->seSecondarySubdivisionCount->setValue(AOptions.SecondarySubdivisionCount);
}

// Reads the widgets as they stand, whether the dialog was accepted or not; check the result of
// exec before applying the value.
TSoilStructureForcesOptions TFrmSoilStructureForcesOptions::Options() const {
  TSoilStructureForcesOptions options;
  options.SoilLine = FUi->chkSoilLine->isChecked();
  options.Forces = FUi->chkForces->isChecked();
  options.PrimarySamplePoints = FUi->chkPrimarySamplePoints->isChecked();
  options.SecondarySamplePoints = FUi->chkSecondarySamplePoints->isChecked();
  options.PrimarySubdivisionCount = FUi->sePrimarySubdivisionCount->value();
  options.SecondarySubdivisionCount = FUi->seSecondarySubdivisionCount->value();
  return options;
}

// The widgets returned by these accessors belong to the dialog and are valid only as long as it
// lives.
QCheckBox* TFrmSoilStructureForcesOptions::SoilLineBox() const { return FUi->chkSoilLine; }
QCheckBox* TFrmSoilStructureForcesOptions::ForcesBox() const { return FUi->chkForces; }
QCheckBox* TFrmSoilStructureForcesOptions::PrimarySamplePointsBox() const { return FUi->chkPrimarySamplePoints; }
QCheckBox* TFrmSoilStructureForcesOptions::SecondarySamplePointsBox() const { return FUi->chkSecondarySamplePoints; }
QSpinBox* TFrmSoilStructureForcesOptions::PrimarySubdivisionEdit() const { return FUi->sePrimarySubdivisionCount; }
QSpinBox* TFrmSoilStructureForcesOptions::SecondarySubdivisionEdit() const { return FUi->seSecondarySubdivisionCount; }
QPushButton* TFrmSoilStructureForcesOptions::OKButton() const { return FUi->btnOK; }
QPushButton* TFrmSoilStructureForcesOptions::CancelButton() const { return FUi->btnCancel; }

}  // namespace qvx
