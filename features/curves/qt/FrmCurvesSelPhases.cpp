/*
 * Runs a modal-style dialog in which the phases of one curve are ticked in a list. The model holds
 * the selection and the list widget only mirrors it: a tick by the user goes straight into the
 * model, while the select and deselect buttons change the model and then rebuild the list from it.
 * OK closes the dialog only if the model accepts the selection.
 */
#include "features/curves/qt/FrmCurvesSelPhases.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"

#include "ui_FrmCurvesSelPhases.h"

namespace qvx {

namespace frm_curves_sel_phases {
QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }
}  // namespace frm_curves_sel_phases

TfrmShowPhases::TfrmShowPhases(QWidget* AOwner, const TGraph& AGraph, TCurve& ACurve)
    : QDialog(AOwner), FModel(AGraph, ACurve), FUi(std::make_unique<Ui::TfrmShowPhases>()) {
  Setup();
}

TfrmShowPhases::TfrmShowPhases(QWidget* AOwner, const TGraph& AGraph, std::int32_t ACurveIndex)
    : QDialog(AOwner), FModel(AGraph, ACurveIndex), FUi(std::make_unique<Ui::TfrmShowPhases>()) {
  Setup();
}

// Runs before the child widgets are destroyed, so the window's geometry can still be read.
TfrmShowPhases::~TfrmShowPhases() { SaveFormPlacement(this, ""); }

void TfrmShowPhases::Setup() {
  using frm_curves_sel_phases::Tr;
  // Must come first: it creates the widgets whose form texts are then used as the keys for
  // translation.
  FUi->setupUi(this);
  setObjectName("TfrmShowPhases");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Tr(windowTitle()));
  FUi->lblSelectPhases->setText(Tr(FUi->lblSelectPhases->text()));
  for (QPushButton* button : {FUi->btSelAll, FUi->btDeselAll, FUi->btnOK, FUi->btCancel})
    button->setText(Tr(button->text()));
  connect(FUi->btSelAll, &QPushButton::clicked, this, [this] {
    FModel.SelectAll();
    FillList();
  });
  connect(FUi->btDeselAll, &QPushButton::clicked, this, [this] {
    FModel.DeselectAll();
    FillList();
  });
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(FUi->btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FUi->clbPhases, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
    FModel.SetChecked(FUi->clbPhases->row(AItem), AItem->checkState() == Qt::Checked);
  });
  FUi->clbPhases->installEventFilter(this);
  RestoreFormPlacement(this, "");
}

void TfrmShowPhases::showEvent(QShowEvent* AEvent) {
  // The model has to be filled before the list, which is built from its lines.
  FModel.Fill();
  FillList();
  QDialog::showEvent(AEvent);
}

void TfrmShowPhases::FillList() {
  // Setting an item's flags or check state emits itemChanged, which would call SetChecked on the
  // model while its lines are being read here. Rows follow the order of the lines, so a row number
  // serves as the line index.
  const QSignalBlocker block(FUi->clbPhases);
  FUi->clbPhases->clear();
  for (const TPhaseSelectionModel::TLine& line : FModel.Lines()) {
    auto* item = new QListWidgetItem(QString::fromStdString(line.Name), FUi->clbPhases);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(line.Checked ? Qt::Checked : Qt::Unchecked);
  }
}

bool TfrmShowPhases::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FUi->clbPhases && AEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    // Ctrl alone with C: the list as text.
    if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
      SetClipboardText(FModel.ClipboardText());
      // Consumes the key, since the list's own copy handling would otherwise replace the clipboard
      // text with just the current item.
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmShowPhases::btnOKClick() {
  // An empty result means accepted; any other text is shown as the reason and the dialog stays
  // open.
  if (const std::string why = FModel.Accept(); !why.empty()) {
    ShowWarningMessage(why, TranslateText("Wrong selection"));
    return;
  }
  accept();
}

// The returned widgets belong to the dialog and must not be used after it is gone.
QListWidget* TfrmShowPhases::PhaseList() const { return FUi->clbPhases; }
QPushButton* TfrmShowPhases::SelectAllButton() const { return FUi->btSelAll; }
QPushButton* TfrmShowPhases::DeselectAllButton() const { return FUi->btDeselAll; }
QPushButton* TfrmShowPhases::OKButton() const { return FUi->btnOK; }
QPushButton* TfrmShowPhases::CancelButton() const { return FUi->btCancel; }

}  // namespace qvx
