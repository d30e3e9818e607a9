/*
 * Keeps a slider and a check box in step with the model that changes a cross section. A user's
 * change runs from the widget's signal through a handler into the model, while SetData and
 * UpdateControls carry the model's state back to the widgets. FUpdating tells the two directions
 * apart.
 */
#include "features/sections/qt/FrmCSManipulation.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui_FrmCSManipulation.h"

namespace qvx {

TCrossectionManipulationForm::TCrossectionManipulationForm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::TCrossectionManipulationForm>()) {
  FUi->setupUi(this);
  setObjectName("TCrossectionManipulationForm");
  setWindowTitle(QString::fromStdString(TranslateText("Cross section")));
  FUi->Label1->setText(QString::fromStdString(TranslateText("Location")));
  FUi->Label2->setText(QString::fromStdString(TranslateText("Infinte")));
  connect(FUi->tbLocation, &QSlider::valueChanged, this, [this](int APosition) { tbLocationChange(APosition); });
  connect(FUi->cbInfinite, &QCheckBox::toggled, this, [this](bool AChecked) { cbInfiniteClick(AChecked); });
  RestoreFormPlacement(this, {});
}

TCrossectionManipulationForm::~TCrossectionManipulationForm() { SaveFormPlacement(this, {}); }

QSlider* TCrossectionManipulationForm::Location() const { return FUi->tbLocation; }
QCheckBox* TCrossectionManipulationForm::Infinite() const { return FUi->cbInfinite; }

void TCrossectionManipulationForm::SetData(TBaseCrossSection* ACrossSection) {
  FModel.SetData(ACrossSection);
  UpdateControls();
}

void TCrossectionManipulationForm::UpdateControls() {
  // setValue and setChecked emit their change signals before they return. With the flag raised
  // both handlers leave at once, so merely showing a cut does not write to it or announce a
  // change.
  FUpdating = true;
  FUi->cbInfinite->setChecked(FModel.Infinite());
  FUi->tbLocation->setValue(FModel.Position());
  FUpdating = false;
}

void TCrossectionManipulationForm::tbLocationChange(int APosition) {
  // A signal that UpdateControls caused ends here; one from the user goes on to the model.
  if (FUpdating) return;
  FModel.SetPosition(APosition);
}

void TCrossectionManipulationForm::cbInfiniteClick(bool AChecked) {
  if (FUpdating) return;
  FModel.SetInfinite(AChecked);
}

}  // namespace qvx
