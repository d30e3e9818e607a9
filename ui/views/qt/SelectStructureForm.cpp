/*
 * Asks in a modal dialog which of several structure types to take, and returns that type together
 * with the action of the pressed button. The constructor fills the list from the model, and later
 * row changes are written back to it, so the answer is read from the model and not from the list.
 * The buttons store their action before closing the dialog, and Choice combines both once the
 * modal loop has ended.
 */
#include "ui/views/qt/SelectStructureForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace select_structure_form {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

}  // namespace select_structure_form

using select_structure_form::Tr;

TSelectStructureForm::TSelectStructureForm(QWidget* AOwner, TStructureTypeSet AStructures)
    : QDialog(AOwner), FModel(AStructures) {
  setObjectName("TSelectStructureForm");
  setWindowTitle(Tr("Select structures"));
  setMinimumSize(330, 260);
  auto* label = new QLabel(Tr("Choose structure to select"), this);
  FLbStructures = new QListWidget(this);
  FLbStructures->setObjectName("lbStructures");
  for (const TSelectStructureModel::TEntry& entry : FModel.Entries()) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.Name), FLbStructures);
    item->setData(Qt::UserRole, static_cast<int>(entry.Type));
  }
  // Done before the connection below, so showing the model's initial selection does not write it
  // back.
  FLbStructures->setCurrentRow(FModel.SelectedIndex());
  connect(FLbStructures, &QListWidget::currentRowChanged, this, [this](int ARow) { FModel.SetSelectedIndex(ARow); });
  FBtnView = new QPushButton(Tr("View"), this);
  FBtnView->setObjectName("btnView");
  FBtnOK = new QPushButton(Tr("Select"), this);
  FBtnOK->setObjectName("btnOK");
  FBtnOK->setDefault(true);
  FBtnCancel = new QPushButton(Tr("Cancel"), this);
  FBtnCancel->setObjectName("btnCancel");
  connect(FBtnView, &QPushButton::clicked, this, [this] {
    FAction = TStructureChoiceAction::scView;
    accept();
  });
  connect(FBtnOK, &QPushButton::clicked, this, [this] {
    FAction = TStructureChoiceAction::scSelect;
    accept();
  });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] {
    FAction = TStructureChoiceAction::scCancel;
    reject();
  });
  // Escape and the close box reject the dialog without a click on the Cancel button, so the action
  // is set here as well.
  connect(this, &QDialog::rejected, this, [this] { FAction = TStructureChoiceAction::scCancel; });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FBtnView);
  buttons->addWidget(FBtnOK);
  buttons->addWidget(FBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(FLbStructures, 1);
  layout->addLayout(buttons);
  resize(330, 260);
  // Comes after the default size, which would otherwise replace the restored one.
  RestoreFormPlacement(this, {});
}

// Saving on destruction covers every way of closing the form.
TSelectStructureForm::~TSelectStructureForm() { SaveFormPlacement(this, {}); }

TStructureChoice TSelectStructureForm::Choice() const {
  // A cancelled form answers with the default choice, whatever row is selected.
  if (FAction == TStructureChoiceAction::scCancel) return {};
  return {FAction, GetSelectedStructure()};
}

TStructureChoice TSelectStructureForm::Choose(TStructureTypeSet AStructures) {
  TSelectStructureForm form(QApplication::activeWindow(), AStructures);
  // The structures of the view worked in.
  ExecModal(form, WindowWorkedIn());
  return form.Choice();
}

void InstallSelectStructureForm() { SetStructureTypeChooser(&TSelectStructureForm::Choose); }

}  // namespace qvx
