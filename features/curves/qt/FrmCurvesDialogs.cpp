/*
 * Builds two small dialogs in code, one with the dynamics data of a graph's curves and one that
 * computes a duration between two intensity levels. Both carry a tab bar with a tab per curve, and
 * a change of tab refills the values below it. The first reads the graph again whenever it is
 * shown. The second keeps its levels and active curve in FState, which SetState loads and the
 * edits, the tabs and the calculation then work on. In both, FFilling mutes the change signals
 * while code fills the widgets, so each fill is followed by an explicit refresh.
 */
#include "features/curves/qt/FrmCurvesDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace curves_dialogs {

QString Text(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// The label is a child of AParent, which deletes it, so the dialogs keep plain pointers. Right
// alignment and the minimum width keep the numbers of several rows in one column.
QLabel* ValueLabel(QWidget* AParent, const char* AName) {
  auto* label = new QLabel(AParent);
  label->setObjectName(AName);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(60);
  return label;
}

}  // namespace curves_dialogs

// --- TfrmDynResults -------------------------------------------------------------------------

TfrmDynResults::TfrmDynResults(QWidget* AOwner, TGraph* AGraph) : QDialog(AOwner), FGraph(AGraph) {
  using curves_dialogs::Text;
  using curves_dialogs::ValueLabel;
  setObjectName("frmDynResults");
  setWindowTitle(Text("Dynamics data"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(350, 184);
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabBar(this);
  FTabs->setObjectName("tcMain");
  FTabs->setExpanding(false);
  // Stands in until showEvent rebuilds the tabs from the graph. It is added before currentChanged
  // is connected, so it triggers no refill.
  FTabs->addTab(Text("Curve"));
  layout->addWidget(FTabs);
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // Fills columns 0 and 1 only; rows with a unit get it in column 2 by a separate addWidget.
  const auto row = [&](int ARow, const char* ACaption, QLabel* AValue) {
    grid->addWidget(new QLabel(Text(ACaption), page), ARow, 0);
    grid->addWidget(AValue, ARow, 1);
  };
  FNData = ValueLabel(page, "lblNdata");
  FNUsed = ValueLabel(page, "lblNused");
  FFreq = ValueLabel(page, "lblFreq");
  FMaxValue = ValueLabel(page, "lblMaxValue");
  FUnit = new QLabel(page);
  FUnit->setObjectName("lblUnit");
  row(0, "Total number of datapoints", FNData);
  row(1, "Number of datapoints used", FNUsed);
  row(2, "frequency interval", FFreq);
  grid->addWidget(new QLabel(QStringLiteral("Hz"), page), 2, 2);
  row(3, "Maximum value", FMaxValue);
  grid->addWidget(FUnit, 3, 2);
  grid->setColumnStretch(0, 1);
  layout->addWidget(page, 1);
  auto* close = new QPushButton(Text("&Close"), this);
  close->setObjectName("btnClose");
  close->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(FTabs, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (!FFilling) ShowCurveData(AIndex);
  });
  // Comes after resize, so 350 x 184 is just the default size that a stored placement can replace.
  RestoreFormPlacement(this, "");
}

// The destructor body runs before the QDialog base is torn down, so the window's geometry can
// still be read here.
TfrmDynResults::~TfrmDynResults() { SaveFormPlacement(this, ""); }

void TfrmDynResults::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (!FGraph) return;
  // Removing and adding tabs makes QTabBar emit currentChanged, which would refill the labels for
  // passing indexes.
  FFilling = true;
  while (FTabs->count() > 0) FTabs->removeTab(0);
  // The smaller count keeps the loop inside Curves: a setting of 5 with 3 curves present gives 3
  // tabs.
  const std::int32_t count = std::min(FGraph->SettingsFlags.NumCurves, FGraph->NrCurves());
  for (std::int32_t i = 0; i < count; ++i)
    FTabs->addTab(QString::fromStdString(FGraph->Curves[static_cast<std::size_t>(i)]->CurveTitle()));
  // ActiveCurve counts from 1 and the tabs from 0: curve 3 selects tab 2, and 0 falls back to tab
  // 0.
  const int active = std::max(FGraph->SettingsFlags.ActiveCurve - 1, 0);
  FTabs->setCurrentIndex(active);
  FFilling = false;
  ShowCurveData(active);
}

void TfrmDynResults::ShowCurveData(int AIndex) {
  // Also covers a graph without curves, where showEvent still asks for index 0; the labels then
  // keep their texts.
  if (!FGraph || AIndex < 0 || AIndex >= FGraph->NrCurves()) return;
  const TCurve& curve = *FGraph->Curves[static_cast<std::size_t>(AIndex)];
  const TFormatSettings& settings = UserFormatSettings();
  // Fixed notation with three decimals in the user's number format, so 0.0244140625 shows as
  // 0.024.
  FFreq->setText(
      QString::fromStdString(FloatToStrF(curve.SettingsFlags.FreqStep, TFloatFormat::ffFixed, 6, 3, settings)));
  FNData->setText(QString::number(curve.NumActiveSteps()));
  FNUsed->setText(QString::number(curve.SettingsFlags.PtsPerSeg));
  FMaxValue->setText(QString::fromStdString(FloatToStrF(curve.DynMax, TFloatFormat::ffFixed, 6, 3, settings)));
  // The unit belongs to the graph's Y axis, not to the curve. Its formatting marks are removed
  // because the label shows plain text.
  FUnit->setText(QString::fromStdString(FormattedTextToPlainText(FGraph->GetUnit(TAxes::YAxis))));
}

// --- TFrmAriasDurationDialog ------------------------------------------------------------------

TFrmAriasDurationDialog::TFrmAriasDurationDialog(QWidget* AOwner) : QDialog(AOwner, Qt::Tool) {
  using curves_dialogs::Text;
  using curves_dialogs::ValueLabel;
  setObjectName("FrmAriasDuration");
  setWindowTitle(Text("Arias duration"));
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabBar(this);
  FTabs->setObjectName("tabCurves");
  FTabs->setExpanding(false);
  layout->addWidget(FTabs);
  auto* result = new QHBoxLayout;
  FDuration = new QLabel(Text("Effective duration"), this);
  FDuration->setObjectName("lbDuration");
  FDurationValue = ValueLabel(this, "lbDurationValue");
  FDurationValue->setText(QStringLiteral("0.0 s"));
  FDurationValue->setMinimumWidth(90);
  result->addWidget(FDuration);
  result->addStretch(1);
  result->addWidget(FDurationValue);
  layout->addLayout(result);
  auto* box = new QGroupBox(Text("Arias intensity values"), this);
  box->setObjectName("gbAriasIntensityValues");
  auto* grid = new QGridLayout(box);
  // Builds one row of edit, arrows and unit, and hands the widgets back through the reference
  // parameters, which are the dialog's fields.
  const auto level = [&](int ARow, const char* ACaption, const char* AEdit, const char* ASpin, const char* AUnit,
                         QLineEdit*& AEditField, QSpinBox*& ASpinField, QLabel*& AUnitField) {
    grid->addWidget(new QLabel(Text(ACaption), box), ARow, 0);
    AEditField = new QLineEdit(QStringLiteral("0"), box);
    AEditField->setObjectName(AEdit);
    AEditField->setAlignment(Qt::AlignRight);
    AEditField->installEventFilter(this);
    grid->addWidget(AEditField, ARow, 1);
    ASpinField = new QSpinBox(box);
    ASpinField->setObjectName(ASpin);
    ASpinField->setRange(0, 100);
    // So narrow that in effect just the arrows show; the number itself is read from the edit
    // beside it.
    ASpinField->setFixedWidth(18);
    ASpinField->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    grid->addWidget(ASpinField, ARow, 2);
    AUnitField = new QLabel(QStringLiteral("m/s"), box);
    AUnitField->setObjectName(AUnit);
    AUnitField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AUnitField->setMinimumWidth(40);
    grid->addWidget(AUnitField, ARow, 3);
    QLineEdit* edit = AEditField;
    // The edit holds the value that counts: an arrow click writes its number there, and the edit's
    // textChanged then passes it on to the state.
    connect(ASpinField, &QSpinBox::valueChanged, edit, [edit](int AValue) { edit->setText(QString::number(AValue)); });
    connect(AEditField, &QLineEdit::textChanged, this, [this] { levelsEdited(); });
  };
  level(0, "Ia min", "edIaMin", "udIaMin", "lbIaMinUnit", FIaMin, FIaMinSpin, FIaMinUnit);
  level(1, "Ia max", "edIaMax", "udIaMax", "lbIaMaxUnit", FIaMax, FIaMaxSpin, FIaMaxUnit);
  layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  FCalculate = new QPushButton(Text("Calculate"), this);
  FCalculate->setObjectName("btCalculate");
  FCalculate->setDefault(true);
  FClose = new QPushButton(Text("Close"), this);
  FClose->setObjectName("btClose");
  buttons->addStretch(1);
  buttons->addWidget(FCalculate);
  buttons->addWidget(FClose);
  layout->addLayout(buttons);
  connect(FCalculate, &QPushButton::clicked, this, [this] { CalculateDuration(); });
  connect(FClose, &QPushButton::clicked, this, &QDialog::close);
  connect(FTabs, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (!FFilling) tabChanged(AIndex);
  });
}

void TFrmAriasDurationDialog::SetState(TGraph& AGraph) {
  FState.SetState(AGraph);
  // Without the flag, the first tab added would become current and tabChanged(0) would overwrite
  // the active index just loaded into FState.
  FFilling = true;
  while (FTabs->count() > 0) FTabs->removeTab(0);
  for (const std::string& caption : FState.TabCaptions()) FTabs->addTab(QString::fromStdString(caption));
  FFilling = false;
  FDuration->setText(QString::fromStdString(FState.DurationCaption()));
  if (!FState.IsActiveCurveValid()) {
    ShowErrorMessage(Format(TranslateText("Active curve index %d is not valid"), {FState.ActiveCurveIndex()}),
                     TranslateText("Error"));
    // The message comes first, then the dialog closes with units and levels left as they were.
    close();
    return;
  }
  const QString unit = QString::fromStdString(FormattedTextToPlainText(FState.LevelUnit()));
  FIaMinUnit->setText(unit);
  FIaMaxUnit->setText(unit);
  FFilling = true;
  // This index counts from 0 and is used as the tab index directly. tabChanged is called by hand
  // because the signal is muted, and because Qt emits none when the tab is already current, as
  // with index 0 after the rebuild.
  FTabs->setCurrentIndex(FState.ActiveCurveIndex());
  FFilling = false;
  tabChanged(FState.ActiveCurveIndex());
}

void TFrmAriasDurationDialog::tabChanged(int AIndex) {
  // QTabBar reports -1 when it has no current tab.
  if (AIndex < 0) return;
  FState.SetActiveCurveIndex(AIndex);
  if (static_cast<std::size_t>(AIndex) < FState.Levels().size()) {
    const TAriasCurveLevels levels = FState.Levels()[static_cast<std::size_t>(AIndex)];
    // Each setText would otherwise reach levelsEdited, which reads both edits. Going from levels 5
    // and 95 to 10 and 80, the first one would pass 10 with the previous curve's 95 to the state.
    FFilling = true;
    FIaMin->setText(QString::fromStdString(levels.IaMinText));
    FIaMax->setText(QString::fromStdString(levels.IaMaxText));
    FFilling = false;
  }
  CalculateDuration();
}

void TFrmAriasDurationDialog::levelsEdited() {
  if (FFilling) return;
  FState.SetLevels(FIaMin->text().toStdString(), FIaMax->text().toStdString());
}

void TFrmAriasDurationDialog::CalculateDuration() {
  // Hands over the texts once more, since tabChanged fills the edits with levelsEdited muted.
  levelsEdited();
  try {
    FDurationValue->setText(QString::fromStdString(FState.CalculateDuration()));
  } catch (const EConvertError& e) {
    // After a conversion error the dialog stays open with the last duration shown, so the input
    // can be corrected; other exceptions close it.
    ShowErrorMessage(e.Message(), TranslateText("Error"));
  } catch (const Exception& e) {
    ShowErrorMessage(e.Message(), TranslateText("Error"));
    close();
  }
}

// Handles Ctrl+C for the two level edits itself. Returning true ends the key press here;
// everything else goes on to QDialog. The comparison with the two edits is what makes the cast to
// QLineEdit valid.
bool TFrmAriasDurationDialog::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress && (AWatched == FIaMin || AWatched == FIaMax)) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
      QApplication::clipboard()->setText(static_cast<QLineEdit*>(AWatched)->selectedText());
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

}  // namespace qvx
