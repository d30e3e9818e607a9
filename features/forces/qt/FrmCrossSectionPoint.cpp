/*
 * Ties the edits, buttons and menu of the point window to a TCenterLinePointsModel, which it holds
 * by reference and which must therefore outlive it. Refresh copies the caption, coordinates and
 * unit from the model to the widgets; typed values travel back only through the add button. OK,
 * Cancel and imports are passed on to the model, and closing the window also ends in its Cancel.
 */
#include "features/forces/qt/FrmCrossSectionPoint.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui_FrmCrossSectionPoint.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace cross_section_point_form {

QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

// Coordinates may lie on either side of the origin, so the range is symmetric about zero.
void SetUp(ui::TQvxValueEdit& AEdit) {
  AEdit.SetPrecision(3);
  AEdit.SetMinValue(-1e12);
  AEdit.SetMaxValue(1e12);
}

// "Centerline definition files (*.otnl;*.tnl;*.json)" as a Qt filter.
QString ImportFilter() {
  const std::string filter =
      AddFileDialogFilter("", TranslateText("Centerline definition files"), {"otnl", "tnl", "json"}, true);
  // Qt wants just the description with its patterns in brackets, so the text is cut at the first
  // bar: "A (*.x)|*.x" becomes "A (*.x)". Text without a bar is used whole.
  const std::size_t bar = filter.find('|');
  return QString::fromStdString(bar == std::string::npos ? filter : filter.substr(0, bar));
}

}  // namespace cross_section_point_form

namespace cspf = cross_section_point_form;

TFrmCrossSectionPoint::TFrmCrossSectionPoint(TCenterLinePointsModel& AModel, QWidget* AParent)
    : QDialog(AParent), FUi(std::make_unique<::Ui::TFrmCrossSectionPoint>()), FModel(AModel) {
  FUi->setupUi(this);
  setWindowTitle(cspf::Tr(windowTitle()));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  for (QLabel* label : {FUi->lblX, FUi->lblY}) label->setText(cspf::Tr(label->text()));
  FUi->btnAdd->setText(cspf::Tr(FUi->btnAdd->text()));
  FUi->btnOK->setText(cspf::Tr(FUi->btnOK->text()));
  FUi->btnCancel->setText(cspf::Tr(FUi->btnCancel->text()));
  cspf::SetUp(*FUi->sePointX);
  cspf::SetUp(*FUi->sePointY);
  auto* menu = new QMenu(this);
  FTunnelDesigner = menu->addAction(cspf::Tr("From tunnel designer"));
  menu->addSeparator();
  FImport = menu->addAction(cspf::Tr("Import..."));
  FUi->btnAdd->setMenu(menu);
  // Read once, at construction; Refresh leaves the action's state alone.
  FTunnelDesigner->setEnabled(FModel.TunnelDesignerEnabled());
  connect(FUi->btnAdd, &QToolButton::clicked, this, [this] { btnAddClick(); });
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { FModel.OK(); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { FModel.Cancel(); });
  connect(FTunnelDesigner, &QAction::triggered, this, [this] { ImportCenterLineFile(FModel.TunnelDesignerFile()); });
  connect(FImport, &QAction::triggered, this, [this] {
    const QString file = ModalOpenFileName(this, QString(), QString(), cspf::ImportFilter());
    if (!file.isEmpty()) ImportCenterLineFile(file.toStdString());
  });
  Refresh();
  RestoreFormPlacement(this, "");
}

TFrmCrossSectionPoint::~TFrmCrossSectionPoint() { SaveFormPlacement(this, ""); }

// While setVisible runs, a nested call returns at once whichever value it asks for, and its
// request is dropped rather than queued.
void TFrmCrossSectionPoint::SetVisible(bool AVisible) {
  // A show is not started again while one runs.
  if (isVisible() == AVisible || FShowing) return;
  FShowing = true;
  setVisible(AVisible);
  FShowing = false;
}

// Overwrites both edits, so typed values that were not yet added are lost.
void TFrmCrossSectionPoint::Refresh() {
  FUi->gbPoint->setTitle(QString::fromStdString(FModel.GroupCaption()));
  FUi->sePointX->SetValue(FModel.X());
  FUi->sePointY->SetValue(FModel.Y());
  const QString unit = QString::fromStdString(FModel.Unit());
  FUi->lblUnit1->setText(unit);
  FUi->lblUnit2->setText(unit);
}

QString TFrmCrossSectionPoint::GroupCaption() const { return FUi->gbPoint->title(); }
ui::TQvxValueEdit* TFrmCrossSectionPoint::XEdit() const { return FUi->sePointX; }
ui::TQvxValueEdit* TFrmCrossSectionPoint::YEdit() const { return FUi->sePointY; }
QToolButton* TFrmCrossSectionPoint::AddButton() const { return FUi->btnAdd; }
QWidget* TFrmCrossSectionPoint::OkButton() const { return FUi->btnOK; }
QWidget* TFrmCrossSectionPoint::CancelButton() const { return FUi->btnCancel; }

void TFrmCrossSectionPoint::btnAddClick() {
  // The edits take what was typed when they lose the focus.
  FUi->btnAdd->setFocus();
  // Add takes no arguments, so both coordinates have to be in the model before it is called.
  FModel.SetX(FUi->sePointX->Value());
  FModel.SetY(FUi->sePointY->Value());
  FModel.Add();
  FUi->sePointX->setFocus();
}

void TFrmCrossSectionPoint::ImportCenterLineFile(const std::string& AFileName) {
  std::string error;
  if (!FModel.ImportFile(AFileName, error)) ShowErrorMessage(error, TranslateText("Import centerline"));
}

// QDialog's handler normally hides the window first, so a SetVisible(false) arriving during Cancel
// finds nothing left to do and returns.
void TFrmCrossSectionPoint::closeEvent(QCloseEvent* AEvent) {
  QDialog::closeEvent(AEvent);
  FModel.Cancel();
}

}  // namespace qvx
