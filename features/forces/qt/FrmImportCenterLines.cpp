/*
 * Shows the model's centre lines as a checkable list and carries the marks back only when OK is
 * pressed. The constructor copies descriptions and marks into the list, the selection buttons
 * change the list alone, and ApplyToModel writes the marks to the model. Execute wraps this in a
 * modal run and reduces the result to accepted or not.
 */
#include "features/forces/qt/FrmImportCenterLines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "features/forces/ImportCenterLinesModel.h"
#include "platform/os/Prompts.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_import_center_lines {
QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }
}  // namespace frm_import_center_lines

TFrmImportCenterLines::TFrmImportCenterLines(TImportCenterLinesModel& AModel, QWidget* AParent)
    : QDialog(AParent), FModel(AModel) {
  using frm_import_center_lines::Tr;
  setObjectName("TFrmImportCenterLines");
  setWindowTitle(Tr(TImportCenterLinesModel::kCaption));
  FLabel = new QLabel(Tr(TImportCenterLinesModel::kPrompt), this);
  FLabel->setWordWrap(true);
  FStrings = new QListWidget(this);
  FStrings->setObjectName("clbStrings");
  // Row i stands for the model's entry i. ApplyToModel writes back by that index, so the list must
  // not be sorted or filtered.
  for (int i = 0; i < FModel.Count(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(FModel.Description(i)), FStrings);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(FModel.Checked(i) ? Qt::Checked : Qt::Unchecked);
  }
  FSelectAll = new QPushButton(Tr("Select all"), this);
  FDeselectAll = new QPushButton(Tr("Deselect all"), this);
  FOk = new QPushButton(Tr("OK"), this);
  FCancel = new QPushButton(Tr("Cancel"), this);
  FOk->setDefault(true);

  auto* selection = new QHBoxLayout();
  selection->addWidget(FSelectAll);
  selection->addWidget(FDeselectAll);
  selection->addStretch();
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FLabel);
  layout->addWidget(FStrings, 1);
  layout->addLayout(selection);
  layout->addLayout(buttons);
  resize(420, 320);

  connect(FSelectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
  connect(FDeselectAll, &QPushButton::clicked, this, [this] { setAllChecked(false); });
  connect(FOk, &QPushButton::clicked, this, [this] {
    // The marks are written before accept(), so the model is up to date when the modal loop
    // returns. Cancel and Escape skip this and leave the model as it was.
    ApplyToModel();
    accept();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  RestoreFormPlacement(this, "");
}

TFrmImportCenterLines::~TFrmImportCenterLines() { SaveFormPlacement(this, ""); }

void TFrmImportCenterLines::setAllChecked(bool AValue) {
  for (int i = 0; i < FStrings->count(); ++i) FStrings->item(i)->setCheckState(AValue ? Qt::Checked : Qt::Unchecked);
}

void TFrmImportCenterLines::ApplyToModel() {
  // Bounded by both counts, so a model that has changed its size since the list was filled is not
  // indexed beyond its end.
  for (int i = 0; i < FStrings->count() && i < FModel.Count(); ++i)
    FModel.SetChecked(i, FStrings->item(i)->checkState() == Qt::Checked);
}

bool TFrmImportCenterLines::Execute(TImportCenterLinesModel& AModel, QWidget* AParent) {
  // The dialog is created and destroyed inside the prompt's function, so its widgets live on the
  // thread that runs the prompt, and its placement is saved before the result is compared.
  return RunPrompt([&] {
           TFrmImportCenterLines dialog(AModel, AParent);
           return ExecModal(dialog);
         }) == QDialog::Accepted;
}

}  // namespace qvx
